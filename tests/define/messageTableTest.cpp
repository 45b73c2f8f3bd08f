// The message table: its used rows, unique codes, a text for every key once the shipped texts
// are loaded, the conversions of the built-in texts, and the rows that matter most.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "define/QZ3IMessage.h"
#include "system/QZ3ICatalog.h"

namespace {

int usedRows() {
  int used = 0;
  while (QZ3IMessage::message[used].code != 0) ++used;
  return used;
}

// A row names a key of the string table unless its text is built in: a built-in text holds
// blanks or line ends, a key never does.
bool isKey(const char* text) { return std::string(text).find_first_of(" \n") == std::string::npos; }

TEST(messageTable, UsedRowsEndWithCodeZeroAndTheRestAreEmpty) {
  int used = usedRows();
  EXPECT_EQ(used, 36);
  EXPECT_STREQ(QZ3IMessage::message[used].text, "");
  for (int i = used + 1; i < QZ3IMessage::messageRows; ++i) {
    EXPECT_EQ(QZ3IMessage::message[i].code, 0) << i;
    EXPECT_EQ(QZ3IMessage::message[i].text, nullptr) << i;
  }
  std::set<TypeMessageCode> codes;
  for (int i = 0; i < used; ++i) {
    EXPECT_TRUE(codes.insert(QZ3IMessage::message[i].code).second) << "code used twice, row " << i;
    EXPECT_NE(QZ3IMessage::message[i].text, nullptr) << i;
    EXPECT_STRNE(QZ3IMessage::message[i].text, "") << i;
  }
}

// What the texts say of every row: a key has a text once boot-up has loaded the shipped
// resource file and catalogue; only internal errors may carry a built-in text, since the user
// sees every other message in the translated texts.
TEST(messageTable, EveryKeyHasATextAndOnlyInternalErrorsAreBuiltIn) {
  const std::string resource = std::string(QZ3_SOURCE_DIR) + "/lib/define/texts/qz3inst.rcx";
  const std::string catalogue = std::string(QZ3_BIN_DIR) + "/qz3inst.cat";
  ASSERT_TRUE(std::filesystem::exists(catalogue)) << "build the texts first";  // else boot-up ends the test
  ::setenv("QZ3IRCX", resource.c_str(), 1);
  ::setenv("QZ3ICAT", catalogue.c_str(), 1);
  QZ3IMessage::ClearStringTable();
  QZ3ICatalog::LoadStringTable();
  int keys = 0;
  for (int i = 0; i < usedRows(); ++i) {
    const TypeMessageRow& row = QZ3IMessage::message[i];
    if (!isKey(row.text)) {
      EXPECT_LE(row.code, -1000) << "a built-in text for a message the user sees, row " << i;
      continue;
    }
    ++keys;
    EXPECT_TRUE(QZ3IMessage::HasString(row.text)) << row.text << " (row " << i << ") has no text";
    EXPECT_STRNE(QZ3IMessage::LookupString(row.text), row.text) << i;
  }
  EXPECT_EQ(keys, 14);
  QZ3IMessage::ClearStringTable();
}

// A built-in text takes the one argument its caller passes: at most one conversion, %s or %d.
TEST(messageTable, BuiltInTextsHoldAtMostOneConversion) {
  for (int i = 0; i < usedRows(); ++i) {
    const std::string text = QZ3IMessage::message[i].text;
    if (isKey(text.c_str())) continue;
    int conversions = 0;
    for (size_t p = text.find('%'); p != std::string::npos; p = text.find('%', p + 2)) {
      ++conversions;
      ASSERT_LT(p + 1, text.size()) << i;
      EXPECT_TRUE(text[p + 1] == 's' || text[p + 1] == 'd') << text;
    }
    EXPECT_LE(conversions, 1) << text;
  }
}

TEST(messageTable, EveryInternalErrorEndsWithAFailureStatus) {
  for (int i = 0; QZ3IMessage::message[i].code != 0; ++i) {
    TypeMessageCode code = QZ3IMessage::message[i].code;
    if (code > -1000) continue;
    int status = QZ3IMessage::internalErrorStatus(code);
    EXPECT_EQ(status, code == -1024 ? 255 : ((code % 256) + 256) % 256) << code;
    EXPECT_NE(status, 0) << code;
  }
}

TEST(messageTable, TellingRows) {
  struct Case {
    int row;
    TypeMessageCode code;
    const char* text;
  } cases[] = {
      {1, -1004, "QZI1500I Token, %s, in qz3inst.rcx is corrupted."},
      {2, -1, "QZI1500I"},
      {20, -1010, "QZI1501E Message, %d, not handled properly."},
      {30, 1001, "QZI1052E"},
      {31, 1002, "QZI1507E"},
      {35, 2004, "N_TERMINATE_ERROR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QZ3IMessage::message[c.row].code, c.code) << c.row;
    EXPECT_STREQ(QZ3IMessage::message[c.row].text, c.text) << c.row;
  }
  EXPECT_STREQ(QZ3IMessage::messageText(-1001), "QZI1522E");
  EXPECT_STREQ(QZ3IMessage::messageText(2002), "N_TERMINATE_FAILURE");
  // The start-up failure comes first and is built in: it reports that the texts did not load.
  EXPECT_EQ(QZ3IMessage::message[0].code, -1003);
  const std::string startup = QZ3IMessage::messageText(-1003);
  EXPECT_EQ(startup.rfind("\n\nQZI1504E An error occured opening message files.\n", 0), 0u) << startup;
  EXPECT_NE(startup.find("o   environment variables QZ3IRCX and QZ3ICAT.\n"), std::string::npos) << startup;
  EXPECT_TRUE(startup.ends_with("qz3inst.cat respectively.\n")) << startup;
  EXPECT_EQ(startup.find('%'), std::string::npos) << "a conversion with no argument";
}

}  // namespace
