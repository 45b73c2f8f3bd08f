// The rule table and the rule language that both programs judge values by: the table's telling
// rows, what a rule accepts in words, what an input box may take, and which rule each input box
// of the dialogs follows.
#include "define/QZ3IRule.h"

#include <gtest/gtest.h>

#include <crypt.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "system/QZ3ICatalog.h"
#include "define/QZ3IDefinition.h"

namespace {

class QZ3IRuleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("QZ3IRCX", QZ3_SOURCE_DIR "/lib/define/texts/qz3inst.rcx", 1);
    ::setenv("QZ3ICAT", QZ3_BIN_DIR "/qz3inst.cat", 1);
    QZ3ICatalog::LoadStringTable();
  }
  static void TearDownTestSuite() { QZ3IMessage::ClearStringTable(); }
  static const TypeKeywordEntry& entry(const char* keyword) {
    const TypeKeywordEntry* e = QZ3IRule::LocateEntry(keyword);
    EXPECT_NE(e, nullptr) << keyword;
    static const TypeKeywordEntry none{"", 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0};
    return e ? *e : none;
  }
};

TEST_F(QZ3IRuleTest, TheTablesHoldTheirRows) {
  EXPECT_EQ(kwTableSize, 160);
  EXPECT_EQ(inputKeywordSize, 26);
  const struct {
    const char* keyword;
    const char* rules;
    const char* excluded;
    // clang-format off
  } rows[] = {
      {"QZ3.PORT_NUMBER", "I(1024,65535)", nullptr},
      {"QZ3.SVCENAME", "BLANK  S(1,14,'! #')", nullptr},
      {"RVKT.RVKT_PORT", "I(1024,65535)", nullptr},
      {"ADMIN.PASSWORD", "S(1,14)", nullptr},
      {"QZ3.PASSWORD_HASH", "H()", nullptr},
      {"UDF.PASSWORD_HASH", "H()", nullptr},
      {"UDF.USER_NAME", "S(1,8,'! ')", nullptr},
      {"XGV.SVCENAME", "BLANK  S(1,14,'! #')", nullptr},
      {"QZ3.SYSADM_GROUP", "BLANK  S(1,8,'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@#$_',"
                           "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ@#$')",
       "ADMINS GUESTS LOCAL PUBLIC USERS ZAL* SYS* SQL*"},
  };
  // clang-format on
  for (const auto& r : rows) {
    const TypeKeywordEntry& e = entry(r.keyword);
    EXPECT_STREQ(e.rules, r.rules) << r.keyword;
    EXPECT_STREQ(e.excludeRules ? e.excludeRules : "", r.excluded ? r.excluded : "") << r.keyword;
  }
  EXPECT_EQ(QZ3IRule::LocateEntry("QZ3.NO_SUCH_KEYWORD"), nullptr);
  // Every row of the dialogs' table names an entry, and no item that the response table
  // already gives a keyword.
  for (int i = 0; i < inputKeywordSize; ++i) {
    EXPECT_NE(QZ3IRule::LocateEntry(inputKeyword[i].keyword), nullptr) << inputKeyword[i].keyword;
    for (const auto& row : QZ3IDefinition::responseProperty)
      EXPECT_FALSE(row.keyword && row.reference == inputKeyword[i].item) << inputKeyword[i].item;
  }
}

// Each input box of the dialogs (those with a label beside them) follows the rule of the
// keyword that records it; the hidden setting items carry values of keywords alone, and the
// administration server's TCP/IP inputs are fixed (disabled in the table: nothing is typed).
TEST_F(QZ3IRuleTest, EveryInputBoxFollowsARule) {
  int boxes = 0;
  for (TypePanelID p = 1; p < QZ3IDefinition::panelRows - 1; ++p) {  // the last row closes the table
    TypeStyle style = QZ3IDefinition::GetStyle(p);
    if (style != QZ3IDefinition::STYLE_INPUT_BOX && style != QZ3IDefinition::STYLE_MASKED_INPUT_BOX) continue;
    if (QZ3IDefinition::GetAssociate(p) == 0) continue;
    ++boxes;
    EXPECT_NE(QZ3IRule::ForItem(p), nullptr) << "input box " << p;
  }
  EXPECT_EQ(boxes, 74);
  const struct {
    TypePanelID item;
    const char* keyword;
  } items[] = {{633, "QZ3.USER_NAME"},   {647, "QZ3.PASSWORD"},   {649, "QZ3.PASSWORD"},
               {803, "QZ3.SVCENAME"},    {805, "QZ3.PORT_NUMBER"}, {807, "QZ3.FCM_PORT_NUMBER"},
               {829, "RVKT.RVKT_PORT"},  {1029, "QZ3.SVCENAME"},   {1044, "XGV.PORT_NUMBER"},
               {974, "UDF.USER_NAME"}};
  for (const auto& i : items) EXPECT_EQ(QZ3IRule::ForItem(i.item), QZ3IRule::LocateEntry(i.keyword)) << i.item;
  EXPECT_EQ(QZ3IRule::ForItem(0), nullptr);
}

TEST_F(QZ3IRuleTest, SaysWhatARuleAccepts) {
  const struct {
    const char* keyword;
    const char* says;
    // clang-format off
  } cases[] = {
      {"QZ3.PORT_NUMBER", "a whole number from 1024 to 65535"},
      {"QZ3.SVCENAME", "the word BLANK; or 1 to 14 characters, without # ' \" ` \\ $ ; & | < >, a blank or a line end"},
      {"QZ3.PASSWORD", "1 to 14 characters, without ' \" ` \\ $ ; & | < > or a line end"},
      {"QZ3.AGENTPRI", "one of the words SYSTEM -1; or a whole number from 41 to 128"},
      {"QZ3.CPUSPEED", "the word -1; or a number from 1e-10 to 1"},
      {"QZ3.IPX_SOCKET", "the word BLANK; or 4 characters, only 0-9 a-f A-F"},
      {"QZ3.SPM_NAME", "the word BLANK; or 1 to 8 characters, only a-z A-Z 0-9 @ # _, the first one of a-z A-Z @ #"},
      {"QZ3.SYSADM_GROUP",
       "the word BLANK; or 1 to 8 characters, only a-z A-Z 0-9 @ # _, the first one of a-z A-Z @ #; but not one of "
       "the words ADMINS GUESTS LOCAL PUBLIC USERS ZAL* SYS* SQL*"},
      {"QZ3.QZ3COMM", "the word BLANK; or a list of 0 to 100 elements separated by , or a blank, each one of the "
                      "words APPC IPXSPX TCPIP"},
      {"QZ3.QZ3_PARALLEL_IO", "one of the words BLANK *; or a list of at least 1 elements separated by ,, each a "
                              "whole number from 0 to 4095"},
      {"QZ3.CLIENT_IMPORT_PROFILE", "the name of a readable file"},
      {"QZ3.PASSWORD_HASH", "a whole crypt(3) password hash of a method this system's libcrypt takes, such as $y$ or $6$"},
      {"QZ3.FILESERVER", "any value, without ' \" ` \\ $ ; & | < > or a line end"},
      {"INSTALL_SOURCE_PATH", "any value that is not empty, without ' \" ` \\ $ ; & | < > or a line end"},
      {"QZ3.DIR_PATH_NAME", "one of the words BLANK /.:/* /.../*; but not at least 256 characters, without ' \" ` "
                            "\\ $ ; & | < > or a line end"},
  };
  // clang-format on
  QZ3IRule rule;
  for (const auto& c : cases) EXPECT_STREQ(rule.Describe(entry(c.keyword)), c.says) << c.keyword;
}

TEST_F(QZ3IRuleTest, AnInputBoxTakesWhatCanBeValid) {
  const struct {
    const char* keyword;
    const char* text;  // already in the box
    int c;
    bool takes;
    // clang-format off
  } cases[] = {
      {"QZ3.PORT_NUMBER", "5001", '0', true},   {"QZ3.PORT_NUMBER", "50010", '0', false},
      {"QZ3.PORT_NUMBER", "", 'x', false},      {"QZ3.SVCENAME", "qz3c_qz3inst1", 'x', true},
      {"QZ3.SVCENAME", "qz3c_qz3inst12", 'x', false},  // 14 characters: the longest
      {"QZ3.SVCENAME", "", '#', false},         {"QZ3.SVCENAME", "", ' ', false},
      {"QZ3.USER_NAME", "inst", ':', false},    {"QZ3.USER_NAME", "inst", ',', false},
      {"QZ3.USER_NAME", "inst", '.', true},     {"QZ3.USER_NAME", "inst1234", 'x', false},
      {"UDF.GROUP_NAME", "grp", ':', false},    {"QZ3.PASSWORD", "Pw", '$', false},
      {"QZ3.PASSWORD", "Pw", '#', true},        {"QZ3.PASSWORD", "abcdefghijklmn", 'x', false},
      {"QZ3.HOME_DIRECTORY", "/home", '/', true}, {"QZ3.HOME_DIRECTORY", "/home", ';', false},
      {"QZ3.IPX_SOCKET", "87a", '2', true},     {"QZ3.IPX_SOCKET", "87a", 'g', false},
      {"QZ3.AGENTPRI", "", '-', true},          {"QZ3.AGENTPRI", "SYS", 'T', true},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(QZ3IRule::GetLimit(entry(c.keyword)).Takes(c.text, c.c), c.takes)
        << c.keyword << " \"" << c.text << "\" + '" << static_cast<char>(c.c) << "'";
}

TEST_F(QZ3IRuleTest, TestsAValueAgainstItsEntry) {
  const struct {
    const char* keyword;
    const char* value;
    int passes;
    // clang-format off
  } cases[] = {
      {"QZ3.PORT_NUMBER", "50000", 1},  {"QZ3.PORT_NUMBER", "1000", 0},       {"QZ3.PORT_NUMBER", "70000", 0},
      {"QZ3.SVCENAME", "qz3c_qz3inst1", 1}, {"QZ3.SVCENAME", "qz3servicename20chr", 0},
      {"QZ3.PASSWORD", "Inst1.pw9", 1}, {"QZ3.PASSWORD", "Inst$1", 0},        {"QZ3.SYSADM_GROUP", "sysgrp", 0},
      {"QZ3.USER_NAME", "inst1;rm", 0}, {"QZ3.DIAGLEVEL", "3", 1},
  };
  // clang-format on
  QZ3IRule rule;
  for (const auto& c : cases) EXPECT_EQ(rule.CheckEntry(c.value, entry(c.keyword)), c.passes) << c.keyword << "=" << c.value;
  ASSERT_EQ(rule.CheckEntry("yes", entry("QZ3.AUTOSTART")), 1);
  EXPECT_EQ(rule.GetWord().value_or(""), "YES");
}

// What useradd and groupadd refuse: ':' and ',' (which separate the account files' fields),
// white space, and '-', '+' or '~' first.
TEST_F(QZ3IRuleTest, AccountNamesAreThoseTheAccountToolsTake) {
  const struct {
    const char* name;
    int taken;
  } cases[] = {{"qz3inst1", 1}, {"a.b", 1}, {"a@b", 1}, {"1abc", 1}, {"a:b", 0}, {"a,b", 0}, {"a b", 0},
               {"a\tb", 0},     {"-ab", 0}, {"+ab", 0}, {"~ab", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(QZ3IRule::IsAccountName(c.name), c.taken) << c.name;
  EXPECT_TRUE(QZ3IRule::IsAccountEntry(entry("QZ3.USER_NAME")));
  EXPECT_TRUE(QZ3IRule::IsAccountEntry(entry("UDF.GROUP_NAME")));
  EXPECT_TRUE(QZ3IRule::IsAccountEntry(entry("XGV.USER_NAME")));
  EXPECT_FALSE(QZ3IRule::IsAccountEntry(entry("QZ3.HOME_DIRECTORY")));
}

}  // namespace

// A password hash is taken when libcrypt knows its method, enables it and holds it strong
// enough, and the hash is whole: hashes made here by each strong method are, the legacy
// methods, a bare setting, a cut or lengthened hash, a foreign character and an unknown method
// are not. The hash keeps its '$', which no other value may hold.
TEST_F(QZ3IRuleTest, TakesAPasswordHashThatLibcryptKnows) {
  auto made = [](const char* prefix) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    const char* s = crypt_gensalt_rn(prefix, 0, nullptr, 0, setting, sizeof setting);
    EXPECT_NE(s, nullptr) << prefix;
    return s ? std::string(crypt("Hashed.pw9", s)) : std::string();
  };
  const std::string yescrypt = made("$y$"), sha512 = made("$6$"), sha256 = made("$5$"), bcrypt = made("$2b$");
  const std::string cut = sha512.substr(0, sha512.size() - 1), longer = sha512 + "A";
  const std::string foreign = yescrypt.substr(0, yescrypt.size() - 1) + ":";
  const struct {
    std::string value;
    int takes;
  } cases[] = {
      {yescrypt, 1}, {sha512, 1}, {bcrypt, 1},
      {"$6$rounds=5000$abcdefgh$" + made("$6$").substr(made("$6$").rfind('$') + 1), 1},
      {"abJnggxhB/yWI", 0},                                   // DES, which counts 8 characters
      {"$1$abcdefgh$abcdefghijklmnopqrstuv", 0},              // MD5: legacy
      {"$6$abcdefgh", 0},                                     // a setting, no hash
      {"$6$abcdefgh$", 0},
      {cut, 0}, {longer, 0}, {foreign, 0},
      {"$9$abcdefgh$abcdefghijklmnopqrstuv", 0},              // no such method
      {"", 0}, {"$", 0}, {"Hashed.pw9", 0},
  };
  QZ3IRule rule;
  for (const auto& c : cases) {
    EXPECT_EQ(QZ3IRule::IsCryptHash(c.value.c_str()), c.takes) << c.value;
    EXPECT_EQ(rule.CheckEntry(c.value.c_str(), entry("QZ3.PASSWORD_HASH")), c.takes) << c.value;
    EXPECT_EQ(rule.CheckEntry(c.value.c_str(), entry("UDF.PASSWORD_HASH")), c.takes) << c.value;
  }
  EXPECT_EQ(QZ3IRule::IsCryptHash(nullptr), 0);
  // Whether a method is strong enough is libcrypt's word, not a list of ours (Debian's holds
  // SHA-256 for legacy).
  EXPECT_EQ(QZ3IRule::IsCryptHash(sha256.c_str()), crypt_checksalt(sha256.c_str()) == CRYPT_SALT_OK ? 1 : 0);
  // The dollar signs stay refused everywhere else, the password keyword's own value included.
  EXPECT_EQ(rule.CheckEntry(yescrypt.c_str(), entry("QZ3.PASSWORD")), 0);
  EXPECT_EQ(rule.CheckEntry(yescrypt.c_str(), entry("QZ3.HOME_DIRECTORY")), 0);
  EXPECT_EQ(rule.Check(yescrypt.c_str(), "S(1,200) H()"), 1);
  EXPECT_EQ(rule.CheckEntry("$x;rm", entry("QZ3.PASSWORD_HASH")), 0);
}
