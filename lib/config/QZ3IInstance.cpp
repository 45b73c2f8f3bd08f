// Instance objects: registered, their protocols checked, tasks planned, command lines filled
// (see QZ3IInstance.h); their owners' checks are QZ3IInstanceOwner.cpp's.
#include "config/QZ3IInstance.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/QZ3ITrace.h"
#include "define/QZ3ISelection.h"
#include "define/QZ3ITask.h"
#include "system/QZ3ICatalog.h"
#include "system/QZ3IShell.h"

// Keeps the instances of an installation in a table shared by type, and turns their owner and
// protocol values into task statuses and command lines. Initialize enters an object in the table
// and clears it, Register gives it its names, and VerifyProtocols checks its services and ports.
// PrepareTasks then marks the tasks to run, and PrepareCommands fills their commands, reading the
// task statuses to choose between create and undo forms, so the statuses must be settled before it
// is called. The table also lets one object read another's values, as tlvServiceName does.
QZ3IInstance* QZ3IInstance::objects[10] = {};
TypeVString QZ3IInstance::releaseDirectory = "/usr/ZALqz3/V6.1";
TypeVString QZ3IInstance::installerDirectory = QZ3ICatalog::GetProgramDirectory().c_str();
TypeVString QZ3IInstance::defaultPassword;

namespace {

// The medium's helper that runs a command line as an owner, in the installer's directory.
constexpr const char* ownerHelperName = "qz3iexec";

// The value of a "label = value" line: after the first "=" and the blank that follows it.
TypeVString valueOf(const char* line) {
  const char* equals = std::strchr(line, '=');
  // A line without "=", an empty one included, gives an empty value.
  if (!equals) return "";
  ++equals;
  if (*equals == ' ') ++equals;
  return equals;
}

}  // namespace

// The table holds plain pointers, so a destroyed object has to take itself out or locateInstance
// would hand out a dangling one. Comparing with this leaves alone a slot that another object has
// since taken over.
QZ3IInstance::~QZ3IInstance() {
  for (QZ3IInstance*& object : objects)
    if (object == this) object = nullptr;
}

// Slot 0 of the ten stays unused, as types count from 1. A type out of range and a type without an
// object both give null, which callers have to test.
QZ3IInstance* QZ3IInstance::locateInstance(TypeInstance type) {
  return type >= 1 && type <= 9 ? objects[type] : nullptr;
}

const char* QZ3IInstance::tlvServiceName() {
  QZ3IInstance* tlv = locateInstance(INSTANCE_TLV_USER);
  return tlv ? tlv->protocol.GetServiceName() : "";
}

// Execution type 2 starts the program without a shell and waits for it, so the line is split at
// single spaces and quotes, pipes or semicolons have no special meaning. The result is 1 for exit
// status 0 and 0 for a failing status or a death by signal. The output is handed over on failure
// too, and holds standard output and standard error together.
int QZ3IInstance::runDirect(const char* line, TypeVString* output) {
  QZ3IShell shell;
  shell.Prepare(line);
  shell.Execute(2);
  if (output) *output = shell.GetExecuteOutput();
  return shell.IsSuccessful();
}

TypeVString QZ3IInstance::GetOwnerHelper() {
  TypeVString helper;
  helper.Format("%s/%s", installerDirectory.Print(), ownerHelperName);
  return helper;
}

// Runs a line through the owner helper: the helper's path and the owner are the first two
// arguments, and the line's pieces follow. Neither owner nor line may be null, since both are read
// unchecked.
int QZ3IInstance::runAsOwner(const char* owner, const char* line, TypeVString* output) {
  TypeVString helper = GetOwnerHelper();
  std::vector<std::string> words = {helper.Print(), owner};
  words.emplace_back();
  // "qz3 get dbm" becomes three arguments; two spaces in a row give an empty argument between
  // them, so the spacing of the line is kept in the argument list.
  for (const char* c = line; *c; ++c) {
    if (*c == ' ')
      words.emplace_back();
    else
      words.back() += *c;
  }
  // This text serves as the shell object's command for the trace. What runs is the word list, so a
  // blank in the helper's path or in the owner's name does not split it.
  TypeVString shown;
  shown.Format("%s %s %s", helper.Print(), owner, line);
  QZ3IShell shell;
  shell.Prepare(shown.Print(), words);
  shell.Execute(2);
  if (output) *output = shell.GetExecuteOutput();
  return shell.IsSuccessful();
}

// A second object initialized with the same type replaces the first in the table. A type outside 1
// to 9 is stored in the object but not entered, so locateInstance cannot find it.
void QZ3IInstance::Initialize(TypeInstance type) {
  QZ3ITrace::Scope scope("QZ3IInstance::Initialize()");
  QZ3ITrace::Integer("instanceType", type);
  instanceType = type;
  if (type >= 1 && type <= 9) objects[type] = this;
  Deregister();
  if (QZ3IProtocol::IsIPXRunning()) scanSockets();
}

// Lists the instances already on the machine, asks each usable one for its QZ3COMM setting, and
// reads the IPX values of those that use ipxspx. A failed listing ends the scan; a failure at one
// instance merely skips that instance.
void QZ3IInstance::scanSockets() {
  QZ3ITrace::Scope scope("QZ3IInstance::scanSockets()");
  TypeVString line, names;
  line.Format("%s/instance/qz3ilist", releaseDirectory.Print());
  if (!runDirect(line.Print(), &names)) return;
  // The loop ends because Token takes the line it returns off the front of names.
  while (names.IsNotNull()) {
    TypeVString name = names.Token('\n');
    // A listed name goes into a command line: one that could change it is passed over.
    if (name.IsNull() || IsUnsafe(name.Print())) continue;
    TypeVString comm;
    line.Format("%s/instance/qz3iset -i %s QZ3COMM", releaseDirectory.Print(), name.Print());
    // Grep answers with a negative number when the text is absent, so a list such as
    // "tcpip,ipxspx" passes as well as "ipxspx" alone.
    if (!runDirect(line.Print(), &comm) || comm.Grep("ipxspx") < 0) continue;
    QZ3ITrace::Log("Found QZ3COMM=ipxspx");
    TypeVString config;
    // This line needs the owner's profile and a pipe, which runDirect cannot provide, so it goes
    // through the helper.
    if (!runAsOwner(name.Print(), ". sqllib/qz3profile; qz3 get dbm cfg |grep IPX; qz3 terminate", &config))
      continue;
    // The three values are told apart by position alone: the first line is taken as file server,
    // the second as object name, the third as socket. The labels are not compared, so a change in
    // the order of the listing would mix them up.
    TypeVString server = valueOf(config.Token('\n'));
    TypeVString object = valueOf(config.Token('\n'));
    TypeVString socket = valueOf(config.Token('\n'));
    QZ3ITrace::String("fileServer", server.Print());
    QZ3ITrace::String("objectName", object.Print());
    QZ3ITrace::String("socketName", socket.Print());
    // The argument order differs from the reading order: the socket comes first here.
    QZ3IProtocol::DisableSocketName(socket.Print(), server.Print(), object.Print());
  }
}

// Clears the names but leaves the object in the table, where it can still be found until it is
// destroyed.
void QZ3IInstance::Shutdown() {
  QZ3ITrace::Scope scope("QZ3IInstance::Shutdown()");
  Deregister();
}

// The owner and the first protocol share one name. The second protocol is cleared because its
// service name is derived from the owner; VerifyProtocols registers it again when a node port is
// given. The fenced user is cleared too, so RegisterUDF has to follow this call.
void QZ3IInstance::Register(const char* name) {
  QZ3ITrace::Scope scope("QZ3IInstance::Register()");
  owner.Register(name);
  protocol.Register(name);
  secondProtocol.Deregister();
  fencedUser = "";
}

void QZ3IInstance::Deregister() {
  owner.Deregister();
  protocol.Deregister();
  secondProtocol.Deregister();
  fencedUser = "";
}

// Null or empty text means no separate fenced user; PrepareCommands then names the owner in that
// place.
void QZ3IInstance::RegisterUDF(const char* name) {
  fencedUser = name ? name : "";
  QZ3ITrace::String("fencedUser", fencedUser.Print());
}

// Runs the checks in a fixed order and returns 1 if none failed. After a failure the refused
// callback decides: 0 ends the checks at once, anything else goes on, but the result stays 0
// either way. A null ipx or nodePort leaves out its check.
int QZ3IInstance::VerifyProtocols(const char* service, const char* port, const TypeIpxValues* ipx,
                                  const char* nodePort, const ProtocolRefused& refused) {
  QZ3ITrace::Scope scope("QZ3IInstance::VerifyProtocols()");
  int passed = 1;
  // 1 when the checks go on after `check` on `p`.
  auto checked = [&](int ok, ProtocolCheck check, QZ3IProtocol& p) {
    if (ok) return 1;
    passed = 0;
    return refused(check, p);
  };
  if (!checked(protocol.VerifyTCP(service, port), ProtocolCheck::Service, protocol)) return 0;
  if (ipx && !checked(protocol.VerifyIPX(ipx->socket, ipx->server, ipx->object, ipx->registerIPX, ipx->user,
                                         ipx->password),
                      ProtocolCheck::Ipx, protocol))
    return 0;
  if (nodePort) {
    // The node port depends on the first protocol's TCP choice: without it the second protocol is
    // deselected and its port is not checked, which does not count as a failure.
    if (!protocol.IsSelectedTCP()) {
      secondProtocol.DeselectTCP();
    } else {
      TypeVString name = NodeServiceName();
      // Registered once, so that checking again after a refusal does not start the second protocol
      // afresh.
      if (!secondProtocol.IsRegistered()) secondProtocol.Register(owner.GetUserName());
      secondProtocol.SelectTCP();
      secondProtocol.AssignServiceName(name.Print());
      // The callback's answer is not needed here, as no check follows; a failure has already set
      // passed to 0.
      checked(secondProtocol.VerifyTCP(name.Print(), nodePort), ProtocolCheck::NodeService, secondProtocol);
    }
  }
  QZ3ITrace::Integer("passed", passed);
  return passed;
}

TypeVString QZ3IInstance::NodeServiceName() {
  TypeVString name;
  name.Format("QZ3_%s", owner.GetUserName());
  return name;
}

TypeVString QZ3IInstance::NodePortBeside(const char* port) {
  TypeVString beside;
  // Null, empty text and anything but digits give an empty result, so "50x", "-1" and " 50" are
  // all turned away before the conversion.
  if (!port || !*port || std::strspn(port, "0123456789") != std::strlen(port)) return beside;
  // A port past any port's range stays past it: the check refuses it as the number it is.
  long number = std::strtol(port, nullptr, 10);
  // The limit keeps the addition within the range of long. Digits too many for a long come back
  // from strtol as its largest value, which is then printed without adding to it.
  beside.Format("%ld", number < 1000000000L ? number + nodePortOffset : number);
  return beside;
}

int QZ3IInstance::IsRegistryCorrupted() {
  QZ3ITrace::Scope scope("QZ3IInstance::IsRegistryCorrupted()");
  // A registry file of at most one byte does not count as corrupted; the environment file is then
  // searched for an admin server entry. If that file cannot be opened, the answer stays 0.
  int corrupted = QZ3IIO::Size(registryFile) > 1;
  if (!corrupted && file.Open(environmentFile, "r")) {
    while (!corrupted && !file.IsEOF()) {
      TypeVString line = file.Read();
      corrupted = line.Grep("QZ3ADMINSERVER=") >= 0;
    }
    file.Close();
  }
  QZ3ITrace::Integer("corrupted", corrupted);
  return corrupted;
}

// Removes both files that IsRegistryCorrupted looks at as a whole, with any other settings in
// them, not just the admin server entry.
void QZ3IInstance::FixRegistry() {
  QZ3ITrace::Scope scope("QZ3IInstance::FixRegistry()");
  QZ3IIO::Remove(environmentFile);
  QZ3IIO::Remove(registryFile);
}

// Clear clears the required, typical and optional items below the given one, and All selects them.
// Any other kind selects the required and typical items and clears the optional ones.
void QZ3IInstance::PrepareSelection(TypePanelID item, TypeSelection kind) {
  QZ3ITrace::Scope scope("QZ3IInstance::PrepareSelection(,)");
  QZ3ITrace::Integer("item", item);
  QZ3ITrace::Integer("kind", kind);
  // The walk's cursor is shared: collect first, then touch.
  auto walk = [item](int mask, auto touch) {
    std::vector<TypePanelID> found;
    for (TypePanelID id = GetDependency(mask, item); id; id = GetDependencyNext(mask, item)) found.push_back(id);
    // IsEnabled is asked just before the item is touched, so an item that an earlier touch
    // disabled is passed over. Disabled items keep their value.
    for (TypePanelID id : found)
      if (IsEnabled(id)) touch(id);
  };
  auto select = [](TypePanelID id) { SelectApplyValue(id); };
  auto clear = [](TypePanelID id) { ClearValue(id); };
  if (kind == Selection::Clear)
    walk(DEP_REQUIRED | DEP_TYPICAL, clear);
  else
    walk(DEP_REQUIRED | DEP_TYPICAL, select);
  if (kind == Selection::All)
    walk(DEP_OPTIONAL, select);
  else
    walk(DEP_OPTIONAL, clear);
}

// A row without a group task gets no owner tasks at all. Group and user are judged apart: a new
// user in an existing group gets the user and password tasks but no group task.
void QZ3IInstance::ownerTasks(const TypeInstanceObject& row) {
  if (!row.group.task) return;
  if (owner.IsNewGroup()) SetTaskStatus(row.group.task, TaskStatus::Run);
  if (owner.IsNewUser()) {
    SetTaskStatus(row.user.task, TaskStatus::Run);
    SetTaskStatus(row.password.task, TaskStatus::Run);
  }
}

void QZ3IInstance::itemTask(TypeTaskID task) {
  // Only "to run" has commands for these tasks; any other answer leaves the task alone.
  if (GetItemTaskStatus(GetReference(task)) == TaskStatus::Run) SetTaskStatus(task, TaskStatus::Run);
}

// Does nothing for an unregistered object or a type without a row. Statuses are switched to run
// here and not reset, so a task set by an earlier call stays set after the choices change.
void QZ3IInstance::PrepareTasks() {
  QZ3ITrace::Scope scope("QZ3IInstance::PrepareTasks()");
  QZ3ITrace::Integer("instanceType", instanceType);
  const TypeInstanceObject* row = locateInstanceObject(instanceType);
  if (!IsRegistered() || !row) return;
  ownerTasks(*row);
  // Service tasks depend on both answers: TCP that is selected but not new gets none, though its
  // TCP/IP task may still run.
  auto newTCP = [](QZ3IProtocol& p) { return p.IsSelectedTCP() && p.IsNewTCP(); };
  switch (instanceType) {
    case INSTANCE_DATABASE:
      if (protocol.IsSelectedTCP()) {
        if (protocol.IsNewTCP()) SetTaskStatus(Task::InstanceService, TaskStatus::Run);
        SetTaskStatus(Task::InstanceTcpIp, TaskStatus::Run);
      }
      if (protocol.IsSelectedIPX()) {
        if (protocol.IsRegisteredIPX()) SetTaskStatus(Task::InstanceIpxRegistration, TaskStatus::Run);
        SetTaskStatus(Task::InstanceIpxSpx, TaskStatus::Run);
      }
      if (newTCP(secondProtocol)) SetTaskStatus(Task::InstanceNodeService, TaskStatus::Run);
      itemTask(Task::SampleDatabase);
      itemTask(Task::InstanceAutoStart);
      itemTask(Task::StartInstance);
      SetTaskStatus(Task::CreateInstance, TaskStatus::Run);
      break;
    case INSTANCE_ADMIN_SERVER:
      if (protocol.IsSelectedIPX()) {
        if (protocol.IsRegisteredIPX()) SetTaskStatus(Task::AdminIpxRegistration, TaskStatus::Run);
        SetTaskStatus(Task::AdminIpxSpx, TaskStatus::Run);
      }
      SetTaskStatus(Task::StartAdminServer, TaskStatus::Run);
      SetTaskStatus(Task::CreateAdminServer, TaskStatus::Run);
      break;
    case INSTANCE_LINK_FILE_MANAGER:
      if (newTCP(protocol)) SetTaskStatus(Task::LinkFileManagerService, TaskStatus::Run);
      SetTaskStatus(Task::SetUpLinkFileManager, TaskStatus::Run);
      SetTaskStatus(Task::StartLinkFileManager, TaskStatus::Run);
      SetTaskStatus(Task::CreateLinkFileManager, TaskStatus::Run);
      break;
    // This type has no creation task here; its service name is what the governor commands pick up
    // through tlvServiceName.
    case INSTANCE_TLV_USER:
      if (newTCP(protocol)) SetTaskStatus(Task::WorkloadService, TaskStatus::Run);
      break;
    case INSTANCE_GV_AGENT: SetTaskStatus(Task::CreateGovernorAgent, TaskStatus::Run); break;
    case INSTANCE_GV_SERVER_USE:
      SetTaskStatus(Task::CreateGovernorServer, TaskStatus::Run);
      SetTaskStatus(Task::SetUpGovernorServer, TaskStatus::Run);
      break;
    case INSTANCE_GV_SERVER_NEW:
      if (protocol.IsSelectedTCP()) {
        if (protocol.IsNewTCP()) SetTaskStatus(Task::GovernorInstanceService, TaskStatus::Run);
        SetTaskStatus(Task::GovernorInstanceTcpIp, TaskStatus::Run);
      }
      if (newTCP(secondProtocol)) SetTaskStatus(Task::GovernorInstanceNodeService, TaskStatus::Run);
      itemTask(Task::GovernorInstanceAutoStart);
      itemTask(Task::StartGovernorInstance);
      SetTaskStatus(Task::CreateGovernorInstance, TaskStatus::Run);
      SetTaskStatus(Task::CreateGovernorServerOnNewInstance, TaskStatus::Run);
      break;
    default: break;
  }
}

const char* QZ3IInstance::authentication() {
  const char* chosen = "SERVER";
  const TypeInstanceObject* row = locateInstanceObject(instanceType);
  // The two arrays are paired by index and must keep the same order. An entry of 0 is skipped, the
  // last selected one wins, and "SERVER" remains when none is selected or the type has no row.
  for (int i = 0; row && i < authenticationCount; ++i)
    if (row->authentication[i] && IsSelected(row->authentication[i])) chosen = authenticationValues[i];
  return chosen;
}

void QZ3IInstance::PrepareCommands() {
  QZ3ITrace::Scope scope("QZ3IInstance::PrepareCommands()");
  QZ3ITrace::Integer("instanceType", instanceType);
  // Both pointers refer to the shared static strings, which must not change while the commands are
  // being filled.
  const char* r = releaseDirectory.Print();
  const char* i = installerDirectory.Print();
  TypeVString o = owner.GetUserName();
  // Each task's own status picks its form: the undo status the undo form, the run status the create
  // form. Most forms take the same arguments (an undo "true" takes none and ignores them);
  // the rows whose undo form takes others are told apart here.
  auto undo = [](TypeTaskID task) { return GetTaskStatus(task) == TaskStatus::Undo; };
  // The fenced user of a creation; the start task runs only for an instance with its own.
  auto fenced = [this, &o](TypeTaskID startTask) -> TypeVString {
    // Without a fenced user, an owner "inst1" fills both the fenced user's and the owner's place
    // in the create command, and the start task is hidden. The unhide below matters when commands
    // are prepared again after a fenced user was added.
    if (fencedUser.IsNull()) {
      HideTask(startTask);
      return o;
    }
    UnhideTask(startTask);
    return fencedUser;
  };
  TypeVString netUser = protocol.GetUserName(), netPassword = protocol.GetPassword();
  TypeVString service = protocol.GetServiceName(), port = protocol.GetPortNumber();
  TypeVString socket = protocol.GetSocketName(), server = protocol.GetFileServer();
  TypeVString object = protocol.GetObjectName();
  switch (instanceType) {
    case INSTANCE_DATABASE:
      if (!undo(Task::CreateInstance)) {
        TypeVString user = fenced(Task::StartInstance);
        TypeVString auth = authentication();
        QZ3ITrace::String("authentication", auth.Print());
        SetCommand(Task::CreateInstance, r, auth.Print(), user.Print(), o.Print());
      } else {
        // The undo branch does not call fenced, so the start task stays hidden or shown as the
        // creation left it.
        SetCommand(Task::CreateInstance);
      }
      SetCommand(Task::InstanceAutoStart, r, o.Print());
      SetCommand(Task::SampleDatabase, i, o.Print());
      SetCommand(Task::StartInstance, i, o.Print());
      SetCommand(Task::InstanceTcpIp, i, o.Print(), service.Print(), o.Print(), "tcpip");
      // With TCP/IP selected as well, the value names both protocols; otherwise it names ipxspx
      // alone.
      SetCommand(Task::InstanceIpxSpx, i, o.Print(), server.Print(), object.Print(), socket.Print(), o.Print(),
                 protocol.IsSelectedTCP() ? "tcpip,ipxspx" : "ipxspx");
      SetCommand(Task::InstanceIpxRegistration, i, o.Print(), netUser.Print(), netPassword.Print());
      break;
    case INSTANCE_ADMIN_SERVER:
      SetCommand(Task::CreateAdminServer, r, o.Print());
      SetCommand(Task::StartAdminServer, i, o.Print());
      // Unlike the database instance, this command gets no socket and names both protocols
      // whatever the TCP choice is.
      SetCommand(Task::AdminIpxSpx, i, o.Print(), server.Print(), object.Print(), o.Print(), "tcpip,ipxspx");
      SetCommand(Task::AdminIpxRegistration, i, o.Print(), netUser.Print(), netPassword.Print());
      break;
    case INSTANCE_LINK_FILE_MANAGER:
      // The port number is passed here, not the service name that the TCP/IP commands take.
      SetCommand(Task::CreateLinkFileManager, r, port.Print(), o.Print());
      SetCommand(Task::SetUpLinkFileManager, i, o.Print());
      SetCommand(Task::StartLinkFileManager, i, o.Print());
      break;
    case INSTANCE_GV_AGENT:
      if (undo(Task::CreateGovernorAgent))
        SetCommand(Task::CreateGovernorAgent, r, o.Print());
      else
        SetCommand(Task::CreateGovernorAgent, r, tlvServiceName(), o.Print());
      break;
    case INSTANCE_GV_SERVER_NEW:
      // The undo form here takes the release directory and the owner, whereas undoing
      // CreateInstance takes no arguments.
      if (undo(Task::CreateGovernorInstance)) {
        SetCommand(Task::CreateGovernorInstance, r, o.Print());
      } else {
        TypeVString user = fenced(Task::StartGovernorInstance);
        TypeVString auth = authentication();
        QZ3ITrace::String("authentication", auth.Print());
        SetCommand(Task::CreateGovernorInstance, r, auth.Print(), user.Print(), o.Print());
      }
      SetCommand(Task::GovernorInstanceAutoStart, r, o.Print());
      SetCommand(Task::StartGovernorInstance, i, o.Print());
      SetCommand(Task::GovernorInstanceTcpIp, i, o.Print(), service.Print(), o.Print(), "tcpip");
      // The server has a status of its own, tested apart from the instance's, so one can be in its
      // undo form while the other is in its create form. The undo form leaves out the TLV service.
      if (undo(Task::CreateGovernorServerOnNewInstance))
        SetCommand(Task::CreateGovernorServerOnNewInstance, r, o.Print());
      else
        SetCommand(Task::CreateGovernorServerOnNewInstance, r, tlvServiceName(), o.Print());
      break;
    default: break;  // the other types have no commands of their own here
  }
}
