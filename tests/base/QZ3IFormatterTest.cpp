// The typed formatter: printf results where template and arguments agree, no crash where not.
#include "base/QZ3IFormatter.h"

#include <gtest/gtest.h>

#include <string>

#include "base/TypeVString.h"

TEST(QZ3IFormatter, AgreesWithPrintf) {
  EXPECT_EQ(QZ3IFormatter::Format("%s/%s", {"a", "qz3inst.rcx"}), "a/qz3inst.rcx");
  EXPECT_EQ(QZ3IFormatter::Format("%d:%d", {2, 5}), "2:5");
  EXPECT_EQ(QZ3IFormatter::Format("[%-5s|%5d|%05d|%x]", {"ab", 42, 7, 255}), "[ab   |   42|00007|ff]");
  EXPECT_EQ(QZ3IFormatter::Format("%.3s %c %%", {"abcdef", 'Z'}), "abc Z %");
  EXPECT_EQ(QZ3IFormatter::Format("%ld %lu", {-3L, 4UL}), "-3 4");
  EXPECT_EQ(QZ3IFormatter::Format("%*d", {4, 1}), "   1");
}

TEST(QZ3IFormatter, StrayConversionsNeverReadGarbage) {
  struct Case {
    const char* format;
    std::string expected;
  } cases[] = {
      {"%s and %s", "x and %s"},        // one argument short: the conversion stays as written
      {"%d", "x"},                      // a text for a number conversion: the text
      {"%n%s", "x"},                    // %n writes nothing and consumes nothing
      {"100%", "100%"},                 // cut off at the end
      {"%y %s", "%y x"},                // unknown conversion stays as written
  };
  for (const Case& c : cases) EXPECT_EQ(QZ3IFormatter::Format(c.format, {"x"}), c.expected) << c.format;
  EXPECT_EQ(QZ3IFormatter::Format("%s", {12}), "12");
}

TEST(QZ3IFormatter, LongResultsAreNeverCut) {
  std::string big(5000, 'a');
  EXPECT_EQ(QZ3IFormatter::Format("<%s>", {big.c_str()}).size(), 5002u);
  TypeVString v;
  EXPECT_EQ(std::string(v.Format("%s%s", big.c_str(), big.c_str())).size(), 10000u);
}
