// The page of response keywords in docs/ and the manual page qz3inst.rsp(5) are the ones the
// keyword table prints: they cannot drift. The table of meanings covers every keyword it must.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "define/QZ3IDefinition.h"
#include "rspsetup/kwMeaning.h"
#include "rspsetup/keyword.h"

namespace {

std::string Output(const std::string& command) {
  std::string text;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) text.append(block, n);
  ::pclose(pipe);
  return text;
}

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(KeywordPage, IsTheOneTheKeywordTablePrints) {
  struct Case {
    const char* page;
    const char* options;
  } cases[] = {{"docs/keywords.md", ""}, {"docs/man/qz3inst.rsp.5", " --man"}};
  for (const Case& c : cases) {
    const std::string page = Contents(std::string(QZ3_SOURCE_DIR "/") + c.page);
    ASSERT_FALSE(page.empty()) << c.page << " is missing";
    const std::string printed = Output(std::string("'" QZ3_BIN_DIR "/qz3kwpage'") + c.options);
    ASSERT_FALSE(printed.empty()) << "qz3kwpage" << c.options << " printed nothing";
    EXPECT_EQ(page, printed) << "the keyword table changed: run build/bin/qz3kwpage" << c.options << " > " << c.page;
  }
}

// The manual page's keyword section: each name with what it sets and needs, a name the reader
// takes but the response table does not (refused later), an entry with no form, escapes for roff.
TEST(KeywordPage, ManualPageSaysWhatEachNameSets) {
  const std::string page = Output("'" QZ3_BIN_DIR "/qz3kwpage' --man");
  for (const char* row : {
           ".TP\n.B PROD \\fR(several)\\fP\n",
           "\\fBQZ3.USER_NAME\\fP: the database instance's owner: the instance is created for this user, who is "
           "created when new. Needs a server product.\n",
           "\\fBADMIN.USER_NAME\\fP: the administration server's owner:",
           "\\fBQZ3.DIAGLEVEL\\fP: the instance configuration parameter DIAGLEVEL (qz3 update dbm cfg using "
           "DIAGLEVEL). Needs a server product.\n",
           "\\fBQZ3BIDI\\fP: the global registry variable QZ3BIDI (qz3iset \\-g QZ3BIDI=value).",
           "\\fBQZ3.QZ3BIDI\\fP: the instance registry variable QZ3BIDI (qz3iset \\-i OWNER QZ3BIDI=value).",
           "\\fBCTLSRV.DIAGLEVEL\\fP: read, but then refused as unrecognised (\"QZI1262E\"): nothing takes it.\n",
           ".B COMM_BANDWIDTH\nRule: \\-1 F(0.1,100000.0).\nNo form is accepted on Linux",
           "Rule: BLANK * S(1,48,'! /\\e:;,*?').\n",
           "\\fBINSTALL_SOURCE_PATH\\fP: the directory of the package files, ending in /; default: the medium's, "
           "when the installer runs from one.\n",
       })
    EXPECT_NE(page.find(row), std::string::npos) << row;
  EXPECT_EQ(page.find("Needs ."), std::string::npos);
}

// The meanings: ordered ranges of response codes, one row a line, and every name that the keyword
// table accepts and the response table knows has one.
TEST(KeywordMeaning, CoversEveryAcceptedNameOfTheResponseTable) {
  EXPECT_EQ(kwMeaningSize, 45);
  for (int i = 1; i < kwMeaningSize; ++i) EXPECT_LT(kwMeaning[i - 1].last, kwMeaning[i].first) << i;
  struct Row {
    TypeResponseCode code;
    const char* meaning;
    // clang-format off
  } rows[] = {{1, "the directory of the package files"}, {1100, "the instance configuration parameter %s"},
              {2204, "the administration server's registry variable %s"}, {5051, "the global registry variable %s"}};
  // clang-format on
  for (const Row& r : rows) {
    int found = -1;
    for (int i = 0; i < kwMeaningSize; ++i)
      if (kwMeaning[i].first <= r.code && r.code <= kwMeaning[i].last) found = i;
    ASSERT_GE(found, 0) << r.code;
    EXPECT_EQ(std::string(kwMeaning[found].meaning).rfind(r.meaning, 0), 0u) << r.code;
  }
  int named = 0;
  for (int e = 0; e < kwTableSize; ++e) {
    if ((kwTable[e].platform & 128) == 0) continue;
    const std::pair<std::uint16_t, const char*> forms[] = {{kwTable[e].plain, ""},
                                                           {kwTable[e].qz3Prefix, "QZ3."},
                                                           {kwTable[e].adminPrefix, "ADMIN."},
                                                           {kwTable[e].rvktPrefix, "RVKT."},
                                                           {kwTable[e].ctlsrvPrefix, "CTLSRV."}};
    for (const auto& [allowed, prefix] : forms) {
      if (allowed == 0) continue;
      const std::string name = std::string(prefix) + kwTable[e].name;
      const TypeResponseCode code = QZ3IDefinition::GetResponseCode(name.c_str());
      if (code == 0) continue;
      ++named;
      bool covered = false;
      for (int i = 0; i < kwMeaningSize; ++i) covered |= kwMeaning[i].first <= code && code <= kwMeaning[i].last;
      EXPECT_TRUE(covered) << name << " (" << code << ") has no meaning";
    }
  }
  EXPECT_EQ(named, 198);
}

// One row per Linux entry, each naming the entry's base name first, in table order.
TEST(KeywordPage, HasOneRowPerLinuxKeywordInTableOrder) {
  std::istringstream page(Output("'" QZ3_BIN_DIR "/qz3kwpage'"));
  std::string line;
  while (std::getline(page, line) && line != "| Keyword | Written as | Rule | Excluded |") {}
  ASSERT_TRUE(std::getline(page, line));
  int row = 0;
  for (int i = 0; i < kwTableSize; ++i) {
    if ((kwTable[i].platform & 128) == 0) continue;
    ASSERT_TRUE(std::getline(page, line)) << "no row for " << kwTable[i].name;
    EXPECT_EQ(line.rfind(std::string("| `") + kwTable[i].name + "`", 0), 0u) << line;
    ++row;
  }
  EXPECT_EQ(row, 160);
  EXPECT_FALSE(std::getline(page, line)) << "a row more than the table: " << line;
}

// Rows of the telling kinds: several, plain and prefixed forms, no form at all, an exclusion,
// an abbreviation put back.
TEST(KeywordPage, RowsShowFormsRulesAndExclusions) {
  const std::string page = Output("'" QZ3_BIN_DIR "/qz3kwpage'");
  for (const char* row : {
           "| `PROD` (several) | `PROD` | `CLIENT_RUNTIME CLIENT_ADMIN DVK ",
           "| `DIAGLEVEL` | `QZ3.DIAGLEVEL`, `ADMIN.DIAGLEVEL`, `CTLSRV.DIAGLEVEL` | `I(0,4)` |  |\n",
           "| `RVKT_PORT` | none: not accepted | `I(1024,65535)` |  |\n",
           "| `XGV.USER_NAME` | none: not accepted | `S(1,8,'! ')` |  |\n",
           "| `SYSADM_GROUP` | `QZ3.SYSADM_GROUP`, `ADMIN.SYSADM_GROUP`, `CTLSRV.SYSADM_GROUP` | "
           "`BLANK  S(1,8,NAMECHARS,NAMESTART)` | `ADMINS GUESTS LOCAL PUBLIC USERS ZAL* SYS* SQL*` |\n",
           "| `QZ3BIDI` | `QZ3BIDI`, `QZ3.QZ3BIDI`, `CTLSRV.QZ3BIDI` | BOOL |  |\n",
           "| `UDF.PASSWORD` | `UDF.PASSWORD` | `S(1,14)` |  |\n",
       })
    EXPECT_NE(page.find(row), std::string::npos) << row;
}

}  // namespace
