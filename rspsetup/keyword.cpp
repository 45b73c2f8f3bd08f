// A response-file keyword: name look-up in the keyword table, value trimming and the rule
// language (I, F, R, S, L, P and words with wildcards).
#include "rspsetup/keyword.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <vector>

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

int upper(char c) { return static_cast<signed char>(std::toupper(static_cast<unsigned char>(c))); }

bool startsWithCi(const char* text, const char* prefix) {
  return ResponseFile::strncmp_ci(text, prefix, static_cast<unsigned>(std::strlen(prefix))) == 0;
}

// A character set of a rule: the characters written, or all but them after a leading '!'.
struct CharSet {
  bool given = false;
  bool negate = false;
  std::string chars;
  bool contains(char c) const {
    if (!given) return true;
    return (chars.find(c) != std::string::npos) != negate;
  }
};

enum class Outcome { Accept, Reject, Malformed };

// Reads the rule text from `p`; each parse step moves `p` and answers false when malformed.
class RuleReader {
 public:
  explicit RuleReader(const char* rules) : p(rules) {}

  const char* p;

  void skipBlank() {
    while (*p && isBlank(*p)) ++p;
  }
  bool expect(char c) {
    skipBlank();
    if (*p != c) return false;
    ++p;
    return true;
  }
  bool real(double& v) {
    skipBlank();
    char* end = nullptr;
    errno = 0;
    v = std::strtod(p, &end);
    if (end == p || errno == ERANGE) return false;
    p = end;
    return true;
  }
  bool integer(long long& v, int base) {
    skipBlank();
    char* end = nullptr;
    errno = 0;
    v = std::strtoll(p, &end, base);
    if (end == p || errno == ERANGE || v > INT_MAX || v < INT_MIN) return false;
    p = end;
    return true;
  }
  bool quoted(std::string& out) {
    skipBlank();
    if (*p != '\'') return false;
    std::optional<std::string> text;
    int n = keyword::getQuotedString(p, text);
    if (n < 0) return false;
    p += n + 1;
    out = text.value_or("");
    return true;
  }
  bool charSet(CharSet& set) {
    std::string text;
    if (!quoted(text)) return false;
    set.given = true;
    set.negate = !text.empty() && text[0] == '!';
    set.chars = set.negate ? text.substr(1) : text;
    return true;
  }
  // The text up to the bracket that closes the current call; brackets inside quotes are not
  // counted. Leaves `p` after that bracket.
  bool nested(std::string& out) {
    int depth = 1;
    const char* start = p;
    while (*p) {
      if (*p == '\'') {
        std::optional<std::string> skip;
        int n = keyword::getQuotedString(p, skip);
        if (n < 0) return false;
        p += n + 1;
        continue;
      }
      if (*p == '(') ++depth;
      if (*p == ')' && --depth == 0) {
        out.assign(start, p);
        ++p;
        return true;
      }
      ++p;
    }
    return false;
  }
};

// The whole value as a decimal integer of 32 bits: optional sign, digits, nothing else.
bool wholeInteger(const char* v, long long& out) {
  const char* q = v;
  if (*q == '+' || *q == '-') ++q;
  if (!*q) return false;
  for (const char* d = q; *d; ++d)
    if (*d < '0' || *d > '9') return false;
  errno = 0;
  out = std::strtoll(v, nullptr, 10);
  return errno != ERANGE && out >= INT_MIN && out <= INT_MAX;
}

// A decimal integer at `q` (after white space); moves `q` past it.
bool leadingInteger(const char*& q, long long& out) {
  while (isBlank(*q)) ++q;
  const char* d = *q == '+' || *q == '-' ? q + 1 : q;
  if (*d < '0' || *d > '9') return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(q, &end, 10);
  if (errno == ERANGE) return false;
  q = end;
  return true;
}

Outcome ruleI(RuleReader& r, const char* v) {
  double lo, hi;
  if (!r.real(lo) || !r.expect(',') || !r.real(hi) || !r.expect(')')) return Outcome::Malformed;
  long long n;
  return wholeInteger(v, n) && lo <= static_cast<double>(n) && static_cast<double>(n) <= hi
             ? Outcome::Accept
             : Outcome::Reject;
}

Outcome ruleF(RuleReader& r, const char* v) {
  double lo, hi;
  if (!r.real(lo) || !r.expect(',') || !r.real(hi) || !r.expect(')')) return Outcome::Malformed;
  char* end = nullptr;
  double x = std::strtod(v, &end);
  if (end == v || *end) return Outcome::Reject;
  return lo <= x && x <= hi ? Outcome::Accept : Outcome::Reject;
}

Outcome ruleR(RuleReader& r, const char* v) {
  long long lo, hi;
  std::string sep;
  if (!r.integer(lo, 10) || !r.expect(',') || !r.integer(hi, 10) || !r.expect(',') ||
      !r.quoted(sep) || !r.expect(')'))
    return Outcome::Malformed;
  const char* q = v;
  long long a, b;
  if (!leadingInteger(q, a)) return Outcome::Reject;
  const char* afterA = q;
  while (isBlank(*q)) ++q;
  if (sep.empty()) {
    if (q == afterA) return Outcome::Reject;
  } else {
    if (!*q || sep.find(*q) == std::string::npos) return Outcome::Reject;
    ++q;
  }
  if (!leadingInteger(q, b)) return Outcome::Reject;
  while (isBlank(*q)) ++q;
  if (*q) return Outcome::Reject;
  return lo <= a && a <= b && b <= hi ? Outcome::Accept : Outcome::Reject;
}

Outcome ruleS(RuleReader& r, const char* v) {
  long long min, max = INT_MAX;
  CharSet chars, first;
  if (!r.integer(min, 0)) return Outcome::Malformed;
  if (r.expect(',')) {
    if (!r.integer(max, 0)) return Outcome::Malformed;
    if (r.expect(',')) {
      if (!r.charSet(chars)) return Outcome::Malformed;
      if (r.expect(',') && !r.charSet(first)) return Outcome::Malformed;
    }
  }
  if (!r.expect(')')) return Outcome::Malformed;
  if (!first.given) first = chars;
  long long length = static_cast<long long>(std::strlen(v));
  if (length < min || length > max) return Outcome::Reject;
  for (const char* c = v; *c; ++c)
    if (!(c == v ? first : chars).contains(*c)) return Outcome::Reject;
  return Outcome::Accept;
}

// A word: equal ignoring case, '*' any run, "**" one literal asterisk. After a '*' the next
// literal part is searched from the left; the last part must end the value.
bool matchWord(std::string_view word, std::string_view value) {
  std::vector<std::string> parts{std::string()};
  std::vector<bool> starBefore{false};
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '*' && i + 1 < word.size() && word[i + 1] == '*') {
      parts.back() += '*';
      ++i;
    } else if (word[i] == '*') {
      parts.emplace_back();
      starBefore.push_back(true);
    } else {
      parts.back() += word[i];
    }
  }
  auto eqCi = [](char a, char b) { return upper(a) == upper(b); };
  auto findCi = [&](std::string_view hay, std::string_view needle, size_t from) -> size_t {
    for (size_t i = from; i + needle.size() <= hay.size(); ++i)
      if (std::equal(needle.begin(), needle.end(), hay.begin() + static_cast<long>(i), eqCi)) return i;
    return std::string_view::npos;
  };
  size_t pos = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    bool last = k + 1 == parts.size();
    if (!starBefore[k]) {  // the first part: a prefix
      if (value.size() < part.size() || !std::equal(part.begin(), part.end(), value.begin(), eqCi))
        return false;
      pos = part.size();
      if (last) return pos == value.size();
      continue;
    }
    if (last) {  // after the last '*': the rest must end with this part (empty: any rest)
      if (value.size() - pos < part.size()) return false;
      return std::equal(part.begin(), part.end(), value.end() - static_cast<long>(part.size()), eqCi);
    }
    size_t at = findCi(value, part, pos);
    if (at == std::string_view::npos) return false;
    pos = at + part.size();
  }
  return true;
}

// The text a word stands for when it is no pattern ("**" is one asterisk); none for a word
// with a wildcard, which accepts many values.
std::optional<std::string> literalWord(std::string_view word) {
  std::string text;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '*') {
      text += word[i];
    } else if (i + 1 < word.size() && word[i + 1] == '*') {
      text += '*';
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return text;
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
  const TypeKeywordEntry& e = kwTable[entry];
  std::string tested = *value;  // P() may replace the value while it is being tested
  matchedWord.reset();
  if (e.rules && !checkRules(tested.c_str(), e.rules)) {
    status = statusInvalid;
    return;
  }
  // A word of the rules accepted the value: it means that word, so it is written as the table
  // writes it ("yes" is "YES", which is what the items and the tools compare with).
  std::optional<std::string> word = matchedWord;
  if (e.excludeRules && checkRules(value->c_str(), e.excludeRules)) {
    status = statusInvalid;
    return;
  }
  if (word) value = *word;
  // Values reach command lines unquoted: no shell metacharacter or line end.
  if (value->find_first_of("'\"`\\$;&|<>\n") != std::string::npos) status = statusInvalid;
}

const char* keyword::getValue() const {
  if (!value) return nullptr;
  if (status == statusValid && ResponseFile::strcmp_ci(value->c_str(), "BLANK") == 0) return "";
  return value->c_str();
}

int keyword::getQuotedString(const char* text, std::optional<std::string>& out) {
  out.reset();
  if (!text || *text != '\'') return -1;
  std::string s;
  for (const char* p = text + 1; *p; ++p) {
    if (*p == '\'') {
      if (p[1] == '\'') {
        s += '\'';
        ++p;
        continue;
      }
      if (!s.empty()) out = s;
      return static_cast<int>(p - text);
    }
    s += *p;
  }
  return -1;
}

int keyword::checkRules(const char* v, const char* rules) {
  if (!v || !rules) return 1;
  RuleReader r(rules);
  for (;;) {
    r.skipBlank();
    if (!*r.p) return 0;
    Outcome outcome;
    char f = static_cast<char>(upper(*r.p));
    if (std::strchr("IFRSLP", f) && r.p[1] == '(') {
      r.p += 2;
      switch (f) {
        case 'I': outcome = ruleI(r, v); break;
        case 'F': outcome = ruleF(r, v); break;
        case 'R': outcome = ruleR(r, v); break;
        case 'S': outcome = ruleS(r, v); break;
        case 'L': {
          long long min, max;
          std::string seps, inner;
          if (!r.integer(min, 0) || !r.expect(',') || !r.integer(max, 0) || !r.expect(',') ||
              !r.quoted(seps) || !r.expect(',') || !r.nested(inner)) {
            outcome = Outcome::Malformed;
            break;
          }
          // The words that accept the elements say nothing of the whole value.
          std::optional<std::string> outer = matchedWord;
          long long count = 0;
          bool all = true;
          std::string element;
          auto finish = [&]() {
            size_t b = element.find_first_not_of(" \t\n\v\f\r");
            size_t e = element.find_last_not_of(" \t\n\v\f\r");
            if (b != std::string::npos) {
              ++count;
              if (all && !checkRules(element.substr(b, e - b + 1).c_str(), inner.c_str())) all = false;
            }
            element.clear();
          };
          for (const char* c = v; *c; ++c) {
            if (seps.find(*c) != std::string::npos)
              finish();
            else
              element += *c;
          }
          finish();
          matchedWord = outer;
          outcome = all && count >= min && count <= max ? Outcome::Accept : Outcome::Reject;
          break;
        }
        default: {  // P(): an existing readable file, relative names from the file's directory
          if (!r.expect(')')) {
            outcome = Outcome::Malformed;
            break;
          }
          auto readable = [](const std::string& path) {
            struct stat st {};
            return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
          };
          if (*v == '/') {
            outcome = readable(v) ? Outcome::Accept : Outcome::Reject;
            break;
          }
          std::string dir = file ? file->getDirectory() : std::string();
          std::string joined = dir.empty() ? std::string(v) : dir + v;
          outcome = Outcome::Reject;
          if (joined.size() < 1024 && readable(joined)) {
            value = joined;
            outcome = Outcome::Accept;
          }
          break;
        }
      }
    } else {
      const char* start = r.p;
      while (*r.p && !isBlank(*r.p)) ++r.p;
      std::string_view word(start, static_cast<size_t>(r.p - start));
      outcome = matchWord(word, v) ? Outcome::Accept : Outcome::Reject;
      if (outcome == Outcome::Accept) matchedWord = literalWord(word);
    }
    if (outcome != Outcome::Reject) return 1;
  }
}

int keyword::IsValueOk(const char* prefix, const char* base, const char* text) {
  if (!base || !text || !*text || ResponseFile::strcmp_ci(text, "BLANK") == 0) return 0;
  if (std::strspn(text, " ") == std::strlen(text)) return 0;
  keyword k(prefix, base, text, nullptr);
  return k.getStatus() == statusValid ? 1 : 0;
}
