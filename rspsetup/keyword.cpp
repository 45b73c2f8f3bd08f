// A response-file keyword: name look-up in the keyword table, value trimming, and the test of
// the value by the rule language of define/QZ3IRule.
#include "rspsetup/keyword.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "define/QZ3IPlatform.h"
#include "rspsetup/ResponseFile.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Bytes of the character at `p` in the current locale; a byte that starts no valid character
// counts as one of its own.
size_t charLength(const char* p) {
  std::mbstate_t state{};
  size_t n = std::mbrlen(p, MB_CUR_MAX, &state);
  return n == 0 || n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) ? 1 : n;
}

bool startsWithCi(const char* text, const char* prefix) {
  return ResponseFile::strncmp_ci(text, prefix, static_cast<unsigned>(std::strlen(prefix))) == 0;
}

}  // namespace

keyword::keyword(const char* line, int number, const ResponseFile* owner) : lineNumber(number), file(owner) {
  const char* p = line ? line : "";
  while (*p && isBlank(*p)) p += charLength(p);
  if (!*p || *p == '#' || *p == '*') return;  // blank or comment line
  // The meaningful text ends where an inline comment ("##" or "**") begins.
  const char* end = p;
  while (*end && !((end[0] == '#' && end[1] == '#') || (end[0] == '*' && end[1] == '*'))) end += charLength(end);
  const char* equals = p;
  while (equals < end && *equals != '=') equals += charLength(equals);
  const char* nameEnd = equals;
  while (nameEnd > p && isBlank(nameEnd[-1])) --nameEnd;
  setName(std::string(p, nameEnd).c_str());
  if (equals < end) setValue(std::string(equals + 1, end).c_str());
  validate();
}

keyword::keyword(const char* prefix, const char* base, const char* text, const ResponseFile* owner) : file(owner) {
  std::string full = std::string(prefix ? prefix : "") + (base ? base : "");
  setName(full.c_str());
  setValue(text);
  validate();
}

keyword& keyword::operator=(const keyword& other) {
  if (this == &other) return *this;
  file = other.file;
  // The entry follows from the name alone: copied with it rather than looked up again.
  name = other.name;
  entry = other.entry;
  value = other.value;
  status = other.status;
  lineNumber = other.lineNumber;
  return *this;
}

void keyword::setName(const char* text) {
  entry = -1;
  if (!text || !*text) {
    name.reset();
    return;
  }
  name = text;
  static constexpr struct {
    const char* prefix;
    std::uint16_t TypeKeywordEntry::*form;
  } forms[] = {{"QZ3.", &TypeKeywordEntry::qz3Prefix},
               {"ADMIN.", &TypeKeywordEntry::adminPrefix},
               {"RVKT.", &TypeKeywordEntry::rvktPrefix},
               {"CTLSRV.", &TypeKeywordEntry::ctlsrvPrefix}};
  // The prefixes start differently: a name is written in one prefixed form at most.
  std::uint16_t TypeKeywordEntry::*form = nullptr;
  const char* base = nullptr;
  for (const auto& f : forms)
    if (!form && startsWithCi(text, f.prefix)) {
      form = f.form;
      base = text + std::strlen(f.prefix);
    }
  for (int i = 0; i < kwTableSize && entry < 0; ++i) {
    const TypeKeywordEntry& e = kwTable[i];
    if (!(e.platform & Platform::Linux)) continue;
    if (e.plain && ResponseFile::strcmp_ci(text, e.name) == 0) entry = i;
    if (entry < 0 && form && e.*form && ResponseFile::strcmp_ci(base, e.name) == 0) entry = i;
  }
  if (entry < 0) status = statusUnknown;
}

void keyword::setValue(const char* text) {
  value.reset();
  if (!text) return;
  const char* p = text;
  while (*p && isBlank(*p)) p += charLength(p);
  // The end of the last character that is not white space.
  const char* end = p;
  for (const char* q = p; *q; q += charLength(q))
    if (!isBlank(*q)) end = q + charLength(q);
  if (end > p) value = std::string(p, end);
}

void keyword::validate() {
  if (entry < 0) {
    status = statusUnknown;
    return;
  }
  status = statusValid;
  if (!value) return;
  QZ3IRule rule(file ? file->getDirectory() : std::string());
  int passed = rule.CheckEntry(value->c_str(), kwTable[entry]);
  // P() may have replaced the value by a full path while it was being tested.
  if (rule.GetPath()) value = *rule.GetPath();
  if (!passed) {
    status = statusInvalid;
    return;
  }
  // A word of the rules accepted the value: it means that word, so it is written as the table
  // writes it ("yes" is "YES", which is what the items and the tools compare with).
  if (rule.GetWord()) value = *rule.GetWord();
}

const char* keyword::getValue() const {
  if (!value) return nullptr;
  if (status == statusValid && ResponseFile::strcmp_ci(value->c_str(), "BLANK") == 0) return "";
  return value->c_str();
}

int keyword::checkRules(const char* v, const char* rules) {
  QZ3IRule rule(file ? file->getDirectory() : std::string());
  int passed = rule.Check(v, rules);
  if (rule.GetPath()) value = *rule.GetPath();
  return passed;
}

int keyword::IsValueOk(const char* prefix, const char* base, const char* text) {
  if (!base || !text || !*text || ResponseFile::strcmp_ci(text, "BLANK") == 0) return 0;
  if (std::strspn(text, " ") == std::strlen(text)) return 0;
  keyword k(prefix, base, text, nullptr);
  return k.getStatus() == statusValid ? 1 : 0;
}
