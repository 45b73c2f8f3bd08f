// The string type: positions from 1, the parsing operations, byte and column measures.
#include "core/TypeVString.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "core/QZ3ILocale.h"

namespace {

TEST(TypeVString, ConstructionAndCopy) {
  TypeVString empty;
  EXPECT_STREQ(empty.Print(), "");
  EXPECT_EQ(empty.IsNull(), 1);
  EXPECT_EQ(empty.IsNotNull(), 0);
  TypeVString none(static_cast<const char*>(nullptr));
  EXPECT_STREQ(none.Print(), "");

  TypeVString original("a:b");
  original.Token(':');  // leaves 'a' in the scratch buffer
  TypeVString copy(original);
  EXPECT_STREQ(copy.Print(), "b");
  EXPECT_STREQ(copy.Substr(5, 1), "");  // the copy's scratch starts empty
  EXPECT_EQ(copy.IsNotNull(), 1);
}

TEST(TypeVString, TokenSplitsAtTheFirstSeparator) {
  TypeVString s("a:b:c");
  EXPECT_STREQ(s.Token(':'), "a");
  EXPECT_STREQ(s.Print(), "b:c");
  EXPECT_STREQ(s.Token(':'), "b");
  EXPECT_STREQ(s.Token(':'), "c");
  EXPECT_EQ(s.IsNull(), 1);

  struct Case {
    const char* text;
    char sep;
    const char* token;
    const char* rest;
  } cases[] = {
      {"last", '\n', "last", ""},  // no separator: the whole text
      {"", '\n', "", ""},
      {":x", ':', "", "x"},
      {"x:", ':', "x", ""},
      {"::", ':', "", ":"},
      {"line\nnext\n", '\n', "line", "next\n"},
      {"2:5", ':', "2", "5"},
  };
  for (const Case& c : cases) {
    TypeVString t(c.text);
    EXPECT_STREQ(t.Token(c.sep), c.token) << c.text;
    EXPECT_STREQ(t.Print(), c.rest) << c.text;
  }
}

TEST(TypeVString, TokenLoopTakesEveryDelimitedElement) {
  TypeVString path("./%N:./locale/%L/%N:/usr/ZALqz3/V6.1/install/locale/%L/%N:");
  std::string seen;
  while (path.IsNotNull()) seen += std::string("[") + path.Token(':') + "]";
  EXPECT_EQ(seen, "[./%N][./locale/%L/%N][/usr/ZALqz3/V6.1/install/locale/%L/%N]");
}

TEST(TypeVString, SubstrCountsFromOne) {
  struct Case {
    int start;
    int length;
    const char* result;
    // clang-format off
  } cases[] = {
      {5, 3, "504"}, {9, 3, ""},  // start beyond the end
      {8, 3, "E"},                // start at the length: the last byte
      {1, 8, "QZI1504E"}, {1, 100, "QZI1504E"}, {1, 0, ""}, {1, 1, "Q"},
  };
  // clang-format on
  TypeVString s("QZI1504E");
  for (const Case& c : cases) {
    EXPECT_STREQ(s.Substr(c.start, c.length), c.result) << c.start << "," << c.length;
    EXPECT_STREQ(s.Print(), "QZI1504E");
  }
  TypeVString empty;
  EXPECT_STREQ(empty.Substr(1, 1), "");
}

TEST(TypeVString, StripRemovesEveryOccurrence) {
  struct Case {
    const char* text;
    char c;
    const char* result;
  } cases[] = {
      {" A B ", ' ', "AB"}, {"abc", 'x', "abc"}, {"", ' ', ""}, {"\"\"", '"', ""}, {"a\nb\n", '\n', "ab"},
  };
  for (const Case& c : cases) {
    TypeVString s(c.text);
    EXPECT_STREQ(s.Strip(c.c), c.result) << c.text;
    EXPECT_STREQ(s.Print(), c.result);
    EXPECT_STREQ(s.Substr(1, 100), c.result);
  }
}

TEST(TypeVString, IndexAndRIndex) {
  struct Case {
    const char* text;
    int c;
    int index;
    int rindex;
    // clang-format off
  } cases[] = {
      {"", '/', -1, -1},
      {"/a/b", '/', 1, 3},
      {"abc", '/', -1, -1},
      {"a", 'a', 1, 1},
      {"x=y=z", '=', 2, 4},
      {"\xA4\xA2", 0xA2, 2, 2},  // the int overloads take the low byte
      {"a:b", 0x100 + ':', 2, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    TypeVString s(c.text);
    EXPECT_EQ(s.Index(c.c), c.index) << c.text;
    EXPECT_EQ(s.RIndex(c.c), c.rindex) << c.text;
    if (c.c < 0x80) {
      EXPECT_EQ(s.Index(static_cast<char>(c.c)), c.index) << c.text;
      EXPECT_EQ(s.RIndex(static_cast<char>(c.c)), c.rindex) << c.text;
    }
  }
}

TEST(TypeVString, AssigningAndAppendingBytes) {
  TypeVString s;
  s = 65;
  EXPECT_STREQ(s.Print(), "A");  // a character code, not the decimal text
  s += 10;
  EXPECT_STREQ(s.Print(), "A\n");
  s += 'b';
  s += "cd";
  EXPECT_STREQ(s.Print(), "A\nbcd");
  s = 'z';
  EXPECT_STREQ(s.Print(), "z");
  s = 0x100 + 'Q';
  EXPECT_STREQ(s.Print(), "Q");
  s = static_cast<const char*>(nullptr);
  EXPECT_STREQ(s.Print(), "");
  s.Prepend('>');
  s.Prepend(0x100 + '-');
  s.Prepend("<<");
  EXPECT_STREQ(s.Print(), "<<->");
  TypeVString other("tail");
  s += other;
  other.Prepend(s);
  EXPECT_STREQ(other.Print(), "<<->tailtail");
  EXPECT_STREQ(s.Repeat('=', 5), "=====");
  EXPECT_STREQ(s.Repeat(0x100 + '-', 2), "--");
  EXPECT_STREQ(s.Repeat('=', 0), "");
  EXPECT_STREQ(s.Repeat('=', -3), "");
}

// Every change builds the new text before it lets go of the old one: an argument may
// point into the string itself.
TEST(TypeVString, SelfAliasingIsHarmless) {
  TypeVString s("abc");
  s = s.Print();
  EXPECT_STREQ(s.Print(), "abc");
  const TypeVString& same = s;  // assigned to itself through another name
  s = same;
  EXPECT_STREQ(s.Print(), "abc");
  s += s;
  EXPECT_STREQ(s.Print(), "abcabc");
  s += s.Print() + 3;
  EXPECT_STREQ(s.Print(), "abcabcabc");
  s.Prepend(s);
  EXPECT_EQ(s.Strlen(), 18);
  s.Prepend(s.Print() + 15);
  EXPECT_STREQ(s.Substr(1, 6), "abcabc");
  EXPECT_EQ(s.Strlen(), 21);
  s = s.Token('c');
  EXPECT_STREQ(s.Print(), "ab");
  s.Format("%s-%s", s.Print(), s.Print());
  EXPECT_STREQ(s.Print(), "ab-ab");
  s = s.Substr(2, 3);
  EXPECT_STREQ(s.Print(), "b-a");
}

// Output and files are read back piece by piece: each append costs its own length, not the
// length of everything gathered so far (a few megabytes must not take minutes).
TEST(TypeVString, AppendingManyPiecesTakesLinearTime) {
  const std::string piece = "0123456\n";
  const int pieces = 200000;
  TypeVString s;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < pieces; ++i) s += piece.c_str();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_EQ(s.Strlen(), pieces * static_cast<int>(piece.size()));
  EXPECT_EQ(s.Str().find_first_not_of(piece), std::string::npos);
  s += s.Print() + s.Strlen() - 4;  // still harmless when the argument points into the text
  EXPECT_STREQ(s.Print() + s.Strlen() - 8, "456\n456\n");
}

TEST(TypeVString, Comparisons) {
  TypeVString a("Key"), b("Key"), c("key");
  EXPECT_EQ(a == "Key", 1);
  EXPECT_EQ(a == b, 1);
  EXPECT_EQ(a == c, 0);
  EXPECT_EQ(a != c, 1);
  EXPECT_EQ(a != "Key", 0);
  EXPECT_EQ(a == "Key ", 0);
  EXPECT_EQ(a.Grep("ey"), 1);
  EXPECT_EQ(a.Grep("K.y"), 0);  // a plain substring
  EXPECT_EQ(a.Grep(""), 1);
}

TEST(TypeVString, CaseClasses) {
  struct Case {
    const char* text;
    int upper;
    int lower;
  } cases[] = {
      {"L_LOG_COMMAND", 1, 0}, {"QZI1500I", 1, 0}, {"L_LOG COMMAND", 0, 0},  // a space
      {"Key", 0, 0},           {"", 1, 1},         {"l_key.1", 0, 1},
      {"123-_", 1, 1},         {"L\tX", 0, 0},     {"\xC1", 0, 0},
  };
  for (const Case& c : cases) {
    TypeVString s(c.text);
    EXPECT_EQ(s.IsUpper(), c.upper) << c.text;
    EXPECT_EQ(s.IsLower(), c.lower) << c.text;
  }
}

TEST(TypeVString, AsIntegerReadsLikeStrtol) {
  struct Case {
    const char* text;
    int value;
    // clang-format off
  } cases[] = {
      {" 42abc", 42}, {"abc", 0}, {"", 0}, {"-17", -17}, {"+8", 8}, {"\t\n 7 8", 7},
      {"0x1F", 0},    {"007", 7}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(TypeVString(c.text).AsInteger(), c.value) << c.text;
}

TEST(TypeVString, AsCharIsASignedByte) {
  TypeVString s("A\xE9");
  EXPECT_EQ(s.AsChar(1), 'A');
  EXPECT_EQ(s.AsChar(2), static_cast<signed char>(0xE9));
  EXPECT_LT(s.AsChar(2), 0);
}

TEST(TypeVString, StrcpyWritesATerminator) {
  char target[8];
  std::memset(target, '#', sizeof target);
  TypeVString("abcdef").Strcpy(target, 3);
  EXPECT_EQ(std::string(target, 5), std::string("abc\0#", 5));

  std::memset(target, '#', sizeof target);
  TypeVString("ab").Strcpy(target, 5);  // shorter: the rest of the n bytes is zero-filled
  EXPECT_EQ(std::string(target, 7), std::string("ab\0\0\0\0#", 7));

  std::memset(target, '#', sizeof target);
  TypeVString("xyz").Strcpy(target);
  EXPECT_EQ(std::string(target, 5), std::string("xyz\0#", 5));
}

TEST(TypeVString, FormatIsNeverCut) {
  TypeVString s;
  EXPECT_STREQ(s.Format("%d:%d", 2, 5), "2:5");
  EXPECT_STREQ(s.Print(), "2:5");
  std::string big(2000, 'x');
  EXPECT_EQ(std::string(s.Format("rpm -ivh %s", big.c_str())), "rpm -ivh " + big);
  EXPECT_STREQ(s.Format(nullptr), "");
  EXPECT_STREQ(s.Format("%s", 'c'), "c");
}

class NLStrlenTest : public ::testing::Test {
 protected:
  void TearDown() override { QZ3ILocale::Set(0); }
};

TEST_F(NLStrlenTest, CountsColumnsByLocaleType) {
  struct Case {
    int locale;
    const char* text;
    int columns;
    // clang-format off
  } cases[] = {
      {0, "\x8F\xA1\xA2" "ab", 5},
      {2, "\x8F\xA1\xA2" "ab", 4},  // one three-byte character and two letters
      {2, "\xA4\xA2\xA4\xA4", 4},   // two two-byte characters
      {2, "\x8E\xB1x", 3},          // half-width kana counts two columns too
      {2, "ab\xA4", 4},             // a character cut short at the end still counts 2
      {2, "", 0},
      {1, "\x82\xA0z", 3},          // Shift-JIS
      {1, "\xA0\xA1", 2},           // single-byte kana under Shift-JIS
      {3, "\x8E\x8F\xA1", 3},
      {4, "\x81\x40", 2},
      {5, "\xFE\xFE", 2},
      {6, "\x8E\xA2\xA1\xA1z", 3},  // a four-byte EUC-TW character
      {7, "\xA4\xA2", 2},           // outside 1..6: single-byte
      {-1, "\xA4\xA2", 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    QZ3ILocale::Set(c.locale);
    TypeVString s(c.text);
    EXPECT_EQ(s.NLStrlen(), c.columns) << "locale " << c.locale << " text " << c.text;
    EXPECT_EQ(s.Strlen(), static_cast<int>(std::strlen(c.text)));
  }
}

TEST(TypeVString, TrailBytesFollowTheLeadByteTable) {
  struct Case {
    int locale;
    int lead;
    int trail;
  } cases[] = {
      {0, 0xA4, -1}, {1, 0x81, 1}, {1, 0x9F, 1}, {1, 0xA0, -1}, {1, 0xE0, 1}, {1, 0xFC, 1}, {1, 0xFD, -1},
      {2, 0x8E, 1},  {2, 0x8F, 2}, {2, 0xA0, -1}, {2, 0xA1, 1}, {2, 0xFE, 1}, {2, 0xFF, -1}, {2, 'a', -1},
      {3, 0x8E, -1}, {3, 0x8F, 1}, {4, 0x80, -1}, {4, 0xFC, 1}, {4, 0xFD, -1}, {5, 0xFE, 1}, {5, 0x80, -1},
      {6, 0x8E, 3},  {6, 0xA1, 1}, {6, 0x8F, -1}, {9, 0xA4, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypeVString::TrailBytes(c.locale, static_cast<unsigned char>(c.lead)), c.trail)
        << "locale " << c.locale << " lead " << c.lead;
}

}  // namespace
