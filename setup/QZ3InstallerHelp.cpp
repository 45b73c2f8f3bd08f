// Help: the texts of a window's help keys in the help window.
#include "core/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "setup/QZ3Installer.h"

void QZ3Installer::ShowHelp(const char* heading, std::initializer_list<const char*> keys) {
  ShowHelp(heading, std::span<const char* const>(keys.begin(), keys.size()));
}

void QZ3Installer::ShowHelp(const char* heading, std::span<const char* const> keys) {
  QZ3ITrace::Scope scope("QZ3Installer::ShowHelp()");
  TypeVString text;
  for (const char* key : keys) {
    if (!key) break;  // a table's unused slots
    text += LookupString(key);
  }
  // Registered under a key of its own: the help window's text box shows that key's text.
  SetStringCode("HELP_CONTEXT", text.Print());
  TypeVString label = ExpandString(heading);
  OpenDialog(Window::Help, label.Print(), "HELP_CONTEXT");
}
