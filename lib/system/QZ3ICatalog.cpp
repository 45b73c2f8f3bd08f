// The message catalogue and the boot-up loading of the string table (see QZ3ICatalog.h).
#include "system/QZ3ICatalog.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/QZ3ITrace.h"

namespace {

constexpr const char* resourceName = "qz3inst.rcx";
// Where the resource file is searched when QZ3IRCX names none; %s stands for LANG.
constexpr const char* resourceSearchList = ".:./locale/%s:/usr/ZALqz3/V6.1/install/locale/%s:";
// Put in front of NLSPATH while the catalogue opens.
constexpr const char* catalogSearchPath = "./%N:./locale/%L/%N:/usr/ZALqz3/V6.1/install/locale/%L/%N:";
constexpr const char* defaultCatalog = "qz3inst.cat";
// catopen's answer for "none": its own pointer-typed -1.
const nl_catd noCatalog = reinterpret_cast<nl_catd>(-1);  // NOLINT(performance-no-int-to-ptr)

// The value of environment variable `name`, or `fallback` when it is unset or empty.
const char* environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// The message number in characters 5 to 7 of an identifier ("QZI1052E" is 52); 0 if none.
int messageNumber(std::string_view key) {
  int number = 0;
  for (char c : key.substr(std::min<size_t>(4, key.size()), 3)) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  return number;
}

// `element` with every %s replaced by `lang`, then "/qz3inst.rcx".
std::string resourcePath(std::string_view element, const char* lang) {
  std::string path;
  for (size_t i = 0; i < element.size(); ++i) {
    if (element.substr(i, 2) == "%s") {
      path += lang;
      ++i;
    } else {
      path += element[i];
    }
  }
  return path + "/" + resourceName;
}

// Opens `path` as the resource file; a directory is never one.
int openResource(QZ3IIO& resource, const char* path) {
  int success = !QZ3IIO::IsDirectoryExist(path) && resource.Open(path, "r") ? 1 : 0;
  QZ3ITrace::String("rf", path);
  QZ3ITrace::Integer("success", success);
  return success;
}

// The program's own directory and its "locale/LOCALE" below it, each with ':' after it, for the
// head of a search list: the files beside the program come first wherever it was started from
// (started from its own directory, that is the current one, as before). Empty when the
// directory is unknown or holds a character that a search list gives a meaning to.
std::string ownSearchList(const char* locale) {
  std::string own = QZ3ICatalog::GetProgramDirectory();
  if (own.empty() || own.find_first_of(":%") != std::string::npos) return "";
  return own + ":" + own + "/locale/" + locale + ":";
}

// Opens the resource file that QZ3IRCX names, or the first of the search list; 1 or 0.
int findResourceFile(QZ3IIO& resource, const char* lang) {
  if (const char* named = std::getenv("QZ3IRCX"); named && *named && openResource(resource, named)) return 1;
  std::string list = ownSearchList("%s") + resourceSearchList;
  for (std::string_view rest = list; !rest.empty();) {
    size_t end = rest.find(':');
    if (end == std::string_view::npos) break;
    if (openResource(resource, resourcePath(rest.substr(0, end), lang).c_str())) return 1;
    rest.remove_prefix(end + 1);
  }
  return 0;
}

}  // namespace

int QZ3ICatalog::Open(const char* name) {
  QZ3ITrace::Scope scope("QZ3ICatalog::Open()");
  QZ3ITrace::String("name", name ? name : "");
  Close();
  if (name) catalog = ::catopen(name, NL_CAT_LOCALE);
  int rc = catalog != noCatalog ? 1 : 0;
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

void QZ3ICatalog::Close() {
  QZ3ITrace::Scope scope("QZ3ICatalog::Close()");
  if (catalog == noCatalog) return;
  ::catclose(catalog);
  catalog = noCatalog;
}

std::string QZ3ICatalog::GetProgramDirectory() {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  std::string own(path, static_cast<size_t>(n));
  size_t slash = own.rfind('/');
  return slash == std::string::npos || slash == 0 ? "" : own.substr(0, slash);
}

char* QZ3ICatalog::ExpandStringCode(const char* key) {
  QZ3ITrace::Scope scope("QZ3ICatalog::ExpandStringCode()");
  if (!key) key = "";
  int number = messageNumber(key);
  QZ3ITrace::String("key", key);
  QZ3ITrace::Integer("number", number);
  // catgets answers its last argument when the catalogue has no such message.
  expansion = catalog != noCatalog && number > 0 ? ::catgets(catalog, 1, number, key) : key;
  return expansion.Print();
}

void QZ3ICatalog::SetLocale(const char* locale) {
  QZ3ITrace::Scope scope("QZ3ICatalog::SetLocale()");
  QZ3ITrace::String("locale", locale ? locale : "");
}

void QZ3ICatalog::LoadStringTable() {
  QZ3ITrace::Scope scope("QZ3ICatalog::LoadStringTable()");
  const std::string lang = environment("LANG", "C");
  QZ3ITrace::String("lang", lang.c_str());
  {
    QZ3IIO resource;
    if (!findResourceFile(resource, lang.c_str())) SetMessage(-1003);
    readResourceFile(resource);
  }

  const std::string previous = environment("NLSPATH", "");
  std::string own = ownSearchList("%L");
  // Each directory of the program's own list with the catalogue's name after it.
  std::string ownCatalog;
  for (size_t at = 0, end; (end = own.find(':', at)) != std::string::npos; at = end + 1)
    ownCatalog += own.substr(at, end - at) + "/%N:";
  ::setenv("NLSPATH", (ownCatalog + catalogSearchPath + previous).c_str(), 1);
  QZ3ITrace::String("NLSPATH", std::getenv("NLSPATH"));
  QZ3ICatalog catalog;
  catalog.SetLocale(lang.c_str());
  if (!catalog.Open(environment("QZ3ICAT", defaultCatalog))) SetMessage(-1003);
  catalog.copyCatalogTexts();
  ::setenv("NLSPATH", previous.c_str(), 1);
}

// Entries are: key, '"', text, '"'. Keys lose their spaces and newlines; texts stay as written.
void QZ3ICatalog::readResourceFile(QZ3IIO& resource) {
  for (;;) {
    TypeVString key;
    for (const char* c = resource.GetToken('"'); *c; ++c)
      if (*c != ' ' && *c != '\n') key += *c;
    if (resource.IsEOF()) break;                // no opening quote: only white space after the last entry
    TypeVString text = resource.GetToken('"');  // up to the closing quote or the end of file
    if (!key.IsUpper()) SetMessage(-1004, key);
    SetStringCode(key.Print(), text.Print());
  }
}

// Copies the texts of catalogTable; a message code's key is looked up as ExpandString does.
void QZ3ICatalog::copyCatalogTexts() {
  for (const TypeCatalogRow& row : catalogTable) {
    TypeVString id = row.code ? ExpandString(row.code) : row.identifier;
    SetStringCode(id.Print(), ExpandStringCode(id.Print()));
  }
}
