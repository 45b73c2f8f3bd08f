// The typed formatter: printf results where template and arguments agree, no crash where not.
#include "core/QZ3IFormatter.h"

#include <gtest/gtest.h>

#include <string>

#include "core/TypeVString.h"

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

TEST(QZ3IFormatter, ArgumentsOfAnotherKindAreConvertedSensibly) {
  struct Case {
    std::string result;
    std::string expected;
    // clang-format off
  } cases[] = {
      {QZ3IFormatter::Format("%s", {'c'}), "c"},             // a character for a text
      {QZ3IFormatter::Format("%d", {'A'}), "65"},            // and for a number, its code
      {QZ3IFormatter::Format("%c", {'A'}), "A"},
      {QZ3IFormatter::Format("%s", {2.5}), "2.5"},
      {QZ3IFormatter::Format("%d", {2.9}), "2"},
      {QZ3IFormatter::Format("%d", {1e300}), "9223372036854775807"},  // held in range
      {QZ3IFormatter::Format("%d", {-1e300}), "-9223372036854775808"},
      {QZ3IFormatter::Format("%d", {0.0 / 0.0}), "0"},
      {QZ3IFormatter::Format("%5.1f", {3}), "  3.0"},
      {QZ3IFormatter::Format("%s", {static_cast<const char*>(nullptr)}), "(null)"},
      {QZ3IFormatter::Format("%lc%ls", {'x', "yz"}), "xyz"},
      {QZ3IFormatter::Format("%p", {255}), "ff"},
      {QZ3IFormatter::Format("%1$s", {"a"}), "%1$s"},       // positional forms are not supported
      {QZ3IFormatter::Format("%99999999999d", {1}).substr(4090), "     1"},  // widths are bounded
      {QZ3IFormatter::Format("%-*d|", {3, 1}), "1  |"},
      {QZ3IFormatter::Format("%*d", {"x", 1}), "1"},          // a text as width: none
      {QZ3IFormatter::Format("%*d", {}), "%*d"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(QZ3IFormatter, TemplatesOfTheResourceFileFormatWhole) {
  std::string command = "useradd -g %s -m -d %s -u %s %s; chmod 755 %s";
  EXPECT_EQ(QZ3IFormatter::Format(command, {"grp", "/home/qz3inst", "1005", "qz3inst", "/home/qz3inst"}),
            "useradd -g grp -m -d /home/qz3inst -u 1005 qz3inst; chmod 755 /home/qz3inst");
  std::string big(3000, 'y');
  EXPECT_EQ(QZ3IFormatter::Format(big + "%d" + big, {7}), big + "7" + big);
}
