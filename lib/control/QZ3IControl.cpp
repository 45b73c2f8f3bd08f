// The controller's life cycle: boot-up, lock, initialisation, clean-up, shut-down, the meta
// operations and the summary and status reports (see QZ3IControl.h).
#include "control/QZ3IControl.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/QZ3IShell.h"
#include "base/QZ3ITimer.h"
#include "base/QZ3ITrace.h"
#include "define/QZ3ICatalog.h"

// The process-wide objects, built in this order before main and destroyed in reverse after it.
QZ3ILog QZ3IControl::Log;
QZ3IInstance QZ3IControl::Instance;
QZ3IInstance QZ3IControl::InstanceUDF;
QZ3IInstance QZ3IControl::AdminServer;
QZ3IInstance QZ3IControl::FileRef;
QZ3IInstance QZ3IControl::TLV;
QZ3IInstance QZ3IControl::GVAgent;
QZ3IGVServer QZ3IControl::GVServerUse;
QZ3IInstance QZ3IControl::GVServerNew;
QZ3IInstance QZ3IControl::GVServerUDF;

QZ3IInstance* const QZ3IControl::instances[9] = {&Instance, &InstanceUDF, &AdminServer,
                                                 &FileRef,  &TLV,         &GVAgent,
                                                 &GVServerUse, &GVServerNew, &GVServerUDF};

int QZ3IControl::totalErrors = 0;
int QZ3IControl::isCDROMRunning = 0;
int QZ3IControl::isSystemLocked = 0;
int QZ3IControl::hasRun = 0;

void QZ3IControl::BootupSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::BootupSystem()");
  // Long commands are cancelled through the progress dialog, never by the interrupt key;
  // the children inherit this.
  ::signal(SIGINT, SIG_IGN);
  const char* lang = std::getenv("LANG");
  if (!lang || !*lang) lang = "C";
  QZ3ITrace::String("lang", lang);
  SetLocaleType(std::strcmp(lang, "ja_JP.ujis") == 0 ? 2 : 0);
  QZ3ICatalog::LoadStringTable();
  system.Initialize();
  QZ3IProtocol::Initialize();

  QZ3IShell shell;
  TypeVString cwd = shell.GetCurrentPath();
  TypeVString parent = shell.GetParentPath(cwd.Print());
  TypeVString beside, above;
  beside.Format("%s/%s", parent.Print(), mediumMarker);
  above.Format("%s/../%s", parent.Print(), mediumMarker);
  isCDROMRunning = QZ3IIO::IsDirectoryExist(beside.Print()) || QZ3IIO::IsDirectoryExist(above.Print()) ? 1 : 0;
  QZ3ITrace::Integer("isCDROMRunning", isCDROMRunning);
}

void QZ3IControl::InitializeSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::InitializeSystem()");
  ResetTaskProperty();
  ClearPanelValue();
  for (int i = 0; i < 9; ++i) instances[i]->Initialize(i + 1);
  QZ3ISecurity::ResetRunGroups();
  QZ3ISecurity::ResetRunUsers();
}

void QZ3IControl::ShutdownSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::ShutdownSystem()");
  // The temporary files belong to the installer that ran: one that was refused because another
  // runs must not take that one's response file away.
  if (hasRun) {
    QZ3IIO::Remove("/tmp/.qz3inst.admin");
    QZ3IIO::Remove(responseFile);
  }
  ResetTaskProperty();
  ClearPanelValue();
  ClearMessage();
  ClearStringTable();
  for (QZ3IInstance* o : instances) o->Shutdown();
  product.Shutdown();
  QZ3IProtocol::Shutdown();
  system.Shutdown();
  UnlockSystem();
}

void QZ3IControl::CleanupSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::CleanupSystem()");
  product.CleanupInstall();
  for (TypeTaskID task = 100; task != 0; task = GetTaskNext(task)) {
    // Only what the run did, marked 10 by the failure rule, is undone. A failed task stays
    // failed: it did not do its work, and its undo would take away what was there before the
    // run (a package installed earlier, a user of the same name). A task to be undone starts
    // from its undo form; tasks whose undo is "true" stay so, and the product and instance
    // objects fill in the arguments of the others below.
    if (GetTaskStatus(task) == 10 && GetMeta(task) <= 0) SetCommand(task);
  }
  product.PrepareCommands();
  for (QZ3IInstance* o : instances) o->PrepareCommands();

  for (TypeTaskID task = GetTaskPrevious(0); task != 0; task = GetTaskPrevious(task)) {
    if (GetTaskStatus(task) != 10) continue;
    QZ3ITrace::Integer("cleaning up taskID", task);
    const char* command = GetCommand(task);
    if (!*command) {
      TypeMetaCode meta = GetMeta(task);
      QZ3ITrace::Integer("cleanup meta code", meta);
      if (meta != 0) Meta(meta);
    } else {
      QZ3ITrace::String("cleanup command", GetMaskedCommand(task));
      QZ3IShell shell;
      shell.Prepare(command, GetCommandArguments(task));
      // Undo steps run one after the other: a background start would leave its child behind.
      TypeExecution type = GetExecuteType(task);
      shell.Execute(type == 1 ? 2 : type);
    }
    SetTaskStatus(task, 12);
  }
}

int QZ3IControl::IsSystemLocked() {
  int rc = QZ3IIO::IsExist(lockFile);
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3IControl::LockSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::LockSystem()");
  // Created atomically and never through a planted link: of two installers started together
  // exactly one takes the lock, and only that one ever removes it.
  int fd = ::open(lockFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    int taken = errno == EEXIST || errno == ELOOP;
    QZ3ITrace::Integer("errno", errno);
    // A lock that cannot be made for another reason (a full /tmp) does not stop the run, but
    // the lock this process did not make is never removed.
    hasRun = !taken;
    return hasRun;
  }
  ::close(fd);
  isSystemLocked = 1;
  hasRun = 1;
  return 1;
}

void QZ3IControl::UnlockSystem() {
  if (isSystemLocked) QZ3IIO::Remove(lockFile);
  isSystemLocked = 0;
  hasRun = 0;
}

void QZ3IControl::ResetErrorCount() {
  totalErrors = 0;
  QZ3ITrace::Integer("totalErrors", totalErrors);
}

void QZ3IControl::IncrementErrorCount() {
  ++totalErrors;
  QZ3ITrace::Integer("totalErrors", totalErrors);
}

int QZ3IControl::GetErrorCount() {
  QZ3ITrace::Integer("totalErrors", totalErrors);
  return totalErrors;
}

void QZ3IControl::logBlock(const char* command, const char* output, int failed, const TypeVString& elapsed) {
  TypeVString time = elapsed;
  TypeVString minutes = time.Token(':');
  TypeVString seconds = time;
  Log.Log(ExpandString("L_LOG_COMMAND"));
  Log.Log();
  Log.Log(command);
  Log.Log();
  Log.Log();
  Log.Log(ExpandString("L_LOG_OUTPUT"));
  Log.Log(output);
  if (failed)
    Log.Log(ExpandString("L_LOG_TERMINATE_FAILURE", 0));
  else
    Log.Log(ExpandString("L_LOG_TERMINATE_SUCCESS"));
  Log.Log(ExpandString("L_LOG_ELAPSE_TIME", minutes.Print(), seconds.Print()));
  Log.Log();
  TypeVString rule;
  Log.Log(rule.Repeat('=', 79));
  Log.Log();
  Log.Log();
}

int QZ3IControl::Meta(TypeMetaCode code) {
  QZ3ITimer timer;
  timer.TimerOn();
  QZ3ITrace::Scope trace("QZ3IControl::Meta()");
  QZ3ITrace::Integer("mcode", code);
  if (code == -1) return 0;
  const TypeMetaOperation* row = nullptr;
  bool undo = false;
  for (const TypeMetaOperation& r : metaOperation) {
    if (r.code == code || r.code + 29 == code) {
      row = &r;
      undo = r.code != code;
    }
  }
  if (!row) {
    SetMessage(-1025, code);
    return 16;
  }
  QZ3IInstance& o = *instances[row->instance - 1];
  QZ3ISecurity& owner = o.GetOwner();
  QZ3IProtocol& service = row->kind == TypeMetaOperation::SecondService ? o.GetSecondProtocol() : o.GetProtocol();
  int rc = 0;
  switch (row->kind) {
    case TypeMetaOperation::Group: rc = undo ? owner.RemoveGroup() : owner.CreateGroup(); break;
    case TypeMetaOperation::User: rc = undo ? owner.RemoveUser() : owner.CreateUser(); break;
    case TypeMetaOperation::Password: rc = undo ? owner.RemovePassword() : owner.CreatePassword(); break;
    case TypeMetaOperation::Service:
    case TypeMetaOperation::SecondService: rc = undo ? service.RemoveTCP() : service.CreateTCP(); break;
  }
  TypeVString elapsed = timer.TimerOff();
  bool logged = !undo && (row->kind == TypeMetaOperation::Group || row->kind == TypeMetaOperation::User);
  TypeVString command = logged ? owner.GetExecuteCommand() : "";
  TypeVString output = logged ? owner.GetExecuteOutput() : "";
  QZ3ITrace::String("command", command.Print());
  QZ3ITrace::String("output", output.Print());
  if (command.IsNotNull() || output.IsNotNull()) logBlock(command.Print(), output.Print(), !rc, elapsed);
  int mc = rc ? 0 : 16;
  QZ3ITrace::Integer("rc", rc);
  QZ3ITrace::Integer("mc", mc);
  return mc;
}

// Summary and status reports.

namespace {

// The authentication radio boxes of an object, from its first item (the "SERVER" box), in
// the order the reports list them.
struct Authentication {
  int offset;
  const char* word;
};
constexpr Authentication authentications[] = {{2, "CLIENT"}, {0, "SERVER"},          {4, "DCS"},
                                              {6, "DCE"},    {8, "SERVER_ENCRYPT"}, {10, "DCS_ENCRYPT"},
                                              {12, "DCE_SERVER_ENCRYPT"}};

}  // namespace

void QZ3IControl::groupBlock(QZ3ISecurity& owner) {
  if (!owner.IsNewGroup()) return;
  report.Add("L_SUMMARY_CREATE_GROUP");
  report.Indent();
  report.Add("MSP_I_L_GNAME", owner.GetGroupName());
  if (!owner.IsUseGID()) report.Add("MSP_I_L_GID", owner.GetGID());
  report.Unindent();
}

void QZ3IControl::userBlock(QZ3IInstance& o) {
  QZ3ISecurity& owner = o.GetOwner();
  if (!owner.IsNewUser()) {
    report.Add("L_SUMMARY_EXISTING_USER", owner.GetUserName());
    return;
  }
  groupBlock(owner);
  report.Add("L_SUMMARY_CREATE_USER");
  report.Indent();
  report.Add("MSP_I_L_UNAME", owner.GetUserName());
  if (!owner.IsUseUID()) report.Add("MSP_I_L_UID", owner.GetUID());
  report.Add("MSP_I_L_HOME", owner.GetHomeDirectory());
  report.Unindent();
}

void QZ3IControl::tcpBlock(QZ3IProtocol& p, const char* heading) {
  report.Add(heading);
  report.Indent();
  report.Add("MSPPT_I_L_SERVICE", p.GetServiceName());
  report.Add("MSPPT_I_L_PORTNUM", p.GetPortNumber());
  report.Unindent();
}

void QZ3IControl::ipxBlock(QZ3IProtocol& p) {
  if (!p.IsSelectedIPX()) return;
  report.Add("L_SUMMARY_CREATE_IPX");
  report.Indent();
  report.Add("MSPPI_I_L_SOCKET", p.GetSocketName());
  report.Add("MSPPI_I_L_SERVER", p.GetFileServer());
  report.Add("MSPPI_I_L_OBJECT", p.GetObjectName());
  if (p.IsRegisteredIPX()) {
    report.Add("L_SUMMARY_CREATE_IPX_REGISTER");
    report.Indent();
    report.Add("MSPPI_I_L_UNAME", p.GetUserName());
    report.Unindent();
  }
  report.Unindent();
  report.Add("L_SUMMARY_DBM_IPX");
}

void QZ3IControl::authenticationLines(TypePanelID first) {
  for (const Authentication& a : authentications)
    if (IsSelected(first + a.offset)) report.Add(TypeVString(ExpandString("L_SUMMARY_INSTANCE_D_A", a.word)).Print());
}

void QZ3IControl::settingBlock(TypeTaskID first, TypeTaskID last, QZ3IInstance& owner) {
  if (!IsTaskActive(first, last, 2)) return;
  if (!owner.IsRegistered()) report.Add("");
  report.Add("L_SUMMARY_UPDATE_DBM");
  if (!owner.IsRegistered()) report.Add("");
  report.Indent();
  for (TypeTaskID task = first; task != 0; task = GetTaskNext(task)) {
    if (GetTaskStatus(task) == 2) {
      TypeVString label = GetTaskLabel(task);
      TypeVString value = GetValue(GetReference(task));
      report.Add(label.Print(), value.Print());
    }
    if (task == last) break;
  }
  report.Unindent();
}

char* QZ3IControl::PrepareSummary() {
  QZ3ITrace::Scope trace("QZ3IControl::PrepareSummary()");
  report.Clear();
  if (IsTaskActive(100, 1049, 2) || IsTaskActive(100, 1049, 4)) report.Add("L_SUMMARY_INSTALL");
  static constexpr struct {
    TypeStatus status;
    const char* heading;
    const char* links;
  } packageLists[] = {{2, "L_SUMMARY_TO_BE_INSTALLED", "L_SUMMARY_LN_TO_BE_CREATED"},
                      {4, "L_SUMMARY_TO_BE_REMOVED", "L_SUMMARY_LN_TO_BE_DROPPED"}};
  for (const auto& list : packageLists) {
    if (!IsTaskActive(100, 1049, list.status)) continue;
    report.Add(list.heading);
    report.Indent();
    for (TypeTaskID task = 100; task != 0 && task != 1049; task = GetTaskNext(task))
      if (GetTaskStatus(task) == list.status) report.Add(task);
    if (GetTaskStatus(1049) == list.status) report.Add(list.links);
    report.Unindent();
  }

  bool any = false;
  for (QZ3IInstance* o : instances) any = any || o->IsRegistered();
  if (any) report.Add("L_SUMMARY_CREATE");

  if (InstanceUDF.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_U");
    report.Indent();
    userBlock(InstanceUDF);
    report.Unindent();
  }

  // An instance's protocols: its TCP/IP service, the inter-node service, IPX/SPX.
  auto protocols = [this](QZ3IInstance& o) {
    QZ3IProtocol& p = o.GetProtocol();
    if (p.IsSelectedTCP()) {
      if (p.IsNewTCP()) tcpBlock(p, "L_SUMMARY_CREATE_TCP");
      report.Add("L_SUMMARY_DBM_TCP");
    }
    QZ3IProtocol& fcm = o.GetSecondProtocol();
    if (fcm.IsSelectedTCP() && fcm.IsNewTCP()) tcpBlock(fcm, "L_SUMMARY_CREATE_TCP_FCM");
  };

  if (Instance.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_I");
    report.Indent();
    userBlock(Instance);
    protocols(Instance);
    ipxBlock(Instance.GetProtocol());
    if (GetTaskStatus(1003) == 2) report.Add("L_SUMMARY_AUTO_TO_BE_CONFIGURED");
    if (GetTaskStatus(1004) == 2) report.Add("L_SUMMARY_SAMPLE_TO_BE_CREATED");
    report.Add(TypeVString(ExpandString("L_SUMMARY_INSTANCE_D", Instance.GetOwner().GetUserName())).Print());
    authenticationLines(745);
  }
  settingBlock(2000, 2114, Instance);
  if (Instance.IsRegistered()) report.Unindent();

  if (AdminServer.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_T");
    report.Indent();
    userBlock(AdminServer);
    ipxBlock(AdminServer.GetProtocol());
    report.Add(TypeVString(ExpandString("L_SUMMARY_TOOL_D", AdminServer.GetOwner().GetUserName())).Print());
  }
  settingBlock(2115, 2131, AdminServer);
  if (AdminServer.IsRegistered()) report.Unindent();

  if (FileRef.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_D");
    report.Indent();
    userBlock(FileRef);
    QZ3IProtocol& p = FileRef.GetProtocol();
    if (p.IsSelectedTCP() && p.IsNewTCP()) tcpBlock(p, "L_SUMMARY_CREATE_TCP");
    report.Add(TypeVString(ExpandString("L_SUMMARY_FILEREF_D", FileRef.GetOwner().GetUserName())).Print());
  }
  settingBlock(2132, 2223, FileRef);
  if (FileRef.IsRegistered()) report.Unindent();

  if (TLV.IsRegistered()) {
    QZ3ISecurity& owner = TLV.GetOwner();
    report.Add("L_SUMMARY_CREATE_TLV");
    report.Indent();
    if (owner.IsNewUser()) {
      groupBlock(owner);
      report.Add("L_SUMMARY_CREATE_USER");
      report.Indent();
      report.Add("MSP_I_L_UNAME", owner.GetUserName());
      report.Unindent();
    } else {
      report.Add("L_SUMMARY_EXISTING_USER", owner.GetUserName());
    }
    QZ3IProtocol& p = TLV.GetProtocol();
    if (p.IsSelectedTCP() && p.IsNewTCP()) tcpBlock(p, "L_SUMMARY_CREATE_TCP");
    report.Unindent();
  }

  static constexpr struct {
    QZ3IInstance* object;
    const char* heading;
    const char* line;
  } governors[] = {{&GVAgent, "L_SUMMARY_CREATE_GVA", "L_SUMMARY_GVA"},
                   {&GVServerUse, "L_SUMMARY_CREATE_GVS_USE", "L_SUMMARY_GVS_USE"}};
  for (const auto& g : governors) {
    if (!g.object->IsRegistered()) continue;
    report.Add(g.heading);
    report.Indent();
    report.Add(TypeVString(ExpandString(g.line, g.object->GetOwner().GetUserName())).Print());
    report.Unindent();
  }

  if (GVServerUDF.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_GVS_UDF");
    report.Indent();
    userBlock(GVServerUDF);
    report.Unindent();
  }

  if (GVServerNew.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_GVS_NEW");
    report.Indent();
    userBlock(GVServerNew);
    protocols(GVServerNew);
    if (GetTaskStatus(1042) == 2) report.Add("L_SUMMARY_GVS_NEW_AUTO");
    report.Add(TypeVString(ExpandString("L_SUMMARY_GVS_NEW", GVServerNew.GetOwner().GetUserName())).Print());
    authenticationLines(1001);
    report.Unindent();
  }

  if (IsTaskActive(2224, 2275, 2)) {
    report.Add("");
    report.Add("L_SUMMARY_UPDATE_DBM");
    report.Indent();
    for (TypeTaskID task = 2224; task != 0; task = GetTaskNext(task)) {
      if (GetTaskStatus(task) != 2) continue;
      TypeVString label = GetTaskLabel(task);
      TypeVString value = GetValue(GetReference(task));
      report.Add(label.Print(), value.Print());
    }
    report.Unindent();
  }
  QZ3ITrace::String("report", report.Show());
  return report.Show();
}

void QZ3IControl::statusTask(TypeTaskID task, const char* key) {
  if (key)
    report.Add(task, key);
  else
    report.Add(task);
}

void QZ3IControl::statusUser(QZ3IInstance& o, TypeTaskID group, TypeTaskID user, TypeTaskID password) {
  QZ3ISecurity& owner = o.GetOwner();
  if (!owner.IsNewUser()) return;
  if (owner.IsNewGroup()) statusTask(group, "L_STATUS_CREATE_GROUP");
  statusTask(user, "L_STATUS_CREATE_USER");
  statusTask(password, "L_STATUS_CREATE_PASSWORD");
}

void QZ3IControl::statusSettings(TypeTaskID first, TypeTaskID last) {
  if (!IsTaskActive(first, last)) return;
  for (TypeTaskID task = first; task != 0; task = GetTaskNext(task)) {
    if (IsTaskActive(task)) {
      TypeVString label = GetTaskLabel(task);
      statusTask(task, TypeVString(ExpandString("L_STATUS_UPDATE_DBM", label.Print())).Print());
    }
    if (task == last) break;
  }
}

char* QZ3IControl::PrepareStatus() {
  QZ3ITrace::Scope trace("QZ3IControl::PrepareStatus()");
  report.Clear();
  report.Add(TypeVString(ExpandString("L_SUMMARY_LOG", logFile)).Print());
  if (IsTaskActive(100, 1049)) {
    report.Add("L_STATUS_INSTALL");
    for (TypeTaskID task = 100; task != 0; task = GetTaskNext(task)) {
      if (IsTaskActive(task)) statusTask(task);
      if (task == 1049) break;
    }
  }
  bool any = false;
  for (QZ3IInstance* o : instances) any = any || o->IsRegistered();
  if (any) report.Add("L_STATUS_CREATE");

  auto tcp = [this](QZ3IInstance& o, TypeTaskID service, TypeTaskID configuration, TypeTaskID fcm) {
    QZ3IProtocol& p = o.GetProtocol();
    if (p.IsSelectedTCP()) {
      if (p.IsNewTCP()) statusTask(service, "L_STATUS_CREATE_TCP");
      statusTask(configuration);
    }
    QZ3IProtocol& second = o.GetSecondProtocol();
    if (second.IsSelectedTCP() && second.IsNewTCP()) statusTask(fcm, "L_STATUS_CREATE_TCP_FCM");
  };

  if (Instance.IsRegistered()) {
    if (InstanceUDF.IsRegistered() && InstanceUDF.GetOwner().IsNewUser()) {
      report.Add("L_SUMMARY_CREATE_U");
      statusUser(InstanceUDF, 1009, 1008, 1010);
    }
    report.Add("L_SUMMARY_CREATE_I");
    statusUser(Instance, 1001, 1000, 1002);
    statusTask(1031);
    tcp(Instance, 1023, 1045, 1024);
    if (Instance.GetProtocol().IsSelectedIPX()) {
      statusTask(1046);
      if (Instance.GetProtocol().IsRegisteredIPX()) statusTask(1029);
    }
  }
  statusSettings(2000, 2114);
  if (Instance.IsRegistered()) {
    for (TypeTaskID task : {1003, 1004})
      if (IsTaskActive(task)) statusTask(task);
    statusTask(1032);
  }

  if (AdminServer.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_T");
    statusUser(AdminServer, 1006, 1005, 1007);
    statusTask(1033);
    if (AdminServer.GetProtocol().IsSelectedIPX()) {
      statusTask(1047);
      if (AdminServer.GetProtocol().IsRegisteredIPX()) statusTask(1030);
    }
  }
  statusSettings(2115, 2131);
  if (AdminServer.IsRegistered()) statusTask(1034);

  if (FileRef.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_D");
    statusUser(FileRef, 1012, 1011, 1013);
    statusTask(1035);
    QZ3IProtocol& p = FileRef.GetProtocol();
    if (p.IsSelectedTCP() && p.IsNewTCP()) statusTask(1025, "L_STATUS_CREATE_TCP");
  }
  statusSettings(2132, 2223);
  if (FileRef.IsRegistered()) {
    statusTask(1036);
    statusTask(1037);
  }

  if (TLV.IsRegistered()) {
    QZ3ISecurity& owner = TLV.GetOwner();
    QZ3IProtocol& p = TLV.GetProtocol();
    bool newService = p.IsSelectedTCP() && p.IsNewTCP();
    if (owner.IsNewUser() || newService) report.Add("L_SUMMARY_CREATE_TLV");
    if (owner.IsNewUser()) {
      if (owner.IsNewGroup()) statusTask(1015, "L_STATUS_CREATE_GROUP");
      statusTask(1014, "L_STATUS_CREATE_USER");
    }
    if (newService) statusTask(1026, "L_STATUS_CREATE_TCP");
  }

  if (GVAgent.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_GVA");
    statusTask(1038);
  }
  if (GVServerUse.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_GVS_USE");
    statusTask(1039);
    statusTask(1040);
  }

  if (GVServerNew.IsRegistered()) {
    if (GVServerUDF.IsRegistered() && GVServerUDF.GetOwner().IsNewUser()) {
      report.Add("L_SUMMARY_CREATE_GVS_UDF");
      statusUser(GVServerUDF, 1018, 1017, 1019);
    }
    report.Add("L_SUMMARY_CREATE_GVS_NEW");
    statusUser(GVServerNew, 1021, 1020, 1022);
    statusTask(1041);
    tcp(GVServerNew, 1027, 1048, 1028);
    if (IsTaskActive(1042)) statusTask(1042);
    statusTask(1044);
    statusTask(1043);
  }

  if (IsTaskActive(2224, 2275)) {
    report.Add("");
    statusSettings(2224, 2275);
  }
  QZ3ITrace::String("report", report.Show());
  return report.Show();
}
