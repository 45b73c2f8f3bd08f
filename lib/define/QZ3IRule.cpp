// The rule language of the keyword table: testing a value, saying what a rule accepts, and
// what an input box may take for it.
#include "define/QZ3IRule.h"

#include <crypt.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "define/QZ3IPlatform.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int upper(char c) { return static_cast<signed char>(std::toupper(static_cast<unsigned char>(c))); }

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
    int n = QZ3IRule::GetQuotedString(p, text);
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
        int n = QZ3IRule::GetQuotedString(p, skip);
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

// One alternative of a rule, as read: its kind and what its call gives.
struct Alternative {
  enum class Kind { Word, Integer, Real, Pair, String, List, File, Hash, Malformed } kind = Kind::Malformed;
  std::string_view word;            // a word, as written
  double lo = 0, hi = 0;            // I() and F()
  long long min = 0, max = INT_MAX;  // R() (its bounds), S() (the length), L() (the elements)
  std::string seps;                 // R() and L()
  CharSet chars, first;             // S()
  std::string inner;                // L(): the rules of an element
};

// Reads the next alternative of `r` into `a`; false at the end of the rules. A call written
// wrongly reads as Malformed, after which nothing more is read.
bool readAlternative(RuleReader& r, Alternative& a) {
  using Kind = Alternative::Kind;
  a = Alternative();
  r.skipBlank();
  if (!*r.p) return false;
  char f = static_cast<char>(upper(*r.p));
  if (!(std::strchr("IFRSLPH", f) && r.p[1] == '(')) {
    const char* start = r.p;
    while (*r.p && !isBlank(*r.p)) ++r.p;
    a.kind = Kind::Word;
    a.word = std::string_view(start, static_cast<size_t>(r.p - start));
    return true;
  }
  r.p += 2;
  bool read = false;
  switch (f) {
    case 'I':
    case 'F':
      read = r.real(a.lo) && r.expect(',') && r.real(a.hi) && r.expect(')');
      a.kind = f == 'I' ? Kind::Integer : Kind::Real;
      break;
    case 'R':
      read = r.integer(a.min, 10) && r.expect(',') && r.integer(a.max, 10) && r.expect(',') && r.quoted(a.seps) &&
             r.expect(')');
      a.kind = Kind::Pair;
      break;
    case 'S':
      read = r.integer(a.min, 0);
      if (read && r.expect(',')) {
        read = r.integer(a.max, 0);
        if (read && r.expect(',')) {
          read = r.charSet(a.chars);
          if (read && r.expect(',')) read = r.charSet(a.first);
        }
      }
      read = read && r.expect(')');
      a.kind = Kind::String;
      break;
    case 'L':
      read = r.integer(a.min, 0) && r.expect(',') && r.integer(a.max, 0) && r.expect(',') && r.quoted(a.seps) &&
             r.expect(',') && r.nested(a.inner);
      a.kind = Kind::List;
      break;
    case 'H':
      read = r.expect(')');
      a.kind = Kind::Hash;
      break;
    default:
      read = r.expect(')');
      a.kind = Kind::File;
      break;
  }
  if (!read) a.kind = Kind::Malformed;
  return true;
}

Outcome judgeInteger(const Alternative& a, const char* v) {
  long long n;
  return wholeInteger(v, n) && a.lo <= static_cast<double>(n) && static_cast<double>(n) <= a.hi ? Outcome::Accept
                                                                                               : Outcome::Reject;
}

Outcome judgeReal(const Alternative& a, const char* v) {
  char* end = nullptr;
  double x = std::strtod(v, &end);
  if (end == v || *end) return Outcome::Reject;
  return a.lo <= x && x <= a.hi ? Outcome::Accept : Outcome::Reject;
}

Outcome judgePair(const Alternative& a, const char* v) {
  const char* q = v;
  long long first, second;
  if (!leadingInteger(q, first)) return Outcome::Reject;
  const char* afterFirst = q;
  while (isBlank(*q)) ++q;
  if (a.seps.empty()) {
    if (q == afterFirst) return Outcome::Reject;
  } else {
    if (!*q || a.seps.find(*q) == std::string::npos) return Outcome::Reject;
    ++q;
  }
  if (!leadingInteger(q, second)) return Outcome::Reject;
  while (isBlank(*q)) ++q;
  if (*q) return Outcome::Reject;
  return a.min <= first && first <= second && second <= a.max ? Outcome::Accept : Outcome::Reject;
}

Outcome judgeString(const Alternative& a, const char* v) {
  const CharSet& first = a.first.given ? a.first : a.chars;
  long long length = static_cast<long long>(std::strlen(v));
  if (length < a.min || length > a.max) return Outcome::Reject;
  for (const char* c = v; *c; ++c)
    if (!(c == v ? first : a.chars).contains(*c)) return Outcome::Reject;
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


// The text of a key of the resource file, formatted with the arguments.
template <typename... A>
std::string say(const char* key, const A&... args) {
  QZ3IMessage m;
  return m.ExpandString(key, args...);
}

// A bound of a rule as a person writes it: 1024, 0.1, 1e-10.
std::string number(double v) {
  char text[64];
  if (std::fabs(v) < 1e15 && v == std::floor(v))
    std::snprintf(text, sizeof text, "%.0f", v);
  else
    std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The characters of a set, runs of three or more as "a-z", the blank and the line end in words;
// the last of several named as "x or y".
std::string listChars(const std::string& set) {
  std::string symbols;
  std::vector<std::string> named;
  for (size_t i = 0; i < set.size(); ++i) {
    char c = set[i];
    if (c == ' ' || c == '\t') {
      named.push_back(say("L_RULE_BLANK"));
      continue;
    }
    if (c == '\n') {
      named.push_back(say("L_RULE_LINE_END"));
      continue;
    }
    size_t j = i;
    while (j + 1 < set.size() && set[j + 1] == set[j] + 1) ++j;
    if (!symbols.empty()) symbols += ' ';
    if (j - i >= 2) {
      symbols += c;
      symbols += '-';
      symbols += set[j];
      i = j;
    } else {
      symbols += c;
    }
  }
  std::vector<std::string> pieces;
  if (!symbols.empty()) pieces.push_back(symbols);
  for (const std::string& n : named)
    if (std::find(pieces.begin(), pieces.end(), n) == pieces.end()) pieces.push_back(n);
  std::string text;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k == 0)
      text = pieces[k];
    else if (k + 1 < pieces.size())
      text += ", " + pieces[k];
    else
      text = say("L_RULE_LAST", text.c_str(), pieces[k].c_str());
  }
  return text;
}

// The characters of `set` without those of `without`, or with those of `with` added, each once.
std::string minus(const std::string& set, const char* without) {
  std::string out;
  for (char c : set)
    if (!std::strchr(without, c) && out.find(c) == std::string::npos) out += c;
  return out;
}
std::string plus(const std::string& set, const char* with) {
  std::string out = set;
  for (const char* c = with; *c; ++c)
    if (out.find(*c) == std::string::npos) out += *c;
  return out;
}

// An S() rule in words: its length, then the characters it takes or refuses (the unsafe ones
// among the refused), and the first character's set.
std::string describeS(long long min, long long max, const CharSet& chars, const CharSet& first) {
  std::string length;
  std::string lo = std::to_string(min), hi = std::to_string(max);
  if (min <= 0 && max >= INT_MAX)
    length = say("L_RULE_ANY");
  else if (min == 1 && max >= INT_MAX)
    length = say("L_RULE_NOT_EMPTY");
  else if (max >= INT_MAX)
    length = say("L_RULE_LENGTH_MIN", lo.c_str());
  else if (min == max)
    length = say("L_RULE_LENGTH_EXACT", lo.c_str());
  else
    length = say("L_RULE_LENGTH", lo.c_str(), hi.c_str());
  const char* unsafe = QZ3IRule::unsafeChars;
  std::string text;
  if (!chars.given || chars.negate)
    text = say("L_RULE_WITHOUT", length.c_str(), listChars(plus(chars.negate ? chars.chars : "", unsafe)).c_str());
  else
    text = say("L_RULE_ONLY", length.c_str(), listChars(minus(chars.chars, unsafe)).c_str());
  if (first.given && first.negate)
    text = say("L_RULE_FIRST_NOT", text.c_str(), listChars(first.chars).c_str());
  else if (first.given)
    text = say("L_RULE_FIRST", text.c_str(), listChars(minus(first.chars, unsafe)).c_str());
  return text;
}

// The characters a set lets through, into `out`.
void allow(const CharSet& set, std::bitset<256>& out) {
  for (int c = 1; c < 256; ++c)
    if (set.contains(static_cast<char>(c))) out.set(static_cast<size_t>(c));
}

// Every character, for an alternative that accepts any text.
void allowAll(std::bitset<256>& out) {
  out.set();
  out.reset(0);
}

// The text of a rule in words, its alternatives joined by "or"; a malformed alternative, which
// accepts any value, makes the whole rule read so.
std::string describeRules(const char* rules) {
  std::string anyValue = say("L_RULE_WITHOUT", say("L_RULE_ANY").c_str(), listChars(QZ3IRule::unsafeChars).c_str());
  if (!rules) return anyValue;
  std::vector<std::string> parts, words;
  auto flushWords = [&]() {
    if (words.empty()) return;
    std::string list;
    for (const std::string& w : words) list += (list.empty() ? "" : " ") + w;
    parts.push_back(say(words.size() == 1 ? "L_RULE_WORD" : "L_RULE_WORDS", list.c_str()));
    words.clear();
  };
  using Kind = Alternative::Kind;
  RuleReader r(rules);
  for (Alternative a; readAlternative(r, a);) {
    if (a.kind == Kind::Word) {
      if (a.word == "*") return anyValue;
      std::optional<std::string> literal = literalWord(a.word);
      words.push_back(literal ? *literal : std::string(a.word));
      continue;
    }
    flushWords();
    std::string lo = std::to_string(a.min), hi = std::to_string(a.max);
    switch (a.kind) {
      case Kind::Integer:
      case Kind::Real:
        parts.push_back(say(a.kind == Kind::Integer ? "L_RULE_INTEGER" : "L_RULE_REAL", number(a.lo).c_str(),
                            number(a.hi).c_str()));
        break;
      case Kind::Pair: {
        std::string seps = a.seps.empty() ? say("L_RULE_BLANK") : listChars(a.seps);
        parts.push_back(say("L_RULE_PAIR", lo.c_str(), hi.c_str(), seps.c_str()));
        break;
      }
      case Kind::String: parts.push_back(describeS(a.min, a.max, a.chars, a.first)); break;
      case Kind::List: {
        std::string each = describeRules(a.inner.c_str());
        if (a.max >= INT_MAX)
          parts.push_back(say("L_RULE_LIST_MIN", lo.c_str(), listChars(a.seps).c_str(), each.c_str()));
        else
          parts.push_back(say("L_RULE_LIST", lo.c_str(), hi.c_str(), listChars(a.seps).c_str(), each.c_str()));
        break;
      }
      case Kind::File: parts.push_back(say("L_RULE_FILE")); break;
      case Kind::Hash: parts.push_back(say("L_RULE_HASH")); break;
      default: return anyValue;  // malformed: it accepts any value
    }
  }
  flushWords();
  if (parts.empty()) return anyValue;
  std::string text = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) text = say("L_RULE_OR", text.c_str(), parts[i].c_str());
  return text;
}

// The characters and the length that some alternative of `rules` can take, added to `limit`.
void limitOf(const char* rules, QZ3IRule::TypeLimit& limit) {
  auto any = [&limit]() {
    allowAll(limit.chars);
    limit.length = INT_MAX;
  };
  if (!rules) return any();
  auto longer = [&limit](long long n) { limit.length = static_cast<int>(std::max<long long>(limit.length, std::min<long long>(n, INT_MAX))); };
  auto digits = [&limit](bool sign) {
    for (char c = '0'; c <= '9'; ++c) limit.chars.set(static_cast<unsigned char>(c));
    if (sign) limit.chars.set('-');
  };
  using Kind = Alternative::Kind;
  RuleReader r(rules);
  for (Alternative a; readAlternative(r, a);) {
    switch (a.kind) {
      case Kind::Word: {
        std::optional<std::string> literal = literalWord(a.word);
        if (!literal) return any();
        for (char c : *literal) {
          limit.chars.set(static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))));
          limit.chars.set(static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c))));
        }
        longer(static_cast<long long>(literal->size()));
        break;
      }
      case Kind::Integer:
        digits(a.lo < 0);
        longer(static_cast<long long>(std::max(number(a.lo).size(), number(a.hi).size())));
        break;
      case Kind::Real:
        digits(true);
        for (char c : std::string(".eE+")) limit.chars.set(static_cast<unsigned char>(c));
        longer(32);
        break;
      case Kind::Pair:
        digits(a.min < 0);
        limit.chars.set(' ');
        for (char c : a.seps) limit.chars.set(static_cast<unsigned char>(c));
        longer(2 * static_cast<long long>(std::to_string(a.max).size()) + 8);
        break;
      case Kind::String:
        allow(a.chars, limit.chars);
        if (a.first.given) allow(a.first, limit.chars);
        longer(a.max);
        break;
      case Kind::List: {
        QZ3IRule::TypeLimit element;
        limitOf(a.inner.c_str(), element);
        limit.chars |= element.chars;
        limit.chars.set(' ');
        for (char c : a.seps) limit.chars.set(static_cast<unsigned char>(c));
        limit.length = INT_MAX;
        break;
      }
      case Kind::File:
        allowAll(limit.chars);
        longer(1023);
        break;
      case Kind::Hash:
        for (const char* c = QZ3IRule::hashChars; *c; ++c) limit.chars.set(static_cast<unsigned char>(*c));
        longer(CRYPT_OUTPUT_SIZE - 1);
        break;
      default: return any();  // malformed: it accepts any value
    }
  }
}

}  // namespace

int QZ3IRule::Check(const char* v, const char* rules) {
  using Kind = Alternative::Kind;
  if (!v || !rules) return 1;
  RuleReader r(rules);
  for (Alternative a; readAlternative(r, a);) {
    Outcome outcome = Outcome::Malformed;
    switch (a.kind) {
      case Kind::Word:
        outcome = matchWord(a.word, v) ? Outcome::Accept : Outcome::Reject;
        if (outcome == Outcome::Accept) word = literalWord(a.word);
        break;
      case Kind::Integer: outcome = judgeInteger(a, v); break;
      case Kind::Real: outcome = judgeReal(a, v); break;
      case Kind::Pair: outcome = judgePair(a, v); break;
      case Kind::String: outcome = judgeString(a, v); break;
      case Kind::List: {
        // The words that accept the elements say nothing of the whole value.
        std::optional<std::string> outer = word;
        long long count = 0;
        bool all = true;
        std::string element;
        auto finish = [&]() {
          size_t b = element.find_first_not_of(" \t\n\v\f\r");
          size_t e = element.find_last_not_of(" \t\n\v\f\r");
          if (b != std::string::npos) {
            ++count;
            if (all && !Check(element.substr(b, e - b + 1).c_str(), a.inner.c_str())) all = false;
          }
          element.clear();
        };
        for (const char* c = v; *c; ++c) {
          if (a.seps.find(*c) != std::string::npos)
            finish();
          else
            element += *c;
        }
        finish();
        word = outer;
        outcome = all && count >= a.min && count <= a.max ? Outcome::Accept : Outcome::Reject;
        break;
      }
      case Kind::File: {  // an existing readable file, relative names from the file's directory
        auto readable = [](const std::string& name) {
          struct stat st {};
          return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::access(name.c_str(), R_OK) == 0;
        };
        if (*v == '/') {
          outcome = readable(v) ? Outcome::Accept : Outcome::Reject;
          break;
        }
        std::string joined = directory.empty() ? std::string(v) : directory + v;
        outcome = Outcome::Reject;
        if (joined.size() < 1024 && readable(joined)) {
          path = joined;
          outcome = Outcome::Accept;
        }
        break;
      }
      case Kind::Hash:
        outcome = IsCryptHash(v) ? Outcome::Accept : Outcome::Reject;
        if (outcome == Outcome::Accept) hashed = true;
        break;
      case Kind::Malformed: break;
    }
    if (outcome != Outcome::Reject) return 1;
  }
  return 0;
}

int QZ3IRule::CheckEntry(const char* v, const TypeKeywordEntry& e) {
  word.reset();
  path.reset();
  hashed = false;
  if (!v) return 1;
  std::string tested = v;
  if (e.rules && !Check(tested.c_str(), e.rules)) return 0;
  // The exclusions and the characters are tested on the value that P() may have made a path.
  std::optional<std::string> accepted = word, found = path;
  std::string current = path.value_or(tested);
  int excluded = e.excludeRules && Check(current.c_str(), e.excludeRules);
  word = accepted;
  path = found;
  if (excluded) return 0;
  // A hash holds the hash alphabet alone, its '$' included; it never reaches a command line.
  if (hashed) return 1;
  return current.find_first_of(unsafeChars) == std::string::npos ? 1 : 0;
}

int QZ3IRule::IsCryptHash(const char* v) {
  // Today's methods all start with '$'; the old DES form, which uses 8 characters of a
  // password, does not.
  if (!v || *v != '$') return 0;
  const size_t length = std::strlen(v);
  if (length >= CRYPT_OUTPUT_SIZE || std::strspn(v, hashChars) != length) return 0;
  // A method libcrypt knows, enabled and not judged too weak or too cheap ...
  if (::crypt_checksalt(v) != CRYPT_SALT_OK) return 0;
  // ... and a whole hash: with it as the setting, libcrypt makes a hash of the same form.
  struct crypt_data data {};
  const char* made = ::crypt_rn("", v, &data, sizeof data);
  const char* end = std::strrchr(v, '$');
  int whole = made && *made == '$' && std::strlen(made) == length &&
              std::strncmp(made, v, static_cast<size_t>(end - v) + 1) == 0;
  ::explicit_bzero(&data, sizeof data);
  return whole;
}

int QZ3IRule::GetQuotedString(const char* text, std::optional<std::string>& out) {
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

char* QZ3IRule::Describe(const TypeKeywordEntry& e) {
  std::string text = describeRules(e.rules);
  if (e.excludeRules) text = say("L_RULE_EXCEPT", text.c_str(), describeRules(e.excludeRules).c_str());
  return HoldString(text.c_str());
}

QZ3IRule::TypeLimit QZ3IRule::GetLimit(const TypeKeywordEntry& e) {
  TypeLimit limit;
  limitOf(e.rules, limit);
  for (const char* c = unsafeChars; *c; ++c) limit.chars.reset(static_cast<unsigned char>(*c));
  // What the account tools refuse anywhere in a name can never be typed into one.
  if (IsAccountEntry(e))
    for (char c : std::string(":, \t\v\f\r")) limit.chars.reset(static_cast<unsigned char>(c));
  return limit;
}

bool QZ3IRule::TypeLimit::Takes(const char* text, int c) const {
  if (c <= 0 || c > 255 || !chars.test(static_cast<size_t>(c))) return false;
  return static_cast<long long>(std::strlen(text ? text : "")) < length;
}

const TypeKeywordEntry* QZ3IRule::LocateEntry(const char* keyword) {
  if (!keyword || !*keyword) return nullptr;
  auto find = [](const char* base) -> const TypeKeywordEntry* {
    for (int i = 0; i < kwTableSize; ++i)
      if ((kwTable[i].platform & Platform::Linux) && strcasecmp(kwTable[i].name, base) == 0) return &kwTable[i];
    return nullptr;
  };
  // Names such as "UDF.USER_NAME" are base names of their own; the others lose their prefix.
  if (const TypeKeywordEntry* whole = find(keyword)) return whole;
  for (const char* prefix : {"QZ3.", "ADMIN.", "RVKT.", "CTLSRV."})
    if (strncasecmp(keyword, prefix, std::strlen(prefix)) == 0) return find(keyword + std::strlen(prefix));
  return nullptr;
}

const TypeKeywordEntry* QZ3IRule::ForItem(TypePanelID item) {
  if (item <= 0) return nullptr;
  for (const TypeResponseProperty& row : responseProperty)
    if (row.keyword && row.reference == item && (row.platform & Platform::Linux)) return LocateEntry(row.keyword);
  for (int i = 0; i < inputKeywordSize; ++i)
    if (inputKeyword[i].item == item) return LocateEntry(inputKeyword[i].keyword);
  return nullptr;
}

int QZ3IRule::IsAccountEntry(const TypeKeywordEntry& e) {
  std::string_view name = e.name;
  auto endsWith = [&name](std::string_view tail) {
    return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
  };
  return endsWith("USER_NAME") || endsWith("GROUP_NAME") ? 1 : 0;
}

int QZ3IRule::IsAccountName(const char* name) {
  if (!name || !*name || std::strchr("-+~", *name)) return 0;
  for (const char* c = name; *c; ++c)
    if (*c == ':' || *c == ',' || std::isspace(static_cast<unsigned char>(*c))) return 0;
  return 1;
}
