// printf-style formatting over typed arguments (see QZ3IFormatter.h).
#include "core/QZ3IFormatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/TypeVString.h"

TypeFormatArg::TypeFormatArg(const TypeVString& v) : kind(Kind::Text), t(v.Print()) {}

namespace {

// One parsed conversion: "%", flags, width, precision, length, conversion letter.
struct Spec {
  std::string flags;
  // -1 means not given and is left out by specText. A precision of 0 must stay apart from that, as
  // %.0f and %f print differently.
  int width = -1;
  int precision = -1;
  char conversion = 0;
};

bool isFlag(char c) { return std::strchr("-+ #0'", c) != nullptr; }
// Format skips these letters and write puts in the length that fits its own cast, so %hd and %ld
// both become %lld and the value is not narrowed.
bool isLength(char c) { return std::strchr("hlLqjzt", c) != nullptr; }

// Appends the snprintf output of `fmt` with one value, however long it is.
template <typename T>
void appendPrintf(std::string& out, const std::string& fmt, T value) {
  char small[256];
  int n = std::snprintf(small, sizeof small, fmt.c_str(), value);
  if (n < 0) return;
  // snprintf returns the length without the terminator: 255 characters still fit here, while 256
  // need the second pass with a buffer of the exact size.
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), fmt.c_str(), value);
  out.append(big.data(), static_cast<size_t>(n));
}

// Puts the conversion together again for snprintf: flag "-", width 8, precision 2 and 'f' give
// "%-8.2f".
std::string specText(const Spec& spec, const char* length, char conversion) {
  std::string f = "%" + spec.flags;
  if (spec.width >= 0) f += std::to_string(spec.width);
  if (spec.precision >= 0) f += "." + std::to_string(spec.precision);
  f += length;
  f += conversion;
  return f;
}

// Hands out the arguments in order and writes each by its own kind as well as by the conversion
// letter. The value is cast to the type that the rebuilt format names, so a template that
// disagrees with its arguments cannot make snprintf read a wrong type.
class Writer {
 public:
  Writer(const TypeFormatArg* first, const TypeFormatArg* last) : next(first), end(last) {}

  const TypeFormatArg* take() { return next == end ? nullptr : next++; }

  static void write(std::string& out, const Spec& spec, const TypeFormatArg& arg) {
    using K = TypeFormatArg::Kind;
    switch (spec.conversion) {
      case 'd':
      case 'i':
        if (arg.kind == K::Text) return writeText(out, spec, arg.t);
        return appendPrintf(out, specText(spec, "ll", 'd'), static_cast<long long>(asSigned(arg)));
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (arg.kind == K::Text) return writeText(out, spec, arg.t);
        return appendPrintf(out, specText(spec, "ll", spec.conversion),
                            static_cast<unsigned long long>(asSigned(arg)));
      case 'c':
        if (arg.kind == K::Text) return writeText(out, spec, arg.t);
        return appendPrintf(out, specText(spec, "", 'c'), static_cast<int>(asSigned(arg) & 0xff));
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (arg.kind == K::Text) return writeText(out, spec, arg.t);
        return appendPrintf(out, specText(spec, "", spec.conversion), asReal(arg));
      case 's':
      // A number under %s is written in its plain form, without the flags, width or precision of
      // the template.
      default:
        if (arg.kind == K::Text) return writeText(out, spec, arg.t);
        if (arg.kind == K::Char) return writeText(out, spec, std::string(1, static_cast<char>(arg.s)).c_str());
        if (arg.kind == K::Real) return appendPrintf(out, "%g", arg.r);
        if (arg.kind == K::Unsigned) return appendPrintf(out, "%llu", static_cast<unsigned long long>(arg.u));
        return appendPrintf(out, "%lld", static_cast<long long>(arg.s));
    }
  }

 private:
  static void writeText(std::string& out, const Spec& spec, const char* text) {
    Spec s = spec;
    // Only '-' has a meaning for %s, and C leaves '0' and '#' undefined with it. Width and
    // precision stay, so %.3s cuts "abcdef" to "abc".
    s.flags.erase(std::remove_if(s.flags.begin(), s.flags.end(), [](char c) { return c != '-'; }), s.flags.end());
    appendPrintf(out, specText(s, "", 's'), text);
  }
  static std::int64_t asSigned(const TypeFormatArg& a) {
    switch (a.kind) {
      case TypeFormatArg::Kind::Signed:
      case TypeFormatArg::Kind::Char: return a.s;
      // A value above INT64_MAX turns negative here, but the unsigned conversions cast it back
      // unchanged: 2^64-1 prints in full under %u and as -1 under %d.
      case TypeFormatArg::Kind::Unsigned: return static_cast<std::int64_t>(a.u);
      case TypeFormatArg::Kind::Real:  // cut towards zero, NaN as 0, held inside the range
        if (std::isnan(a.r)) return 0;
        // Casting a double outside the range of int64_t is undefined, so the limits sit just
        // inside 2^63, about 9.22e18.
        if (a.r >= 9.2e18) return INT64_MAX;
        if (a.r <= -9.2e18) return INT64_MIN;
        return static_cast<std::int64_t>(a.r);
      case TypeFormatArg::Kind::Text: return 0;
    }
    return 0;
  }
  static double asReal(const TypeFormatArg& a) {
    switch (a.kind) {
      case TypeFormatArg::Kind::Signed:
      case TypeFormatArg::Kind::Char: return static_cast<double>(a.s);
      case TypeFormatArg::Kind::Unsigned: return static_cast<double>(a.u);
      case TypeFormatArg::Kind::Real: return a.r;
      case TypeFormatArg::Kind::Text: return 0.0;
    }
    return 0.0;
  }

  const TypeFormatArg* next;
  const TypeFormatArg* end;
};

// Reads a width or precision: digits, or '*' taken from the arguments.
int readNumber(std::string_view f, size_t& i, Writer& args, bool& missing) {
  if (i < f.size() && f[i] == '*') {
    ++i;
    const TypeFormatArg* a = args.take();
    if (!a) {
      // Tells Format that the argument for '*' was absent, which -1 alone would not: it also
      // stands for no digits.
      missing = true;
      return -1;
    }
    long long v = a->kind == TypeFormatArg::Kind::Signed || a->kind == TypeFormatArg::Kind::Char ? a->s : 0;
    // A negative value comes back like no number at all, and the cap of 4096 bounds the padding
    // that one argument can ask for.
    return v < 0 ? -1 : static_cast<int>(std::min(v, 4096LL));
  }
  int v = 0;
  bool any = false;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
    // Capping after each digit keeps the product small, at most 40969, so a long run of digits
    // cannot overflow: 99999 ends as 4096.
    v = std::min(v * 10 + (f[i] - '0'), 4096);
    ++i;
    any = true;
  }
  return any ? v : -1;
}

}  // namespace

std::string QZ3IFormatter::Format(std::string_view f, std::initializer_list<TypeFormatArg> list) {
  Writer args(list.begin(), list.end());
  std::string out;
  out.reserve(f.size() + 16);
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    // Keeps the place of the '%', so that a conversion that cannot be carried out is copied to the
    // output from there.
    size_t start = i++;
    if (i < f.size() && f[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    Spec spec;
    bool missing = false;
    while (i < f.size() && isFlag(f[i])) spec.flags += f[i++];
    // The apostrophe asks for digit grouping, a POSIX extension that depends on the locale; it is
    // accepted and has no effect.
    spec.flags.erase(std::remove(spec.flags.begin(), spec.flags.end(), '\''), spec.flags.end());
    spec.width = readNumber(f, i, args, missing);
    if (i < f.size() && f[i] == '.') {
      ++i;
      spec.precision = readNumber(f, i, args, missing);
      // A dot without digits means precision 0, as in C: %.f prints no decimals.
      if (spec.precision < 0 && !missing) spec.precision = 0;
    }
    while (i < f.size() && isLength(f[i])) ++i;
    if (i >= f.size()) {  // a conversion cut off by the end of the template
      out.append(f.substr(start));
      break;
    }
    spec.conversion = f[i++];
    // Takes no argument for itself, so the conversions after it keep theirs.
    if (spec.conversion == 'n') continue;  // never writes through a pointer
    if (!std::strchr("diuoxXcfFeEgGaAsp", spec.conversion)) {
      out.append(f.substr(start, i - start));  // unknown conversion: written as it stands
      continue;
    }
    // A pointer conversion is written as plain hexadecimal through the unsigned path, without a 0x
    // of its own.
    if (spec.conversion == 'p') spec.conversion = 'x';
    // Once the arguments run out the rest of the template still goes through: "%d %d" with the
    // single argument 1 gives "1 %d".
    const TypeFormatArg* a = missing ? nullptr : args.take();
    if (!a) {
      out.append(f.substr(start, i - start));  // no argument for it: written as it stands
      continue;
    }
    Writer::write(out, spec, *a);
  }
  return out;
}
