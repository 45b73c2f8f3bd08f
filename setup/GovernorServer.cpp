// The query-governor server's window: its opening with the other paths withdrawn, OK towards an existing instance,
// a new one or the summary, Cancel and Help.
#include "setup/GovernorServer.h"

#include "config/QZ3IInstance.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

using I = QZ3IInstance;

}  // namespace

// Radio events are consumed first, so the switch sees just the opening and the buttons.
SetupWindow::Step GovernorServer::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (chooseRadio(code, screen)) return Step::Stay;
  switch (code) {
    case Code::event(Window::GovernorServer):
      // Runs at each opening, so objects registered on a path taken earlier don't stay registered
      // beside the governor's.
      withdraw(
          {I::INSTANCE_DATABASE, I::INSTANCE_FENCED, I::INSTANCE_ADMIN_SERVER, I::INSTANCE_LINK_FILE_MANAGER});
      // A stored choice of either instance survives reopening; with neither stored, the existing
      // instance is proposed before the draw.
      if (!IsSelected(Item::GovernorOnExistingInstance) && !IsSelected(Item::GovernorOnNewInstance))
        SelectDefaultValue(Item::GovernorOnExistingInstance);
      SetMessage(Code::Draw);
      return Step::Stay;
    case Code::event(Item::GovernorServerOK):
      // OK reads the radios from the screen, since nothing has been flushed to the stored values
      // here.
      if (screen.IsSelected(Item::GovernorOnExistingInstance)) {
        run.OpenWindow(Window::GovernorOnExisting);
      } else if (screen.IsSelected(Item::GovernorOnNewInstance)) {
        run.OpenWindow(Window::GovernorInstanceOwner);
      } else {
        // Neither instance chosen means no server: the agent's object goes as well as the three
        // server objects, before the summary is queued.
        withdraw({I::INSTANCE_GV_AGENT, I::INSTANCE_GV_SERVER_NEW, I::INSTANCE_GV_SERVER_FENCED,
                  I::INSTANCE_GV_SERVER_USE});
        SetMessage(Code::Summary);
      }
      return Step::Stay;
    case Code::event(Item::GovernorServerCancel):
      // Cancel drops the workload user with the server objects but, unlike OK without a server,
      // leaves the agent's object registered.
      withdraw({I::INSTANCE_TLV_USER, I::INSTANCE_GV_SERVER_USE, I::INSTANCE_GV_SERVER_NEW,
                I::INSTANCE_GV_SERVER_FENCED});
      SetMessage(Code::Leave);
      return Step::Stay;
    default: return Step::Unhandled;
  }
}

void GovernorServer::Help() { run.ShowHelp("GVS_D", {"GVS_B_HELP"}); }
