// Prints the page of response keywords (docs/keywords.md) from the keyword table itself.
#include <cstdio>
#include <string>

#include "define/QZ3IPlatform.h"
#include "rspsetup/keyword.h"

namespace {

// The character sets and the yes/no rule that rules spell out, as the page abbreviates them.
struct Abbreviation {
  const char* name;
  const char* text;
};
constexpr Abbreviation abbreviations[] = {
    {"NAMECHARS", "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@#$_'"},
    {"NAMESTART", "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ@#$'"},
    {"ACCTCHARS", "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_'"},
    {"TPCHARS", "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@#$.'"},
    {"BOOL", "BLANK  0 1 YES NO ON OFF Y N TRUE FALSE T F "},
};

// A rule as a code span, with the abbreviations put back; a rule that is all one
// abbreviation stands alone.
std::string Rule(const char* rule) {
  if (rule == nullptr) return "";
  std::string text = rule;
  for (const Abbreviation& a : abbreviations) {
    if (text == a.text) return a.name;
    for (std::size_t at; (at = text.find(a.text)) != std::string::npos;) text.replace(at, std::string(a.text).size(), a.name);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return "`" + text + "`";
}

// The ways a keyword may be written, each as a code span.
std::string Forms(const TypeKeywordEntry& e) {
  std::string forms;
  auto add = [&forms, &e](std::uint16_t allowed, const char* prefix) {
    if (allowed == 0) return;
    if (!forms.empty()) forms += ", ";
    forms += std::string("`") + prefix + e.name + "`";
  };
  add(e.plain, "");
  add(e.qz3Prefix, "QZ3.");
  add(e.adminPrefix, "ADMIN.");
  add(e.rvktPrefix, "RVKT.");
  add(e.ctlsrvPrefix, "CTLSRV.");
  return forms.empty() ? "none: not accepted" : forms;
}

}  // namespace

int main() {
  std::printf(
      "# Response keywords\n"
      "\n"
      "Every keyword that `qz3rspsetup` reads from \"/tmp/.qz3inst.rsp\" on Linux, in the order of the\n"
      "keyword table (`rspsetup/kwTable.cpp`). This page is printed from that table by `build/bin/qz3kwpage`\n"
      "(`build/bin/qz3kwpage > docs/keywords.md`), and a test fails when the two differ.\n"
      "\n"
      "A line reads `KEYWORD = value`. Names ignore letter case; leading and trailing blanks of the value\n"
      "go; a line whose first character is `#` or `*` is a comment, and `##` or `**` starts a comment\n"
      "anywhere in a line. A later line of the same keyword replaces an earlier one, except for the\n"
      "keywords marked several. A keyword written in a form that is not listed is unrecognised\n"
      "(\"QZI1262E\"); a value that breaks the rule is invalid (\"QZI1261E\"). Either ends the run\n"
      "before anything changes.\n"
      "\n"
      "A value is accepted when it satisfies one of the rule's alternatives and none of the excluded\n"
      "ones, and when it holds no quote, double quote, backquote, backslash, dollar sign, semicolon,\n"
      "ampersand, vertical bar, angle bracket or line end (values reach command lines unquoted):\n"
      "\n"
      "| Alternative | Accepts |\n"
      "|---|---|\n"
      "| `I(lo,hi)` | a whole decimal integer from lo to hi |\n"
      "| `F(lo,hi)` | a real number from lo to hi (`4.5`, `1e-10`) |\n"
      "| `R(lo,hi,'sep')` | two integers a and b, separated by a character of sep, lo <= a <= b <= hi |\n"
      "| `S(min,max,'chars','first')` | a text of min to max bytes, its first character in first (else in chars), the others in chars; a set beginning with `!` lists forbidden characters |\n"
      "| `L(min,max,'seps',rules)` | a list of min to max elements split at the characters of seps, each satisfying rules |\n"
      "| `P()` | an existing readable file; a relative name is taken from the response file's directory |\n"
      "| a word | that word, ignoring letter case, and then taken as written here (`yes` is `YES`); `*` stands for any text, `**` for one asterisk |\n"
      "\n"
      "The value `BLANK` clears a setting. Abbreviations: NAMECHARS is letters, digits, `@`, `#`, `$` and `_`;\n"
      "NAMESTART letters, `@`, `#` and `$`; ACCTCHARS letters, digits and `_`; TPCHARS letters, digits,\n"
      "`@`, `#`, `$` and `.`; BOOL is `BLANK 0 1 YES NO ON OFF Y N TRUE FALSE T F`.\n"
      "\n"
      "| Keyword | Written as | Rule | Excluded |\n"
      "|---|---|---|---|\n");
  for (int i = 0; i < kwTableSize; ++i) {
    const TypeKeywordEntry& e = kwTable[i];
    if ((e.platform & Platform::Linux) == 0) continue;
    std::printf("| `%s`%s | %s | %s | %s |\n", e.name, e.multiple ? " (several)" : "", Forms(e).c_str(),
                e.rules ? Rule(e.rules).c_str() : "any value", Rule(e.excludeRules).c_str());
  }
  return 0;
}
