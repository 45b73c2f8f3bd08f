// Setting up the query-governor agent or not: its opening, OK towards the agent's window or the summary, Cancel
// and Help.
#include "setup/GovernorAgentNew.h"

#include "config/QZ3IInstance.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

// Decides whether the run goes on to the agent's own window. The opening selects set-up only when
// neither radio is chosen, so an earlier choice survives. OK reads the radio from the screen and
// either opens the agent's window or posts the summary directly. Cancel just posts Leave and
// withdraws nothing itself.
SetupWindow::Step GovernorAgentNew::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (chooseRadio(code, screen)) return Step::Stay;
  switch (code) {
    case Code::event(Window::GovernorAgentNew):
      if (!IsSelected(Item::GovernorAgentSetUp) && !IsSelected(Item::GovernorAgentNot))
        SelectDefaultValue(Item::GovernorAgentSetUp);
      SetMessage(Code::Draw);
      return Step::Stay;
    case Code::event(Item::GovernorAgentNewOK):
      if (screen.IsSelected(Item::GovernorAgentSetUp))
        run.OpenWindow(Window::GovernorAgent);
      else
        SetMessage(Code::Summary);
      return Step::Stay;
    case Code::event(Item::GovernorAgentNewCancel): SetMessage(Code::Leave); return Step::Stay;
    default: return Step::Unhandled;
  }
}

void GovernorAgentNew::Help() { run.ShowHelp("GVA_D", {"GVA_C_L_LABEL"}); }
