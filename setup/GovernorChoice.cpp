// The first query-governor window's opening, OK towards the agent's or the server's window, Cancel and Help.
#include "setup/GovernorChoice.h"

#include "config/QZ3IInstance.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

SetupWindow::Step GovernorChoice::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (chooseRadio(code, screen)) return Step::Stay;
  switch (code) {
    case Code::event(Window::GovernorChoice):
      if (!IsSelected(Item::GovernorAgent) && !IsSelected(Item::GovernorServer))
        SelectDefaultValue(Item::GovernorAgent);
      SetMessage(Code::Draw);
      return Step::Stay;
    case Code::event(Item::GovernorChoiceOK):
      if (screen.IsSelected(Item::GovernorAgent)) {
        run.OpenWindow(Window::GovernorAgent);
      } else {
        // With the server product already chosen, the none radio is passed over.
        int chosen = TypeVString(GetCommitValue(Item::ProductGovernorServer)) == "YES";
        SetCirculateDown(Item::GovernorOnNewInstance, chosen ? Item::GovernorServerOK : Item::GovernorNoServer);
        SetNext(Item::GovernorNewInstanceText, Item::GovernorNoServer);
        run.OpenWindow(Window::GovernorServer);
      }
      return Step::Stay;
    case Code::event(Item::GovernorChoiceCancel): SetMessage(Code::Leave); return Step::Stay;
    default: return Step::Unhandled;
  }
}

void GovernorChoice::Help() { run.ShowHelp("XGV_D", {"XGV_B_HELP"}); }
