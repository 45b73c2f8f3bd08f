// The query-governor server's service: its opening, the proposal, OK towards the summary, Cancel and Help.
#include "setup/GovernorService.h"

#include "config/QZ3IInstance.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

// Proposes, verifies and accepts the TCP/IP service held by the workload object run.TLV. The
// opening queues the draw first and the proposal after it, and skips the proposal when run.TLV is
// already registered, so earlier input isn't overwritten. Cancel deregisters run.TLV, so the next
// opening proposes afresh.
SetupWindow::Step GovernorService::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (chooseRadio(code, screen)) return Step::Stay;
  switch (code) {
    case Code::event(Window::GovernorService):
      SetMessage(Code::Draw);
      if (!run.TLV.IsRegistered()) SetMessage(Code::event(Item::GovernorServiceDefault));
      return Step::Stay;
    case Code::event(Item::GovernorServiceDefault):
      proposeService(Item::GovernorService, Item::GovernorPort, screen);
      return Step::Stay;
    case Code::event(Item::GovernorServiceOK): ok(screen); return Step::Stay;
    case Code::event(Item::GovernorServiceCancel):
      run.TLV.Deregister();
      SetMessage(Code::Leave);
      return Step::Stay;
    default: return Step::Unhandled;
  }
}

void GovernorService::ok(QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("GovernorService::ok()");
  // The account is checked before the service; either failure returns ahead of Flush and Summary,
  // so the window stays open with its input.
  if (!workloadChecked()) return;
  if (!verifyService(Item::GovernorService, Item::GovernorPort, screen)) return;
  screen.Flush();
  SetMessage(Code::Summary);
}

void GovernorService::Help() { run.ShowHelp("GVS_TCP_D", {"GVS_TCP_B_HELP"}); }
