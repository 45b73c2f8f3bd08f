// Fuzzes the value rules: the input is a rule string, a line end and a value; the rule language
// (ranges, lengths, character sets, lists, quoted strings, words with wildcards) must answer 0 or
// 1 for any of them, in the "C" locale and in a multi-byte one, and say any rule in words. The
// rule strings of the keyword table are the seeds.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "rspsetup/keyword.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  const std::string rules = input.substr(0, end);
  const std::string value = end == std::string::npos ? "" : input.substr(end + 1);
  for (const char* locale : {"C", "C.UTF-8"}) {
    std::setlocale(LC_CTYPE, locale);
    keyword k;
    const int answer = k.checkRules(value.c_str(), rules.c_str());
    if (answer != 0 && answer != 1) std::abort();
    // What the rule accepts in words, and what an input box may take, for any rule.
    const TypeKeywordEntry entry{"FUZZ", 0, rules.c_str(), rules.c_str(), 1, 0, 0, 0, 0, 128};
    QZ3IRule rule;
    if (!rule.Describe(entry)) std::abort();
    (void)QZ3IRule::GetLimit(entry).Takes(value.c_str(),
                                          value.empty() ? 'a' : static_cast<unsigned char>(value[0]));
  }
  std::setlocale(LC_CTYPE, "C");
  if (!rules.empty() && rules[0] == '\'') {
    std::optional<std::string> quoted;
    const int read = keyword::getQuotedString(rules.c_str(), quoted);
    if (read != -1 && (read < 1 || static_cast<std::size_t>(read) >= rules.size())) std::abort();
  }
  return 0;
}
