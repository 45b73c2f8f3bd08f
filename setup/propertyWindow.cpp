// The property dialogs of the instance, the administration server, the link-file manager and
// the new query-governor server instance, and their TCP/IP and IPX/SPX dialogs: a protocol is
// chosen by its check, with proposals, and verified by its dialog's OK.
#include <span>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3ISelection.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

using I = QZ3IInstance;

// Works on the item's definition, not on an open screen. The dialogs' own events call it before
// they set Code::Draw, while a change to a dialog already shown goes through the screen's Enable
// and Disable.
void enable(TypePanelID item, int on) {
  if (on)
    QZ3IDefinition::Enable(item);
  else
    QZ3IDefinition::Disable(item);
}

// Puts a proposal into an input of the shown dialog and redraws it at once. The Defaults buttons
// use it, whereas chooseTCP() and chooseIPX() set the apply value of the item.
void showInput(QZ3IScreen& screen, TypePanelID input, const char* text) {
  screen.SetIBValue(input, text);
  screen.RedrawPanel(input);
}

}  // namespace

// Linear search by dialog ID, null when no row matches. propertyEvent() dereferences the result
// directly, so a TCP/IP dialog named in a propertyDialog row must have its row in tcpDialog too.
const QZ3Installer::TypeTcpDialog* QZ3Installer::locateTcpDialog(TypePanelID dialog) {
  for (const TypeTcpDialog& t : tcpDialog)
    if (t.dialog == dialog) return &t;
  return nullptr;
}

// Same contract as locateTcpDialog(): a dialog named as ipxDialog by a property row with an
// IPX/SPX check needs a row here.
const QZ3Installer::TypeIpxDialog* QZ3Installer::locateIpxDialog(TypePanelID dialog) {
  for (const TypeIpxDialog& x : ipxDialog)
    if (x.dialog == dialog) return &x;
  return nullptr;
}

// A row without a node port item yields 0. For the database instance the answer depends on the
// cluster product being selected at the time of the call, so it can change between two visits to
// the dialog; any other type with the item yields 1.
int QZ3Installer::usesNodePort(const TypeTcpDialog& t) {
  if (!t.nodePort) return 0;
  return t.type != I::INSTANCE_DATABASE || product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_CLUSTER);
}

// Brings the apply values and the object's protocols in line with the new state of the check. The
// screen is not touched here, because propertyEvent() has already switched the check and its
// Properties button there.
void QZ3Installer::chooseTCP(const TypeTcpDialog& t, int on) {
  QZ3ITrace::Scope scope("QZ3Installer::chooseTCP()");
  QZ3ITrace::Integer("dialog", t.dialog);
  QZ3ITrace::Integer("on", on);
  QZ3IInstance& object = GetInstance(t.type);
  QZ3IProtocol& main = object.GetProtocol();
  QZ3IProtocol& nodes = object.GetSecondProtocol();
  object.PrepareSelection(t.dialog, on ? Selection::Typical : Selection::Clear);
  if (!on) {
    DeselectApplyValue(t.check);
    main.DeselectTCP();
    // Tests for the item, not usesNodePort(): an inter-node protocol selected while the cluster
    // product was chosen is still dropped after that product has been deselected.
    if (t.nodePort) nodes.DeselectTCP();
    return;
  }
  SelectApplyValue(t.check);
  main.SelectTCP();
  // A row with a fixed port supplies both texts itself. Nothing is generated or noted as a
  // proposal, and the inter-node protocol is not reached.
  if (t.fixedPort) {
    SetApplyValue(t.service, t.fixedService);
    SetApplyValue(t.port, t.fixedPort);
    return;
  }
  TypeVString service = main.GenerateServiceName(), port = main.GeneratePortNumber();
  noteProposal(t.service, service.Print());
  SetApplyValue(t.service, service.Print());
  SetApplyValue(t.port, port.Print());
  if (!t.nodePort) return;
  // An earlier choice may have selected the second protocol, for example when the cluster product
  // was selected then and is not now, so it is deselected explicitly.
  if (!usesNodePort(t)) {
    nodes.DeselectTCP();
    return;
  }
  // The inter-node service beside the object's own.
  TypeVString nodeService = object.NodeServiceName(), nodePort = I::NodePortBeside(port.Print());
  // The node port is derived from the port generated above, so the two must be set in this order.
  // Name and number are assigned directly to the second protocol, and the number is also put on
  // its item.
  nodes.SelectTCP();
  nodes.AssignServiceName(nodeService.Print());
  nodes.AssignPortNumber(nodePort.Print());
  SetApplyValue(t.nodePort, nodePort.Print());
}

// The IPX/SPX counterpart of chooseTCP(). Turning the protocol on also resets registration: the
// register check is cleared and user and password are emptied, so entries from an earlier choice
// do not survive.
void QZ3Installer::chooseIPX(const TypeIpxDialog& x, int on) {
  QZ3ITrace::Scope scope("QZ3Installer::chooseIPX()");
  QZ3ITrace::Integer("dialog", x.dialog);
  QZ3ITrace::Integer("on", on);
  QZ3IInstance& object = GetInstance(x.type);
  QZ3IProtocol& main = object.GetProtocol();
  object.PrepareSelection(x.dialog, on ? Selection::Typical : Selection::Clear);
  if (!on) {
    DeselectApplyValue(x.check);
    main.DeselectIPX();
    return;
  }
  SelectApplyValue(x.check);
  main.SelectIPX();
  // Each of the three values is decided separately: a row may fix the socket, say, and leave file
  // server and object name to be generated.
  TypeVString socket = x.fixedSocket ? TypeVString(x.fixedSocket) : TypeVString(main.GenerateSocketName()),
              server = x.fixedServer ? TypeVString(x.fixedServer) : TypeVString(main.GenerateFileServer()),
              name = x.fixedObject ? TypeVString(x.fixedObject) : TypeVString(main.GenerateObjectName());
  SetApplyValue(x.items.socket, socket.Print());
  SetApplyValue(x.items.server, server.Print());
  SetApplyValue(x.items.object, name.Print());
  DeselectApplyValue(x.items.registerIPX);
  SetApplyValue(x.items.user, "");
  SetApplyValue(x.items.password, "");
}

// Takes an event through the property dialogs first, then tcpEvent(), then ipxEvent(). In each
// loop the first matching row handles the code and ends with Step::Stay, while the final else
// moves on to the next row. Unhandled is returned when none of the three knows the code.
QZ3Installer::Step QZ3Installer::propertyEvent(TypeMessageCode code, QZ3IScreen& screen) {
  for (const TypePropertyDialog& d : propertyDialog) {
    // A protocol check, by the screen's copy: its Properties button follows it.
    auto toggle = [&screen](TypePanelID check, TypePanelID properties) {
      // The check still shows its old state when the event arrives, so the new state is the
      // opposite: a ticked check gives on = 0, is deselected, and its Properties button is
      // disabled.
      int on = !screen.IsSelected(check);
      if (on) {
        screen.Select(check);
        screen.Enable(properties);
      } else {
        screen.Deselect(check);
        screen.Disable(properties);
      }
      return on;
    };
    if (code == Code::event(d.dialog)) {
      // A protocol that does not run is not offered.
      enable(d.tcpDetected, QZ3IProtocol::IsTCPRunning());
      enable(d.tcp, IsEnabled(d.tcpDetected));
      enable(d.tcpProperties, IsSelected(d.tcp));
      // A row without IPX/SPX holds 0 as its check. The test keeps that 0 from being used as an
      // item here, and from being matched as an event in the branches below.
      if (d.ipx) {
        enable(d.ipxDetected, QZ3IProtocol::IsIPXRunning());
        enable(d.ipx, IsEnabled(d.ipxDetected));
        enable(d.ipxProperties, IsSelected(d.ipx));
      }
      SetMessage(Code::Draw);
    } else if (code == Code::event(d.tcp)) {
      // Both arguments are evaluated before the call, so the screen has switched by the time
      // chooseTCP() runs, and the state toggle() returns is what it applies.
      chooseTCP(*locateTcpDialog(d.tcpDialog), toggle(d.tcp, d.tcpProperties));
    } else if (d.ipx && code == Code::event(d.ipx)) {
      chooseIPX(*locateIpxDialog(d.ipxDialog), toggle(d.ipx, d.ipxProperties));
    } else if (code == Code::event(d.tcpProperties)) {
      openWindow(d.tcpDialog);
    } else if (d.ipx && code == Code::event(d.ipxProperties)) {
      openWindow(d.ipxDialog);
    } else if (code == Code::event(d.help)) {
      showHelp(GetLabel(d.dialog), d.helpKeys);
    } else {
      continue;
    }
    return Step::Stay;
  }
  if (Step step = tcpEvent(code, screen); step != Step::Unhandled) return step;
  return ipxEvent(code, screen);
}

// Handles the TCP/IP dialogs' own events: opening, Defaults, OK and Help. Unhandled lets
// propertyEvent() try the IPX/SPX dialogs next.
QZ3Installer::Step QZ3Installer::tcpEvent(TypeMessageCode code, QZ3IScreen& screen) {
  for (const TypeTcpDialog& t : tcpDialog) {
    if (code == Code::event(t.dialog)) {
      if (t.nodePort) {
        // The inter-node port: a clustered server's, or a query-governor server's.
        int nodes = product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_CLUSTER) ||
                    (t.type == I::INSTANCE_GV_SERVER_NEW && product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_SERVER));
        enable(t.nodePort, nodes);
        // Empties a port left from a time when the product selection still called for one, so that
        // the disabled input shows no stale number.
        if (!nodes) SetApplyValue(t.nodePort, "");
      }
      SetMessage(Code::Draw);
    } else if (code == Code::event(t.defaults)) {
      if (t.fixedPort) {
        showInput(screen, t.service, t.fixedService);
        showInput(screen, t.port, t.fixedPort);
      } else {
        QZ3IProtocol& main = GetInstance(t.type).GetProtocol();
        TypeVString service = main.GenerateServiceName(), port = main.GeneratePortNumber();
        // The service name is noted as a proposal here just as in chooseTCP(); both places that
        // generate one have to do so.
        noteProposal(t.service, service.Print());
        showInput(screen, t.service, service.Print());
        showInput(screen, t.port, port.Print());
      }
    } else if (code == Code::event(t.ok)) {
      tcpOK(t, screen);
    } else if (code == Code::event(t.help)) {
      if (usesNodePort(t))
        showHelp(GetLabel(t.dialog), {t.helpKey, "FCM_HELP"});
      else
        showHelp(GetLabel(t.dialog), {t.helpKey});
    } else {
      continue;
    }
    return Step::Stay;
  }
  return Step::Unhandled;
}

// Checks what is typed on the screen, not the stored apply values. Accept is set only if
// verifyProtocols() succeeds; otherwise the function returns without a message. A row without
// verify is accepted unchecked.
void QZ3Installer::tcpOK(const TypeTcpDialog& t, QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("QZ3Installer::tcpOK()");
  if (t.verify) {
    TypeVString service = screen.GetIBValue(t.service), port = screen.GetIBValue(t.port);
    // When the node port is not used, the call below receives a null pointer instead of this empty
    // text, which keeps "not used" distinct from "left blank".
    TypeVString nodePort = usesNodePort(t) ? screen.GetIBValue(t.nodePort) : "";
    if (!verifyProtocols(GetInstance(t.type), service.Print(), port.Print(), nullptr,
                         usesNodePort(t) ? nodePort.Print() : nullptr))
      return;
  }
  SetMessage(Code::Accept);
}

// Handles the IPX/SPX dialogs' own events. The register check governs four inputs, server, object,
// user and password; the socket is not among them and stays as it is.
QZ3Installer::Step QZ3Installer::ipxEvent(TypeMessageCode code, QZ3IScreen& screen) {
  for (const TypeIpxDialog& x : ipxDialog) {
    const TypeIpxItems& items = x.items;
    const TypePanelID inputs[] = {items.server, items.object, items.user, items.password};
    if (code == Code::event(x.dialog)) {
      for (TypePanelID input : inputs) enable(input, IsSelected(items.registerIPX));
      SetMessage(Code::Draw);
    } else if (code == Code::event(items.registerIPX)) {
      // A toggle, like the protocol checks. Defaults sets this same event to clear a ticked check:
      // on becomes 0, the four inputs are disabled and the check is deselected. With a clear check
      // the event would tick it, hence the IsSelected() test there.
      int on = !screen.IsSelected(items.registerIPX);
      if (on) screen.Select(items.registerIPX);
      for (TypePanelID input : inputs) {
        if (on)
          screen.Enable(input);
        else
          screen.Disable(input);
      }
      if (!on) screen.Deselect(items.registerIPX);
    } else if (code == Code::event(x.defaults)) {
      QZ3IProtocol& main = GetInstance(x.type).GetProtocol();
      TypeVString socket = x.fixedSocket ? TypeVString(x.fixedSocket) : TypeVString(main.GenerateSocketName()),
                  server = x.fixedServer ? TypeVString(x.fixedServer) : TypeVString(main.GenerateFileServer()),
                  name = x.fixedObject ? TypeVString(x.fixedObject) : TypeVString(main.GenerateObjectName());
      showInput(screen, items.socket, socket.Print());
      showInput(screen, items.server, server.Print());
      showInput(screen, items.object, name.Print());
      showInput(screen, items.user, "");
      showInput(screen, items.password, "");
      // The register check is cleared through its own case.
      if (screen.IsSelected(items.registerIPX)) SetMessage(Code::event(items.registerIPX));
    } else if (code == Code::event(x.ok)) {
      QZ3IProtocol& main = GetInstance(x.type).GetProtocol();
      TypeVString s = screen.GetIBValue(items.socket), f = screen.GetIBValue(items.server),
                  o = screen.GetIBValue(items.object), u = screen.GetIBValue(items.user),
                  p = screen.GetIBValue(items.password);
      // User and password are passed whatever the register check says, with its state beside them.
      // Accept is set only when protocolChecked() approves the result of VerifyIPX().
      if (protocolChecked(main.VerifyIPX(s.Print(), f.Print(), o.Print(), screen.IsSelected(items.registerIPX),
                                         u.Print(), p.Print()),
                          main))
        SetMessage(Code::Accept);
    } else if (code == Code::event(x.help)) {
      showHelp(GetLabel(x.dialog), {x.helpKey});
    } else {
      continue;
    }
    return Step::Stay;
  }
  return Step::Unhandled;
}
