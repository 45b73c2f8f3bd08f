// printf-style formatting that only ever reads the arguments it was given, each as what it is.
//
// Templates come from the resource file, which a translator or a damaged medium may change:
// a conversion without an argument is written as it stands, an argument of another kind than
// the conversion asks for is converted sensibly (a number or a character for %s, a text for
// %d), and "%n" writes nothing. Results have no length limit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TypeVString;

class TypeFormatArg {
 public:
  enum class Kind { Signed, Unsigned, Real, Text, Char };

  TypeFormatArg(char v) : kind(Kind::Char), s(v) {}
  TypeFormatArg(signed char v) : kind(Kind::Signed), s(v) {}
  TypeFormatArg(unsigned char v) : kind(Kind::Unsigned), u(v) {}
  TypeFormatArg(short v) : kind(Kind::Signed), s(v) {}
  TypeFormatArg(unsigned short v) : kind(Kind::Unsigned), u(v) {}
  TypeFormatArg(int v) : kind(Kind::Signed), s(v) {}
  TypeFormatArg(unsigned v) : kind(Kind::Unsigned), u(v) {}
  TypeFormatArg(long v) : kind(Kind::Signed), s(v) {}
  TypeFormatArg(unsigned long v) : kind(Kind::Unsigned), u(v) {}
  TypeFormatArg(long long v) : kind(Kind::Signed), s(v) {}
  TypeFormatArg(unsigned long long v) : kind(Kind::Unsigned), u(v) {}
  TypeFormatArg(double v) : kind(Kind::Real), r(v) {}
  TypeFormatArg(const char* v) : kind(Kind::Text), t(v ? v : "(null)") {}
  TypeFormatArg(const std::string& v) : kind(Kind::Text), t(v.c_str()) {}
  TypeFormatArg(const TypeVString& v);

  Kind kind;
  union {
    std::int64_t s;
    std::uint64_t u;
    double r;
    const char* t;
  };
};

class QZ3IFormatter {
 public:
  // Formats `format` with `args`; never reads past the arguments given.
  static std::string Format(std::string_view format, std::initializer_list<TypeFormatArg> args);
  // The same without arguments: every conversion is written as it stands, "%%" as "%".
  static std::string Format(std::string_view format) { return Format(format, {}); }
};
