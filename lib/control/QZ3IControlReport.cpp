// The summary of what a run will do and the status report of what it did (see QZ3IControl.h).
#include <iterator>

#include "control/QZ3IControl.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ITask.h"

namespace {

// The authentication values in the order the reports list them: "CLIENT" first.
constexpr int reportedAuthentications[] = {1, 0, 2, 3, 4, 5, 6};
// A new authentication value must be given a place in the list above too, or the build stops here.
// Only the count is compared, so the list itself has to name each index once.
static_assert(std::size(reportedAuthentications) == authenticationCount);

}  // namespace

// Adds nothing when the group is not a new one, so callers need no test of their own. The GID line
// appears when IsUseGID() is false; otherwise the name stands alone under the heading.
void QZ3IControl::groupBlock(QZ3ISecurity& owner) {
  if (!owner.IsNewGroup()) return;
  report.Add("L_SUMMARY_CREATE_GROUP");
  report.Indent();
  report.Add("MSP_I_L_GNAME", owner.GetGroupName());
  if (!owner.IsUseGID()) report.Add("MSP_I_L_GID", owner.GetGID());
  report.Unindent();
}

// An existing user gets one line and its group is not looked at, so a new group is reported only
// together with a new user. For a new user the group comes first, and both headings stand at the
// same level because groupBlock() restores the indentation it found.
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

// Tests nothing itself: the callers first make sure that TCP/IP is selected and the service is
// new. They also pass the heading, since the same two lines describe an object's main service and
// its inter-node service.
void QZ3IControl::tcpBlock(QZ3IProtocol& p, const char* heading) {
  report.Add(heading);
  report.Indent();
  report.Add("MSPPT_I_L_SERVICE", p.GetServiceName());
  report.Add("MSPPT_I_L_PORTNUM", p.GetPortNumber());
  report.Unindent();
}

// Unlike tcpBlock() it tests the selection itself, so it may be called for an object without IPX.
// The registration is nested one level deeper, and the last line is added after the indentation is
// closed, so it stands level with the heading whether or not the object is registered.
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

// One index picks both the row's entry and its text in authenticationValues, so the two arrays
// must keep the same order; the list above decides only the order of the lines. With entries 0, 1
// and 3 selected, the lines come out as 1, 0, 3. A zero entry is skipped before IsSelected() is
// asked about it.
void QZ3IControl::authenticationLines(QZ3IInstance& o) {
  const TypeInstanceObject& row = objectRow(o);
  for (int i : reportedAuthentications)
    if (row.authentication[i] && IsSelected(row.authentication[i]))
      report.Add(TypeVString(ExpandString("L_SUMMARY_INSTANCE_D_A", authenticationValues[i])).Print());
}

// Lists the tasks from `first` to `last`, both included, that are still to run, and adds nothing
// at all when there are none. For a registered owner the caller keeps that object's indentation
// open across this call, so the settings nest under it; otherwise no block surrounds them and
// blank lines set the heading off.
void QZ3IControl::settingBlock(TypeTaskID first, TypeTaskID last, QZ3IInstance& owner) {
  if (!IsTaskActive(first, last, TaskStatus::Run)) return;
  if (!owner.IsRegistered()) report.Add("");
  report.Add("L_SUMMARY_UPDATE_DBM");
  if (!owner.IsRegistered()) report.Add("");
  report.Indent();
  for (TypeTaskID task = first; task != 0; task = GetTaskNext(task)) {
    if (GetTaskStatus(task) == TaskStatus::Run) {
      TypeVString label = GetTaskLabel(task);
      TypeVString value = GetValue(GetReference(task));
      report.Add(label.Print(), value.Print());
    }
    // Tested after the body so that `last` itself is listed. The test for 0 in the loop's head
    // ends the walk if the chain of tasks runs out first.
    if (task == last) break;
  }
  report.Unindent();
}

// Shares `report` with PrepareStatus(): both clear it and build it anew, so take the returned text
// before calling either again. The sections add to it in the order of the calls, and each must
// close the indentation it opens or the following ones would be shifted.
char* QZ3IControl::PrepareSummary() {
  QZ3ITrace::Scope trace("QZ3IControl::PrepareSummary()");
  report.Clear();
  summaryPackages();
  // One heading serves the objects of the next three calls, so it needs just one registered
  // instance. Settings changed on an object that is not registered appear without it.
  bool any = false;
  for (QZ3IInstance* o : instances) any = any || o->IsRegistered();
  if (any) report.Add("L_SUMMARY_CREATE");

  summaryDatabase();
  summaryServers();
  summaryGovernor();
  // These settings belong to no instance that could be handed to settingBlock() as owner, so the
  // heading and the lines are built here in the same form.
  if (IsTaskActive(Task::GlobalRegistryFirst, Task::GlobalRegistryLast, TaskStatus::Run)) {
    report.Add("");
    report.Add("L_SUMMARY_UPDATE_DBM");
    report.Indent();
    for (TypeTaskID task = Task::GlobalRegistryFirst; task != 0; task = GetTaskNext(task)) {
      if (GetTaskStatus(task) != TaskStatus::Run) continue;
      TypeVString label = GetTaskLabel(task);
      TypeVString value = GetValue(GetReference(task));
      report.Add(label.Print(), value.Print());
    }
    report.Unindent();
  }
  QZ3ITrace::String("report", report.Show());
  return report.Show();
}

// Speaks for a package whose own task has nothing to do; both callers check that first. Being
// unavailable wins over being shared. A shared task is named whenever there is one if `summary` is
// 1, but only while it is active if `summary` is 0: with an idle shared task the summary has a
// line and the status report has none.
void QZ3IControl::packageLine(TypeTaskID task, int summary) {
  TypeVString label = GetTaskLabel(task);
  TypeTaskID shared = product.GetSharedTask(task);
  if (product.IsUnavailable(task))
    report.Add(label.Print(), "L_NOT_AVAILABLE");
  else if (shared && (summary || IsTaskActive(shared)))
    report.Add(shared, label.Print());
}

// An unavailable package has a task with status Nothing, so a search for tasks to run or remove
// passes over it, and a list holding nothing else would lose its heading. A `status` of 0 accepts
// whatever the package's item asks for; another value must equal the item's status. The walk stops
// before the links task, which is no package.
int QZ3IControl::anyUnavailable(TypeStatus status) {
  for (TypeTaskID task = Task::FirstPackage; task != 0 && task != Task::Links; task = GetTaskNext(task)) {
    if (GetTaskStatus(task) != TaskStatus::Nothing || !product.IsUnavailable(task)) continue;
    if (status == 0 || GetItemTaskStatus(GetReference(task)) == status) return 1;
  }
  return 0;
}

// Goes through the packages twice, once for each list. A task with the list's own status is added
// directly; one with status Nothing is placed by what its item asks for. So a package whose item
// says Remove but whose task is Nothing is passed over in the first list and handed to
// packageLine() in the second, which may still add no line.
void QZ3IControl::summaryPackages() {
  if (IsTaskActive(Task::FirstPackage, Task::Links, TaskStatus::Run) ||
      IsTaskActive(Task::FirstPackage, Task::Links, TaskStatus::Remove) || anyUnavailable(0))
    report.Add("L_SUMMARY_INSTALL");
  static constexpr struct {
    TypeStatus status;
    const char* heading;
    const char* links;
  } packageLists[] = {{TaskStatus::Run, "L_SUMMARY_TO_BE_INSTALLED", "L_SUMMARY_LN_TO_BE_CREATED"},
                      {TaskStatus::Remove, "L_SUMMARY_TO_BE_REMOVED", "L_SUMMARY_LN_TO_BE_DROPPED"}};
  for (const auto& list : packageLists) {
    if (!IsTaskActive(Task::FirstPackage, Task::Links, list.status) && !anyUnavailable(list.status)) continue;
    report.Add(list.heading);
    report.Indent();
    for (TypeTaskID task = Task::FirstPackage; task != 0 && task != Task::Links; task = GetTaskNext(task)) {
      if (GetTaskStatus(task) == list.status)
        report.Add(task);
      else if (GetTaskStatus(task) == TaskStatus::Nothing && GetItemTaskStatus(GetReference(task)) == list.status)
        packageLine(task, 1);
    }
    // The links come after the packages and take their wording from the list, which is why the
    // loop above stops short of their task.
    if (GetTaskStatus(Task::Links) == list.status) report.Add(list.links);
    report.Unindent();
  }
}

// An instance's protocols: its TCP/IP service, the inter-node service.
void QZ3IControl::summaryProtocols(QZ3IInstance& o) {
  QZ3IProtocol& p = o.GetProtocol();
  if (p.IsSelectedTCP()) {
    // Only the creation depends on the service being new. The line after it is added for an
    // existing service too, since the instance is still configured for TCP/IP.
    if (p.IsNewTCP()) tcpBlock(p, "L_SUMMARY_CREATE_TCP");
    report.Add("L_SUMMARY_DBM_TCP");
  }
  QZ3IProtocol& fcm = o.GetSecondProtocol();
  if (fcm.IsSelectedTCP() && fcm.IsNewTCP()) tcpBlock(fcm, "L_SUMMARY_CREATE_TCP_FCM");
}

// The fenced user and the database instance with its settings.
void QZ3IControl::summaryDatabase() {
  if (InstanceUDF.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_U");
    report.Indent();
    userBlock(InstanceUDF);
    report.Unindent();
  }

  if (Instance.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_I");
    report.Indent();
    userBlock(Instance);
    summaryProtocols(Instance);
    ipxBlock(Instance.GetProtocol());
    if (GetTaskStatus(Task::InstanceAutoStart) == TaskStatus::Run) report.Add("L_SUMMARY_AUTO_TO_BE_CONFIGURED");
    if (GetTaskStatus(Task::SampleDatabase) == TaskStatus::Run) report.Add("L_SUMMARY_SAMPLE_TO_BE_CREATED");
    report.Add(TypeVString(ExpandString("L_SUMMARY_INSTANCE_D", Instance.GetOwner().GetUserName())).Print());
    authenticationLines(Instance);
  }
  // Outside the test above because settings may also change when no instance is created. For a
  // registered instance the indentation opened there is still in force and is closed on the next
  // line, so both tests must ask the same question.
  settingBlock(Task::InstanceParametersFirst, Task::InstanceRegistryLast, Instance);
  if (Instance.IsRegistered()) report.Unindent();
}

// The administration server and the link-file manager, each with its settings.
void QZ3IControl::summaryServers() {
  if (AdminServer.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_T");
    report.Indent();
    userBlock(AdminServer);
    ipxBlock(AdminServer.GetProtocol());
    report.Add(TypeVString(ExpandString("L_SUMMARY_TOOL_D", AdminServer.GetOwner().GetUserName())).Print());
  }
  // As for the database instance, the settings stand between the two tests so that they nest under
  // a server being created and still appear without one.
  settingBlock(Task::AdminParametersFirst, Task::AdminRegistryLast, AdminServer);
  if (AdminServer.IsRegistered()) report.Unindent();

  if (FileRef.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_D");
    report.Indent();
    userBlock(FileRef);
    QZ3IProtocol& p = FileRef.GetProtocol();
    if (p.IsSelectedTCP() && p.IsNewTCP()) tcpBlock(p, "L_SUMMARY_CREATE_TCP");
    report.Add(TypeVString(ExpandString("L_SUMMARY_FILEREF_D", FileRef.GetOwner().GetUserName())).Print());
  }
  settingBlock(Task::LinkFileManagerParametersFirst, Task::LinkFileManagerRegistryLast, FileRef);
  if (FileRef.IsRegistered()) report.Unindent();
}

// The query governor: its workload user, agent, server and new server instance.
void QZ3IControl::summaryGovernor() {
  if (TLV.IsRegistered()) {
    QZ3ISecurity& owner = TLV.GetOwner();
    report.Add("L_SUMMARY_CREATE_TLV");
    report.Indent();
    // Written out instead of calling userBlock(), because this user is listed by name alone,
    // without UID or home directory.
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

  // The table holds addresses and not states, so registration and owner are read afresh at each
  // call. An object added here must have static storage, or its address would be no constant.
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
    summaryProtocols(GVServerNew);
    if (GetTaskStatus(Task::GovernorInstanceAutoStart) == TaskStatus::Run) report.Add("L_SUMMARY_GVS_NEW_AUTO");
    report.Add(TypeVString(ExpandString("L_SUMMARY_GVS_NEW", GVServerNew.GetOwner().GetUserName())).Print());
    authenticationLines(GVServerNew);
    report.Unindent();
  }
}

// With a key the line gets that wording; with a null key the report is given the task alone.
void QZ3IControl::statusTask(TypeTaskID task, const char* key) {
  if (key)
    report.Add(task, key);
  else
    report.Add(task);
}

// Adds nothing for an existing user, not even for its group, which matches userBlock(). The tasks
// come from the object's own row, so the same code serves different objects.
void QZ3IControl::statusUser(QZ3IInstance& o) {
  QZ3ISecurity& owner = o.GetOwner();
  const TypeInstanceObject& row = objectRow(o);
  if (!owner.IsNewUser()) return;
  if (owner.IsNewGroup()) statusTask(row.group.task, "L_STATUS_CREATE_GROUP");
  statusTask(row.user.task, "L_STATUS_CREATE_USER");
  statusTask(row.password.task, "L_STATUS_CREATE_PASSWORD");
}

// Asks whether a task is active without naming a status, where settingBlock() wants those still to
// run. The setting's label is worked into the line's text, and its value is not repeated.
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

// Follows the order of the summary, after a first line that names the log file.
char* QZ3IControl::PrepareStatus() {
  QZ3ITrace::Scope trace("QZ3IControl::PrepareStatus()");
  report.Clear();
  report.Add(TypeVString(ExpandString("L_SUMMARY_LOG", logFile)).Print());
  if (IsTaskActive(Task::FirstPackage, Task::Links) || anyUnavailable(0)) {
    report.Add("L_STATUS_INSTALL");
    for (TypeTaskID task = Task::FirstPackage; task != 0; task = GetTaskNext(task)) {
      if (IsTaskActive(task))
        statusTask(task);
      else if (GetTaskStatus(task) == TaskStatus::Nothing)
        packageLine(task, 0);
      // Tested after the body, so the links task gets its line in this loop, unlike in
      // summaryPackages().
      if (task == Task::Links) break;
    }
  }
  bool any = false;
  for (QZ3IInstance* o : instances) any = any || o->IsRegistered();
  if (any) report.Add("L_STATUS_CREATE");

  statusDatabase();
  statusServers();
  statusGovernor();
  // statusSettings() makes the same test itself; it is made here as well so that no blank line is
  // added when nothing follows.
  if (IsTaskActive(Task::GlobalRegistryFirst, Task::GlobalRegistryLast)) {
    report.Add("");
    statusSettings(Task::GlobalRegistryFirst, Task::GlobalRegistryLast);
  }
  QZ3ITrace::String("report", report.Show());
  return report.Show();
}

// An instance's TCP/IP lines: its new service, its configuration task, its new inter-node service.
void QZ3IControl::statusTcp(QZ3IInstance& o, TypeTaskID configuration) {
  const TypeInstanceObject& row = objectRow(o);
  QZ3IProtocol& p = o.GetProtocol();
  if (p.IsSelectedTCP()) {
    if (p.IsNewTCP()) statusTask(row.service.task, "L_STATUS_CREATE_TCP");
    // Needs only the selection: with an existing service this line appears without a creation line
    // before it.
    statusTask(configuration);
  }
  QZ3IProtocol& second = o.GetSecondProtocol();
  if (second.IsSelectedTCP() && second.IsNewTCP()) statusTask(row.secondService.task, "L_STATUS_CREATE_TCP_FCM");
}

void QZ3IControl::statusDatabase() {
  if (Instance.IsRegistered()) {
    // statusUser() adds nothing for an existing user, so without the second condition the heading
    // could stand empty.
    if (InstanceUDF.IsRegistered() && InstanceUDF.GetOwner().IsNewUser()) {
      report.Add("L_SUMMARY_CREATE_U");
      statusUser(InstanceUDF);
    }
    report.Add("L_SUMMARY_CREATE_I");
    statusUser(Instance);
    statusTask(Task::CreateInstance);
    statusTcp(Instance, Task::InstanceTcpIp);
    if (Instance.GetProtocol().IsSelectedIPX()) {
      statusTask(Task::InstanceIpxSpx);
      if (Instance.GetProtocol().IsRegisteredIPX()) statusTask(Task::InstanceIpxRegistration);
    }
  }
  statusSettings(Task::InstanceParametersFirst, Task::InstanceRegistryLast);
  // Asked a second time so that the settings come between the creation and the start. Automatic
  // start and sample database are optional and need an active task; the start is listed for every
  // registered instance.
  if (Instance.IsRegistered()) {
    for (TypeTaskID task : {Task::InstanceAutoStart, Task::SampleDatabase})
      if (IsTaskActive(task)) statusTask(task);
    statusTask(Task::StartInstance);
  }
}

// Both servers follow one pattern: creation, settings, start. The settings are not tied to
// registration, hence the two tests for each server.
void QZ3IControl::statusServers() {
  if (AdminServer.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_T");
    statusUser(AdminServer);
    statusTask(Task::CreateAdminServer);
    if (AdminServer.GetProtocol().IsSelectedIPX()) {
      statusTask(Task::AdminIpxSpx);
      if (AdminServer.GetProtocol().IsRegisteredIPX()) statusTask(Task::AdminIpxRegistration);
    }
  }
  statusSettings(Task::AdminParametersFirst, Task::AdminRegistryLast);
  if (AdminServer.IsRegistered()) statusTask(Task::StartAdminServer);

  if (FileRef.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_D");
    statusUser(FileRef);
    statusTask(Task::CreateLinkFileManager);
    QZ3IProtocol& p = FileRef.GetProtocol();
    if (p.IsSelectedTCP() && p.IsNewTCP()) statusTask(objectRow(FileRef).service.task, "L_STATUS_CREATE_TCP");
  }
  statusSettings(Task::LinkFileManagerParametersFirst, Task::LinkFileManagerRegistryLast);
  if (FileRef.IsRegistered()) {
    statusTask(Task::SetUpLinkFileManager);
    statusTask(Task::StartLinkFileManager);
  }
}

void QZ3IControl::statusGovernor() {
  if (TLV.IsRegistered()) {
    QZ3ISecurity& owner = TLV.GetOwner();
    QZ3IProtocol& p = TLV.GetProtocol();
    // Kept in a variable because it decides both the heading and the last line. If neither user
    // nor service is new, this object adds nothing to the status, though the summary still names
    // it.
    bool newService = p.IsSelectedTCP() && p.IsNewTCP();
    if (owner.IsNewUser() || newService) report.Add("L_SUMMARY_CREATE_TLV");
    if (owner.IsNewUser()) {
      // Group and user are listed here and not through statusUser(), which would add a line for
      // the password.
      const TypeInstanceObject& row = objectRow(TLV);
      if (owner.IsNewGroup()) statusTask(row.group.task, "L_STATUS_CREATE_GROUP");
      statusTask(row.user.task, "L_STATUS_CREATE_USER");
    }
    if (newService) statusTask(objectRow(TLV).service.task, "L_STATUS_CREATE_TCP");
  }

  if (GVAgent.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_GVA");
    statusTask(Task::CreateGovernorAgent);
  }
  if (GVServerUse.IsRegistered()) {
    report.Add("L_SUMMARY_CREATE_GVS_USE");
    statusTask(Task::CreateGovernorServer);
    statusTask(Task::SetUpGovernorServer);
  }

  if (GVServerNew.IsRegistered()) {
    if (GVServerUDF.IsRegistered() && GVServerUDF.GetOwner().IsNewUser()) {
      report.Add("L_SUMMARY_CREATE_GVS_UDF");
      statusUser(GVServerUDF);
    }
    report.Add("L_SUMMARY_CREATE_GVS_NEW");
    statusUser(GVServerNew);
    statusTask(Task::CreateGovernorInstance);
    statusTcp(GVServerNew, Task::GovernorInstanceTcpIp);
    // The one optional task of this block; the creation and start around it are listed without a
    // test.
    if (IsTaskActive(Task::GovernorInstanceAutoStart)) statusTask(Task::GovernorInstanceAutoStart);
    statusTask(Task::StartGovernorInstance);
    statusTask(Task::CreateGovernorServerOnNewInstance);
  }
}
