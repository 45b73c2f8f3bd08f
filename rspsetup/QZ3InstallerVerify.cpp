// Verification of owners, names and ports, one part of the installation after the other, and
// the planning of the tasks once every check passed (see QZ3Installer.h).
#include "rspsetup/QZ3Installer.h"

#include <initializer_list>
#include <utility>

#include "base/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "define/QZ3ITask.h"

void QZ3Installer::verified(int passed, const char* message, int notice) {
  if (!passed) {
    IncrementErrorCount();
    displayMessage("L_ERROR", message);
  } else if (notice && message && *message) {
    displayMessage("L_NOTICE", message);
  }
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
  verified(passed, TypeVString(object.GetVerifyMessage()).Print(), 1);
  return passed;
}

int QZ3Installer::verifyTCP(QZ3IProtocol& protocol, const char* service, const char* port) {
  int passed = protocol.VerifyTCP(service, port);
  verified(passed, TypeVString(protocol.GetVerifyMessage()).Print(), 0);
  return passed;
}

int QZ3Installer::verifyIPX(QZ3IProtocol& protocol, const TypeIpxItems& items) {
  TypeVString s = GetValue(items.socket), f = GetValue(items.server), o = GetValue(items.object),
              u = GetValue(items.user), p = GetValue(items.password);
  int passed =
      protocol.VerifyIPX(s.Print(), f.Print(), o.Print(), IsSelected(items.registerIPX), u.Print(), p.Print());
  verified(passed, TypeVString(protocol.GetVerifyMessage()).Print(), 0);
  return passed;
}

int QZ3Installer::collides(const TypeVString& name, std::initializer_list<const TypeVString*> others) {
  for (const TypeVString* other : others) {
    if (other->IsNotNull() && name == *other) {
      IncrementErrorCount();
      displayMessage("L_ERROR", "QZI1657E");
      return 1;
    }
  }
  return 0;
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
  for (const TypeOwnerItems& o :
       {Item::InstanceOwner, Item::FencedUser, Item::AdminOwner, Item::LinkFileManagerOwner})
    QZ3ISecurity::ReserveGroup(TypeVString(GetValue(o.group)).Print(), TypeVString(GetValue(o.gid)).Print());

  verifyDatabaseInstance(owner);
  verifyAdministrationServer(owner, admin);
  verifyLinkFileManager(owner, admin, fileRef);
  verifyQueryGovernor(governor, admin, fileRef);
  planTasks();
}

// Database instance, its protocols and its fenced user.
void QZ3Installer::verifyDatabaseInstance(const TypeVString& owner) {
  if (owner.IsNotNull() && verifyOwner(Instance, Item::InstanceOwner) &&
      product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_RUNTIME)) {
    QZ3IProtocol& main = Instance.GetProtocol();
    TypeVString service = GetValue(Item::InstanceService), port = GetValue(Item::InstancePort);
    verifyTCP(main, service.Print(), port.Print());
    verifyIPX(main, Item::InstanceIpx);
    if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_CLUSTER)) {
      QZ3IProtocol& nodes = Instance.GetSecondProtocol();
      registerProtocol(nodes, owner.Print());
      nodes.SelectTCP();
      TypeVString nodeService, nodePort = GetValue(Item::InstanceNodePort);
      nodeService.Format("QZ3_%s", owner.Print());
      if (nodePort.IsNull() && TypeVString(main.GetPortNumber()).IsNotNull())
        nodePort.Format("%d", TypeVString(main.GetPortNumber()).AsInteger() + 10000);
      nodes.AssignServiceName(nodeService.Print());
      nodes.AssignPortNumber(nodePort.Print());
      verifyTCP(nodes, nodeService.Print(), nodePort.Print());
    }
    // A fenced user that is the instance owner is the owner's own account: what the response
    // file leaves empty for it is the owner's. An existing owner's password was ignored once
    // already, and is not given again to be ignored a second time.
    if (TypeVString(GetValue(Item::FencedUser.name)) == owner) {
      for (auto [mine, its] : {std::pair{Item::InstanceOwner.uid, Item::FencedUser.uid},
                               std::pair{Item::InstanceOwner.group, Item::FencedUser.group},
                               std::pair{Item::InstanceOwner.gid, Item::FencedUser.gid},
                               std::pair{Item::InstanceOwner.home, Item::FencedUser.home},
                               std::pair{Item::InstanceOwner.password, Item::FencedUser.password}}) {
        if (its == Item::FencedUser.password && !Instance.GetOwner().IsNewUser()) continue;
        if (TypeVString(GetValue(its)).IsNull()) SetApplyValue(its, TypeVString(GetValue(mine)).Print());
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
void QZ3Installer::verifyAdministrationServer(const TypeVString& owner, const TypeVString& admin) {
  if (admin.IsNotNull() && !collides(admin, {&owner}) && verifyOwner(AdminServer, Item::AdminOwner) &&
      verifyIPX(AdminServer.GetProtocol(), Item::AdminIpx)) {
    displayMessage("L_NOTICE",
                   TypeVString(ExpandString("L_DEFAULT_SYSTEM", TypeVString(system.GetHostName()))).Print());
  }
}

// Link-file manager.
void QZ3Installer::verifyLinkFileManager(const TypeVString& owner, const TypeVString& admin,
                                         const TypeVString& fileRef) {
  if (fileRef.IsNotNull() && !collides(fileRef, {&owner, &admin}) &&
      verifyOwner(FileRef, Item::LinkFileManagerOwner)) {
    TypeVString service = GetValue(Item::LinkFileManagerService), port = GetValue(Item::LinkFileManagerPort);
    verifyTCP(FileRef.GetProtocol(), service.Print(), port.Print());
  }
}

// Query governor: its workload user, then the server or the agent, then its service.
void QZ3Installer::verifyQueryGovernor(const TypeVString& governor, const TypeVString& admin,
                                       const TypeVString& fileRef) {
  if (governor.IsNotNull() && !collides(governor, {&admin, &fileRef})) {
    int passed = TLV.VerifyName("tlv", "tlvgrp");
    verified(passed, TypeVString(TLV.GetVerifyMessage()).Print(), 1);
    int server = isGovernorServer();
    if (server) {
      TypeVString group = GetValue(Item::GovernorNodeGroup), number = GetValue(Item::GovernorNodeNumber),
                  database = GetValue(Item::GovernorDatabase), space = GetValue(Item::GovernorTableSpace),
                  result = GetValue(Item::GovernorResultTableSpace), path = GetValue(Item::GovernorTableSpacePath),
                  dms = GetValue(Item::GovernorDmsSize);
      passed = GVServerUse.VerifyName(governor.Print(), group.Print(), number.Print(), database.Print(),
                                      space.Print(), result.Print(), path.Print(), dms.Print());
      verified(passed, TypeVString(GVServerUse.GetVerifyMessage()).Print(), 1);
    } else {
      passed = GVAgent.VerifyName(governor.Print(), 0);
      verified(passed, TypeVString(GVAgent.GetVerifyMessage()).Print(), 1);
    }
    TypeVString service = GetValue(Item::GovernorService), port = GetValue(Item::GovernorPort);
    verifyTCP(TLV.GetProtocol(), service.Print(), port.Print());
  }
}

// Planning.
void QZ3Installer::planTasks() {
  QZ3ITrace::Integer("errors", GetErrorCount());
  if (GetErrorCount() != 0) {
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
  SetMessage(nextTask);
  Log.Log(TypeVString(PrepareSummary()).Print());
  ruleBlock();
  int asked = 0;
  for (TypeTaskID task = Task::FirstPackage; task != 0 && !asked; task = GetTaskNext(task))
    asked = !IsHidden(task) && (GetTaskStatus(task) == TaskStatus::Run || GetTaskStatus(task) == TaskStatus::Remove);
  if (!asked) displayMessage("L_NOTICE", "L_NOTHING_TO_INSTALL");
}
