// The IPX/SPX dialogs: the choice of the protocol with its proposals, the register check and the
// NetWare inputs it opens, Default, OK with its check, and Help.
#include "setup/IpxDialog.h"

#include "config/QZ3IInstance.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"
#include "setup/windowKit.h"

// Drives the IPX/SPX dialogs from a table, each window bound to the row of its id. Locate gives
// null for an unknown id and the constructor dereferences the answer, so a window may be created
// just for an id in `rows`. Choose works without a window and stores proposals as the dialog's
// values, while Default writes them to the open screen. OK reads the screen, has the object's
// protocol verify the input and accepts on success.
const IpxDialog::Row* IpxDialog::Locate(TypePanelID dialog) {
  for (const Row& r : rows)
    if (r.dialog == dialog) return &r;
  return nullptr;
}

// Each of the three is decided on its own: a row with a fixed socket and a null server keeps its
// socket and has just the server name generated.
IpxDialog::Proposal IpxDialog::propose(const Row& row, QZ3IProtocol& main) {
  return {row.fixedSocket ? TypeVString(row.fixedSocket) : TypeVString(main.GenerateSocketName()),
          row.fixedServer ? TypeVString(row.fixedServer) : TypeVString(main.GenerateFileServer()),
          row.fixedObject ? TypeVString(row.fixedObject) : TypeVString(main.GenerateObjectName())};
}

// Switching off deselects IPX and returns early, leaving the dialog's stored values as they were.
// Switching on overwrites them all with fresh proposals.
void IpxDialog::Choose(const Row& row, int on) {
  QZ3ITrace::Scope scope("IpxDialog::Choose()");
  QZ3ITrace::Integer("dialog", row.dialog);
  QZ3IInstance& object = QZ3IControl::GetInstance(row.type);
  QZ3IProtocol& main = object.GetProtocol();
  windowKit::chooseProtocol(object, row.dialog, row.check, on);
  if (!on) {
    main.DeselectIPX();
    return;
  }
  main.SelectIPX();
  Proposal p = propose(row, main);
  SetApplyValue(row.items.socket, p.socket.Print());
  SetApplyValue(row.items.server, p.server.Print());
  SetApplyValue(row.items.object, p.object.Print());
  // Registration starts off with no user or password, which matches the opening, where the NetWare
  // inputs are enabled just when this check is selected.
  DeselectApplyValue(row.items.registerIPX);
  SetApplyValue(row.items.user, "");
  SetApplyValue(row.items.password, "");
}

SetupWindow::Step IpxDialog::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  const TypeIpxItems& items = x.items;
  if (code == Code::event(x.dialog)) {
    // The socket is absent from this list because it is needed with or without registration; the
    // other four inputs follow the stored check.
    for (TypePanelID input : {items.server, items.object, items.user, items.password})
      windowKit::enable(input, IsSelected(items.registerIPX));
    SetMessage(Code::Draw);
  } else if (code == Code::event(items.registerIPX)) {
    toggleRegister(screen);
  } else if (code == Code::event(x.defaults)) {
    defaults(screen);
  } else if (code == Code::event(x.ok)) {
    ok(screen);
  } else {
    return Step::Unhandled;
  }
  return Step::Stay;
}

void IpxDialog::toggleRegister(QZ3IScreen& screen) {
  const TypeIpxItems& items = x.items;
  // `on` is the state to reach, the opposite of the one shown: a selected check gives 0, so the
  // four inputs are disabled and the check is then cleared.
  int on = !screen.IsSelected(items.registerIPX);
  if (on) screen.Select(items.registerIPX);
  for (TypePanelID input : {items.server, items.object, items.user, items.password})
    windowKit::showEnabled(screen, input, on);
  if (!on) screen.Deselect(items.registerIPX);
}

void IpxDialog::defaults(QZ3IScreen& screen) {
  const TypeIpxItems& items = x.items;
  // Proposals come from the same rule as in Choose, but go to the screen's inputs and not to the
  // stored values.
  Proposal p = propose(x, QZ3IControl::GetInstance(x.type).GetProtocol());
  windowKit::showInput(screen, items.socket, p.socket.Print());
  windowKit::showInput(screen, items.server, p.server.Print());
  windowKit::showInput(screen, items.object, p.object.Print());
  windowKit::showInput(screen, items.user, "");
  windowKit::showInput(screen, items.password, "");
  // The register check is cleared through its own case.
  if (screen.IsSelected(items.registerIPX)) SetMessage(Code::event(items.registerIPX));
}

void IpxDialog::ok(QZ3IScreen& screen) {
  const TypeIpxItems& items = x.items;
  QZ3IProtocol& main = QZ3IControl::GetInstance(x.type).GetProtocol();
  TypeVString s = screen.GetIBValue(items.socket), f = screen.GetIBValue(items.server),
              o = screen.GetIBValue(items.object), u = screen.GetIBValue(items.user),
              p = screen.GetIBValue(items.password);
  // The register check is passed along with all five texts, so the protocol can tell whether the
  // NetWare values count. A failed check queues no Accept and the dialog stays open for
  // correction.
  if (run.ProtocolChecked(main.VerifyIPX(s.Print(), f.Print(), o.Print(), screen.IsSelected(items.registerIPX),
                                         u.Print(), p.Print()),
                          main))
    SetMessage(Code::Accept);
}

// The dialog's own label serves as the help title, so one method fits each row.
void IpxDialog::Help() { run.ShowHelp(GetLabel(x.dialog), {x.helpKey}); }
