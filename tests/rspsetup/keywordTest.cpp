// Keyword names, forms and the value rules of the response file.
#include "rspsetup/keyword.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "define/QZ3IDefinition.h"
#include "rspsetup/ResponseFile.h"

namespace {

int statusOf(const char* line) { return keyword(line, 1, nullptr).getStatus(); }

}  // namespace

TEST(kwTable, HoldsTheLinuxEntriesInOrder) {
  EXPECT_EQ(kwTableSize, 160);
  EXPECT_STREQ(kwTable[0].name, "COMP");
  EXPECT_TRUE(kwTable[0].multiple);
  EXPECT_STREQ(kwTable[2].name, "PROD");
  EXPECT_STREQ(kwTable[kwTableSize - 1].name, "UDF.USER_NAME");
  int none = 0;
  for (int i = 0; i < kwTableSize; ++i) {
    const TypeKeywordEntry& e = kwTable[i];
    EXPECT_TRUE(e.platform & 128) << e.name;
    EXPECT_EQ(e.rvktPrefix, 0) << e.name;
    if (!e.plain && !e.qz3Prefix && !e.adminPrefix && !e.ctlsrvPrefix) ++none;
  }
  EXPECT_EQ(none, 26);
}

// Every "PROD" value that selects a product box passes the keyword's rule, in either case.
TEST(kwTable, EveryProductValuePassesTheProductRule) {
  // Walking the product table itself means that a product added there without a matching PROD rule
  // fails here.
  for (const auto& row : QZ3IDefinition::responseProduct) {
    std::string lower = row.value;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& value : {std::string(row.value), lower})
      EXPECT_EQ(statusOf(("PROD = " + value).c_str()), keyword::statusValid) << value;
  }
}

TEST(keyword, NamesAndForms) {
  // Status 1 means that the name is not accepted in the form written. DIAGLEVEL needs a prefix
  // such as QZ3., ADMIN. or CTLSRV., while COMP is accepted plain and refused with QZ3. in front.
  // Letter case makes no difference.
  struct {
    const char* line;
    int status;
    // clang-format off
  } cases[] = {
      {"QZ3.DIAGLEVEL=3", 0},      {"ADMIN.DIAGLEVEL=3", 0},  {"DIAGLEVEL=3", 1},
      {"qz3.diaglevel=3", 0},      {"CTLSRV.DIAGLEVEL=3", 0}, {"RVKT.DIAGLEVEL=3", 1},
      {"QZ3.COMP=x", 1},           {"COMP=x", 0},             {"FCM_PORT_NUMBER=2000", 1},
      {"QZ3.FCM_PORT_NUMBER=2000", 1}, {"UDF.USER_NAME=fenc1", 0}, {"QZ3.UDF.USER_NAME=fenc1", 1},
      {"NO_SUCH_KEYWORD=1", 1},    {"QZ3.DIAG LEVEL=3", 1},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(statusOf(c.line), c.status) << c.line;
}

// A copied keyword keeps the name's entry and the status, in every form.
TEST(keyword, CopiesKeepTheEntryAndStatus) {
  const char* lines[] = {"QZ3.DIAGLEVEL=3", "admin.diaglevel=3", "CTLSRV.DIAGLEVEL=x", "COMP=x",
                         "NO_SUCH_KEYWORD=1", "RVKT.DIAGLEVEL=3", "# comment"};
  for (const char* line : lines) {
    keyword parsed(line, 1, nullptr);
    keyword copied(parsed);
    // The target starts as a different, valid keyword, so an assignment that forgets the entry,
    // the status or the name shows up as a leftover old one.
    keyword assigned("QZ3.", "DIAGLEVEL", "1", nullptr);
    assigned = parsed;
    for (const keyword* k : {&copied, &assigned}) {
      EXPECT_EQ(k->getEntry(), parsed.getEntry()) << line;
      EXPECT_EQ(k->getStatus(), parsed.getStatus()) << line;
      EXPECT_EQ(k->allowMultiple(), parsed.allowMultiple()) << line;
      EXPECT_STREQ(k->getName() ? k->getName() : "-", parsed.getName() ? parsed.getName() : "-") << line;
    }
  }
  // Backs up the loop above, which would also pass if getEntry gave one and the same number for
  // every line.
  EXPECT_GE(keyword("QZ3.DIAGLEVEL=3", 1, nullptr).getEntry(), 0);
}

TEST(keyword, ValueRules) {
  // Status 2 means that the name is good and the value refused. Several rows sit at the edge of a
  // range: AGENTPRI takes 41 but not 40 or 129, and UID takes 100 but not 99 or 65536. The value
  // 99999999999 does not fit in 32 bits and must be refused, not wrapped into range. The
  // USER_NAME, HOME_DIRECTORY and PASSWORD rows refuse characters that mean something to a shell,
  // such as $, | and &.
  struct {
    const char* line;
    int status;
    // clang-format off
  } cases[] = {
      {"QZ3.AGENTPRI=SYSTEM", 0}, {"QZ3.AGENTPRI=-1", 0}, {"QZ3.AGENTPRI=41", 0},
      {"QZ3.AGENTPRI=40", 2}, {"QZ3.AGENTPRI=129", 2}, {"QZ3.AGENTPRI=41x", 2},
      {"QZ3.AGENTPRI=system", 0}, {"QZ3.AGENTPRI=99999999999", 2},
      {"QZ3.CPUSPEED=0.5", 0}, {"QZ3.CPUSPEED=2", 2}, {"QZ3.CPUSPEED=1e-10", 0},
      {"QZ3.QZ3_LIKE_VARCHAR=Y", 0}, {"QZ3.QZ3_LIKE_VARCHAR=4.5", 0}, {"QZ3.QZ3_LIKE_VARCHAR=5", 2},
      {"QZ3.QZ3COMM=TCPIP,IPXSPX", 0}, {"QZ3.QZ3COMM=TCPIP IPXSPX", 0}, {"QZ3.QZ3COMM=TCPIP,NETBIOS", 2},
      {"QZ3.QZ3_PARALLEL_IO=*", 0}, {"QZ3.QZ3_PARALLEL_IO=1,2,3", 0}, {"QZ3.QZ3_PARALLEL_IO=5000", 2},
      {"QZ3.QZ3_PARALLEL_IO=1, 2 ,3", 0}, {"QZ3.QZ3_PARALLEL_IO=x*", 2},
      {"QZ3.SYSADM_GROUP=dbadm", 0}, {"QZ3.SYSADM_GROUP=sysgrp", 2}, {"QZ3.SYSADM_GROUP=Users", 2},
      {"QZ3.SYSADM_GROUP=1grp", 2}, {"QZ3.SYSADM_GROUP=zalgrp", 2}, {"QZ3.SYSADM_GROUP=toolonggrp", 2},
      {"QZ3.SVCENAME=svc 1", 2}, {"QZ3.SVCENAME=#svc", 2}, {"QZ3.SVCENAME=svc1", 0},
      {"QZ3.IPX_SOCKET=87a2", 0}, {"QZ3.IPX_SOCKET=87a", 2}, {"QZ3.IPX_SOCKET=87g2", 2},
      {"QZ3.FILESERVER=a b/c:d", 0}, {"QZ3.FILESERVER=a;b", 2},
      {"QZ3.DIR_PATH_NAME=/.:/subsys/cell", 0}, {"QZ3.DIR_PATH_NAME=cell", 2},
      {"QZ3.DIR_PATH_NAME=/.../cell", 0},
      {"QZ3.DIAGPATH=blank", 0}, {"USER_NAME=inst1;rm", 1},  // no plain form {"QZ3.USER_NAME=inst1;rm", 2},
      {"QZ3.USER_NAME=inst1", 0}, {"QZ3.USER_NAME=in st", 2}, {"QZ3.USER_NAME=inst$1", 2},
      {"QZ3.HOME_DIRECTORY=/home/a`id`", 2}, {"QZ3.PASSWORD=pa|ss", 2}, {"QZ3.PASSWORD=pa>ss", 2},
      {"QZ3.PASSWORD=pa&ss", 2}, {"QZ3.PASSWORD=pa\\ss", 2}, {"QZ3.PASSWORD=pa\"ss", 2},
      {"QZ3.UID=100", 0}, {"QZ3.UID=99", 2}, {"QZ3.UID=65536", 2},
      {"PROD=server_site", 0}, {"PROD=SERVER_NONE", 2},
      {"QZ3.XGV.DMS_SIZE=5", 1}, {"XGV.DMS_SIZE=5", 1},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(statusOf(c.line), c.status) << c.line;
  // The value has 4 + 260 = 264 characters and the same /.:/ start as an accepted row, so its
  // length is what gets it refused.
  std::string path = "QZ3.DIR_PATH_NAME=/.:/" + std::string(260, 'x');
  EXPECT_EQ(statusOf(path.c_str()), 2);
}

TEST(keyword, ValueAndBlank) {
  // The word blank asks for an empty value and gives "", whereas a line with nothing after the
  // equals sign gives null, still with status 0. Code that reads values must tell the two apart.
  keyword blank("QZ3.DIAGPATH=blank", 4, nullptr);
  EXPECT_STREQ(blank.getValue(), "");
  EXPECT_EQ(blank.getLineNumber(), 4);
  // Both ** and ## end the value, and the blanks around it are cut off, so no part of the note
  // reaches it.
  keyword svc("QZ3.SVCENAME = svc1 ** my comment", 1, nullptr);
  EXPECT_STREQ(svc.getValue(), "svc1");
  EXPECT_STREQ(svc.getName(), "QZ3.SVCENAME");
  keyword hashes("QZ3.SVCENAME=svc2## note", 1, nullptr);
  EXPECT_STREQ(hashes.getValue(), "svc2");
  keyword empty("QZ3.DIAGLEVEL=   ", 1, nullptr);
  EXPECT_EQ(empty.getValue(), nullptr);
  EXPECT_EQ(empty.getStatus(), 0);
  keyword comment("   # QZ3.DIAGLEVEL=3", 1, nullptr);
  EXPECT_EQ(comment.getName(), nullptr);
  keyword star("* note", 1, nullptr);
  EXPECT_EQ(star.getName(), nullptr);
  keyword parts("QZ3.", "DIAGLEVEL", " 2 ", nullptr);
  EXPECT_EQ(parts.getStatus(), 0);
  EXPECT_EQ(parts.getLineNumber(), -1);
  EXPECT_STREQ(parts.getValue(), "2");
}

TEST(keyword, CheckRulesAlternatives) {
  keyword k;
  // The rules are alternatives parted by blanks, and one match is enough: 3 fails I(1,2) but fits
  // I(3,4). An L rule counts the elements that are not empty, so x,,x has two and fits a limit of
  // 2, while x,x,x has three and does not. An R rule wants the lower number first, so 20:10 fails.
  struct {
    const char* value;
    // In a pattern a doubled asterisk is a literal one, so a***b accepts a*b but not aXb. A single
    // asterisk must be able to run past an early match: in abcab the first b is not the end, yet
    // a*b fits.
    const char* rules;
    int answer;
  } cases[] = {
      {"5", "I(1,", 1},               // malformed: accepted, the rest not looked at
      {"x", "I(1,2) I(3", 1},
      {"x", "I(1,2) 'abc", 0},        // a word holding a quote is only a word
      {"3", "I(1,2) I(3,4)", 1},
      {"3", "i(1,5)", 1},
      {"10-20", "R(1,65535,'-')", 1},
      {"10 : 20", "R(1,65535,':')", 1},
      {"20:10", "R(1,65535,':')", 0},
      {"10 20", "R(1,65535,'')", 1},
      {"1020", "R(1,65535,'')", 0},
      {"abc", "S(1,3)", 1},
      {"abcd", "S(1,3)", 0},
      {"abc", "S(0x1,0x3,'abc')", 1},
      {"it's", "S(1,9,'it''s')", 1},
      {"a", "L(1,2,',',x)", 0},
      {"x,x", "L(1,2,',',x)", 1},
      {"x,x,x", "L(1,2,',',x)", 0},
      {"x,,x", "L(1,2,',',x)", 1},
      {"ABCdef", "abc*", 1},
      {"xyz", "*", 1},
      {"a*b", "a***b", 1},
      {"aXb", "a***b", 0},
      {"ZAL1", "ZAL*", 1},
      {"ZA", "ZAL*", 0},
      {"abcab", "a*b", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(k.checkRules(c.value, c.rules), c.answer) << c.value << " ~ " << c.rules;
  // Null on either side counts as accepted, so a caller that must have a value has to test for it
  // separately.
  EXPECT_EQ(k.checkRules(nullptr, "I(1,2)"), 1);
  EXPECT_EQ(k.checkRules("x", nullptr), 1);
}

TEST(keyword, QuotedStrings) {
  std::optional<std::string> out;
  // The answer is the index of the closing quote: 4 for 'abc', and 5 for 'a''b', where the doubled
  // quote gives one quote in the text.
  EXPECT_EQ(keyword::getQuotedString("'abc' rest", out), 4);
  EXPECT_EQ(out, "abc");
  EXPECT_EQ(keyword::getQuotedString("'a''b'", out), 5);
  EXPECT_EQ(out, "a'b");
  // Empty quotes are well formed but leave out without a value, clearing the text of the call
  // before; -1 is the answer to a missing closing quote.
  EXPECT_EQ(keyword::getQuotedString("''", out), 1);
  EXPECT_FALSE(out);
  EXPECT_EQ(keyword::getQuotedString("'abc", out), -1);
}

TEST(keyword, FileRuleResolvesFromTheResponseFilesDirectory) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qz3kw" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "prof.txt") << "profile\n";
  // Both names are relative and only prof.txt exists. The first is completed with the response
  // file's directory and kept as the full path; the second ends with status 2. The two prefixes
  // make separate keywords, hence a count of 2.
  std::ofstream(dir / "rsp") << "QZ3.CLIENT_IMPORT_PROFILE=prof.txt\nADMIN.CLIENT_IMPORT_PROFILE=none.txt\n";
  ResponseFile file((dir / "rsp").c_str());
  ASSERT_EQ(file.keywordCount, 2);
  EXPECT_EQ(file.getKeyword(0)->getStatus(), 0);
  EXPECT_EQ(std::string(file.getKeyword(0)->getValue()), (dir / "prof.txt").string());
  EXPECT_EQ(file.getKeyword(1)->getStatus(), 2);
  std::filesystem::remove_all(dir);
}

TEST(keyword, IsValueOk) {
  // Here 1 is the good answer, the reverse of getStatus, where 0 is.
  EXPECT_EQ(keyword::IsValueOk("QZ3.", "DIAGLEVEL", "3"), 1);
  EXPECT_EQ(keyword::IsValueOk("QZ3.", "DIAGLEVEL", "9"), 0);
  // The word that a response file line may use for an empty value is refused here, as are blanks
  // alone.
  EXPECT_EQ(keyword::IsValueOk("QZ3.", "DIAGPATH", "BLANK"), 0);
  EXPECT_EQ(keyword::IsValueOk("QZ3.", "DIAGPATH", "   "), 0);
  EXPECT_EQ(keyword::IsValueOk("QZ3.", nullptr, "3"), 0);
}

// A value that a word of the rules accepts, in whatever letter case, is the word as the table
// writes it: "yes" selects what "YES" selects. Patterns, numbers and lists keep the value given.
TEST(keyword, WordValuesTakeTheTablesSpelling) {
  // AGENTPRI shows both outcomes: system matches a word and becomes SYSTEM, while 41 matches a
  // number and stays as it is.
  struct {
    const char* line;
    const char* value;
  } cases[] = {
      {"QZ3.SAMPLE = yes", "YES"},
      {"QZ3.AUTOSTART = Yes", "YES"},
      {"QZ3.AUTOSTART = no", "NO"},
      {"QZ3.QZ3_HASH_JOIN = on", "ON"},
      {"QZ3.AUTHENTICATION = server_encrypt", "SERVER_ENCRYPT"},
      {"QZ3.AGENTPRI = system", "SYSTEM"},
      {"QZ3.MAX_QUERYDEGREE = any", "ANY"},
      {"QZ3.TM_DATABASE = 1st_conn", "1ST_CONN"},
      {"PROD = server_team", "SERVER_TEAM"},
      {"QZ3.DIAGPATH = blank", ""},
      {"QZ3.QZ3_PARALLEL_IO = *", "*"},          // the doubled asterisk is one literal asterisk
      {"QZ3.QZ3_PARALLEL_IO = 1,2", "1,2"},
      {"QZ3.DIR_PATH_NAME = /.:/Subsys/cell", "/.:/Subsys/cell"},  // a pattern keeps the value
      {"QZ3.FILESERVER = nw1", "nw1"},
      {"QZ3.AGENTPRI = 41", "41"},
      {"QZ3.QZ3COMM = tcpip", "tcpip"},           // a list keeps its elements as written
      {"QZ3.USER_NAME = Inst1", "Inst1"},
  };
  for (const auto& c : cases) {
    keyword k(c.line, 1, nullptr);
    EXPECT_EQ(k.getStatus(), 0) << c.line;
    EXPECT_STREQ(k.getValue(), c.value) << c.line;
  }
  // An excluded value stays refused, whatever a word of the rules made of it.
  EXPECT_EQ(statusOf("QZ3.SYSADM_GROUP = users"), 2);
}
