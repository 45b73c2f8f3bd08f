// The installer's string type (see TypeVString.h).
#include "core/TypeVString.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/QZ3ILocale.h"

// Keeps the string in one buffer, text, and uses a second, scratch, for the pieces that Token and
// Substr hand out. Most changes build the new value completely and then swap it in here, so an
// argument pointing into the old text has been read before that text goes. The char pointers
// returned point into one of the two buffers and hold only until that buffer changes next.
// Positions count from 1, so the searches add 1 to what std::string finds.
char* TypeVString::replace(std::string value) {
  text.swap(value);
  return text.data();
}

int TypeVString::AsChar(int position) const {
  if (position < 1 || position > Strlen()) return 0;
  // Bytes from 0x80 up come back negative, 0xE9 as -23; 0 also stands for a position outside the
  // text.
  return static_cast<signed char>(text[static_cast<size_t>(position - 1)]);
}

// Held inside the range of int, as strtol holds its result inside the range of long.
int TypeVString::AsInteger() const {
  long v = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

// Digits and punctuation pass, a blank does not, and an empty text gives 1.
int TypeVString::IsLower() const {
  for (unsigned char c : text)
    if (!std::islower(c) && !std::isdigit(c) && !std::ispunct(c)) return 0;
  return 1;
}

int TypeVString::IsUpper() const {
  for (unsigned char c : text)
    if (!std::isupper(c) && !std::isdigit(c) && !std::ispunct(c)) return 0;
  return 1;
}

int TypeVString::Grep(const char* pattern) const {
  // An empty or null pattern is found in every text, even an empty one.
  return text.find(pattern ? pattern : "") != std::string::npos ? 1 : 0;
}

int TypeVString::Index(char c) const {
  size_t p = text.find(c);
  return p == std::string::npos ? -1 : static_cast<int>(p) + 1;
}

int TypeVString::RIndex(char c) const {
  size_t p = text.rfind(c);
  return p == std::string::npos ? -1 : static_cast<int>(p) + 1;
}

int TypeVString::TrailBytes(TypeLocale locale, unsigned char b) {
  switch (locale) {
    case 1: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 1 : -1;
    case 2:
      // The one lead byte of this locale with two trail bytes, making a character of three.
      if (b == 0x8F) return 2;
      return b == 0x8E || (b >= 0xA1 && b <= 0xFE) ? 1 : -1;
    case 3: return b >= 0x8F && b <= 0xFE ? 1 : -1;
    case 4: return b >= 0x81 && b <= 0xFC ? 1 : -1;
    case 5: return b >= 0x81 && b <= 0xFE ? 1 : -1;
    case 6:
      if (b == 0x8E) return 3;
      return b >= 0xA1 && b <= 0xFE ? 1 : -1;
    default: return -1;
  }
}

int TypeVString::NLStrlen() const {
  TypeLocale locale = QZ3ILocale::Get();
  int columns = 0;
  size_t i = 0;
  while (i < text.size()) {
    int trail = TrailBytes(locale, static_cast<unsigned char>(text[i]));
    if (trail < 0) {
      columns += 1;
      i += 1;
    } else {
      // A multi-byte character counts two columns whatever its length: under locale 1, the bytes
      // 0x41 0x83 0x41 make 1 + 2 = 3. A lead byte cut off at the end still counts two, and i then
      // passes the size, which ends the loop.
      columns += 2;
      i += 1 + static_cast<size_t>(trail);
    }
  }
  return columns;
}

// The target needs room for Strlen() + 1 bytes.
void TypeVString::Strcpy(char* target) const { std::memcpy(target, text.c_str(), text.size() + 1); }

void TypeVString::Strcpy(char* target, int n) const {
  if (n < 0) n = 0;
  std::strncpy(target, text.c_str(), static_cast<size_t>(n));
  // strncpy writes no terminator when the text has n bytes or more, so the target must hold n + 1
  // bytes.
  target[n] = '\0';
}

TypeVString& TypeVString::operator=(const char* s) {
  replace(s ? s : "");
  return *this;
}

TypeVString& TypeVString::operator=(const std::string& s) {
  replace(s);
  return *this;
}

TypeVString& TypeVString::operator=(const TypeVString& other) {
  if (this != &other) replace(other.text);
  return *this;
}

TypeVString& TypeVString::operator=(TypeVString&& other) noexcept {
  // The other string is left with this one's former text, not empty; both keep their scratch.
  text.swap(other.text);
  return *this;
}

TypeVString& TypeVString::operator=(char c) {
  replace(std::string(1, c));
  return *this;
}

// Appended in place, so that output gathered piece by piece costs its length, not its square;
// std::string's append reads an argument inside its own text before it lets go of it.
TypeVString& TypeVString::operator+=(const char* s) {
  text.append(s ? s : "");
  return *this;
}

TypeVString& TypeVString::operator+=(char c) {
  text += c;
  return *this;
}

void TypeVString::Prepend(const char* s) {
  std::string n = s ? s : "";
  n += text;
  replace(std::move(n));
}

void TypeVString::Prepend(char c) { text.insert(text.begin(), c); }

char* TypeVString::Repeat(char c, int n) { return replace(std::string(n > 0 ? static_cast<size_t>(n) : 0, c)); }

char* TypeVString::Strip(char c) {
  std::string n;
  n.reserve(text.size());
  for (char b : text)
    if (b != c) n += b;
  // Strip overwrites scratch too, so a pointer from an earlier Token or Substr no longer shows its
  // piece.
  scratch = n;
  return replace(std::move(n));
}

// Cuts the first field off the text and returns it: "a:b" gives "a" and leaves "b", and the next
// call gives "b" and leaves nothing. "a:" also leaves nothing, so an empty last field cannot be
// told from the end.
char* TypeVString::Token(char sep) {
  size_t p = text.find(sep);
  if (p == std::string::npos) {
    scratch = text;
    text.clear();
  } else {
    scratch.assign(text, 0, p);
    replace(text.substr(p + 1));
  }
  return scratch.data();
}

char* TypeVString::Substr(int start, int length) {
  // The start is checked because substr throws beyond the end; a length that is too great is
  // merely cut, so Substr(5, 9) of "abcdef" gives "ef".
  if (start < 1 || start > Strlen() || length <= 0)
    scratch.clear();
  else
    scratch = text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
  return scratch.data();
}
