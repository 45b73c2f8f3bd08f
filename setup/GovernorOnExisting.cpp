// The query-governor server in an existing instance: its opening, OK with the scan of the instance, the schema
// question and the service, Cancel and Help.
#include "setup/GovernorOnExisting.h"

#include "config/QZ3IInstance.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"
#include "setup/windowKit.h"

namespace {

using I = QZ3IInstance;

}  // namespace

SetupWindow::Step GovernorOnExisting::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (chooseRadio(code, screen)) return Step::Stay;
  switch (code) {
    case Code::event(Window::GovernorOnExisting):
      withdraw({I::INSTANCE_GV_AGENT, I::INSTANCE_GV_SERVER_NEW, I::INSTANCE_GV_SERVER_FENCED});
      SetMessage(Code::Draw);
      return Step::Stay;
    case Code::event(Item::GovernorExistingOK): ok(screen); return Step::Stay;
    case Code::ScanExisting:
      run.isTLVInstalled = run.GVServerUse.TLVObjectsExist();
      run.isXGVServer = run.GVServerUse.XGVServerExists();
      QZ3ITrace::Integer("isTLVInstalled", run.isTLVInstalled);
      QZ3ITrace::Integer("isXGVServer", run.isXGVServer);
      return Step::Stay;
    case Code::event(Item::GovernorExistingCancel):
      withdraw({I::INSTANCE_TLV_USER, I::INSTANCE_GV_SERVER_USE});
      SetMessage(Code::Leave);
      return Step::Stay;
    default: return Step::Unhandled;
  }
}

void GovernorOnExisting::ok(QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("GovernorOnExisting::ok()");
  auto input = [&screen](TypePanelID id) { return TypeVString(screen.GetIBValue(id)); };
  TypeVString user = input(Item::GovernorUser), group = input(Item::GovernorNodeGroup),
              number = input(Item::GovernorNodeNumber), database = input(Item::GovernorDatabase),
              space = input(Item::GovernorTableSpace), result = input(Item::GovernorResultTableSpace),
              path = input(Item::GovernorTableSpacePath), dms = input(Item::GovernorDmsSize);
  if (!checked(run.GVServerUse.VerifyName(user.Print(), group.Print(), number.Print(), database.Print(),
                                          space.Print(), result.Print(), path.Print(), dms.Print()),
               run.GVServerUse))
    return;
  windowKit::showInput(screen, Item::GovernorUser, run.GVServerUse.GetOwner().GetUserName());
  run.Wait(Code::ScanExisting, "L_SCAN_SYSTEM");
  if (run.isTLVInstalled) run.OpenWindow(Window::GovernorSchemaClean);
  // This window's values are taken before the next window opens above it.
  screen.Flush();
  if (!run.isXGVServer) {
    run.OpenWindow(Window::GovernorService);
    return;
  }
  besideServer();
}

void GovernorOnExisting::besideServer() {
  // No service is asked for: the new server is created on the existing server's service,
  // under the workload account.
  if (!workloadChecked()) return;
  QZ3IProtocol& tlv = run.TLV.GetProtocol();
  tlv.SelectTCP();
  tlv.DeselectIPX();
  if (!run.ProtocolChecked(tlv.VerifyTCP(run.GVServerUse.ServerService(), run.GVServerUse.ServerPort()), tlv))
    return;
  SetMessage(Code::Summary);
}

void GovernorOnExisting::Help() { run.ShowHelp("GVS_USE_D", {"GVS_USE_B_HELP"}); }
