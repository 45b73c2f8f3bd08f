// Verification of owners, names and ports, one part of the installation after the other, and
// the planning of the tasks once every check passed (see QZ3Installer.h).
#include "rspsetup/QZ3Installer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "define/QZ3ITask.h"

void QZ3Installer::verified(int passed, const char* key, int notice, std::initializer_list<Concern> concerns) {
  if (!passed) {
    for (const Concern& c : concerns)
      if (c.item != 0 && refusedItems.count(c.item)) {
        QZ3ITrace::Integer("after the refused value of item", c.item);
        return;
      }
    IncrementErrorCount();
    displayMessage("L_ERROR", refusal(key, concerns).Print());
    std::vector<std::pair<int, std::string>> lines;
    for (const Source* given : concernedLines(key ? key : "", concerns)) lines.emplace_back(given->line, given->keyword);
    noteProblem(key ? key : "", "", std::move(lines));
  } else if (notice && key && *key && GetErrorCount() == 0) {
    displayMessage("L_NOTICE", key);
  }
}

std::vector<const QZ3Installer::Source*> QZ3Installer::concernedLines(const char* key,
                                                                     std::initializer_list<Concern> concerns) {
  // A refusal by message key names the lines of the values it is about, in file order; one
  // in words (an empty field) has no line to name.
  std::vector<const Source*> lines;
  for (const Concern& c : concerns) {
    auto given = valueSource.find(c.item);
    if (!*key || std::strchr(key, ' ') || !std::strstr(c.keys, key) || given == valueSource.end())
      continue;
    int line = given->second.line;
    if (std::none_of(lines.begin(), lines.end(), [line](const Source* s) { return s->line == line; }))
      lines.push_back(&given->second);
  }
  std::sort(lines.begin(), lines.end(), [](const Source* a, const Source* b) { return a->line < b->line; });
  return lines;
}

TypeVString QZ3Installer::refusal(const char* key, std::initializer_list<Concern> concerns) {
  key = key ? key : "";
  TypeVString text = LookupString(key);
  std::vector<const Source*> lines = concernedLines(key, concerns);
  if (!lines.empty()) {
    text += "\n";
    text += LookupString("L_RESPONSE_LINES");
  }
  for (const Source* line : lines) {
    text += "\n";
    text += line->text.c_str();
  }
  return text;
}

int QZ3Installer::verifyOwner(QZ3IInstance& object, const TypeOwnerItems& owner) {
  const TypeOwnerItems& items = owner;
  TypeVString user = GetValue(items.name), uid = GetValue(items.uid), group = GetValue(items.group),
              gid = GetValue(items.gid), home = GetValue(items.home), password = GetValue(items.password);
  QZ3ITrace::String("user", user.Print());
  QZ3ITrace::Secret("password", password.Print());
  // The response file gives the password once; it stands for its repetition too.
  int passed =
      object.VerifyName(user.Print(), uid.Print(), IsSelected(items.uidMayBeEmpty), group.Print(), gid.Print(),
                        IsSelected(items.gidMayBeGenerated), home.Print(), password.Print(), password.Print());
  TypeVString verdict = object.GetVerifyMessage();
  // A hash given in place of the password is the new owner's, as it stands: no default one is
  // given, nor said to be; an existing owner's is ignored as its password would be.
  if (std::string hash = givenHash(items.password); !hash.empty() && passed) {
    QZ3ISecurity& account = object.GetOwner();
    if (account.IsNewUser()) {
      account.SetPasswordHash(hash.c_str());
      verdict = "";
    } else {
      verdict = "L_IGNORE_PASSWORD";
    }
    ::explicit_bzero(hash.data(), hash.size());
  }
  verified(passed, verdict.Print(), 1,
           {{items.name, "QZI1652E QZI1657E"},
            {items.uid, "QZI1651E"},
            {items.group, "QZI1664E QZI1665E QZI1666E"},
            {items.gid, "QZI1653E QZI1663E QZI1664E"},
            {items.home, "QZI1654E"},
            {items.password, "QZI1655E"}});
  return passed;
}

int QZ3Installer::verifyTCP(QZ3IProtocol& checked, const char* service, const char* port, TypePanelID serviceItem,
                            TypePanelID portItem) {
  int passed = checked.VerifyTCP(service, port);
  tcpVerified(passed, checked, serviceItem, portItem);
  return passed;
}

int QZ3Installer::verifyIPX(QZ3IProtocol& checked, const TypeIpxItems& items) {
  const TypeIpxValues ipx = GetIpxValues(items);
  int passed = checked.VerifyIPX(ipx.socket, ipx.server, ipx.object, ipx.registerIPX, ipx.user, ipx.password);
  ipxVerified(passed, checked, items);
  return passed;
}

void QZ3Installer::ipxVerified(int passed, QZ3IProtocol& checked, const TypeIpxItems& items) {
  verified(passed, TypeVString(checked.GetVerifyMessage()).Print(), 0,
           {{items.socket, "QZI1711E QZI1715E"},
            {items.server, "QZI1711E"},
            {items.object, "QZI1711E"},
            {items.user, "QZI1711E"},
            {items.password, "QZI1711E"}});
}

void QZ3Installer::tcpVerified(int passed, QZ3IProtocol& checked, TypePanelID serviceItem, TypePanelID portItem) {
  verified(passed, TypeVString(checked.GetVerifyMessage()).Print(), 0,
           {{serviceItem, "QZI1701E QZI1722E"}, {portItem, "QZI1702E"}});
}

int QZ3Installer::collides(TypeInstance type, const TypeVString& name) {
  // The response file names each object's owner.
  auto ownerOf = [this](TypeInstance other) -> TypeVString {
    switch (other) {
      case QZ3IInstance::INSTANCE_DATABASE: return GetValue(Item::InstanceOwner.name);
      case QZ3IInstance::INSTANCE_FENCED: return fencedUserName();
      case QZ3IInstance::INSTANCE_ADMIN_SERVER: return GetValue(Item::AdminOwner.name);
      case QZ3IInstance::INSTANCE_LINK_FILE_MANAGER: return GetValue(Item::LinkFileManagerOwner.name);
      default: return TypeVString();
    }
  };
  if (!CollidesWithOwner(type, name, ownerOf)) return 0;
  // The lines of the owners' names that hold it, this one's and the others'.
  constexpr const char* key = "QZI1657E";
  auto holds = [&](TypePanelID item) { return TypeVString(GetValue(item)) == name ? item : TypePanelID{}; };
  verified(0, key, 0,
           {{holds(Item::InstanceOwner.name), key},
            {holds(Item::FencedUser.name), key},
            {holds(Item::AdminOwner.name), key},
            {holds(Item::LinkFileManagerOwner.name), key},
            {holds(Item::GovernorUser), key}});
  return 1;
}

void QZ3Installer::verifySystem() {
  QZ3ITrace::Scope scope("QZ3Installer::verifySystem()");
  TypeVString owner = GetValue(Item::InstanceOwner.name);
  TypeVString admin = GetValue(Item::AdminOwner.name);
  TypeVString fileRef = GetValue(Item::LinkFileManagerOwner.name);
  TypeVString governor = GetValue(Item::GovernorUser);
  QZ3ITrace::String("owner", owner.Print());
  QZ3ITrace::String("admin", admin.Print());
  QZ3ITrace::String("fileRef", fileRef.Print());
  QZ3ITrace::String("governor", governor.Print());

  // The group IDs that the response file gives: an ID proposed for another group never
  // equals one, and an owner naming such a group without an ID takes it.
  // Likewise the user IDs: two users of the run never get one ID.
  for (const TypeOwnerItems& o :
       {Item::InstanceOwner, Item::FencedUser, Item::AdminOwner, Item::LinkFileManagerOwner}) {
    QZ3ISecurity::ReserveGroup(TypeVString(GetValue(o.group)).Print(), TypeVString(GetValue(o.gid)).Print());
    QZ3ISecurity::ReserveUser(TypeVString(GetValue(o.name)).Print(), TypeVString(GetValue(o.uid)).Print());
  }

  verifyDatabaseInstance(owner);
  verifyAdministrationServer(admin);
  verifyLinkFileManager(fileRef);
  verifyQueryGovernor(governor);
  planTasks();
}

// Database instance, its protocols and its fenced user.
void QZ3Installer::verifyDatabaseInstance(const TypeVString& owner) {
  if (owner.IsNotNull() && verifyOwner(Instance, Item::InstanceOwner) &&
      product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_RUNTIME)) {
    TypeVString service = GetValue(Item::InstanceService), port = GetValue(Item::InstancePort);
    const TypeIpxValues ipx = GetIpxValues(Item::InstanceIpx);
    // Without a port of its own the inter-node service takes the one beside the instance's.
    TypeVString nodePort = GetValue(Item::InstanceNodePort);
    TypePanelID nodePortItem = Item::InstanceNodePort;  // where the port comes from
    if (nodePort.IsNull()) {
      nodePort = QZ3IInstance::NodePortBeside(port.Print());
      nodePortItem = Item::InstancePort;
    }
    int clustered = product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_CLUSTER);
    // Every refusal is reported; the inter-node service is named after the owner.
    Instance.VerifyProtocols(service.Print(), port.Print(), &ipx, clustered ? nodePort.Print() : nullptr,
                             [&](QZ3IInstance::ProtocolCheck check, QZ3IProtocol& checked) {
                               switch (check) {
                                 case QZ3IInstance::ProtocolCheck::Service:
                                   tcpVerified(0, checked, Item::InstanceService, Item::InstancePort);
                                   break;
                                 case QZ3IInstance::ProtocolCheck::Ipx:
                                   ipxVerified(0, checked, Item::InstanceIpx);
                                   break;
                                 case QZ3IInstance::ProtocolCheck::NodeService:
                                   tcpVerified(0, checked, Item::InstanceOwner.name, nodePortItem);
                                   break;
                               }
                               return 1;
                             });
    // A fenced user that is the instance owner is the owner's own account: what the response
    // file leaves empty for it is the owner's. An existing owner's password is ignored, and
    // said so once: when the owner's verification has said it, the fenced user's password
    // is not verified again to be ignored a second time.
    if (TypeVString(GetValue(Item::FencedUser.name)) == owner) {
      for (auto [mine, its] : {std::pair{Item::InstanceOwner.uid, Item::FencedUser.uid},
                               std::pair{Item::InstanceOwner.group, Item::FencedUser.group},
                               std::pair{Item::InstanceOwner.gid, Item::FencedUser.gid},
                               std::pair{Item::InstanceOwner.home, Item::FencedUser.home},
                               std::pair{Item::InstanceOwner.password, Item::FencedUser.password}}) {
        if (its == Item::FencedUser.password && !Instance.GetOwner().IsNewUser()) {
          if (TypeVString(GetValue(mine)).IsNotNull()) SetApplyValue(its, "");
          continue;
        }
        if (TypeVString(GetValue(its)).IsNotNull()) continue;
        SetApplyValue(its, TypeVString(GetValue(mine)).Print());
        if (auto given = valueSource.find(mine); given != valueSource.end()) valueSource[its] = given->second;
      }
    }
    if (GetErrorCount() == 0 && verifyOwner(InstanceUDF, Item::FencedUser)) {
      TypeVString fenced = InstanceUDF.GetOwner().GetUserName();
      Instance.RegisterUDF(fenced.Print());
      if (fenced == owner) {
        displayMessage("L_WARNING", "QZI1750W");
        InstanceUDF.GetOwner().ExistOverride();
      }
    }
  }
}

// Administration server.
void QZ3Installer::verifyAdministrationServer(const TypeVString& admin) {
  if (admin.IsNotNull() && !collides(QZ3IInstance::INSTANCE_ADMIN_SERVER, admin) &&
      verifyOwner(AdminServer, Item::AdminOwner) && verifyIPX(AdminServer.GetProtocol(), Item::AdminIpx) &&
      GetErrorCount() == 0) {
    displayMessage("L_NOTICE",
                   TypeVString(ExpandString("L_DEFAULT_SYSTEM", TypeVString(system.GetHostName()))).Print());
  }
}

// Link-file manager.
void QZ3Installer::verifyLinkFileManager(const TypeVString& fileRef) {
  if (fileRef.IsNotNull() && !collides(QZ3IInstance::INSTANCE_LINK_FILE_MANAGER, fileRef) &&
      verifyOwner(FileRef, Item::LinkFileManagerOwner)) {
    TypeVString service = GetValue(Item::LinkFileManagerService), port = GetValue(Item::LinkFileManagerPort);
    verifyTCP(FileRef.GetProtocol(), service.Print(), port.Print(), Item::LinkFileManagerService,
              Item::LinkFileManagerPort);
  }
}

// Query governor: its workload user, then the server or the agent, then its service.
void QZ3Installer::verifyQueryGovernor(const TypeVString& governor) {
  if (governor.IsNotNull() && !collides(QZ3IInstance::INSTANCE_GV_AGENT, governor)) {
    int passed = TLV.VerifyName(QZ3IInstance::workloadUser, QZ3IInstance::workloadGroup);
    verified(passed, TypeVString(TLV.GetVerifyMessage()).Print(), 1);
    int server = isGovernorServer();
    if (server) {
      TypeVString group = GetValue(Item::GovernorNodeGroup), number = GetValue(Item::GovernorNodeNumber),
                  database = GetValue(Item::GovernorDatabase), space = GetValue(Item::GovernorTableSpace),
                  result = GetValue(Item::GovernorResultTableSpace), path = GetValue(Item::GovernorTableSpacePath),
                  dms = GetValue(Item::GovernorDmsSize);
      passed = GVServerUse.VerifyName(governor.Print(), group.Print(), number.Print(), database.Print(),
                                      space.Print(), result.Print(), path.Print(), dms.Print());
      verified(passed, TypeVString(GVServerUse.GetVerifyMessage()).Print(), 1,
               {{Item::GovernorUser, "QZI1101E QZI1652E"}});
    } else {
      passed = GVAgent.VerifyName(governor.Print(), 0);
      verified(passed, TypeVString(GVAgent.GetVerifyMessage()).Print(), 1,
               {{Item::GovernorUser, "QZI1101E QZI1652E"}});
    }
    TypeVString service = GetValue(Item::GovernorService), port = GetValue(Item::GovernorPort);
    verifyTCP(TLV.GetProtocol(), service.Print(), port.Print(), Item::GovernorService, Item::GovernorPort);
  }
}

// Planning.
void QZ3Installer::planTasks() {
  QZ3ITrace::Integer("errors", GetErrorCount());
  // The check plans after errors too, to find every missing package file in the same pass.
  if (!goesOn()) {
    SetMessage(shutDown);
    return;
  }
  CommitValue();
  ResetTaskProperty();
  product.PrepareTasks();
  for (QZ3IInstance* o : instances) o->PrepareTasks();
  prepareTasks();
  product.PrepareCommands();
  for (QZ3IInstance* o : instances) o->PrepareCommands();
  planned = 1;
  verifySource();
  if (GetErrorCount() != 0) {
    SetMessage(shutDown);
    return;
  }
  // The summary first: a log that cannot take it ends the run before the first task.
  ruleBlock(TypeVString(PrepareSummary()));
  int asked = 0;
  for (TypeTaskID task = Task::FirstPackage; task != 0 && !asked; task = GetTaskNext(task))
    asked = !IsHidden(task) && (GetTaskStatus(task) == TaskStatus::Run || GetTaskStatus(task) == TaskStatus::Remove);
  if (!asked) displayMessage("L_NOTICE", "L_NOTHING_TO_INSTALL");
  SetMessage(nextTask);
}

// The fenced user of this run's instance, empty when there is none.
TypeVString QZ3Installer::fencedUserName() {
  return InstanceUDF.IsRegistered() ? TypeVString(InstanceUDF.GetOwner().GetUserName()) : TypeVString("");
}
