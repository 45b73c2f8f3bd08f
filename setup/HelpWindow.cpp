// The help window's title and text, and help on help.
#include "setup/HelpWindow.h"

#include "define/QZ3ICode.h"
#include "setup/QZ3Installer.h"

// Shows one help text under a given title, a null title or key becoming an empty string. Open
// fills the label and text before the base class opens the window. The help-on-help button goes
// through Help, as the help key does.
HelpWindow::HelpWindow(QZ3Installer& installer, TypePanelID id, const char* label, const char* context)
    : SetupWindow(installer, id), title(label ? label : ""), key(context ? context : "") {}

int HelpWindow::Open() {
  SetLabel(Item::HelpText, title.Print());
  SetDefaultValue(Item::HelpText, LookupString(key.Print()));
  return SetupWindow::Open();
}

void HelpWindow::Help() { run.OpenWindow(Window::HelpOnHelp); }

SetupWindow::Step HelpWindow::Handle(TypeMessageCode code, QZ3IScreen&) {
  if (code != Code::event(Item::HelpOnHelpButton)) return Step::Unhandled;
  Help();
  return Step::Stay;
}
