// The query-governor agent's window: its opening with the other paths withdrawn, its service proposed, OK towards
// the summary, Cancel and Help.
#include "setup/GovernorAgent.h"

#include "config/QZ3IInstance.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"
#include "setup/windowKit.h"

// Takes the agent's account and service from the window and leads on to the summary. Handle offers
// each code to chooseRadio first; the opening then deregisters the instance objects other than
// run.GVAgent and, when run.TLV is not registered, posts the Default button's code so that a
// service is proposed. Cancel withdraws the workload user and the agent before it leaves.
SetupWindow::Step GovernorAgent::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (chooseRadio(code, screen)) return Step::Stay;
  switch (code) {
    case Code::event(Window::GovernorAgent):
      for (QZ3IInstance* object : QZ3IControl::Instances())
        if (object != &run.GVAgent) object->Deregister();
      SetMessage(Code::Draw);
      if (!run.TLV.IsRegistered()) SetMessage(Code::event(Item::GovernorAgentDefault));
      return Step::Stay;
    case Code::event(Item::GovernorAgentDefault):
      proposeService(Item::GovernorAgentService, Item::GovernorAgentPort, screen);
      return Step::Stay;
    case Code::event(Item::GovernorAgentOK): ok(screen); return Step::Stay;
    case Code::event(Item::GovernorAgentCancel):
      withdraw({QZ3IInstance::INSTANCE_TLV_USER, QZ3IInstance::INSTANCE_GV_AGENT});
      SetMessage(Code::Leave);
      return Step::Stay;
    default: return Step::Unhandled;
  }
}

// The checks run in order: workload account, agent's account, service. The first that fails
// returns with the window still open, so the summary is requested only after all three pass.
void GovernorAgent::ok(QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("GovernorAgent::ok()");
  if (!workloadChecked()) return;
  TypeVString user = screen.GetIBValue(Item::GovernorAgentUser);
  // The agent runs under an account that exists already.
  if (!checked(run.GVAgent.VerifyName(user.Print(), 0), run.GVAgent)) return;
  // The field is filled from the owner object, not from the text typed.
  windowKit::showInput(screen, Item::GovernorAgentUser, run.GVAgent.GetOwner().GetUserName());
  if (!verifyService(Item::GovernorAgentService, Item::GovernorAgentPort, screen)) return;
  SetMessage(Code::Summary);
}

void GovernorAgent::Help() { run.ShowHelp("GVA_D", {"GVA_B_HELP"}); }
