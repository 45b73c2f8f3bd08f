// The installer's message catalogue (catopen/catgets, set 1), and the loading of the string
// table at boot-up from the resource file and that catalogue.
#pragma once

#include <string>

#include <nl_types.h>

#include "core/TypeVString.h"
#include "system/QZ3IIO.h"

// A catalogue text that boot-up copies into the string table: the key of a message code,
// or, where the code is 0, the identifier itself.
struct TypeCatalogRow {
  TypeMessageCode code;
  const char* identifier;
};

class QZ3ICatalog : public QZ3IIO {
 public:
  QZ3ICatalog() = default;
  QZ3ICatalog(const QZ3ICatalog&) = delete;
  QZ3ICatalog& operator=(const QZ3ICatalog&) = delete;
  ~QZ3ICatalog() { Close(); }

  // Opens catalogue `name` in locale-message mode: the messages locale picks the
  // translation, NLSPATH applies to a bare name. 1, or 0 on failure or a null name.
  int Open(const char* name);
  void Close();
  // The text of message number key[5..7] (decimal, 1-based characters) in set 1, or `key`
  // itself when the catalogue has no such message. Lives in this object until the next call.
  char* ExpandStringCode(const char* key);
  // Accepts a locale name and changes nothing: the process locale and NLSPATH decide.
  void SetLocale(const char* locale);

  // Boot-up's loading of the string table, run once by QZ3IControl::BootupSystem after the
  // locale type is set:
  //  1. the resource file: $QZ3IRCX if it opens, else the first of DIR/qz3inst.rcx,
  //     DIR/locale/$LANG/qz3inst.rcx (DIR the program's own directory), ./qz3inst.rcx,
  //     ./locale/$LANG/qz3inst.rcx, /usr/ZALqz3/V6.1/install/locale/$LANG/qz3inst.rcx that
  //     opens ($LANG unset or empty reads as "C");
  //  2. its entries KEY "text" into the string table (spaces and newlines dropped from keys,
  //     a key that is not all upper case, digits and punctuation is internal error -1004);
  //  3. the catalogue $QZ3ICAT (default "qz3inst.cat"), found through NLSPATH with the
  //     program's own directories, then the current ones and the product's, put in front for
  //     the time of the opening;
  //  4. the installer's catalogue identifiers copied into the string table (an identifier
  //     the catalogue lacks maps to itself); NLSPATH put back (an unset one becomes empty).
  // A resource file or catalogue that does not open is internal error -1003. Either error
  // ends the process.
  static void LoadStringTable();
  // The directory of the running program (from /proc/self/exe), without a final '/'; empty
  // when it cannot be read.
  static std::string GetProgramDirectory();

  static constexpr int catalogRows = 44;
  // What step 4 copies, in this order.
  static const TypeCatalogRow catalogTable[catalogRows];

 private:
  static void readResourceFile(QZ3IIO& resource);
  void copyCatalogTexts();

  nl_catd catalog = reinterpret_cast<nl_catd>(-1);  // catopen's "none" NOLINT(performance-no-int-to-ptr)
  TypeVString expansion;
};
