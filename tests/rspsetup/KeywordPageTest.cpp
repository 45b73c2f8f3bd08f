// The page of response keywords in docs/ is the one the keyword table prints: it cannot drift.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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

TEST(KeywordPage, IsTheOneTheKeywordTablePrints) {
  std::ifstream file(QZ3_SOURCE_DIR "/docs/keywords.md");
  ASSERT_TRUE(file) << "docs/keywords.md is missing";
  std::stringstream page;
  page << file.rdbuf();
  const std::string printed = Output("'" QZ3_BIN_DIR "/qz3kwpage'");
  ASSERT_FALSE(printed.empty()) << "qz3kwpage printed nothing";
  EXPECT_EQ(page.str(), printed) << "the keyword table changed: run build/bin/qz3kwpage > docs/keywords.md";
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
  EXPECT_EQ(row, 158);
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
