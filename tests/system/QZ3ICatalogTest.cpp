// The message catalogue and the boot-up loading of the string table, on real resource files
// and real gencat catalogues in a private directory.
#include "system/QZ3ICatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace {

using ::testing::ExitedWithCode;
using ::testing::StrEq;

// Compiles gencat source lines (after "$set 1" and "$quote \"") into catalogue `path`.
std::string makeCatalog(const TempDir& dir, const std::string& path, const std::string& messages) {
  std::filesystem::remove(path);  // gencat would merge into an existing catalogue
  // source.msg is rewritten on each call, so one directory serves several catalogues. The $quote
  // line makes the double quotes around the callers' texts delimiters instead of part of the
  // message.
  std::string source = dir.Write("source.msg", "$set 1\n$quote \"\n" + messages);
  std::string command = "gencat '" + path + "' '" + source + "'";
  // An ASSERT cannot stand in a function that returns a value, so a failed gencat is recorded here
  // and the test runs on.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return path;
}

// What a fatal exit prints: sixteen line ends, the heading, the text and a line end. The tests
// compare it with StrEq, so extra output fails them too.
std::string internalError(const std::string& text) {
  return std::string(16, '\n') + "Internal error: " + text + "\n";
}

// Runs the loading in a private current directory with the installer's variables unset,
// and puts the process back as it was afterwards.
class QZ3ICatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : variables) {
      const char* value = std::getenv(name);
      // nullopt keeps "unset" apart from "set but empty"; TearDown needs the difference to restore
      // the variable exactly.
      saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    home = std::filesystem::current_path();
    // The default file names and the locale directory are looked up from the current directory, so
    // each test sees the files it wrote itself.
    std::filesystem::current_path(dir.root);
    // The string table is static and outlives a test; entries left by an earlier one could satisfy
    // a lookup here.
    QZ3IMessage::ClearStringTable();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the process has left the
    // private directory by the time dir goes.
    std::filesystem::current_path(home);
    for (size_t i = 0; i < std::size(variables); ++i) {
      if (saved[i])
        ::setenv(variables[i], saved[i]->c_str(), 1);
      else
        ::unsetenv(variables[i]);
    }
    QZ3IMessage::ClearStringTable();
  }
  // The loading in a death-test child whose standard output goes to its standard error.
  static void loadToStderr() {
    ::dup2(2, 1);
    // In the failure cases this call must end the process itself, with 20 or 21. Status 0 from the
    // line below therefore means that the loading returned.
    QZ3ICatalog::LoadStringTable();
    std::exit(0);
  }
  static std::string text(const char* key) { return QZ3IMessage::LookupString(key); }

  static constexpr const char* variables[] = {"LANG", "QZ3IRCX", "QZ3ICAT", "NLSPATH"};
  // One entry for each name in variables, in the same order; TearDown pairs them by index.
  std::vector<std::optional<std::string>> saved;
  std::filesystem::path home;
  TempDir dir;
};

// Characters are counted from one: in QZI1052E the fifth to seventh are 052, which gives message
// 52. The leading 1 and the final letter play no part, so QZI2052W finds 52 as well and QZI1005
// needs no letter. A key too short for a number, or with a letter inside it, comes back as it is.
TEST_F(QZ3ICatalogTest, ExpandStringCodeReadsNumberFromCharactersFiveToSeven) {
  QZ3ICatalog catalog;
  EXPECT_STREQ(catalog.ExpandStringCode("QZI1052E"), "QZI1052E");  // closed: the key itself
  EXPECT_EQ(catalog.Open(nullptr), 0);
  EXPECT_EQ(catalog.Open(dir.Path("missing.cat").c_str()), 0);
  // The messages stand in the order 52, 500, 5, so a lookup by position instead of number would
  // fail.
  std::string path = makeCatalog(dir, dir.Path("t.cat"),
                                 "52 \"QZI1052E Fifty-two.\"\n"
                                 "500 \"QZI1500I Five hundred.\"\n"
                                 "5 \"QZI1005E Five.\"\n");
  ASSERT_EQ(catalog.Open(path.c_str()), 1);
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      {"QZI1052E", "QZI1052E Fifty-two."},
      {"QZI1500I", "QZI1500I Five hundred."},
      {"QZI2052W", "QZI1052E Fifty-two."},  // only characters 5 to 7 count
      {"QZI1005", "QZI1005E Five."},
      {"QZI1053E", "QZI1053E"},  // no such message: the key itself
      {"QZI1", "QZI1"},
      {"QZI1X52E", "QZI1X52E"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(catalog.ExpandStringCode(c.key), c.text) << c.key;
  // A closed catalogue answers as one never opened: with the key.
  catalog.Close();
  catalog.Close();  // idempotent
  EXPECT_STREQ(catalog.ExpandStringCode("QZI1052E"), "QZI1052E");
}

// Loads both sources in one run. An entry is an unquoted key followed by a quoted text; white
// space between entries does not become part of the next key. The keys starting with L_ come from
// the resource file, the QZI ones from the catalogue.
TEST_F(QZ3ICatalogTest, ResourceFileEntriesAndCatalogueTextsLoad) {
  dir.Write("qz3inst.rcx",
            "L_TITLE \"QZ3 Installer\"\n"
            "L_HELP \"First line\nsecond line\n\"\n"
            "L_LOG\n_COMMAND\"Command: %s\"\n"
            "  L_SPACED KEY \"spaces go\"\n"
            "L_TITLE \"QZ3 Installer, again\"\n"
            "QZI1101E \"from the resource file\"\n"
            "QZI1260E \"from the resource file\"\n"
            "L_EMPTY \"\"\n"
            "L_OPEN \"to the end\nof the file");
  // Messages 101 and 521 are left out on purpose. QZI1101E has a text in the resource file and
  // still ends up as its own key, so a catalogue miss also replaces what the resource file gave.
  makeCatalog(dir, dir.Path("qz3inst.cat"),
              "500 \"QZI1500I catalogue 500\"\n"
              "520 \"QZI1520E catalogue 520\"\n"
              "52 \"QZI1052E catalogue 52\"\n"
              "260 \"QZI1260E catalogue 260\"\n"
              "767 \"QZI1767W catalogue 767\"\n");
  QZ3ICatalog::LoadStringTable();
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      {"L_TITLE", "QZ3 Installer, again"},      // a later entry replaces an earlier one
      {"L_HELP", "First line\nsecond line\n"},  // newlines kept
      {"L_LOG_COMMAND", "Command: %s"},         // a key across a line break
      {"L_SPACEDKEY", "spaces go"},             // spaces dropped from keys
      {"L_EMPTY", ""},
      {"L_OPEN", "to the end\nof the file"},   // no closing quote: up to the end
      {"QZI1500I", "QZI1500I catalogue 500"},  // the key of -1
      {"QZI1520E", "QZI1520E catalogue 520"},  // the key of -2
      {"QZI1052E", "QZI1052E catalogue 52"},
      {"QZI1260E", "QZI1260E catalogue 260"},  // the catalogue wins
      {"QZI1767W", "QZI1767W catalogue 767"},
      {"QZI1101E", "QZI1101E"},  // missing from the catalogue: itself
      {"QZI1521E", "QZI1521E"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.key), c.text) << c.key;
  // LookupString answers an unknown key with the key itself, so HasString is needed to show that
  // the key broken across two lines left no entry for its first half.
  EXPECT_EQ(QZ3IMessage::HasString("L_LOG"), 0);
}

TEST_F(QZ3ICatalogTest, WhiteSpaceAfterTheLastEntryIsHarmless) {
  // The tab matters: unlike spaces, tabs are not dropped from keys, so a tail holding one must
  // still be recognised as blank and not reported as a corrupted key.
  for (const char* tail : {"", "\n", "  \n\n ", "\t\n"}) {
    dir.Write("qz3inst.rcx", std::string("L_A \"a\"") + tail);
    // A catalogue without messages is enough here, but the file must exist or the loading ends the
    // process.
    makeCatalog(dir, dir.Path("qz3inst.cat"), "");
    QZ3IMessage::ClearStringTable();
    QZ3ICatalog::LoadStringTable();
    EXPECT_EQ(text("L_A"), "a");
    // A tail taken for one more entry would show up under the empty key.
    EXPECT_EQ(QZ3IMessage::HasString(""), 0);
  }
}

// A lower-case letter or a tab in a key ends the loading with status 20, while a missing file
// gives 21. The valid L_A entry in front of two of the keys shows that the check covers later
// entries as well.
TEST_F(QZ3ICatalogTest, CorruptedKeyEndsTheProcessWith1004) {
  makeCatalog(dir, dir.Path("qz3inst.cat"), "");
  struct Case {
    const char* file;
    const char* key;
  } cases[] = {
      {"L_A \"a\"\nl_log \"log\"\n", "l_log"},
      {"L_A \"a\"\nKey \"b\"", "Key"},
      {"L_\tTAB \"tabs stay in the key\"", "L_\tTAB"},
  };
  for (const Case& c : cases) {
    dir.Write("qz3inst.rcx", c.file);
    // The message quotes the key as the file spells it, tab included. The catalogue made above is
    // empty, so this text cannot come from there.
    std::string expected = "QZI1500I Token, " + std::string(c.key) + ", in qz3inst.rcx is corrupted.";
    // The loading runs in a child process, so neither its exit nor its half-filled table reaches
    // the next case.
    EXPECT_EXIT(loadToStderr(), ExitedWithCode(20), StrEq(internalError(expected))) << c.key;
  }
}

TEST_F(QZ3ICatalogTest, MissingResourceFileOrCatalogueIsTheStartUpFailure) {
  // A missing resource file and a missing catalogue share one text and one status, 21.
  const std::string failure = internalError(QZ3IMessage::messageText(-1003));
  EXPECT_EXIT(loadToStderr(), ExitedWithCode(21), StrEq(failure));
  ::setenv("QZ3IRCX", dir.Path("nowhere.rcx").c_str(), 1);
  EXPECT_EXIT(loadToStderr(), ExitedWithCode(21), StrEq(failure));
  ::setenv("QZ3IRCX", dir.root.c_str(), 1);  // a directory is no resource file
  EXPECT_EXIT(loadToStderr(), ExitedWithCode(21), StrEq(failure));
  ::unsetenv("QZ3IRCX");
  dir.Write("qz3inst.rcx", "L_A \"a\"\n");  // the resource file alone is not enough
  EXPECT_EXIT(loadToStderr(), ExitedWithCode(21), StrEq(failure));
  makeCatalog(dir, dir.Path("qz3inst.cat"), "");
  // The counterpart to the failures: with both files present the loading returns and prints
  // nothing, on standard output either, since that is redirected.
  EXPECT_EXIT(loadToStderr(), ExitedWithCode(0), StrEq(""));
}

// The order is the file named by QZ3IRCX, then the current directory, then locale/ with the value
// of LANG. A name in QZ3IRCX that does not exist is passed over, so the last case falls through to
// locale/C.
TEST_F(QZ3ICatalogTest, ResourceFileSearchOrder) {
  makeCatalog(dir, dir.Path("qz3inst.cat"), "");
  std::filesystem::create_directories(dir.Path("locale/C"));
  std::filesystem::create_directories(dir.Path("locale/de_DE.UTF-8"));
  dir.Write("locale/C/qz3inst.rcx", "L_FROM \"locale C\"");
  dir.Write("locale/de_DE.UTF-8/qz3inst.rcx", "L_FROM \"locale de\"");
  // Kept in a variable because the table below stores its c_str() pointer.
  const std::string named = dir.Write("named.rcx", "L_FROM \"QZ3IRCX\"");
  struct Case {
    const char* lang;
    const char* rcx;
    bool inCurrent;
    const char* from;
  } cases[] = {
      {nullptr, nullptr, false, "locale C"},  // LANG unset reads as "C"
      {"", nullptr, false, "locale C"},       // and so does an empty one
      {"de_DE.UTF-8", nullptr, false, "locale de"},
      {"de_DE.UTF-8", nullptr, true, "current"},  // the current directory before its locale one
      {"de_DE.UTF-8", named.c_str(), true, "QZ3IRCX"},
      {nullptr, "", true, "current"},  // an empty QZ3IRCX names nothing
      {nullptr, "/nonexistent/qz3inst.rcx", false, "locale C"},
  };
  // Each round sets or removes both variables and the local file, so nothing carries over from the
  // case before.
  for (const Case& c : cases) {
    if (c.lang)
      ::setenv("LANG", c.lang, 1);
    else
      ::unsetenv("LANG");
    if (c.rcx)
      ::setenv("QZ3IRCX", c.rcx, 1);
    else
      ::unsetenv("QZ3IRCX");
    if (c.inCurrent)
      dir.Write("qz3inst.rcx", "L_FROM \"current\"");
    else
      std::filesystem::remove(dir.Path("qz3inst.rcx"));
    QZ3IMessage::ClearStringTable();
    QZ3ICatalog::LoadStringTable();
    EXPECT_EQ(text("L_FROM"), c.from) << (c.lang ? c.lang : "unset") << " " << (c.rcx ? c.rcx : "unset");
  }
}

TEST_F(QZ3ICatalogTest, CatalogueNamedByQZ3ICATAndFoundThroughNLSPATH) {
  dir.Write("qz3inst.rcx", "L_A \"a\"");
  std::filesystem::create_directories(dir.Path("elsewhere"));
  makeCatalog(dir, dir.Path("elsewhere/abs.cat"), "52 \"QZI1052E absolute\"\n");
  makeCatalog(dir, dir.Path("bare.cat"), "52 \"QZI1052E bare name in .\"\n");
  // This catalogue lies only in elsewhere, so finding it by its bare name proves that the caller's
  // own NLSPATH is still searched; %N there stands for the name, giving elsewhere/old.cat.
  makeCatalog(dir, dir.Path("elsewhere/old.cat"), "52 \"QZI1052E through the old NLSPATH\"\n");
  struct Case {
    const char* cat;
    const char* nlspath;
    const char* text;
  } cases[] = {
      {"abs", nullptr, "QZI1052E absolute"},
      {"bare.cat", nullptr, "QZI1052E bare name in ."},
      {"old.cat", "elsewhere/%N", "QZI1052E through the old NLSPATH"},
  };
  for (const Case& c : cases) {
    // "abs" is a marker: the absolute path is known only at run time and cannot stand in the
    // table.
    std::string cat = c.cat == std::string("abs") ? dir.Path("elsewhere/abs.cat") : c.cat;
    ::setenv("QZ3ICAT", cat.c_str(), 1);
    // The empty string for an unset variable is also the value expected after the loading.
    std::string nlspath = c.nlspath ? dir.Path(c.nlspath) : "";
    if (c.nlspath)
      ::setenv("NLSPATH", nlspath.c_str(), 1);
    else
      ::unsetenv("NLSPATH");
    QZ3IMessage::ClearStringTable();
    QZ3ICatalog::LoadStringTable();
    EXPECT_EQ(text("QZI1052E"), c.text) << c.cat;
    // NLSPATH is put back; an unset one becomes set and empty.
    const char* after = std::getenv("NLSPATH");
    // Must stop the test, since the next line would build a string from the null pointer.
    ASSERT_NE(after, nullptr) << c.cat;
    EXPECT_EQ(after, nlspath) << c.cat;
  }
  ::setenv("QZ3ICAT", "", 1);  // empty: the default name
  std::filesystem::copy_file(dir.Path("bare.cat"), dir.Path("qz3inst.cat"));
  // The table is not cleared first: it still holds the text from old.cat, so the check below
  // passes only if this loading replaced it. NLSPATH still points to elsewhere, yet the default
  // name is found in the current directory.
  QZ3ICatalog::LoadStringTable();
  EXPECT_EQ(text("QZI1052E"), "QZI1052E bare name in .");
}

// A row has either a code or an identifier: rows 0 to 7 carry a negative code and a null
// identifier, rows 8 to 43 an identifier and code 0.
TEST(catalogTable, RowsInTheirOrder) {
  const TypeCatalogRow* rows = QZ3ICatalog::catalogTable;
  // Stops the test on another size, because the checks below index up to row 43.
  ASSERT_EQ(QZ3ICatalog::catalogRows, 44);
  const TypeMessageCode codes[] = {-1, -1022, -1020, -1021, -3, -1000, -1001, -2};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(rows[i].code, codes[i]) << i;
    EXPECT_EQ(rows[i].identifier, nullptr) << i;
  }
  for (int i = 8; i < QZ3ICatalog::catalogRows; ++i) {
    EXPECT_EQ(rows[i].code, 0) << i;
    ASSERT_NE(rows[i].identifier, nullptr) << i;
    EXPECT_THAT(rows[i].identifier, ::testing::MatchesRegex("QZI1[0-9]{3}[IEW]")) << i;
  }
  // Fixed points in the order: a row inserted or removed before one of them shifts it and fails
  // here.
  EXPECT_STREQ(rows[8].identifier, "QZI1052E");
  EXPECT_STREQ(rows[16].identifier, "QZI1507E");
  EXPECT_STREQ(rows[24].identifier, "QZI1663E");  // the group's own faults, after the other owner messages
  EXPECT_STREQ(rows[27].identifier, "QZI1666E");
  EXPECT_STREQ(rows[43].identifier, "QZI1767W");
}

}  // namespace
