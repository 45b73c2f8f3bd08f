// The message queue, string table, expansion rules and the internal-error path.
#include "define/QZ3IMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/QZ3ITrace.h"

namespace {

using ::testing::ExitedWithCode;

// Every case starts and ends with an empty queue and string table.
class QZ3IMessageTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // Queue and string table are reached through static calls, so what one test leaves behind would
  // show up in the next. The locale type and the command mode are not reset here; the test that
  // changes them puts them back itself.
  static void reset() {
    QZ3IMessage::ClearMessage();
    QZ3IMessage::ClearStringTable();
  }
  // What the internal-error path prints for `text`.
  static std::string internalError(const std::string& text) {
    // Most callers compare this with StrEq, so a stray byte before or after the text fails the
    // test too.
    return std::string(16, '\n') + "Internal error: " + text + "\n";
  }
  // Posts `code` in a death-test child whose standard output goes to its standard error.
  template <typename... A>
  static void postToStderr(TypeMessageCode code, const A&... args) {
    ::dup2(2, 1);
    // EXPECT_EXIT matches only what the child writes to standard error, so without the redirect a
    // text printed to standard output would not reach the matcher.
    QZ3IMessage::SetMessage(code, args...);
  }
  // ExpandString needs an object because its result stays in that object's buffer.
  QZ3IMessage object;
};

TEST_F(QZ3IMessageTest, QueueIsFirstInFirstOutAndUngetGoesFirst) {
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);
  QZ3IMessage::SetMessage(5);
  QZ3IMessage::SetMessage(6);
  QZ3IMessage::UngetMessage(9);
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 1);
  // 9 was posted last but comes out first. The two zeros at the end show that reading an empty
  // queue yields 0 and can be repeated.
  for (TypeMessageCode expected : {9, 5, 6, 0, 0}) EXPECT_EQ(QZ3IMessage::GetMessage(), expected);
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);

  // GetMessage() returns 0 for an empty queue, so a queued 0 could not be told from the end of the
  // queue.
  QZ3IMessage::SetMessage(0);  // no message: nothing queued
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);
  QZ3IMessage::SetMessage(13465004);
  QZ3IMessage::SetMessage(2);
  QZ3IMessage::ClearMessage();
  EXPECT_EQ(QZ3IMessage::GetMessage(), 0);
}

TEST_F(QZ3IMessageTest, UserErrorQueuesShutDownAndKeepsItsText) {
  QZ3IMessage::SetStringCode("QZI1520E", "QZI1520E The log file %s cannot be opened.");
  QZ3IMessage::SetMessage(-2, "/tmp/qz3setup.log");
  EXPECT_STREQ(QZ3IMessage::GetErrorString(), "QZI1520E The log file /tmp/qz3setup.log cannot be opened.");
  // The code -2 itself is not queued: 7 and then 6 stand in for it, while the formatted text is
  // fetched separately through GetErrorString().
  for (TypeMessageCode expected : {7, 6, 0}) EXPECT_EQ(QZ3IMessage::GetMessage(), expected);

  // Behind pending events, and with a key the table lacks: the key itself is the text.
  QZ3IMessage::ClearStringTable();
  QZ3IMessage::SetMessage(4);
  QZ3IMessage::SetMessage(-3);
  EXPECT_STREQ(QZ3IMessage::GetErrorString(), "QZI1502E");
  // The pending 4 still comes out first, so a user error appends its two codes and does not jump
  // the queue as UngetMessage does.
  for (TypeMessageCode expected : {4, 7, 6, 0}) EXPECT_EQ(QZ3IMessage::GetMessage(), expected);
}

TEST_F(QZ3IMessageTest, UserErrorWithMismatchedConversionsNeverReadsGarbage) {
  QZ3IMessage::SetStringCode("QZI1520E", "QZI1520E %s %d %n%s %s");
  QZ3IMessage::SetMessage(-2, 42);
  // The number 42 fills %s by its own type. With no argument left, %d and the later %s stay as
  // written, and %n disappears from the result.
  EXPECT_STREQ(QZ3IMessage::GetErrorString(), "QZI1520E 42 %d %s %s");
}

TEST_F(QZ3IMessageTest, InternalErrorPrintsSixteenNewlinesAndEndsWithLowBits) {
  QZ3IMessage::SetStringCode("QZI1521E", "QZI1521E Cannot fork a subprocess for %s.");
  // The status is the code modulo 256: -1000 + 4 * 256 = 24.
  EXPECT_EXIT(postToStderr(-1000, "rpm"), ExitedWithCode(24),
              ::testing::StrEq(internalError("QZI1521E Cannot fork a subprocess for rpm.")));
}

TEST_F(QZ3IMessageTest, InternalErrorStatusIsTheCodesLowEightBits) {
  struct Case {
    TypeMessageCode code;
    int status;
    const char* text;
    // clang-format off
  } cases[] = {
      {-1004, 20, "QZI1500I Token, l_log, in qz3inst.rcx is corrupted."},
      {-1010, 14, "QZI1501E Message, l_log, not handled properly."},
      {-1019, 5, "QZI1501E Bad response property initialization,l_log."},
      {-1001, 23, "QZI1522E"},  // a key without a text shows as itself
      {-1024, 255, "QZI1501E Command code, l_log, cannot be located."},  // low bits 0: never success
      {-1025, 255, "QZI1501E Unknown meta code, l_log."},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EXIT(postToStderr(c.code, "l_log"), ExitedWithCode(c.status), ::testing::StrEq(internalError(c.text)))
        << c.code;
  EXPECT_EXIT(postToStderr(-1003), ExitedWithCode(21), ::testing::HasSubstr("QZI1504E An error occured opening"));
}

TEST_F(QZ3IMessageTest, CodeMissingFromTheTableIsInternalError1010) {
  // The status belongs to the replacing code, -1010 + 1024 = 14, and not to -4711, whose own low
  // bits would give 153. The missing code survives only in the text.
  const std::string text = internalError("QZI1501E Message, -4711, not handled properly.");
  EXPECT_EXIT(postToStderr(-4711), ExitedWithCode(14), ::testing::StrEq(text));
  // -999 lies right beside the known -1000, so a lookup that settled for the nearest row would
  // fail here.
  EXPECT_EXIT(postToStderr(-999), ExitedWithCode(14), ::testing::HasSubstr("Message, -999, not"));
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        object.ExpandString(TypeMessageCode{12345});
      },
      ExitedWithCode(14), ::testing::StrEq(internalError("QZI1501E Message, 12345, not handled properly.")));
}

TEST_F(QZ3IMessageTest, PostingTracesTheCodeAndThePendingQueue) {
  char dir[] = "/tmp/qz3msgtrcXXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  // mkdtemp replaces the X characters in dir in place, so the path can be built only after that
  // call.
  const std::string path = std::string(dir) + "/trace";
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(path.c_str());
  QZ3IMessage::SetMessage(5);
  QZ3IMessage::SetMessage(6);
  // The child adds its lines to the same trace file, which the parent reads below, so they must be
  // written out before the child ends.
  EXPECT_EXIT(postToStderr(-1000), ExitedWithCode(24), ::testing::HasSubstr("Internal error: QZI1521E"));
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");
  std::stringstream trace;
  trace << std::ifstream(path).rdbuf();
  ::unlink(path.c_str());
  ::rmdir(dir);
  // The block for 6 lists 5 as pending but not 6 itself: the queue is traced before the new code
  // joins it.
  const std::string expected =
      "+- ENTRY into <QZ3IMessage::SetMessage(,)>\n"
      "| mcode = (int) '6'\n"
      "| FIFO msg queue mcode = (int) '5'\n"
      "+- EXIT from <QZ3IMessage::SetMessage(,)>\n";
  EXPECT_NE(trace.str().find(expected), std::string::npos) << trace.str();
  EXPECT_NE(trace.str().find("| mcode = (int) '-1000'\n| Terminating...\n"), std::string::npos) << trace.str();
}

TEST_F(QZ3IMessageTest, ExpandStringLooksUpAndFormats) {
  EXPECT_STREQ(object.ExpandString("L_NOT_THERE"), "L_NOT_THERE");
  EXPECT_STREQ(object.ExpandString("L_NOT_THERE %s", "x"), "L_NOT_THERE x");  // the key is the template
  QZ3IMessage::SetStringCode("L_COPY", "Copying %s (%d of %d)");
  EXPECT_STREQ(object.ExpandString("L_COPY", "qz3.rpm", 2, 9), "Copying qz3.rpm (2 of 9)");
  EXPECT_STREQ(object.ExpandString("L_COPY", 7), "Copying 7 (%d of %d)");  // short of arguments
  // Values go in by position whatever the conversion letter, so strings fill %d as well, and the
  // surplus "d" is dropped.
  EXPECT_STREQ(object.ExpandString("L_COPY", "a", "b", "c", "d"), "Copying a (b of c)");

  // Message codes: a key row through the string table, a built-in text as it stands.
  QZ3IMessage::SetStringCode("N_TERMINATE_SUCCESS", "Completed successfully.");
  EXPECT_STREQ(object.ExpandString(TypeMessageCode{2001}), "Completed successfully.");
  EXPECT_STREQ(object.ExpandString(TypeMessageCode{2004}), "N_TERMINATE_ERROR");
  EXPECT_STREQ(object.ExpandString(TypeMessageCode{-1024}, 77), "QZI1501E Command code, 77, cannot be located.");

  // Each object has its own buffer; an argument may come out of the same buffer.
  QZ3IMessage other;
  char* first = object.ExpandString("L_COPY", "a", 1, 2);
  other.ExpandString("L_COPY", "b", 3, 4);
  // Were the buffer shared, first would now read "Copying b (3 of 4)".
  EXPECT_STREQ(first, "Copying a (1 of 2)");
  QZ3IMessage::SetStringCode("L_WRAP", "[%s]");
  // The inner call leaves "[x]" in the buffer that the outer call is about to fill, so the outer
  // result must be complete before it replaces the old content.
  EXPECT_STREQ(object.ExpandString("L_WRAP", object.ExpandString("L_WRAP", "x")), "[[x]]");
}

// A held text is what "%s" expands it to: a key, a placeholder or a long text stays as it is.
TEST_F(QZ3IMessageTest, HeldStringIsTheTextAsItStands) {
  QZ3IMessage::SetStringCode("L_COPY", "Copying %s");
  const std::string texts[] = {"", "L_COPY", "50 %s %d%%", std::string(2000, 'x')};
  for (const std::string& text : texts) {
    std::string expanded = object.ExpandString("%s", text.c_str());
    char* held = object.HoldString(text.c_str());
    EXPECT_EQ(held, expanded) << text;
    EXPECT_EQ(held, text);
  }
  EXPECT_STREQ(object.HoldString(nullptr), "");
  // An argument may come out of the same buffer.
  object.HoldString("again");
  EXPECT_STREQ(object.HoldString(object.HoldString("again")), "again");
}

TEST_F(QZ3IMessageTest, TemplatesOf819BytesOrMoreStayUnformatted) {
  struct Case {
    size_t length;  // of the whole template, "%s" included
    bool formatted;
  } cases[] = {{818, true}, {819, false}, {900, false}};
  for (const Case& c : cases) {
    // The two bytes of "%s" bring the template to exactly c.length.
    std::string format = std::string(c.length - 2, 'a') + "%s";
    QZ3IMessage::SetStringCode("L_LONG", format.c_str());
    // The limit applies to the template and not to the result: the 818-byte template grows to 816
    // + 3 = 819 bytes and is still formatted.
    std::string expected = c.formatted ? std::string(c.length - 2, 'a') + "ARG" : format;
    EXPECT_EQ(object.ExpandString("L_LONG", "ARG"), expected) << c.length;
  }
}

TEST_F(QZ3IMessageTest, FormattedResultsOverOneKilobyteAreKeptWhole) {
  const std::string command(3000, 'c');
  QZ3IMessage::SetStringCode("L_RUN", "run %s end");
  // The template has only 10 bytes, well under the limit for templates, while the result has 4 +
  // 3000 + 4 = 3008.
  EXPECT_EQ(object.ExpandString("L_RUN", command.c_str()), "run " + command + " end");
  QZ3IMessage::SetStringCode("QZI1520E", "QZI1520E %s");
  QZ3IMessage::SetMessage(-2, command.c_str());
  EXPECT_EQ(QZ3IMessage::GetErrorString(), "QZI1520E " + command);
}

TEST_F(QZ3IMessageTest, StringTableReplacesAndClears) {
  EXPECT_EQ(QZ3IMessage::HasString("L_A"), 0);
  QZ3IMessage::SetStringCode("L_A", "first");
  QZ3IMessage::SetStringCode("L_B", "other");
  QZ3IMessage::SetStringCode("L_A", "second");
  QZ3IMessage::SetStringCode("l_a", "lower");  // keys are case-sensitive
  EXPECT_STREQ(QZ3IMessage::LookupString("L_A"), "second");
  EXPECT_STREQ(QZ3IMessage::LookupString("l_a"), "lower");
  EXPECT_STREQ(QZ3IMessage::LookupString("L_B"), "other");
  EXPECT_EQ(QZ3IMessage::HasString("L_A"), 1);
  QZ3IMessage::ClearStringTable();
  EXPECT_EQ(QZ3IMessage::HasString("L_A"), 0);
  // A missing key comes back as its own text, so only HasString can tell it from a key whose text
  // equals its name.
  EXPECT_STREQ(QZ3IMessage::LookupString("L_A"), "L_A");
}

// A table the size of the resource file's: every key finds its own text, the last one given;
// keys that share a prefix or differ in one character stay apart; the empty key is a key.
TEST_F(QZ3IMessageTest, StringTableFindsEachOfManyKeys) {
  constexpr int keys = 2000;
  // The second pass gives every key a new text, so the lookups below must find "1:" and never the
  // "0:" of the first pass.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < keys; ++i)
      QZ3IMessage::SetStringCode(("L_KEY_" + std::to_string(i)).c_str(), (std::to_string(pass) + ":" + std::to_string(i)).c_str());
  QZ3IMessage::SetStringCode("", "empty");
  for (int i = 0; i < keys; ++i) {
    std::string key = "L_KEY_" + std::to_string(i);
    // ASSERT stops at the first wrong key, which keeps a broken table from reporting up to 2000
    // failures.
    ASSERT_STREQ(QZ3IMessage::LookupString(key.c_str()), ("1:" + std::to_string(i)).c_str()) << key;
  }
  // This key is a prefix of all the numbered ones, and the next one extends L_KEY_200; neither was
  // stored, so both come back as themselves.
  EXPECT_STREQ(QZ3IMessage::LookupString("L_KEY_"), "L_KEY_");
  EXPECT_STREQ(QZ3IMessage::LookupString("L_KEY_20000"), "L_KEY_20000");
  EXPECT_STREQ(QZ3IMessage::LookupString(""), "empty");
  // A null key is not taken for the empty key: it yields "" although "empty" is stored under "".
  EXPECT_STREQ(QZ3IMessage::LookupString(nullptr), "");
  EXPECT_EQ(QZ3IMessage::HasString(nullptr), 0);
  EXPECT_EQ(QZ3IMessage::HasString("L_KEY_1999"), 1);
}

TEST_F(QZ3IMessageTest, LocaleTypeAndCommandMode) {
  EXPECT_EQ(QZ3IMessage::GetLocaleType(), 0);
  QZ3IMessage::SetLocaleType(2);
  EXPECT_EQ(QZ3IMessage::GetLocaleType(), 2);
  EXPECT_EQ(QZ3ILocale::Get(), 2);  // the one locale type, which the string type reads too
  // reset() leaves the locale type alone, so it has to return to 0 here for whatever runs next in
  // this process.
  QZ3IMessage::SetLocaleType(0);
  EXPECT_EQ(QZ3IMessage::IsRunning(), 0);
  QZ3IMessage::SetCommandModeOn();
  EXPECT_EQ(QZ3IMessage::IsRunning(), 1);
  QZ3IMessage::SetCommandModeOff();
  EXPECT_EQ(QZ3IMessage::IsRunning(), 0);
}

}  // namespace
