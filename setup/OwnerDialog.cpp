// The owner dialogs: their opening, the use-default-ID checks, Default with its proposals,
// Properties, OK with its checks, Cancel and Help.
#include "setup/OwnerDialog.h"

#include <utility>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3ISelection.h"
#include "screen/QZ3IScreen.h"
#include "setup/IpxDialog.h"
#include "setup/PropertyDialog.h"
#include "setup/QZ3Installer.h"
#include "setup/TcpDialog.h"
#include "setup/windowKit.h"

namespace {

using I = QZ3IInstance;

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

// A use-default-ID check and the ID input it stands for, on the screen: set, the input is
// emptied and closed; cleared, it is open again.
void showUseID(QZ3IScreen& screen, TypePanelID check, TypePanelID input, int use) {
  if (use) {
    screen.Select(check);
    windowKit::showInput(screen, input, "");
    screen.Disable(input);
  } else {
    screen.Deselect(check);
    screen.Enable(input);
  }
}

}  // namespace

OwnerDialog::OwnerDialog(QZ3Installer& installer, TypePanelID id)
    : SetupWindow(installer, id), d(*Locate(id)), object(QZ3IControl::GetInstance(d.type)) {}

const OwnerDialog::Row* OwnerDialog::Locate(TypePanelID dialog) {
  for (const Row& r : rows)
    if (r.dialog == dialog) return &r;
  return nullptr;
}

SetupWindow::Step OwnerDialog::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  const TypeOwnerItems& items = d.items;
  if (code == Code::event(d.dialog)) {
    opening();
  } else if (code == Code::event(items.uidMayBeEmpty)) {
    showUseID(screen, items.uidMayBeEmpty, items.uid, !screen.IsSelected(items.uidMayBeEmpty));
  } else if (code == Code::event(items.gidMayBeGenerated)) {
    showUseID(screen, items.gidMayBeGenerated, items.gid, !screen.IsSelected(items.gidMayBeGenerated));
  } else if (code == Code::event(d.defaults)) {
    defaults(screen);
  } else if (code == Code::event(d.ok)) {
    ok(screen);
  } else if (code == Code::event(d.cancel)) {
    // The object stays chosen only while its row's create radio says so, under its owner's
    // name (a name typed here and followed by Properties is dropped with the dialog).
    if (!d.createRadio || !IsSelected(d.createRadio))
      Withdraw(d);
    else if (object.IsRegistered())
      followProtocols(d.type, object.GetOwner().GetUserName());
    SetMessage(Code::Leave);
  } else if (d.properties && code == Code::event(d.properties)) {
    // Their proposals come from the name as it is typed now.
    followName(screen);
    if (const PropertyDialog::Row* p = PropertyDialog::LocateFor(d.type)) run.OpenWindow(p->dialog);
  } else {
    return Step::Unhandled;
  }
  return Step::Stay;
}

void OwnerDialog::Help() { run.ShowHelp(GetLabel(d.dialog), d.helpKeys); }

void OwnerDialog::opening() {
  // A first visit shows the proposals.
  SetMessage(Code::Draw);
  windowKit::enable(d.items.uid, !IsSelected(d.items.uidMayBeEmpty));
  windowKit::enable(d.items.gid, !IsSelected(d.items.gidMayBeGenerated));
  if (!object.IsRegistered()) SetMessage(Code::event(d.defaults));
}

void OwnerDialog::Withdraw(const Row& row) {
  QZ3IInstance& withdrawn = QZ3IControl::GetInstance(row.type);
  withdrawn.PrepareSelection(row.dialog, Selection::Clear);
  withdrawn.Deregister();
  if (row.type == I::INSTANCE_DATABASE) Withdraw(*Locate(Window::FencedUser));
}

void OwnerDialog::defaults(QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("OwnerDialog::defaults()");
  if (d.generated)
    object.GenerateName(d.user, d.group);
  else
    object.AssignName(d.user, d.group);
  fill(screen);
  QZ3ISecurity& owner = object.GetOwner();
  run.NoteProposal(d.items.home, owner.GetHomeDirectory());
  for (TypePanelID input : {d.items.password, d.again}) windowKit::showInput(screen, input, owner.GetPassword());
  showUseID(screen, d.items.uidMayBeEmpty, d.items.uid, owner.IsUseUID());
  showUseID(screen, d.items.gidMayBeGenerated, d.items.gid, owner.IsUseGID());
  proposeProtocols();
}

void OwnerDialog::fill(QZ3IScreen& screen) {
  QZ3ISecurity& owner = object.GetOwner();
  const TypeOwnerItems& items = d.items;
  for (auto [input, text] : {std::pair{items.name, owner.GetUserName()}, std::pair{items.uid, owner.GetUID()},
                             std::pair{items.group, owner.GetGroupName()}, std::pair{items.gid, owner.GetGID()},
                             std::pair{items.home, owner.GetHomeDirectory()}})
    windowKit::showInput(screen, input, text);
}

void OwnerDialog::proposeProtocols() {
  TypeVString user = object.GetOwner().GetUserName();
  int tcp = QZ3IProtocol::IsTCPRunning(), ipx = QZ3IProtocol::IsIPXRunning();
  // The authentication proposed: the server's.
  auto proposeAuthentication = [](std::span<const TypePanelID> items, TypePanelID server) {
    for (TypePanelID item : items) windowKit::choose(item, item == server);
  };
  switch (d.type) {
    case I::INSTANCE_DATABASE: {
      int properties = IsEnabled(Item::InstanceProperties);
      if (properties)
        proposeAuthentication(QZ3IControl::objectRow(object).authentication, Item::InstanceAuthServer);
      if (IsEnabled(Item::InstanceAutoStart)) SelectApplyValue(Item::InstanceAutoStart);
      if (IsEnabled(Item::InstanceSampleDatabase)) DeselectApplyValue(Item::InstanceSampleDatabase);
      object.GetProtocol().Register(user.Print());
      object.GetSecondProtocol().Register(user.Print());
      TcpDialog::Choose(run, *TcpDialog::Locate(Window::InstanceTcpIp), properties && tcp);
      IpxDialog::Choose(*IpxDialog::Locate(Window::InstanceIpxSpx), properties && ipx);
      break;
    }
    case I::INSTANCE_ADMIN_SERVER:
      object.GetProtocol().Register(user.Print());
      TcpDialog::Choose(run, *TcpDialog::Locate(Window::AdminTcpIp), tcp);
      IpxDialog::Choose(*IpxDialog::Locate(Window::AdminIpxSpx), ipx);
      break;
    case I::INSTANCE_LINK_FILE_MANAGER:
      object.GetProtocol().Register(user.Print());
      TcpDialog::Choose(run, *TcpDialog::Locate(Window::LinkFileManagerTcpIp), tcp);
      break;
    case I::INSTANCE_GV_SERVER_NEW: {
      int properties = IsEnabled(d.properties);
      proposeAuthentication(QZ3IControl::objectRow(object).authentication, Item::GovernorAuthServer);
      if (IsEnabled(Item::GovernorInstanceAutoStart)) SelectApplyValue(Item::GovernorInstanceAutoStart);
      object.GetProtocol().Register(user.Print());
      object.GetSecondProtocol().Register(user.Print());
      TcpDialog::Choose(run, *TcpDialog::Locate(Window::GovernorInstanceTcpIp), properties && tcp);
      break;
    }
    default: break;  // the fenced users have no protocol
  }
}

void OwnerDialog::followName(QZ3IScreen& screen) {
  TypeVString name = screen.GetIBValue(d.items.name);
  if (!isFollowable(name)) return;
  followHome(screen, name.Print());
  followProtocols(d.type, name.Print());
}

void OwnerDialog::followHome(QZ3IScreen& screen, const char* name) {
  TypeVString home = screen.GetIBValue(d.items.home);
  if (!run.IsProposal(d.items.home, home.Print())) return;
  TypeVString proposed = I::ProposedHome(name);
  run.NoteProposal(d.items.home, proposed.Print());
  windowKit::showInput(screen, d.items.home, proposed.Print());
}

void OwnerDialog::followProtocols(TypeInstance type, const char* name) {
  QZ3ITrace::Scope scope("OwnerDialog::followProtocols()");
  QZ3IInstance& followed = QZ3IControl::GetInstance(type);
  for (QZ3IProtocol* setUp : {&followed.GetProtocol(), &followed.GetSecondProtocol()})
    if (setUp->IsRegistered()) setUp->Rename(name);
  QZ3IProtocol& main = followed.GetProtocol();
  if (!QZ3IProtocol::IsTCPRunning() || !main.IsSelectedTCP()) return;
  for (const TcpDialog::Row& t : TcpDialog::rows) {
    if (t.type != type || t.fixedService) continue;
    TypeVString service = GetValue(t.service);
    if (!run.IsProposal(t.service, service.Print())) continue;
    TypeVString proposed = main.GenerateServiceName();
    run.NoteProposal(t.service, proposed.Print());
    SetApplyValue(t.service, proposed.Print());
  }
}

int OwnerDialog::verify(QZ3IScreen& screen) {
  const TypeOwnerItems& items = d.items;
  // The home directory proposed for another name follows the name typed.
  if (TypeVString typed = screen.GetIBValue(items.name); isFollowable(typed)) followHome(screen, typed.Print());
  TypeVString user = screen.GetIBValue(items.name), uid = screen.GetIBValue(items.uid),
              group = screen.GetIBValue(items.group), gid = screen.GetIBValue(items.gid),
              home = screen.GetIBValue(items.home), password = screen.GetIBValue(items.password),
              again = screen.GetIBValue(d.again);
  int passed = object.VerifyName(user.Print(), uid.Print(), screen.IsSelected(items.uidMayBeEmpty), group.Print(),
                                 gid.Print(), screen.IsSelected(items.gidMayBeGenerated), home.Print(),
                                 password.Print(), again.Print());
  TypeVString verdict = object.GetVerifyMessage();
  if (!passed) {
    run.Notice("L_ERROR", verdict.Print());
    return 0;
  }
  if (verdict.IsNotNull()) run.Notice("L_NOTICE", verdict.Print());
  fill(screen);
  followProtocols(d.type, object.GetOwner().GetUserName());
  // A user or group ID given here may have sent another owner's proposed one elsewhere: that
  // owner's dialog shows, and the recorded file writes, the IDs its user and group have now.
  for (const Row& other : rows) {
    QZ3ISecurity& account = QZ3IControl::GetInstance(other.type).GetOwner();
    if (other.type == d.type || !QZ3IControl::GetInstance(other.type).IsRegistered()) continue;
    if (account.IsNewUser() && TypeVString(GetValue(other.items.uid)).IsNotNull())
      SetApplyValue(other.items.uid, account.GetUID());
    if (account.IsNewGroup() && TypeVString(GetValue(other.items.gid)).IsNotNull())
      SetApplyValue(other.items.gid, account.GetGID());
  }
  return 1;
}

int OwnerDialog::verifyInstanceProtocols() {
  TypeVString service = GetValue(Item::InstanceService), port = GetValue(Item::InstancePort),
              nodePort = GetValue(Item::InstanceNodePort);
  const TypeIpxValues ipx = run.GetIpxValues(Item::InstanceIpx);
  int clustered = product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_CLUSTER);
  return run.VerifyProtocols(run.Instance, service.Print(), port.Print(), &ipx,
                             clustered ? nodePort.Print() : nullptr);
}

int OwnerDialog::fencedOK(QZ3IInstance& instance, const TypeVString& user, QZ3IScreen& screen) {
  // The instance owner's own account: verified, named, then marked as existing, so that it is
  // not created a second time.
  int shared = user.IsNotNull() && user == TypeVString(instance.GetOwner().GetUserName());
  if (shared && !run.Ask("L_WARNING", sharedOwnerQuestion().Print())) {
    run.Notice("L_ERROR", "QZI1657E");
    return 0;
  }
  if (!verify(screen)) return 0;
  instance.RegisterUDF(object.GetOwner().GetUserName());
  if (shared) object.GetOwner().ExistOverride();
  return 1;
}

void OwnerDialog::ok(QZ3IScreen& screen) {
  QZ3ITrace::Scope scope("OwnerDialog::ok()");
  TypeVString user = screen.GetIBValue(d.items.name);
  // The owners of the objects as the dialogs have chosen them.
  auto ownerOf = [](TypeInstance other) {
    return TypeVString(QZ3IControl::GetInstance(other).GetOwner().GetUserName());
  };
  if (QZ3IControl::CollidesWithOwner(d.type, user, ownerOf)) {
    run.Notice("L_ERROR", "QZI1657E");
    return;
  }
  switch (d.type) {
    case I::INSTANCE_DATABASE:
      if (!verify(screen)) return;
      if (!product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_RUNTIME)) break;
      if (verifyInstanceProtocols()) run.OpenWindow(Window::FencedUser);
      return;
    case I::INSTANCE_FENCED:
      if (!fencedOK(run.Instance, user, screen)) return;
      SetMessage(Code::Accept);  // this dialog closes, and below the instance's one
      break;
    case I::INSTANCE_GV_SERVER_NEW: {
      if (!verify(screen)) return;
      TypeVString service = GetValue(Item::GovernorInstanceService);
      TypeVString port = GetValue(Item::GovernorInstancePort), nodePort = GetValue(Item::GovernorInstanceNodePort);
      if (!run.VerifyProtocols(object, service.Print(), port.Print(), nullptr, nodePort.Print())) return;
      // Taken before its fenced user's dialog opens above it.
      screen.Flush();
      run.OpenWindow(Window::GovernorFencedUser);
      return;
    }
    case I::INSTANCE_GV_SERVER_FENCED:
      // As the instance's fenced user, against the new server instance's owner.
      if (!fencedOK(run.GVServerNew, user, screen)) return;
      screen.Flush();
      run.OpenWindow(Window::GovernorService);
      return;
    case I::INSTANCE_ADMIN_SERVER: {
      if (!verify(screen)) return;
      const TypeIpxValues ipx = run.GetIpxValues(Item::AdminIpx);
      QZ3IProtocol& main = object.GetProtocol();
      int passed = main.VerifyIPX(ipx.socket, ipx.server, ipx.object, ipx.registerIPX, ipx.user, ipx.password);
      if (!run.ProtocolChecked(passed, main)) return;
      run.Notice("L_NOTICE",
                 TypeVString(ExpandString("L_DEFAULT_SYSTEM", TypeVString(run.System().GetHostName()))).Print());
      break;
    }
    case I::INSTANCE_LINK_FILE_MANAGER: {
      if (!verify(screen)) return;
      QZ3IProtocol& main = object.GetProtocol();
      TypeVString service = GetValue(Item::LinkFileManagerService),
                  port = GetValue(Item::LinkFileManagerDialogPort);
      if (!run.ProtocolChecked(main.VerifyTCP(service.Print(), port.Print()), main)) return;
      TypeVString s = main.GetSocketName(), f = main.GetFileServer(), o = main.GetObjectName();
      if (!run.ProtocolChecked(main.VerifyIPX(s.Print(), f.Print(), o.Print(), 0, "", ""), main)) return;
      break;
    }
    default: return;
  }
  // Closed, and the row's create radio in the window beneath shows the object chosen.
  SetMessage(Code::Accept);
  SetMessage(d.chosen);
  SetMessage(Code::Flush);
}
