// One line of a response file: its keyword's table entry, its trimmed value and the value's
// test against the entry's rules (define/QZ3IRule.h, which the full-screen installer's dialogs
// share).
#pragma once

#include <optional>
#include <string>

#include "define/QZ3IRule.h"

class ResponseFile;

class keyword {
 public:
  static constexpr int statusValid = 0;
  static constexpr int statusUnknown = 1;
  static constexpr int statusInvalid = 2;

  keyword() = default;
  keyword(const char* line, int lineNumber, const ResponseFile* file);
  keyword(const char* prefix, const char* name, const char* value, const ResponseFile* file);
  keyword(const keyword& other) { *this = other; }
  keyword& operator=(const keyword& other);

  void setName(const char* name);
  void setValue(const char* value);
  void validate();
  void invalidate() {
    if (status == statusValid) status = statusInvalid;
  }

  const char* getName() const { return name ? name->c_str() : nullptr; }
  // The value; "BLANK" of a valid keyword reads as the empty string (clear the setting).
  const char* getValue() const;
  int getStatus() const { return status; }
  int getLineNumber() const { return lineNumber; }
  int getEntry() const { return entry; }
  int allowMultiple() const { return entry >= 0 ? kwTable[entry].multiple : 0; }

  // 1 when `value` satisfies one of the alternatives of `rules` (or the rules are malformed);
  // a P() rule that finds a relative name makes the value its full path.
  int checkRules(const char* value, const char* rules);
  // Reads the quoted string at `text` (which starts with a quote) into `out`; answers the
  // characters read after the opening quote, closing quote included, or -1 when unterminated.
  static int getQuotedString(const char* text, std::optional<std::string>& out) {
    return QZ3IRule::GetQuotedString(text, out);
  }
  static int IsValueOk(const char* prefix, const char* name, const char* value);

 private:
  std::optional<std::string> name;
  std::optional<std::string> value;
  int status = statusValid;
  int lineNumber = -1;
  const ResponseFile* file = nullptr;
  int entry = -1;
};
