// The value rules of the response keywords: the keyword table, the rule language (I, F, R, S,
// L, P, H and words with wildcards), what a rule accepts in words, and what an input box may take.
// Both programs judge a value by the same row: the response file by its keyword, a dialog's
// input box by the keyword that records it.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "define/QZ3IDefinition.h"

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

// A dialog's input box that no response keyword receives, and the keyword whose rule it follows.
struct TypeInputKeyword {
  TypePanelID item;
  const char* keyword;  // as the response table writes keywords
};

extern const TypeInputKeyword inputKeyword[];
extern const int inputKeywordSize;

class QZ3IRule : public QZ3IDefinition {
 public:
  // Characters that no value may hold: values reach command lines unquoted.
  static constexpr const char* unsafeChars = "'\"`\\$;&|<>\n";
  // The characters of a crypt(3) hash: its alphabet, the '$' between its fields and those of
  // a method's parameters ("rounds=5000").
  static constexpr const char* hashChars =
      "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$,=";

  // What an input box may take: at most `length` characters, each of `chars`.
  struct TypeLimit {
    int length = 0;
    std::bitset<256> chars;
    bool Takes(const char* text, int c) const;
  };

  // Relative file names of a P() rule are looked for in `directory` (ending in "/"; empty:
  // the current directory).
  explicit QZ3IRule(std::string where = std::string()) : directory(std::move(where)) {}

  // 1 when `value` satisfies one alternative of `rules`; also when either is none or an
  // alternative is malformed (a fault in the table never blocks an installation).
  int Check(const char* value, const char* rules);
  // The whole test of an entry: its rules, its exclusions, then the unsafe characters.
  int CheckEntry(const char* value, const TypeKeywordEntry& entry);
  // After a check that passed: the word of the rules that accepted the value, as the table
  // writes it, or the full path that a P() rule found for a relative name.
  const std::optional<std::string>& GetWord() const { return word; }
  const std::optional<std::string>& GetPath() const { return path; }

  // What the entry accepts, in words (the expansion of the "L_RULE_" texts); lives in this
  // object's buffer until its next expansion.
  char* Describe(const TypeKeywordEntry& entry);
  // The characters and length that can make a valid value of the entry.
  static TypeLimit GetLimit(const TypeKeywordEntry& entry);

  // The Linux entry of the table for a keyword as the response table writes it ("QZ3.UID",
  // "RVKT.RVKT_PORT"): its name with any prefix, whatever forms the entry allows; null: none.
  static const TypeKeywordEntry* LocateEntry(const char* keyword);
  // The entry whose rule an input box follows: its response keyword's, or its row's in
  // `inputKeyword`; null for an item that no rule covers.
  static const TypeKeywordEntry* ForItem(TypePanelID item);
  // 1 when the entry names a user or group account (its value goes to useradd or groupadd).
  static int IsAccountEntry(const TypeKeywordEntry& entry);
  // 1 when useradd and groupadd take `name`: no ':', ',' or white space, and no '-', '+' or
  // '~' first (':' and ',' separate the fields of the account files).
  static int IsAccountName(const char* name);

  // 1 when `value` is a whole crypt(3) hash that this system's libcrypt takes as it stands:
  // a method it knows, enables and holds strong enough ("$y$", "$6$" ...), written whole.
  static int IsCryptHash(const char* value);

  // Reads the quoted string at `text` (which starts with a quote) into `out`; answers the
  // characters read after the opening quote, closing quote included, or -1 when unterminated.
  static int GetQuotedString(const char* text, std::optional<std::string>& out);

 private:
  std::string directory;
  std::optional<std::string> word;
  std::optional<std::string> path;
  bool hashed = false;  // an H() rule accepted the value
};
