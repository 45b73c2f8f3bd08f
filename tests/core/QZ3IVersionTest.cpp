// Version values: reading from text, validity and the part-by-part order.
#include "core/QZ3IVersion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const QZ3IVersion& v) {
  return std::to_string(v.Part(0)) + "." + std::to_string(v.Part(1)) + "." + std::to_string(v.Part(2)) + "." +
         std::to_string(v.Part(3));
}

TEST(QZ3IVersion, ReadsUpToFourNumbersFromText) {
  // Empty pieces are skipped, so "6..1" reads as 6.1, but a piece without digits takes its place
  // as 0: "6.x.1" gives 6.0.1.0.
  struct Case {
    const char* text;
    const char* parts;
    // clang-format off
  } cases[] = {
      {"6.1", "6.1.0.0"},       {"6.1.0.60", "6.1.0.60"}, {"6..1", "6.1.0.0"},    {".6.1", "6.1.0.0"},
      {"6.x.1", "6.0.1.0"},     {"6.1a.2", "6.1.2.0"},    {"1.2.3.4.5", "1.2.3.4"}, {"", "0.0.0.0"},
      {"...", "0.0.0.0"},       {"7", "7.0.0.0"},         {" 6 . 1", "6.1.0.0"},    {"-1.2", "-1.2.0.0"},
      {"99999999999.1", "2147483647.1.0.0"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Starting from nines exposes any part the assignment fails to reset.
    QZ3IVersion v(9, 9, 9, 9);
    v = c.text;
    EXPECT_EQ(text(v), c.parts) << c.text;
  }
  QZ3IVersion v(1, 2, 3, 4);
  v = static_cast<const char*>(nullptr);
  EXPECT_EQ(text(v), "0.0.0.0");
}

TEST(QZ3IVersion, AssignsAndValidates) {
  QZ3IVersion v(6, 1, 0, 60);
  EXPECT_EQ(v.Valid(), 1);
  // Only the first part changes, to -1; the other three survive.
  v.Invalidate();
  EXPECT_EQ(v.Valid(), 0);
  EXPECT_EQ(text(v), "-1.1.0.60");
  v = 3;
  EXPECT_EQ(text(v), "3.3.3.3");
  const int parts[] = {6, 1, 0, 60};
  v = parts;
  EXPECT_EQ(text(v), "6.1.0.60");
  // A null array leaves the value alone, whereas null text sets every part to 0.
  v = static_cast<const int*>(nullptr);
  EXPECT_EQ(text(v), "6.1.0.60");
  // One negative part in any position makes the version invalid.
  EXPECT_EQ(QZ3IVersion(0, 0, 0, -1).Valid(), 0);
  EXPECT_EQ(QZ3IVersion().Valid(), 1);
  EXPECT_EQ(v.Part(4), 0);
}

TEST(QZ3IVersion, OrdersPartByPart) {
  const QZ3IVersion v(6, 1, 0, 60);
  struct Case {
    QZ3IVersion other;
    int order;  // of v against other: -1 less, 0 equal, 1 greater
  } cases[] = {
      {{6, 1, 1, 0}, -1}, {{6, 0, 9, 99}, 1}, {{6, 1, 0, 60}, 0}, {{6, 1, 0, 61}, -1},
      {{7, 0, 0, 0}, -1}, {{5, 9, 9, 99}, 1}, {{6, 1, 0, 0}, 1},  {{-1, 1, 0, 60}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(c.other));
    EXPECT_EQ(v < c.other, c.order < 0 ? 1 : 0);
    EXPECT_EQ(v <= c.other, c.order <= 0 ? 1 : 0);
    EXPECT_EQ(v == c.other, c.order == 0 ? 1 : 0);
    EXPECT_EQ(v != c.other, c.order != 0 ? 1 : 0);
    EXPECT_EQ(v >= c.other, c.order >= 0 ? 1 : 0);
    EXPECT_EQ(v > c.other, c.order > 0 ? 1 : 0);
  }
}

}  // namespace
