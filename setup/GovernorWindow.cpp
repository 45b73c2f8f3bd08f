// The query-governor windows' shared steps.
#include "setup/GovernorWindow.h"

#include <array>

#include "config/QZ3IInstance.h"
#include "define/QZ3ICode.h"
#include "define/QZ3ISelection.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"
#include "setup/windowKit.h"

namespace {

// The governor's service.
constexpr const char* governorService = "xgv1";
// Kept as text because it goes straight into an input field, as the service name does.
constexpr const char* governorPort = "55000";

// One list serves all the governor windows; a radio left out of it is not selected by chooseRadio
// and falls to the window's own switch.
constexpr std::array radios{Item::GovernorAgent,
                            Item::GovernorServer,
                            Item::GovernorAgentSetUp,
                            Item::GovernorAgentNot,
                            Item::GovernorOnExistingInstance,
                            Item::GovernorOnNewInstance,
                            Item::GovernorNoServer};

}  // namespace

// Callers try this before their switch and stop on 1; on 0 the code is still theirs to handle.
int GovernorWindow::chooseRadio(TypeMessageCode code, QZ3IScreen& screen) {
  for (TypePanelID radio : radios)
    if (code == Code::event(radio)) {
      screen.SetRBValue(radio);
      return 1;
    }
  return 0;
}

void GovernorWindow::withdraw(std::initializer_list<TypeInstance> types) {
  for (TypeInstance type : types) QZ3IControl::GetInstance(type).Deregister();
}

// Without a running TCP/IP the selection is cleared and both inputs keep what they show. IPX is
// deselected in either case.
void GovernorWindow::proposeService(TypePanelID service, TypePanelID port, QZ3IScreen& screen) {
  QZ3IProtocol& tlv = run.TLV.GetProtocol();
  if (QZ3IProtocol::IsTCPRunning()) {
    run.TLV.PrepareSelection(Panel(), Selection::Typical);
    tlv.SelectTCP();
    windowKit::showInput(screen, service, governorService);
    windowKit::showInput(screen, port, governorPort);
  } else {
    run.TLV.PrepareSelection(Panel(), Selection::Clear);
    tlv.DeselectTCP();
  }
  tlv.DeselectIPX();
}

// Three outcomes: failed shows an error, passed with a message shows a notice, passed without one
// shows nothing. `passed` comes back unchanged, so callers can return or test the result directly.
int GovernorWindow::checked(int passed, QZ3IInstance& object) {
  if (!passed)
    run.Notice("L_ERROR", TypeVString(object.GetVerifyMessage()).Print());
  else if (object.IsVerifyMessage())
    run.Notice("L_NOTICE", TypeVString(object.GetVerifyMessage()).Print());
  return passed;
}

int GovernorWindow::workloadChecked() {
  return checked(run.TLV.VerifyName(QZ3IInstance::workloadUser, QZ3IInstance::workloadGroup), run.TLV);
}

// TCP/IP is selected before the check, even if the proposal had deselected it, and stays selected
// when the check fails.
int GovernorWindow::verifyService(TypePanelID service, TypePanelID port, QZ3IScreen& screen) {
  QZ3IProtocol& tlv = run.TLV.GetProtocol();
  tlv.SelectTCP();
  TypeVString name = screen.GetIBValue(service), number = screen.GetIBValue(port);
  return run.ProtocolChecked(tlv.VerifyTCP(name.Print(), number.Print()), tlv);
}
