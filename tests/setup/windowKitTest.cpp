// Text broken at blanks for a text box: rows no wider than the width, a word wider than that on a
// row of its own, the rows that go on indented, blank runs and empty lines kept as rows.
#include "setup/windowKit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Case {
  const char* name;
  const char* lines;
  std::size_t hang, width;
  const char* rows;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// clang-format off
const Case cases[] = {
    {"AShortLineStaysWhole",          "one two",                        2, 20, "one two\n"},
    {"ALongLineBreaksAtBlanks",       "one two three four five",        0, 9,  "one two\nthree\nfour five\n"},
    {"TheRowsThatGoOnHangUnderIt",    "  Packages: a, b, c, d",         2, 14, "  Packages: a,\n    b, c, d\n"},
    {"AWordWiderThanTheRowKeepsItsRow", "x /a/very/long/path/name y",   2, 8,  "x\n  /a/very/long/path/name\n  y\n"},
    {"BlankRunsCollapse",             "a    b",                         0, 10, "a b\n"},
    {"EveryLineIsBrokenOnItsOwn",     "a b c\n\n  d e f",               0, 3,  "a b\nc\n\n  d\n  e\n  f\n"},
};
// clang-format on

class Wrapped : public testing::TestWithParam<Case> {};

TEST_P(Wrapped, AppendsItsRows) {
  const Case& c = GetParam();
  TypeVString text;
  windowKit::appendWrappedLines(text, c.lines, c.hang, c.width);
  EXPECT_EQ(std::string(text.Print()), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Rows, Wrapped, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
