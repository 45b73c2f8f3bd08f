// The TCP/IP dialogs: the choice of the protocol with its proposals, the inter-node port, Default,
// OK with its checks, and Help.
#include "setup/TcpDialog.h"

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"
#include "setup/windowKit.h"

namespace {

using I = QZ3IInstance;

}  // namespace

// Finds the table row of a dialog; null when the dialog has none, so the caller must check.
const TcpDialog::Row* TcpDialog::Locate(TypePanelID dialog) {
  for (const Row& r : rows)
    if (r.dialog == dialog) return &r;
  return nullptr;
}

// A row without an inter-node port item never uses one. A database instance uses it only when the
// server cluster product is selected; other types with the item always do.
int TcpDialog::usesNodePort(QZ3Installer& run, const Row& row) {
  if (!row.nodePort) return 0;
  return row.type != I::INSTANCE_DATABASE || run.Product().IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_CLUSTER);
}

// Switching on selects TCP and proposes values; switching off deselects it for the object and,
// where the row has an inter-node port, for the second protocol too.
void TcpDialog::Choose(QZ3Installer& run, const Row& row, int on) {
  QZ3ITrace::Scope scope("TcpDialog::Choose()");
  QZ3ITrace::Integer("dialog", row.dialog);
  QZ3IInstance& object = QZ3IControl::GetInstance(row.type);
  QZ3IProtocol& main = object.GetProtocol();
  QZ3IProtocol& nodes = object.GetSecondProtocol();
  windowKit::chooseProtocol(object, row.dialog, row.check, on);
  if (!on) {
    main.DeselectTCP();
    if (row.nodePort) nodes.DeselectTCP();
    return;
  }
  main.SelectTCP();
  // Fixed values are applied as they are: nothing is generated or noted as a proposal, and the
  // second protocol is not touched.
  if (row.fixedPort) {
    SetApplyValue(row.service, row.fixedService);
    SetApplyValue(row.port, row.fixedPort);
    return;
  }
  TypeVString service = main.GenerateServiceName(), port = main.GeneratePortNumber();
  // Noted so that a later change of the owner's name can replace this service name if the user
  // left it alone.
  run.NoteProposal(row.service, service.Print());
  SetApplyValue(row.service, service.Print());
  SetApplyValue(row.port, port.Print());
  if (!row.nodePort) return;
  if (!usesNodePort(run, row)) {
    // Clears a selection that may remain from when the inter-node port was in use.
    nodes.DeselectTCP();
    return;
  }
  // The inter-node service beside the object's own.
  TypeVString nodeService = object.NodeServiceName(), nodePort = I::NodePortBeside(port.Print());
  // The service name goes to the protocol alone, while the port, derived from the main one, is
  // also put in the dialog's item.
  nodes.SelectTCP();
  nodes.AssignServiceName(nodeService.Print());
  nodes.AssignPortNumber(nodePort.Print());
  SetApplyValue(row.nodePort, nodePort.Print());
}

// The codes come from the table row at run time, so they cannot be switch labels.
SetupWindow::Step TcpDialog::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == Code::event(t.dialog))
    opening();
  else if (code == Code::event(t.defaults))
    defaults(screen);
  else if (code == Code::event(t.ok))
    ok(screen);
  else
    return Step::Unhandled;
  return Step::Stay;
}

void TcpDialog::opening() {
  if (t.nodePort) {
    // The inter-node port: a clustered server's, or a query-governor server's.
    int nodes =
        product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_CLUSTER) ||
        (t.type == I::INSTANCE_GV_SERVER_NEW && product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_SERVER));
    windowKit::enable(t.nodePort, nodes);
    // A disabled field is emptied, so no earlier port stays behind in it.
    if (!nodes) SetApplyValue(t.nodePort, "");
  }
  SetMessage(Code::Draw);
}

// Writes to the open dialog's input boxes, where Choose() sets the applied values. The inter-node
// port is left as it is.
void TcpDialog::defaults(QZ3IScreen& screen) {
  if (t.fixedPort) {
    windowKit::showInput(screen, t.service, t.fixedService);
    windowKit::showInput(screen, t.port, t.fixedPort);
    return;
  }
  QZ3IProtocol& main = QZ3IControl::GetInstance(t.type).GetProtocol();
  TypeVString service = main.GenerateServiceName(), port = main.GeneratePortNumber();
  run.NoteProposal(t.service, service.Print());
  windowKit::showInput(screen, t.service, service.Print());
  windowKit::showInput(screen, t.port, port.Print());
}

void TcpDialog::ok(QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("TcpDialog::ok()");
  if (t.verify) {
    // Read from the screen because the typed values are only accepted by the code queued below. A
    // failed check returns before that, and the dialog stays open.
    TypeVString service = screen.GetIBValue(t.service), port = screen.GetIBValue(t.port);
    TypeVString nodePort = usesNodePort(run, t) ? screen.GetIBValue(t.nodePort) : "";
    if (!run.VerifyProtocols(QZ3IControl::GetInstance(t.type), service.Print(), port.Print(), nullptr,
                             usesNodePort(run, t) ? nodePort.Print() : nullptr))
      return;
  }
  SetMessage(Code::Accept);
}

void TcpDialog::Help() {
  if (usesNodePort(run, t))
    run.ShowHelp(GetLabel(t.dialog), {t.helpKey, "FCM_HELP"});
  else
    run.ShowHelp(GetLabel(t.dialog), {t.helpKey});
}
