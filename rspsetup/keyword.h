// One line of a response file: its keyword's table entry, its trimmed value and the value's
// test against the entry's rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class ResponseFile;

// One entry of the keyword table: a base name, the forms it may be written in, and its rules.
struct TypeKeywordEntry {
  const char* name;
  int multiple;              // may appear several times in a file
  const char* rules;         // the value must satisfy one alternative; null: any value
  const char* excludeRules;  // the value must satisfy none; null: nothing excluded
  std::uint16_t plain;       // written without a prefix
  std::uint16_t qz3Prefix;   // "QZ3." (database instance)
  std::uint16_t adminPrefix; // "ADMIN." (administration server)
  std::uint16_t rvktPrefix;  // "RVKT." (link-file manager)
  std::uint16_t ctlsrvPrefix;// "CTLSRV." (control server)
  std::uint16_t platform;    // platform bits; Linux is 128
};

extern const TypeKeywordEntry kwTable[];
extern const int kwTableSize;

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

  // 1 when `value` satisfies one of the alternatives of `rules` (or the rules are malformed).
  int checkRules(const char* value, const char* rules);
  // Reads the quoted string at `text` (which starts with a quote) into `out`; answers the
  // characters read after the opening quote, closing quote included, or -1 when unterminated.
  static int getQuotedString(const char* text, std::optional<std::string>& out);
  static int IsValueOk(const char* prefix, const char* name, const char* value);

 private:
  std::optional<std::string> name;
  std::optional<std::string> value;
  int status = statusValid;
  int lineNumber = -1;
  const ResponseFile* file = nullptr;
  int entry = -1;
  std::optional<std::string> matchedWord;  // the word of the rules that accepted the value, if any
};
