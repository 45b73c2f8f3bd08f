// The query-governor set-up windows: agent or server, the agent with its service, the server in
// an existing instance with its database values and the workload-schema question, and the
// server's service. Each window withdraws the objects of the paths it does not take, so that
// one path alone reaches the summary.
#include <array>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3ISelection.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

// The scan of the existing instance, under the wait dialog.
constexpr TypeMessageCode scanExisting = Code::step(Window::GovernorOnExisting, 0);

// The governor's service.
constexpr const char* governorService = "xgv1";
// A proposal only: it is written into the input as text, and OK verifies whatever the input holds
// by then.
constexpr const char* governorPort = "55000";

// A radio of these windows: the screen's group takes it.
constexpr std::array radios{Item::GovernorAgent, Item::GovernorServer, Item::GovernorAgentSetUp, Item::GovernorAgentNot,
                            Item::GovernorOnExistingInstance, Item::GovernorOnNewInstance, Item::GovernorNoServer};

void showInput(QZ3IScreen& screen, TypePanelID input, const char* text) {
  screen.SetIBValue(input, text);
  screen.RedrawPanel(input);
}

}  // namespace

// Handles the codes of all these windows in one place. Radios are answered before the switch
// because they need no more than the selection; the opening, OK, Cancel, Help and default codes
// follow, window by window.
QZ3Installer::Step QZ3Installer::governorEvent(TypeMessageCode code, QZ3IScreen& screen) {
  for (TypePanelID radio : radios)
    if (code == Code::event(radio)) {
      screen.SetRBValue(radio);
      return Step::Stay;
    }
  switch (code) {
    // Agent or server.
    case Code::event(Window::GovernorChoice):
      // The agent is proposed only when neither radio is selected, so a choice made earlier
      // survives a reopening.
      if (!IsSelected(Item::GovernorAgent) && !IsSelected(Item::GovernorServer))
        SelectDefaultValue(Item::GovernorAgent);
      SetMessage(Code::Draw);
      return Step::Stay;
    case Code::event(Item::GovernorChoiceOK):
      if (screen.IsSelected(Item::GovernorAgent)) {
        // The count is set by whoever opens the agent window, since governorAgentOK queues the
        // summary without setting it. The other opener is the set-up question below.
        winCloseCount = 1;
        openWindow(Window::GovernorAgent);
      } else {
        // With the server product already chosen, the none radio is passed over.
        int chosen = TypeVString(GetCommitValue(Item::ProductGovernorServer)) == "YES";
        // Only the downward cursor path passes over the none radio; the chain set on the next line
        // still contains it.
        SetCirculateDown(Item::GovernorOnNewInstance, chosen ? Item::GovernorServerOK : Item::GovernorNoServer);
        SetNext(Item::GovernorNewInstanceText, Item::GovernorNoServer);
        openWindow(Window::GovernorServer);
      }
      return Step::Stay;
    case Code::event(Item::GovernorChoiceCancel): SetMessage(Code::Leave); return Step::Stay;
    case Code::event(Item::GovernorChoiceHelp): showHelp("XGV_D", {"XGV_B_HELP"}); return Step::Stay;

    // Set up the agent?
    case Code::event(Window::GovernorAgentNew):
      if (!IsSelected(Item::GovernorAgentSetUp) && !IsSelected(Item::GovernorAgentNot))
        SelectDefaultValue(Item::GovernorAgentSetUp);
      SetMessage(Code::Draw);
      return Step::Stay;
    case Code::event(Item::GovernorAgentNewOK):
      if (screen.IsSelected(Item::GovernorAgentSetUp)) {
        winCloseCount = isFirstInstall ? 1 : 2;
        openWindow(Window::GovernorAgent);
      } else {
        // One less than on the branch above, because the agent window is not opened on this path:
        // 0 on a first installation, otherwise 1.
        winCloseCount = isFirstInstall ? 0 : 1;
        SetMessage(Code::Summary);
      }
      return Step::Stay;
    case Code::event(Item::GovernorAgentNewCancel): SetMessage(Code::Leave); return Step::Stay;
    case Code::event(Item::GovernorAgentNewHelp): showHelp("GVA_D", {"GVA_C_L_LABEL"}); return Step::Stay;

    // The agent.
    case Code::event(Window::GovernorAgent):
      // GVAgent is missing from the list because it is the object of this path. The cast gives the
      // braced list a single pointer type, without which the loop would not compile.
      for (QZ3IInstance* object :
           {&Instance, &InstanceUDF, &AdminServer, &FileRef, &TLV, static_cast<QZ3IInstance*>(&GVServerUse),
            &GVServerNew, &GVServerUDF})
        object->Deregister();
      SetMessage(Code::Draw);
      // Queued behind Draw, so the proposals go into a window that is already drawn.
      if (!TLV.IsRegistered()) SetMessage(Code::event(Item::GovernorAgentDefault));
      return Step::Stay;
    case Code::event(Item::GovernorAgentDefault):
      proposeGovernorService(Window::GovernorAgent, Item::GovernorAgentService, Item::GovernorAgentPort, screen);
      return Step::Stay;
    case Code::event(Item::GovernorAgentOK): governorAgentOK(screen); return Step::Stay;
    case Code::event(Item::GovernorAgentCancel):
      // The agent's path consists of these two objects, the service holder and the agent, so
      // Cancel withdraws both.
      TLV.Deregister();
      GVAgent.Deregister();
      SetMessage(Code::Leave);
      return Step::Stay;
    case Code::event(Item::GovernorAgentHelp): showHelp("GVA_D", {"GVA_B_HELP"}); return Step::Stay;

    // The server: in an existing instance, in a new one, or none.
    case Code::event(Window::GovernorServer):
      // The governor's own server objects are left alone, since the choice between an existing and
      // a new instance is still open; the path taken withdraws the others.
      for (QZ3IInstance* object : {&Instance, &InstanceUDF, &AdminServer, &FileRef}) object->Deregister();
      if (!IsSelected(Item::GovernorOnExistingInstance) && !IsSelected(Item::GovernorOnNewInstance))
        SelectDefaultValue(Item::GovernorOnExistingInstance);
      SetMessage(Code::Draw);
      return Step::Stay;
    case Code::event(Item::GovernorServerOK):
      if (screen.IsSelected(Item::GovernorOnExistingInstance)) {
        openWindow(Window::GovernorOnExisting);
      } else if (screen.IsSelected(Item::GovernorOnNewInstance)) {
        openWindow(Window::GovernorInstanceOwner);
      } else {
        // Without a server, neither the agent nor any of the three server objects may reach the
        // summary.
        for (QZ3IInstance* object : {&GVAgent, &GVServerNew, &GVServerUDF, static_cast<QZ3IInstance*>(&GVServerUse)})
          object->Deregister();
        winCloseCount = isFirstInstall ? 0 : 1;
        SetMessage(Code::Summary);
      }
      return Step::Stay;
    case Code::event(Item::GovernorServerCancel):
      for (QZ3IInstance* object : {&TLV, static_cast<QZ3IInstance*>(&GVServerUse), &GVServerNew, &GVServerUDF})
        object->Deregister();
      SetMessage(Code::Leave);
      return Step::Stay;
    case Code::event(Item::GovernorServerHelp): showHelp("GVS_D", {"GVS_B_HELP"}); return Step::Stay;

    // The server in an existing instance.
    case Code::event(Window::GovernorOnExisting):
      // Taking the existing instance rules out the agent and the new instance with its UDF object.
      // GVServerUse stays, being the object of this path.
      for (QZ3IInstance* object : {&GVAgent, &GVServerNew, &GVServerUDF}) object->Deregister();
      SetMessage(Code::Draw);
      return Step::Stay;
    case Code::event(Item::GovernorExistingOK): governorExistingOK(screen); return Step::Stay;
    case scanExisting:
      // Runs while governorExistingOK waits. The two results are kept in members because that
      // method reads them as soon as its wait returns.
      isTLVInstalled = GVServerUse.TLVObjectsExist();
      isXGVServer = GVServerUse.XGVServerExists();
      QZ3ITrace::Integer("isTLVInstalled", isTLVInstalled);
      QZ3ITrace::Integer("isXGVServer", isXGVServer);
      return Step::Stay;
    case Code::event(Item::GovernorExistingCancel):
      TLV.Deregister();
      GVServerUse.Deregister();
      SetMessage(Code::Leave);
      return Step::Stay;
    case Code::event(Item::GovernorExistingHelp): showHelp("GVS_USE_D", {"GVS_USE_B_HELP"}); return Step::Stay;

    // Clean the existing workload schema?
    case Code::event(Window::GovernorSchemaClean): SetMessage(Code::Draw); return Step::Stay;
    case Code::event(Item::SchemaCleanYes):
    case Code::event(Item::SchemaCleanNo):
      // Yes and No share this case, so the code itself is the answer: 1 for Yes, 0 for No. The
      // window has no OK; either answer stores the value and leaves.
      GVServerUse.SetSchemaClean(code == Code::event(Item::SchemaCleanYes));
      SetMessage(Code::Leave);
      return Step::Stay;
    case Code::event(Item::SchemaCleanHelp): showHelp("GVS_USE_CHK_D", {"GVS_USE_CHK_B_HELP"}); return Step::Stay;

    // The server's service.
    case Code::event(Window::GovernorService):
      SetMessage(Code::Draw);
      // A service that is already registered is kept; the defaults are proposed only when there is
      // none.
      if (!TLV.IsRegistered()) SetMessage(Code::event(Item::GovernorServiceDefault));
      return Step::Stay;
    case Code::event(Item::GovernorServiceDefault):
      proposeGovernorService(Window::GovernorService, Item::GovernorService, Item::GovernorPort, screen);
      return Step::Stay;
    case Code::event(Item::GovernorServiceOK): governorServiceOK(screen); return Step::Stay;
    case Code::event(Item::GovernorServiceCancel):
      // Only the service is withdrawn. The server object chosen in the windows beneath stays
      // registered, so the user can go on from there.
      TLV.Deregister();
      SetMessage(Code::Leave);
      return Step::Stay;
    case Code::event(Item::GovernorServiceHelp): showHelp("GVS_TCP_D", {"GVS_TCP_B_HELP"}); return Step::Stay;
    default: return Step::Unhandled;
  }
}

// Serves both the agent window and the service window, which differ only in their panels. It
// proposes and selects but verifies nothing; that is left to OK.
void QZ3Installer::proposeGovernorService(TypePanelID dialog, TypePanelID service, TypePanelID port,
                                          QZ3IScreen& screen) {
  QZ3IProtocol& tlv = TLV.GetProtocol();
  // With TCP/IP running, the service gets the typical selection and the inputs show xgv1 and
  // 55000. Otherwise the selection is cleared and the inputs keep the text they had.
  if (QZ3IProtocol::IsTCPRunning()) {
    TLV.PrepareSelection(dialog, Selection::Typical);
    tlv.SelectTCP();
    showInput(screen, service, governorService);
    showInput(screen, port, governorPort);
  } else {
    TLV.PrepareSelection(dialog, Selection::Clear);
    tlv.DeselectTCP();
  }
  // IPX is withdrawn in both cases, so TCP/IP is the only protocol this proposal can leave
  // selected.
  tlv.DeselectIPX();
}

// Shows the outcome of a check and hands it back unchanged, so callers can test it in place. A
// failed check shows its message as an error; a passed one may still carry a message, which is
// shown as a notice and does not stop the caller.
int QZ3Installer::governorChecked(int passed, QZ3IInstance& object) {
  if (!passed)
    notice("L_ERROR", TypeVString(object.GetVerifyMessage()).Print());
  else if (object.IsVerifyMessage())
    notice("L_NOTICE", TypeVString(object.GetVerifyMessage()).Print());
  return passed;
}

int QZ3Installer::verifyGovernorService(TypePanelID service, TypePanelID port, QZ3IScreen& screen) {
  QZ3IProtocol& tlv = TLV.GetProtocol();
  // OK selects TCP/IP even where the proposal had deselected it, so the inputs are verified in
  // either case.
  tlv.SelectTCP();
  // The copies are named so that the pointers taken from them stay valid through the verification.
  TypeVString name = screen.GetIBValue(service), number = screen.GetIBValue(port);
  return protocolChecked(tlv.VerifyTCP(name.Print(), number.Print()), tlv);
}

// Checks the workload account, then the agent's user, then the service. The first failure returns
// with nothing queued, so the window stays open for a correction.
void QZ3Installer::governorAgentOK(QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("QZ3Installer::governorAgentOK()");
  if (!governorChecked(TLV.VerifyName(QZ3IInstance::workloadUser, QZ3IInstance::workloadGroup), TLV)) return;
  TypeVString user = screen.GetIBValue(Item::GovernorAgentUser);
  // The agent runs under an account that exists already.
  if (!governorChecked(GVAgent.VerifyName(user.Print(), 0), GVAgent)) return;
  // Written back from the object, so that the input shows the user name the object holds after its
  // check.
  showInput(screen, Item::GovernorAgentUser, GVAgent.GetOwner().GetUserName());
  if (!verifyGovernorService(Item::GovernorAgentService, Item::GovernorAgentPort, screen)) return;
  SetMessage(Code::Summary);
}

// Verifies the instance and database values, scans that instance, and then either asks for a
// service or takes over the one of a server found there.
void QZ3Installer::governorExistingOK(QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("QZ3Installer::governorExistingOK()");
  // Returns a copy of the text, so the eight values below stay valid while VerifyName reads them
  // all in one call.
  auto input = [&screen](TypePanelID id) { return TypeVString(screen.GetIBValue(id)); };
  TypeVString user = input(Item::GovernorUser), group = input(Item::GovernorNodeGroup),
              number = input(Item::GovernorNodeNumber), database = input(Item::GovernorDatabase),
              space = input(Item::GovernorTableSpace), result = input(Item::GovernorResultTableSpace),
              path = input(Item::GovernorTableSpacePath), dms = input(Item::GovernorDmsSize);
  if (!governorChecked(GVServerUse.VerifyName(user.Print(), group.Print(), number.Print(), database.Print(),
                                              space.Print(), result.Print(), path.Print(), dms.Print()),
                       GVServerUse))
    return;
  showInput(screen, Item::GovernorUser, GVServerUse.GetOwner().GetUserName());
  // The scan questions GVServerUse, so it has to follow the check that gave that object its
  // values. Both flags tested below are set by it.
  wait(scanExisting, "L_SCAN_SYSTEM");
  // Asked only when the scan found workload objects; the answer goes to GVServerUse, not back to
  // this method.
  if (isTLVInstalled) openWindow(Window::GovernorSchemaClean);
  // This window's values are taken before the next window opens above it.
  screen.Flush();
  if (!isXGVServer) {
    // The path then ends in governorServiceOK, which registers and verifies the service and queues
    // the summary itself.
    openWindow(Window::GovernorService);
    return;
  }
  // A server exists already: no service is asked for, the new server is created on the
  // existing server's service, under the workload account.
  if (!governorChecked(TLV.VerifyName(QZ3IInstance::workloadUser, QZ3IInstance::workloadGroup), TLV)) return;
  QZ3IProtocol& tlv = TLV.GetProtocol();
  tlv.SelectTCP();
  tlv.DeselectIPX();
  // The same check as for typed values, but with the service and port of the existing server. If
  // it fails, this window stays open and no summary is queued.
  if (!protocolChecked(tlv.VerifyTCP(GVServerUse.ServerService(), GVServerUse.ServerPort()), tlv)) return;
  // One less than governorServiceOK sets for an existing instance, 1 or 2 against 2 or 3, because
  // the service window was not opened on this path.
  winCloseCount = isFirstInstall ? 1 : 2;
  SetMessage(Code::Summary);
}

// The last step of both server paths, in an existing or a new instance. The workload account is
// checked before the service, and a failure of either keeps the window open.
void QZ3Installer::governorServiceOK(QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("QZ3Installer::governorServiceOK()");
  if (!governorChecked(TLV.VerifyName(QZ3IInstance::workloadUser, QZ3IInstance::workloadGroup), TLV)) return;
  if (!verifyGovernorService(Item::GovernorService, Item::GovernorPort, screen)) return;
  screen.Flush();
  // The registered server object tells which path led here. The new-instance path counts one more
  // than the existing one: outside a first installation, 4 against 3. With neither registered the
  // count keeps its earlier value.
  if (GVServerUse.IsRegistered())
    winCloseCount = isFirstInstall ? 2 : 3;
  else if (GVServerNew.IsRegistered())
    winCloseCount = isFirstInstall ? 3 : 4;
  SetMessage(Code::Summary);
}
