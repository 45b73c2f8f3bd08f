// The property dialogs: the protocols offered as they run, their checks and Properties buttons.
#include "setup/PropertyDialog.h"

#include "config/QZ3IProtocol.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/IpxDialog.h"
#include "setup/QZ3Installer.h"
#include "setup/TcpDialog.h"
#include "setup/windowKit.h"

// Lets the protocols of one object be chosen, each dialog driven by its row of the table. On
// opening, detection enables a protocol's check, and the check's state enables its Properties
// button. A later click flips the check, and the new state goes on to TcpDialog or IpxDialog.
const PropertyDialog::Row* PropertyDialog::Locate(TypePanelID dialog) {
  for (const Row& r : rows)
    if (r.dialog == dialog) return &r;
  return nullptr;
}

// An object type without a row gives nullptr, and the owner dialog then opens nothing.
const PropertyDialog::Row* PropertyDialog::LocateFor(TypeInstance type) {
  for (const Row& r : rows)
    if (r.type == type) return &r;
  return nullptr;
}

// A check found selected gives on = 0: it is deselected, its Properties button is disabled and 0
// is returned for Choose.
int PropertyDialog::toggle(QZ3IScreen& screen, TypePanelID check, TypePanelID properties) {
  int on = !screen.IsSelected(check);
  if (on)
    screen.Select(check);
  else
    screen.Deselect(check);
  windowKit::showEnabled(screen, properties, on);
  return on;
}

SetupWindow::Step PropertyDialog::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == Code::event(d.dialog))
    opening();
  else if (code == Code::event(d.tcp))
    TcpDialog::Choose(run, *TcpDialog::Locate(d.tcpDialog), toggle(screen, d.tcp, d.tcpProperties));
  else if (d.ipx && code == Code::event(d.ipx))
    IpxDialog::Choose(*IpxDialog::Locate(d.ipxDialog), toggle(screen, d.ipx, d.ipxProperties));
  else if (code == Code::event(d.tcpProperties))
    run.OpenWindow(d.tcpDialog);
  else if (d.ipx && code == Code::event(d.ipxProperties))
    run.OpenWindow(d.ipxDialog);
  else
    return Step::Unhandled;
  return Step::Stay;
}

void PropertyDialog::opening() {
  // A protocol that does not run is not offered.
  windowKit::enable(d.tcpDetected, QZ3IProtocol::IsTCPRunning());
  // Reads back the state just set on the detected text, so it has to follow that line.
  windowKit::enable(d.tcp, IsEnabled(d.tcpDetected));
  windowKit::enable(d.tcpProperties, IsSelected(d.tcp));
  // A row without IPX/SPX holds 0 here, which names no item.
  if (d.ipx) {
    windowKit::enable(d.ipxDetected, QZ3IProtocol::IsIPXRunning());
    windowKit::enable(d.ipx, IsEnabled(d.ipxDetected));
    windowKit::enable(d.ipxProperties, IsSelected(d.ipx));
  }
  SetMessage(Code::Draw);
}

void PropertyDialog::Help() { run.ShowHelp(GetLabel(d.dialog), d.helpKeys); }
