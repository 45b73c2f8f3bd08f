// Help on help: its text shown at its opening.
#include "setup/HelpOnHelp.h"

#include "define/QZ3ICode.h"

SetupWindow::Step HelpOnHelp::Handle(TypeMessageCode code, QZ3IScreen&) {
  if (code != Code::event(Window::HelpOnHelp)) return Step::Unhandled;
  SetDefaultValue(Item::HelpOnHelpText, LookupString("HELP_B_HELP"));
  SetMessage(Code::Draw);
  return Step::Stay;
}
