// The owner dialogs: the account that owns an instance, the fenced user, the administration
// server and the link-file manager, with their proposals, checks and protocol proposals.
#include <map>
#include <span>
#include <string>
#include <utility>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

using I = QZ3IInstance;

// The last value proposed for each item from an owner's name.
std::map<TypePanelID, std::string>& proposals() {
  static std::map<TypePanelID, std::string> proposed;
  return proposed;
}

// A name that its values may follow: typed, and not one that could change a command line.
int isFollowable(const TypeVString& name) { return name.IsNotNull() && !I::IsUnsafe(name.Print()) ? 1 : 0; }

// The warning that a fenced user is its instance's owner, with the choice this dialog gives: the
// warning alone is what the unattended installer prints.
TypeVString sharedOwnerQuestion() {
  TypeVString text = QZ3IMessage::LookupString("QZI1750W");
  text += " ";
  text += QZ3IMessage::LookupString("L_SHARED_OWNER_CHOICE");
  return text;
}

// Sets or clears a selection value.
void choose(TypePanelID item, int on) {
  // This changes the definition's apply value, not a screen's copy. Callers walk a list with a
  // comparison as `on`, which sets the one matching item and clears the others.
  if (on)
    QZ3IDefinition::SelectApplyValue(item);
  else
    QZ3IDefinition::DeselectApplyValue(item);
}

// A use-default-ID check and the ID input it stands for, on the screen: set, the input is
// emptied and closed; cleared, it is open again.
void showUseID(QZ3IScreen& screen, TypePanelID check, TypePanelID input, int use) {
  if (use) {
    screen.Select(check);
    screen.SetIBValue(input, "");
    screen.RedrawPanel(input);
    screen.Disable(input);
  } else {
    screen.Deselect(check);
    screen.Enable(input);
  }
}

}  // namespace

// A panel without a row gives null; otherwise the pointer leads into the static table, so the
// caller does not own it.
const QZ3Installer::TypeOwnerDialog* QZ3Installer::locateOwnerDialog(TypePanelID dialog) {
  for (const TypeOwnerDialog& d : ownerDialog)
    if (d.dialog == dialog) return &d;
  return nullptr;
}

QZ3Installer::Step QZ3Installer::ownerEvent(TypeMessageCode code, QZ3IScreen& screen) {
  for (const TypeOwnerDialog& d : ownerDialog) {
    const TypeOwnerItems& items = d.items;
    QZ3IInstance& object = GetInstance(d.type);
    if (code == Code::event(d.dialog)) {
      // Opening: a first visit shows the proposals.
      SetMessage(Code::Draw);
      if (IsSelected(items.uidMayBeEmpty))
        Disable(items.uid);
      else
        Enable(items.uid);
      if (IsSelected(items.gidMayBeGenerated))
        Disable(items.gid);
      else
        Enable(items.gid);
      if (!object.IsRegistered()) SetMessage(Code::event(d.defaults));
    } else if (code == Code::event(items.uidMayBeEmpty)) {
      showUseID(screen, items.uidMayBeEmpty, items.uid, !screen.IsSelected(items.uidMayBeEmpty));
    } else if (code == Code::event(items.gidMayBeGenerated)) {
      showUseID(screen, items.gidMayBeGenerated, items.gid, !screen.IsSelected(items.gidMayBeGenerated));
    } else if (code == Code::event(d.defaults)) {
      ownerDefault(d, screen);
    } else if (code == Code::event(d.ok)) {
      ownerOK(d, screen);
    } else if (code == Code::event(d.cancel)) {
      // The object stays chosen only while its row's create radio says so, under its owner's
      // name (a name typed here and followed by Properties is dropped with the dialog).
      if (!d.createRadio || !IsSelected(d.createRadio))
        withdraw(d);
      else if (object.IsRegistered())
        followProtocols(d.type, object.GetOwner().GetUserName());
      SetMessage(Code::Leave);
    } else if (code == Code::event(d.help)) {
      showHelp(GetLabel(d.dialog), d.helpKeys);
    } else if (d.properties && code == Code::event(d.properties)) {
      // Their proposals come from the name as it is typed now.
      followName(d, screen);
      for (const TypePropertyDialog& p : propertyDialog)
        if (p.type == d.type) openWindow(p.dialog);
    } else {
      continue;
    }
    return Step::Stay;
  }
  return Step::Unhandled;
}

void QZ3Installer::ownerDefault(const TypeOwnerDialog& d, QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("QZ3Installer::ownerDefault()");
  QZ3IInstance& object = GetInstance(d.type);
  if (d.generated)
    object.GenerateName(d.user, d.group);
  else
    object.AssignName(d.user, d.group);
  fillOwner(d, screen);
  QZ3ISecurity& owner = object.GetOwner();
  noteProposal(d.items.home, owner.GetHomeDirectory());
  for (TypePanelID input : {d.items.password, d.again}) {
    screen.SetIBValue(input, owner.GetPassword());
    screen.RedrawPanel(input);
  }
  showUseID(screen, d.items.uidMayBeEmpty, d.items.uid, owner.IsUseUID());
  showUseID(screen, d.items.gidMayBeGenerated, d.items.gid, owner.IsUseGID());
  proposeProtocols(d);
}

void QZ3Installer::fillOwner(const TypeOwnerDialog& d, QZ3IScreen& screen) {
  QZ3ISecurity& owner = GetInstance(d.type).GetOwner();
  const TypeOwnerItems& items = d.items;
  for (auto [input, text] : {std::pair{items.name, owner.GetUserName()}, std::pair{items.uid, owner.GetUID()},
                             std::pair{items.group, owner.GetGroupName()}, std::pair{items.gid, owner.GetGID()},
                             std::pair{items.home, owner.GetHomeDirectory()}}) {
    screen.SetIBValue(input, text);
    screen.RedrawPanel(input);
  }
}

void QZ3Installer::proposeProtocols(const TypeOwnerDialog& d) {
  QZ3IInstance& object = GetInstance(d.type);
  TypeVString user = object.GetOwner().GetUserName();
  int tcp = QZ3IProtocol::IsTCPRunning(), ipx = QZ3IProtocol::IsIPXRunning();
  switch (d.type) {
    case I::INSTANCE_DATABASE: {
      int properties = IsEnabled(Item::InstanceProperties);
      if (properties) {
        const TypeInstanceObject& row = objectRow(object);
        for (TypePanelID item : row.authentication) choose(item, item == Item::InstanceAuthServer);
      }
      if (IsEnabled(Item::InstanceAutoStart)) SelectApplyValue(Item::InstanceAutoStart);
      if (IsEnabled(Item::InstanceSampleDatabase)) DeselectApplyValue(Item::InstanceSampleDatabase);
      object.GetProtocol().Register(user.Print());
      object.GetSecondProtocol().Register(user.Print());
      chooseTCP(*locateTcpDialog(Window::InstanceTcpIp), properties && tcp);
      chooseIPX(*locateIpxDialog(Window::InstanceIpxSpx), properties && ipx);
      break;
    }
    case I::INSTANCE_ADMIN_SERVER:
      object.GetProtocol().Register(user.Print());
      chooseTCP(*locateTcpDialog(Window::AdminTcpIp), tcp);
      chooseIPX(*locateIpxDialog(Window::AdminIpxSpx), ipx);
      break;
    case I::INSTANCE_LINK_FILE_MANAGER:
      object.GetProtocol().Register(user.Print());
      chooseTCP(*locateTcpDialog(Window::LinkFileManagerTcpIp), tcp);
      break;
    case I::INSTANCE_GV_SERVER_NEW: {
      int properties = IsEnabled(d.properties);
      for (TypePanelID item : {Item::GovernorAuthServer, Item::GovernorAuthClient, Item::GovernorAuthDcs,
                               Item::GovernorAuthDce, Item::GovernorAuthServerEncrypt, Item::GovernorAuthDcsEncrypt,
                               Item::GovernorAuthDceServerEncrypt})
        choose(item, item == Item::GovernorAuthServer);
      if (IsEnabled(Item::GovernorInstanceAutoStart)) SelectApplyValue(Item::GovernorInstanceAutoStart);
      object.GetProtocol().Register(user.Print());
      object.GetSecondProtocol().Register(user.Print());
      chooseTCP(*locateTcpDialog(Window::GovernorInstanceTcpIp), properties && tcp);
      break;
    }
    default: break;  // the fenced users have no protocol
  }
}

void QZ3Installer::noteProposal(TypePanelID item, const char* text) { proposals()[item] = text ? text : ""; }

int QZ3Installer::isProposal(TypePanelID item, const char* text) {
  auto noted = proposals().find(item);
  return noted != proposals().end() && noted->second == (text ? text : "") ? 1 : 0;
}

void QZ3Installer::followName(const TypeOwnerDialog& d, QZ3IScreen& screen) {
  TypeVString name = screen.GetIBValue(d.items.name);
  if (!isFollowable(name)) return;
  followHome(d, screen, name.Print());
  followProtocols(d.type, name.Print());
}

void QZ3Installer::followHome(const TypeOwnerDialog& d, QZ3IScreen& screen, const char* name) {
  TypeVString home = screen.GetIBValue(d.items.home);
  if (!isProposal(d.items.home, home.Print())) return;
  TypeVString proposed = I::ProposedHome(name);
  noteProposal(d.items.home, proposed.Print());
  screen.SetIBValue(d.items.home, proposed.Print());
  screen.RedrawPanel(d.items.home);
}

void QZ3Installer::followProtocols(TypeInstance type, const char* name) {
  QZ3ITrace::Scope scope("QZ3Installer::followProtocols()");
  QZ3IInstance& object = GetInstance(type);
  for (QZ3IProtocol* setUp : {&object.GetProtocol(), &object.GetSecondProtocol()})
    if (setUp->IsRegistered()) setUp->Rename(name);
  QZ3IProtocol& main = object.GetProtocol();
  if (!QZ3IProtocol::IsTCPRunning() || !main.IsSelectedTCP()) return;
  for (const TypeTcpDialog& t : tcpDialog) {
    if (t.type != type || t.fixedService) continue;
    TypeVString service = GetValue(t.service);
    if (!isProposal(t.service, service.Print())) continue;
    TypeVString proposed = main.GenerateServiceName();
    noteProposal(t.service, proposed.Print());
    SetApplyValue(t.service, proposed.Print());
  }
}

int QZ3Installer::verifyOwner(const TypeOwnerDialog& d, QZ3IScreen& screen) {
  const TypeOwnerItems& items = d.items;
  QZ3IInstance& object = GetInstance(d.type);
  // The home directory proposed for another name follows the name typed.
  if (TypeVString typed = screen.GetIBValue(items.name); isFollowable(typed)) followHome(d, screen, typed.Print());
  TypeVString user = screen.GetIBValue(items.name), uid = screen.GetIBValue(items.uid),
              group = screen.GetIBValue(items.group), gid = screen.GetIBValue(items.gid),
              home = screen.GetIBValue(items.home), password = screen.GetIBValue(items.password),
              again = screen.GetIBValue(d.again);
  int passed = object.VerifyName(user.Print(), uid.Print(), screen.IsSelected(items.uidMayBeEmpty), group.Print(),
                                 gid.Print(), screen.IsSelected(items.gidMayBeGenerated), home.Print(),
                                 password.Print(), again.Print());
  TypeVString verdict = object.GetVerifyMessage();
  if (!passed) {
    notice("L_ERROR", verdict.Print());
    return 0;
  }
  if (verdict.IsNotNull()) notice("L_NOTICE", verdict.Print());
  fillOwner(d, screen);
  followProtocols(d.type, object.GetOwner().GetUserName());
  // A user or group ID given here may have sent another owner's proposed one elsewhere: that
  // owner's dialog shows, and the recorded file writes, the IDs its user and group have now.
  for (const TypeOwnerDialog& other : ownerDialog) {
    QZ3ISecurity& account = GetInstance(other.type).GetOwner();
    if (other.type == d.type || !GetInstance(other.type).IsRegistered()) continue;
    if (account.IsNewUser() && TypeVString(GetValue(other.items.uid)).IsNotNull())
      SetApplyValue(other.items.uid, account.GetUID());
    if (account.IsNewGroup() && TypeVString(GetValue(other.items.gid)).IsNotNull())
      SetApplyValue(other.items.gid, account.GetGID());
  }
  return 1;
}

int QZ3Installer::protocolChecked(int passed, QZ3IProtocol& checked) {
  if (!passed) notice("L_ERROR", TypeVString(checked.GetVerifyMessage()).Print());
  return passed;
}

int QZ3Installer::verifyProtocols(QZ3IInstance& object, const char* service, const char* port,
                                  const TypeIpxValues* ipx, const char* nodePort) {
  // A dialog shows the first refusal and stays open.
  return object.VerifyProtocols(service, port, ipx, nodePort, [this](I::ProtocolCheck, QZ3IProtocol& checked) {
    protocolChecked(0, checked);
    return 0;
  });
}

int QZ3Installer::verifyInstanceProtocols() {
  TypeVString service = GetValue(Item::InstanceService), port = GetValue(Item::InstancePort),
              nodePort = GetValue(Item::InstanceNodePort);
  const TypeIpxValues ipx = GetIpxValues(Item::InstanceIpx);
  int clustered = product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_CLUSTER);
  return verifyProtocols(Instance, service.Print(), port.Print(), &ipx, clustered ? nodePort.Print() : nullptr);
}

void QZ3Installer::ownerOK(const TypeOwnerDialog& d, QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("QZ3Installer::ownerOK()");
  QZ3IInstance& object = GetInstance(d.type);
  TypeVString user = screen.GetIBValue(d.items.name);
  // The owners of the objects as the dialogs have chosen them.
  auto ownerOf = [](TypeInstance other) { return TypeVString(GetInstance(other).GetOwner().GetUserName()); };
  if (CollidesWithOwner(d.type, user, ownerOf)) {
    notice("L_ERROR", "QZI1657E");
    return;
  }
  switch (d.type) {
    case I::INSTANCE_DATABASE:
      if (!verifyOwner(d, screen)) return;
      if (!product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_RUNTIME)) break;
      if (verifyInstanceProtocols()) openWindow(Window::FencedUser);
      return;
    case I::INSTANCE_FENCED: {
      // The instance owner's own account: verified, named, then marked as existing, so that
      // it is not created a second time.
      int shared = user.IsNotNull() && user == TypeVString(Instance.GetOwner().GetUserName());
      if (shared && !ask("L_WARNING", sharedOwnerQuestion().Print())) {
        notice("L_ERROR", "QZI1657E");
        return;
      }
      if (!verifyOwner(d, screen)) return;
      Instance.RegisterUDF(object.GetOwner().GetUserName());
      if (shared) object.GetOwner().ExistOverride();
      SetMessage(Code::Accept);  // this dialog closes, and below the instance's one
      break;
    }
    case I::INSTANCE_GV_SERVER_NEW: {
      if (!verifyOwner(d, screen)) return;
      TypeVString service = GetValue(Item::GovernorInstanceService);
      TypeVString port = GetValue(Item::GovernorInstancePort), nodePort = GetValue(Item::GovernorInstanceNodePort);
      if (!verifyProtocols(object, service.Print(), port.Print(), nullptr, nodePort.Print())) return;
      // Taken before its fenced user's dialog opens above it.
      screen.Flush();
      openWindow(Window::GovernorFencedUser);
      return;
    }
    case I::INSTANCE_GV_SERVER_FENCED: {
      // As the instance's fenced user, against the new server instance's owner.
      int shared = user.IsNotNull() && user == TypeVString(GVServerNew.GetOwner().GetUserName());
      if (shared && !ask("L_WARNING", sharedOwnerQuestion().Print())) {
        notice("L_ERROR", "QZI1657E");
        return;
      }
      if (!verifyOwner(d, screen)) return;
      GVServerNew.RegisterUDF(object.GetOwner().GetUserName());
      if (shared) object.GetOwner().ExistOverride();
      screen.Flush();
      openWindow(Window::GovernorService);
      return;
    }
    case I::INSTANCE_ADMIN_SERVER: {
      if (!verifyOwner(d, screen)) return;
      const TypeIpxValues ipx = GetIpxValues(Item::AdminIpx);
      QZ3IProtocol& main = object.GetProtocol();
      int passed = main.VerifyIPX(ipx.socket, ipx.server, ipx.object, ipx.registerIPX, ipx.user, ipx.password);
      if (!protocolChecked(passed, main)) return;
      notice("L_NOTICE", TypeVString(ExpandString("L_DEFAULT_SYSTEM", TypeVString(system.GetHostName()))).Print());
      break;
    }
    case I::INSTANCE_LINK_FILE_MANAGER: {
      if (!verifyOwner(d, screen)) return;
      QZ3IProtocol& main = object.GetProtocol();
      TypeVString service = GetValue(Item::LinkFileManagerService),
                  port = GetValue(Item::LinkFileManagerDialogPort);
      if (!protocolChecked(main.VerifyTCP(service.Print(), port.Print()), main)) return;
      TypeVString s = main.GetSocketName(), f = main.GetFileServer(), o = main.GetObjectName();
      if (!protocolChecked(main.VerifyIPX(s.Print(), f.Print(), o.Print(), 0, "", ""), main)) return;
      break;
    }
    default: return;
  }
  // Closed, and the row's create radio in the window beneath shows the object chosen.
  SetMessage(Code::Accept);
  SetMessage(d.chosen);
  SetMessage(Code::Flush);
}
