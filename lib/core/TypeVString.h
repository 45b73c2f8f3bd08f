// The installer's one string type: an owned byte string with 1-based positions and the
// parsing operations (Token, Substr, Strip, Index) used on command output and files.
#pragma once

#include <string>

#include "core/QZ3IFormatter.h"
#include "core/QZ3ITypes.h"

class TypeVString {
 public:
  TypeVString() = default;
  TypeVString(const char* s) : text(s ? s : "") {}
  TypeVString(const std::string& s) : text(s) {}
  // A copy takes the other's text only; its scratch starts empty.
  TypeVString(const TypeVString& other) : text(other.text) {}
  TypeVString(TypeVString&& other) noexcept = default;
  ~TypeVString() = default;

  // Queries.
  char* Print() { return text.data(); }
  const char* Print() const { return text.c_str(); }
  int Strlen() const { return static_cast<int>(text.size()); }
  int AsChar(int position) const;
  int AsInteger() const;
  int IsNull() const { return text.empty() ? 1 : 0; }
  int IsNotNull() const { return text.empty() ? 0 : 1; }
  int IsLower() const;
  int IsUpper() const;
  int Grep(const char* pattern) const;
  int Index(char c) const;
  int Index(int c) const { return Index(static_cast<char>(c)); }
  int RIndex(char c) const;
  int RIndex(int c) const { return RIndex(static_cast<char>(c)); }
  int NLStrlen() const;
  void Strcpy(char* target) const;
  void Strcpy(char* target, int n) const;
  const std::string& Str() const { return text; }

  int operator==(const char* s) const { return text == (s ? s : "") ? 1 : 0; }
  int operator==(const TypeVString& o) const { return text == o.text ? 1 : 0; }
  int operator!=(const char* s) const { return 1 - (*this == s); }
  int operator!=(const TypeVString& o) const { return 1 - (*this == o); }

  // Changes of the text. Arguments may point into this string's own buffers.
  TypeVString& operator=(const char* s);
  TypeVString& operator=(const std::string& s);
  TypeVString& operator=(const TypeVString& other);
  TypeVString& operator=(TypeVString&& other) noexcept;
  TypeVString& operator=(char c);
  TypeVString& operator=(int v) { return *this = static_cast<char>(v); }
  TypeVString& operator+=(const char* s);
  TypeVString& operator+=(const TypeVString& other) { return *this += other.Print(); }
  TypeVString& operator+=(char c);
  TypeVString& operator+=(int v) { return *this += static_cast<char>(v); }
  void Prepend(const char* s);
  void Prepend(const TypeVString& other) { Prepend(other.Print()); }
  void Prepend(char c);
  void Prepend(int v) { Prepend(static_cast<char>(v)); }

  // printf-style formatting with typed arguments (never cut, never crashing on a stray "%").
  template <typename... A>
  char* Format(const char* format, const A&... args) {
    return replace(QZ3IFormatter::Format(format ? format : "", {TypeFormatArg(args)...}));
  }
  char* Repeat(char c, int n);
  char* Repeat(int c, int n) { return Repeat(static_cast<char>(c), n); }
  char* Strip(char c);
  char* Token(char sep);
  char* Substr(int start, int length);

  // Trail bytes that follow `lead` under locale type `locale`; -1 when `lead` starts no
  // multi-byte character. Shared by NLStrlen and the file token reader.
  static int TrailBytes(TypeLocale locale, unsigned char lead);

 private:
  char* replace(std::string value);

  std::string text;
  std::string scratch;
};
