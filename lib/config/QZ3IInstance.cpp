// Instance objects: owner names proposed and checked, tasks planned, command lines filled
// (see QZ3IInstance.h).
#include "config/QZ3IInstance.h"

#include <sys/random.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "system/QZ3IShell.h"
#include "system/QZ3ISystem.h"
#include "core/QZ3ITrace.h"
#include "system/QZ3ICatalog.h"
#include "define/QZ3IRule.h"
#include "define/QZ3ISelection.h"
#include "define/QZ3ITask.h"

QZ3IInstance* QZ3IInstance::objects[10] = {};
TypeVString QZ3IInstance::releaseDirectory = "/usr/ZALqz3/V6.1";
TypeVString QZ3IInstance::installerDirectory = QZ3ICatalog::GetProgramDirectory().c_str();
TypeVString QZ3IInstance::defaultPassword;

namespace {

constexpr int nameLimit = 8;  // longest user or group name the product accepts

// The medium's helper that runs a command line as an owner, in the installer's directory.
constexpr const char* ownerHelperName = "qz3iexec";

// The setting of the default password; empty when unset, and then a password is drawn.
const char* defaultPasswordSetting() {
  const char* setting = std::getenv("QZ3IDEFPWD");
  return setting ? setting : "";
}

// The suffixes GenerateName tries, in order.
constexpr const char suffixes[] = "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Characters of a drawn default password: printable, none of them special to a shell or to
// the account files.
constexpr const char passwordAlphabet[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.+=@%^#,";
constexpr int drawnPasswordLength = 14;  // the longest password the response file accepts

// The listing tool of each type, below the release directory; nullptr = none.
const char* listingTool(TypeInstance type) {
  switch (type) {
    case QZ3IInstance::INSTANCE_DATABASE: return "%s/instance/qz3ilist";
    case QZ3IInstance::INSTANCE_ADMIN_SERVER: return "%s/instance/mgsilist";
    case QZ3IInstance::INSTANCE_LINK_FILE_MANAGER: return "%s/instance/rvktlist";
    default: return nullptr;
  }
}

// A user or group name that would change an account command: one holding a refused character,
// or one that passes for an option ("useradd -g GROUP -m -D"); or one that useradd and groupadd
// refuse (':' and ',' separate the fields of the account files), which would fail late in a run.
int isUnsafeName(const char* text) {
  return QZ3IInstance::IsUnsafe(text) || (text && *text && !QZ3IRule::IsAccountName(text)) ? 1 : 0;
}

// A whole decimal number greater than 99, as user and group IDs must be.
int isOwnerID(const char* text) {
  if (!text || !*text || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 9) return 0;
  return std::atol(text) > 99;
}

// The value of a "label = value" line: after the first "=" and the blank that follows it.
TypeVString valueOf(const char* line) {
  const char* equals = std::strchr(line, '=');
  if (!equals) return "";
  ++equals;
  if (*equals == ' ') ++equals;
  return equals;
}

}  // namespace

QZ3IInstance::~QZ3IInstance() {
  for (QZ3IInstance*& object : objects)
    if (object == this) object = nullptr;
}

QZ3IInstance* QZ3IInstance::locateInstance(TypeInstance type) {
  return type >= 1 && type <= 9 ? objects[type] : nullptr;
}

const char* QZ3IInstance::tlvServiceName() {
  QZ3IInstance* tlv = locateInstance(INSTANCE_TLV_USER);
  return tlv ? tlv->protocol.GetServiceName() : "";
}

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

int QZ3IInstance::runAsOwner(const char* owner, const char* line, TypeVString* output) {
  TypeVString helper = GetOwnerHelper();
  std::vector<std::string> words = {helper.Print(), owner};
  words.emplace_back();
  for (const char* c = line; *c; ++c) {
    if (*c == ' ')
      words.emplace_back();
    else
      words.back() += *c;
  }
  TypeVString shown;
  shown.Format("%s %s %s", helper.Print(), owner, line);
  QZ3IShell shell;
  shell.Prepare(shown.Print(), words);
  shell.Execute(2);
  if (output) *output = shell.GetExecuteOutput();
  return shell.IsSuccessful();
}

void QZ3IInstance::setNotNull(const char* label) {
  TypeVString field = ExpandString(label);
  message = ExpandString("L_NOT_NULL", field.Print());
}

void QZ3IInstance::traceOwner() {
  QZ3ITrace::String("userName", owner.GetUserName());
  QZ3ITrace::String("userId", owner.GetUID());
  QZ3ITrace::String("groupName", owner.GetGroupName());
  QZ3ITrace::String("groupId", owner.GetGID());
  QZ3ITrace::String("homeDirectory", owner.GetHomeDirectory());
  QZ3ITrace::Secret("password", owner.GetPassword());
}

const char* QZ3IInstance::GetDefaultPassword() {
  if (defaultPassword.IsNotNull()) return defaultPassword.Print();
  const char* setting = defaultPasswordSetting();
  if (*setting) {
    defaultPassword = setting;
    return defaultPassword.Print();
  }
  // Rejection sampling keeps every character equally likely.
  constexpr int size = sizeof passwordAlphabet - 1;
  constexpr int limit = 256 / size * size;
  std::string drawn;
  while (static_cast<int>(drawn.size()) < drawnPasswordLength) {
    unsigned char bytes[32];
    ssize_t got = ::getrandom(bytes, sizeof bytes, 0);
    if (got <= 0) continue;
    for (ssize_t i = 0; i < got && static_cast<int>(drawn.size()) < drawnPasswordLength; ++i)
      if (bytes[i] < limit) drawn += passwordAlphabet[bytes[i] % size];
    ::explicit_bzero(bytes, sizeof bytes);
  }
  defaultPassword = drawn;
  ::explicit_bzero(drawn.data(), drawn.size());
  return defaultPassword.Print();
}

void QZ3IInstance::ResetDefaultPassword() {
  ::explicit_bzero(defaultPassword.Print(), static_cast<size_t>(defaultPassword.Strlen()));
  defaultPassword = "";
}

void QZ3IInstance::Initialize(TypeInstance type) {
  QZ3ITrace::Scope scope("QZ3IInstance::Initialize()");
  QZ3ITrace::Integer("instanceType", type);
  instanceType = type;
  if (type >= 1 && type <= 9) objects[type] = this;
  Deregister();
  if (QZ3IProtocol::IsIPXRunning()) scanSockets();
}

void QZ3IInstance::scanSockets() {
  QZ3ITrace::Scope scope("QZ3IInstance::scanSockets()");
  TypeVString line, names;
  line.Format("%s/instance/qz3ilist", releaseDirectory.Print());
  if (!runDirect(line.Print(), &names)) return;
  while (names.IsNotNull()) {
    TypeVString name = names.Token('\n');
    // A listed name goes into a command line: one that could change it is passed over.
    if (name.IsNull() || IsUnsafe(name.Print())) continue;
    TypeVString comm;
    line.Format("%s/instance/qz3iset -i %s QZ3COMM", releaseDirectory.Print(), name.Print());
    if (!runDirect(line.Print(), &comm) || comm.Grep("ipxspx") < 0) continue;
    QZ3ITrace::Log("Found QZ3COMM=ipxspx");
    TypeVString config;
    if (!runAsOwner(name.Print(), ". sqllib/qz3profile; qz3 get dbm cfg |grep IPX; qz3 terminate", &config))
      continue;
    TypeVString server = valueOf(config.Token('\n'));
    TypeVString object = valueOf(config.Token('\n'));
    TypeVString socket = valueOf(config.Token('\n'));
    QZ3ITrace::String("fileServer", server.Print());
    QZ3ITrace::String("objectName", object.Print());
    QZ3ITrace::String("socketName", socket.Print());
    QZ3IProtocol::DisableSocketName(socket.Print(), server.Print(), object.Print());
  }
}

void QZ3IInstance::Shutdown() {
  QZ3ITrace::Scope scope("QZ3IInstance::Shutdown()");
  Deregister();
}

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

void QZ3IInstance::RegisterUDF(const char* name) {
  fencedUser = name ? name : "";
  QZ3ITrace::String("fencedUser", fencedUser.Print());
}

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
    if (!protocol.IsSelectedTCP()) {
      secondProtocol.DeselectTCP();
    } else {
      TypeVString name = NodeServiceName();
      if (!secondProtocol.IsRegistered()) secondProtocol.Register(owner.GetUserName());
      secondProtocol.SelectTCP();
      secondProtocol.AssignServiceName(name.Print());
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
  if (!port || !*port || std::strspn(port, "0123456789") != std::strlen(port)) return beside;
  // A port past any port's range stays past it: the check refuses it as the number it is.
  long number = std::strtol(port, nullptr, 10);
  beside.Format("%ld", number < 1000000000L ? number + nodePortOffset : number);
  return beside;
}

int QZ3IInstance::IsRegistryCorrupted() {
  QZ3ITrace::Scope scope("QZ3IInstance::IsRegistryCorrupted()");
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

void QZ3IInstance::FixRegistry() {
  QZ3ITrace::Scope scope("QZ3IInstance::FixRegistry()");
  QZ3IIO::Remove(environmentFile);
  QZ3IIO::Remove(registryFile);
}

void QZ3IInstance::PrepareSelection(TypePanelID item, TypeSelection kind) {
  QZ3ITrace::Scope scope("QZ3IInstance::PrepareSelection(,)");
  QZ3ITrace::Integer("item", item);
  QZ3ITrace::Integer("kind", kind);
  // The walk's cursor is shared: collect first, then touch.
  auto walk = [item](int mask, auto touch) {
    std::vector<TypePanelID> found;
    for (TypePanelID id = GetDependency(mask, item); id; id = GetDependencyNext(mask, item)) found.push_back(id);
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

void QZ3IInstance::PrepareTasks() {
  QZ3ITrace::Scope scope("QZ3IInstance::PrepareTasks()");
  QZ3ITrace::Integer("instanceType", instanceType);
  const TypeInstanceObject* row = locateInstanceObject(instanceType);
  if (!IsRegistered() || !row) return;
  ownerTasks(*row);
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
  for (int i = 0; row && i < authenticationCount; ++i)
    if (row->authentication[i] && IsSelected(row->authentication[i])) chosen = authenticationValues[i];
  return chosen;
}

void QZ3IInstance::PrepareCommands() {
  QZ3ITrace::Scope scope("QZ3IInstance::PrepareCommands()");
  QZ3ITrace::Integer("instanceType", instanceType);
  const char* r = releaseDirectory.Print();
  const char* i = installerDirectory.Print();
  TypeVString o = owner.GetUserName();
  // Each task's own status picks its form: the undo status the undo form, the run status the create
  // form. Most forms take the same arguments (an undo "true" takes none and ignores them);
  // the rows whose undo form takes others are told apart here.
  auto undo = [](TypeTaskID task) { return GetTaskStatus(task) == TaskStatus::Undo; };
  // The fenced user of a creation; the start task runs only for an instance with its own.
  auto fenced = [this, &o](TypeTaskID startTask) -> TypeVString {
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
        SetCommand(Task::CreateInstance);
      }
      SetCommand(Task::InstanceAutoStart, r, o.Print());
      SetCommand(Task::SampleDatabase, i, o.Print());
      SetCommand(Task::StartInstance, i, o.Print());
      SetCommand(Task::InstanceTcpIp, i, o.Print(), service.Print(), o.Print(), "tcpip");
      SetCommand(Task::InstanceIpxSpx, i, o.Print(), server.Print(), object.Print(), socket.Print(), o.Print(),
                 protocol.IsSelectedTCP() ? "tcpip,ipxspx" : "ipxspx");
      SetCommand(Task::InstanceIpxRegistration, i, o.Print(), netUser.Print(), netPassword.Print());
      break;
    case INSTANCE_ADMIN_SERVER:
      SetCommand(Task::CreateAdminServer, r, o.Print());
      SetCommand(Task::StartAdminServer, i, o.Print());
      SetCommand(Task::AdminIpxSpx, i, o.Print(), server.Print(), object.Print(), o.Print(), "tcpip,ipxspx");
      SetCommand(Task::AdminIpxRegistration, i, o.Print(), netUser.Print(), netPassword.Print());
      break;
    case INSTANCE_LINK_FILE_MANAGER:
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
      if (undo(Task::CreateGovernorServerOnNewInstance))
        SetCommand(Task::CreateGovernorServerOnNewInstance, r, o.Print());
      else
        SetCommand(Task::CreateGovernorServerOnNewInstance, r, tlvServiceName(), o.Print());
      break;
    default: break;  // the other types have no commands of their own here
  }
}

void QZ3IInstance::AssignName(const char* user, const char* group) {
  QZ3ITrace::Scope scope("QZ3IInstance::AssignName(,)");
  owner.Register(user);
  if (owner.IsNewUser()) {
    owner.RegisterGroup(group);
    owner.SetHomeDirectory(newHome(owner.GetUserName()).Print());
  }
  traceOwner();
}

TypeVString QZ3IInstance::ProposedHome(const char* user) {
  QZ3ISecurity account(user);
  return account.IsNewUser() ? newHome(user) : TypeVString(account.GetHomeDirectory());
}

TypeVString QZ3IInstance::newHome(const char* user) {
  TypeVString home;
  home.Format("/home/%s", user ? user : "");
  return home;
}

void QZ3IInstance::GenerateName(const char* userStem, const char* groupStem) {
  QZ3ITrace::Scope scope("QZ3IInstance::GenerateName(,)");
  TypeVString user, group;
  for (const char* c = suffixes; *c; ++c) {
    user.Format("%s%c", userStem ? userStem : "", *c);
    group.Format("%s%c", groupStem ? groupStem : "", *c);
    AssignName(user.Print(), group.Print());
    if (!IsExist(user.Print())) break;
  }
}

int QZ3IInstance::IsExist(const char* name) {
  QZ3ITrace::Scope scope("QZ3IInstance::IsExist()");
  const char* tool = listingTool(instanceType);
  if (!tool) return 0;
  TypeVString line, listing;
  line.Format(tool, releaseDirectory.Print());
  int found = 0;
  if (runDirect(line.Print(), &listing)) {
    while (!found && listing.IsNotNull()) {
      TypeVString entry = listing.Token('\n');
      found = entry == name;
    }
  }
  QZ3ITrace::String("name", name ? name : "");
  QZ3ITrace::Integer("found", found);
  return found;
}

int QZ3IInstance::IsExist() {
  QZ3ITrace::Scope scope("QZ3IInstance::IsExist()");
  int found = 0;
  TypeVString line;
  switch (instanceType) {
    case INSTANCE_DATABASE: found = QZ3IIO::Size(registryFile) > 1; break;
    case INSTANCE_ADMIN_SERVER:
    case INSTANCE_LINK_FILE_MANAGER:
      line.Format(listingTool(instanceType), releaseDirectory.Print());
      found = runDirect(line.Print());
      break;
    case INSTANCE_TLV_USER: {
      static const char* const lookups[] = {"grep ^tlv: /etc/passwd", "ypmatch tlv passwd", "nismatch tlv passwd"};
      int service = QZ3ISystem::SecurityPasswd();
      found = runDirect(lookups[service >= 0 && service <= 2 ? service : 0]);
      break;
    }
    default: break;
  }
  QZ3ITrace::Integer("found", found);
  return found;
}

int QZ3IInstance::VerifyName(const char* user, const char* uid, int uidMayBeEmpty, const char* group,
                             const char* gid, int gidMayBeGenerated, const char* home, const char* password,
                             const char* passwordAgain) {
  QZ3ITrace::Scope scope("QZ3IInstance::VerifyName(,,,,,,,,)");
  TypeVString userName = user, userId = uid, groupName = group, groupId = gid, homeDirectory = home;
  TypeVString first = password, second = passwordAgain;
  if (!verifyUserGiven(userName)) return verified(0);
  int result = 1;
  auto fail = [&](const char* key) {
    message = key;
    result = 0;
  };
  // Values that reach command lines are refused before anything runs.
  const struct {
    const TypeVString& value;
    const char* key;
  } fields[] = {{userName, "QZI1652E"},
                {userId, "QZI1651E"},
                {groupName, "QZI1665E"},
                {groupId, "QZI1663E"},
                {homeDirectory, "QZI1654E"}};
  for (const auto& field : fields)
    if (IsUnsafe(field.value.Print())) fail(field.key);
  if (isUnsafeName(userName.Print())) fail("QZI1652E");
  if (isUnsafeName(groupName.Print())) fail("QZI1665E");
  if (homeDirectory.IsNotNull() && homeDirectory.AsChar(1) != '/') fail("QZI1654E");  // absolute only
  if (!result) return verified(0);

  // IDs are numbers: written with leading zeros they name the same ID, and they go on in the
  // form the account tools read.
  for (TypeVString* id : {&userId, &groupId}) {
    long number = QZ3ISecurity::GetAccountID(id->Print());
    if (number >= 0) *id = std::to_string(number).c_str();
  }

  owner.Register(userName.Print());
  if (!owner.IsNewUser()) {
    if (userId.IsNotNull() && userId != owner.GetUID())
      fail("QZI1651E");
    else if (homeDirectory.IsNotNull() && homeDirectory != owner.GetHomeDirectory())
      fail("QZI1654E");
    else {
      if (first.IsNotNull() || second.IsNotNull()) message = "L_IGNORE_PASSWORD";
      if (groupName.IsNotNull() && groupName != owner.GetGroupName())
        fail("QZI1666E");  // the user's group is another
      else if (groupId.IsNotNull() && groupId != owner.GetGID())
        fail("QZI1664E");  // its group has another ID
    }
  } else if (!verifyNewOwner(userName, userId, uidMayBeEmpty, groupName, groupId, gidMayBeGenerated, homeDirectory,
                             first, second)) {
    result = 0;
  }
  if (IsExist(userName.Print())) fail("QZI1657E");

  traceOwner();
  QZ3ITrace::Integer("isNewUser", owner.IsNewUser());
  return verified(result);
}

// The checks of an owner that does not exist yet: password, IDs, names and group.
int QZ3IInstance::verifyNewOwner(const TypeVString& userName, const TypeVString& userId, int uidMayBeEmpty,
                                 const TypeVString& groupName, const TypeVString& groupId, int gidMayBeGenerated,
                                 const TypeVString& homeDirectory, TypeVString first, TypeVString second) {
  int result = 1;
  auto fail = [&](const char* key) {
    message = key;
    result = 0;
  };
  auto failEmpty = [&](const char* label) {
    setNotNull(label);
    result = 0;
  };
  if (first.IsNull() && second.IsNull()) {
    first = second = GetDefaultPassword();
    // A drawn password is never shown: the notice says so rather than speak of a default, and
    // names the user, once for whom and once for the passwd command.
    if (*defaultPasswordSetting())
      message = ExpandString("L_DEFAULT_PASSWORD");
    else
      message = ExpandString("L_DRAWN_PASSWORD", userName, userName);
  }
  if (first == second)
    owner.SetPassword(first.Print());
  else
    fail("QZI1655E");
  if (QZ3ISystem::SecurityPasswd() != 0) fail("QZI1720E");
  if (homeDirectory.IsNotNull()) owner.SetHomeDirectory(homeDirectory.Print());
  if (userId.IsNull()) {
    // The installer chooses the ID, passing over the IDs given in this run: the one useradd
    // would choose may be one of them, given to an owner created later.
    if (!uidMayBeEmpty)
      failEmpty("MSP_I_L_UID");
    else if (QZ3ISystem::SecurityPasswd() == 0 && !owner.PlanUser(""))
      fail("QZI1651E");
  } else {
    owner.SetUID(userId.Print());
    // Not in use, and not given or planned for another user of this run.
    if (!isOwnerID(userId.Print()) || !owner.IsNewUID(userId.Print()) || !owner.PlanUser(userId.Print()))
      fail("QZI1651E");
  }
  if (userName.Strlen() > nameLimit) fail("QZI1652E");
  if (groupName.IsNull()) {
    failEmpty("MSP_I_L_GNAME");
  } else {
    owner.RegisterGroup(groupName.Print());
    if (groupId.IsNull()) {
      // An existing group keeps its own ID; only a new one is given the next free ID.
      if (!gidMayBeGenerated)
        failEmpty("MSP_I_L_GID");
      else if (owner.IsNewGroup()) {
        // The ID the run plans for this group (another owner's, or given for it), or else
        // the next free one.
        if (QZ3ISystem::SecurityGroup() != 0)
          fail("QZI1720E");
        else if (!owner.PlanGroup(""))
          fail("QZI1653E");  // the ID given for this group is another group's too
      }
    } else if (!owner.IsNewGroup()) {
      if (groupId != owner.GetGID()) fail("QZI1664E");  // the group exists with another ID
    } else {
      if (QZ3ISystem::SecurityGroup() != 0) fail("QZI1720E");
      owner.SetGID(groupId.Print());
      // Not an ID a new group may have; or taken, by a group or by another of this run.
      if (!isOwnerID(groupId.Print()))
        fail("QZI1663E");
      else if (!owner.IsNewGID(groupId.Print()) || !owner.PlanGroup(groupId.Print()))
        fail("QZI1653E");
    }
    if (groupName.Strlen() > nameLimit) fail("QZI1665E");
  }
  return result;
}

int QZ3IInstance::VerifyName(const char* user, const char* group) {
  QZ3ITrace::Scope scope("QZ3IInstance::VerifyName(,)");
  TypeVString userName = user, groupName = group;
  if (!verifyUserGiven(userName) || !verifyUserSafe(userName)) return verified(0);
  int result = 1;
  if (isUnsafeName(groupName.Print())) {
    message = "QZI1665E";
    result = 0;
  } else {
    owner.Register(userName.Print());
    if (owner.IsNewUser()) {
      if (QZ3ISystem::SecurityPasswd() != 0) {
        message = "QZI1720E";
        result = 0;
      } else if (groupName.IsNull()) {
        setNotNull("MSP_I_L_GNAME");
        result = 0;
      } else {
        owner.RegisterGroup(groupName.Print());
        // A new account never gets an empty password.
        owner.SetPassword(GetDefaultPassword());
        if (groupName.Strlen() > nameLimit) {
          message = "QZI1665E";
          result = 0;
        } else if (!owner.PlanUser("")) {
          // Its IDs are chosen as the other owners' are: the ones that useradd and groupadd
          // would choose may be planned for an owner created after it in the run.
          message = "QZI1651E";
          result = 0;
        } else if (owner.IsNewGroup() && QZ3ISystem::SecurityGroup() == 0 && !owner.PlanGroup("")) {
          message = "QZI1653E";
          result = 0;
        }
      }
    }
    traceOwner();
  }
  return verified(result);
}

int QZ3IInstance::VerifyName(const char* user, int mayBeNew) {
  QZ3ITrace::Scope scope("QZ3IInstance::VerifyName(,)");
  TypeVString userName = user;
  if (!verifyUserGiven(userName) || !verifyUserSafe(userName)) return verified(0);
  int result = 1;
  owner.Register(userName.Print());
  if (owner.IsNewUser()) {
    if (!mayBeNew) {
      message = "QZI1101E";
      result = 0;
    } else if (QZ3ISystem::SecurityPasswd() != 0) {
      message = "QZI1720E";
      result = 0;
    } else {
      owner.SetPassword(GetDefaultPassword());  // a new account never gets an empty password
    }
  }
  traceOwner();
  return verified(result);
}

int QZ3IInstance::verifyUserGiven(const TypeVString& userName) {
  message = "";
  if (userName.IsNotNull()) return 1;
  setNotNull("MSP_I_L_UNAME");
  return 0;
}

int QZ3IInstance::verifyUserSafe(const TypeVString& userName) {
  if (!isUnsafeName(userName.Print())) return 1;
  message = "QZI1652E";
  return 0;
}

int QZ3IInstance::verified(int result) {
  QZ3ITrace::String("message", message.Print());
  QZ3ITrace::Integer("result", result);
  return result;
}
