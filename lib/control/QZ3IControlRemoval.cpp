// A removal: what the run of a receipt made, taken back newest first with the undo steps of the
// failure rule, after the checks that nothing made later needs it (see QZ3IControl.h).
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "control/QZ3IControl.h"
#include "control/QZ3IReceipt.h"
#include "core/QZ3ITimer.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ITask.h"
#include "system/QZ3IShell.h"

using json = nlohmann::ordered_json;

int QZ3IControl::removing = 0;

namespace {
constexpr TypeCommandCode setGlobalVariable = 2002;  // "%s/instance/qz3iset -g %s=%s"
}  // namespace

namespace {

// A receipt's text, or "" when the member is missing or no text.
std::string text(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

long number(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<long>() : -1;
}

// The task a receipt's entry names; 0 for none or a number no task has.
TypeTaskID taskOf(const json& j) {
  long n = number(j, "task");
  return TypeTaskID(n > 0 && n < 100000 ? static_cast<int>(n) : 0);
}

const json& list(const json& j, const char* key) {
  static const json none = json::array();
  auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : none;
}

// An account or service name as the installer makes them: nothing that a command or a path
// could take for more than a name.
bool isName(const std::string& s) {
  if (s.empty() || s.size() > 32 || s[0] == '-' || s[0] == '.') return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

// An absolute path of plain names, not "/" and without "." or ".." parts.
bool isPlainPath(const std::string& s) {
  if (s.size() < 2 || s[0] != '/' || s.back() == '/' || QZ3IProtocol::IsUnsafe(s.c_str())) return false;
  for (std::size_t at = 1; at < s.size();) {
    std::size_t next = s.find('/', at);
    std::string part = s.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (part.empty() || part == "." || part == "..") return false;
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return true;
}

// The object of the per-object table named `name`: its type, or 0.
TypeInstance objectType(const std::string& name) {
  for (const TypeInstanceObject& row : QZ3IInstance::instanceObject)
    if (name == row.name) return row.type;
  return 0;
}

bool isTask(TypeTaskID id) {
  for (TypeTaskID task = Task::FirstPackage; task != 0; task = QZ3IDefinition::GetTaskNext(task))
    if (task == id) return true;
  return false;
}

// The databases of an instance other than the sample, as its home holds them.
std::vector<std::string> otherDatabases(const std::string& home) {
  std::vector<std::string> names;
  DIR* d = ::opendir((home + "/sqllib/db").c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != ".." && n != "SAMPLE") names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// 1 when the home holds only the files recorded (and, for an instance's owner, what its tools
// keep under sqllib, which goes with the instance); else 0 with the others found.
int onlyRecordedFiles(const std::string& home, const json& recorded, bool instanceHome,
                      std::vector<std::string>& others) {
  std::set<std::string> files;
  for (const json& f : recorded)
    if (f.is_string()) files.insert(f.get<std::string>());
  json present = QZ3IControl::HomeFiles(home.c_str());
  if (!present.is_array()) {
    others.emplace_back("more than can be listed");
    return 0;
  }
  for (const json& f : present) {
    std::string p = f.get<std::string>();
    if (files.count(p) || (instanceHome && (p == "sqllib" || p.rfind("sqllib/", 0) == 0))) continue;
    others.push_back(p);
  }
  return others.empty() ? 1 : 0;
}

}  // namespace

int QZ3IControl::ReadReceipt(const char* given, QZ3IReceipt& receipt, std::string& why) {
  std::string file;
  if (!given || !*given) {
    std::vector<std::string> names = QZ3IReceipt::List(QZ3IReceipt::directory);
    if (names.empty()) {
      why = ExpandString("L_REMOVE_NO_RECEIPT", QZ3IReceipt::directory);
      return 0;
    }
    file = std::string(QZ3IReceipt::directory) + "/" + names.back();
  } else {
    file = std::strchr(given, '/') ? given : std::string(QZ3IReceipt::directory) + "/" + given;
  }
  if (receipt.Read(file, why)) return 1;
  why = ExpandString("L_REMOVE_UNREADABLE", why.c_str());
  return 0;
}

int QZ3IControl::PlanRemoval(QZ3IReceipt& receipt, TypeRemovalPlan& plan) {
  QZ3ITrace::Scope trace("QZ3IControl::PlanRemoval()");
  const json& r = receipt.document;
  std::string name = receipt.path.substr(receipt.path.rfind('/') + 1);
  std::set<TypeTaskID> left;
  for (const json& t : list(r, "left"))
    if (t.is_number_integer() && isTask(TypeTaskID(t.get<int>()))) left.insert(TypeTaskID(t.get<int>()));
  if (left.empty()) {
    plan.nothingLeft = 1;
    return 1;
  }
  auto damaged = [this, &plan](const std::string& what) {
    plan.refusals.push_back(ExpandString("L_REMOVE_DAMAGED", what.c_str()));
  };
  std::set<TypeTaskID> accounted;
  // The objects' owners, groups and services as the run made them.
  std::set<std::string> madeUsers;
  for (const json& u : list(r, "users")) madeUsers.insert(text(u, "name"));
  for (const json& o : list(r, "objects")) {
    TypeInstance type = objectType(text(o, "object"));
    std::string owner = text(o, "owner");
    if (!type || !isName(owner)) return damaged(o.dump()), 0;
    // The creation task is the table's for the object, whatever the receipt says.
    const TypeObjectCreation* creation = nullptr;
    for (const TypeObjectCreation& c : objectCreation)
      if (c.type == type) creation = &c;
    if (!creation || number(o, "task") != creation->task) return damaged(o.dump()), 0;
    QZ3IInstance& object = GetInstance(type);
    object.GetOwner().Register(owner.c_str());
    object.GetProtocol().Register(owner.c_str());
    accounted.insert(creation->task);
  }
  for (const json& u : list(r, "users")) {
    TypeInstance type = objectType(text(u, "object"));
    std::string user = text(u, "name"), group = text(u, "group"), home = text(u, "home");
    if (!type || !isName(user) || (!group.empty() && !isName(group))) return damaged(u.dump()), 0;
    QZ3ISecurity& owner = GetInstance(type).GetOwner();
    owner.Register(user.c_str());
    const TypeInstanceObject& row = *QZ3IInstance::locateInstanceObject(type);
    accounted.insert(row.user.task);
    accounted.insert(row.password.task);
    if (!left.count(row.user.task)) continue;
    if (owner.IsNewUser()) {
      // Gone already: nothing of it is left to take back.
      left.erase(row.user.task);
      left.erase(row.password.task);
      continue;
    }
    if (!group.empty()) owner.RegisterGroup(group.c_str());
    // The home goes with the user only when it is where the run made it and holds nothing but
    // what the run put there (what the instance's tools keep under sqllib goes with the instance).
    int owned = 0;
    std::string now = owner.GetHomeDirectory();
    auto recorded = u.find("files");
    if (u.value("home_made", false) && now == home && isPlainPath(home) && recorded != u.end() &&
        recorded->is_array()) {
      bool instanceHome = false;
      for (const json& o : list(r, "objects")) instanceHome = instanceHome || text(o, "owner") == user;
      std::vector<std::string> others;
      owned = onlyRecordedFiles(home, *recorded, instanceHome, others);
      if (!owned) {
        std::string named;
        for (std::size_t i = 0; i < others.size() && i < 3; ++i) named += (i ? ", " : "") + others[i];
        if (others.size() > 3) named += ", ...";
        plan.kept.push_back(ExpandString("L_REMOVE_HOME_KEPT", home.c_str(), named.c_str()));
      }
    }
    owner.SetHomeDirectoryOwned(owned);
  }
  for (const json& g : list(r, "groups")) {
    TypeInstance type = objectType(text(g, "object"));
    std::string group = text(g, "name");
    if (!type || !isName(group)) return damaged(g.dump()), 0;
    const TypeInstanceObject& row = *QZ3IInstance::locateInstanceObject(type);
    accounted.insert(row.group.task);
    if (!left.count(row.group.task)) continue;
    struct ::group* entry = ::getgrnam(group.c_str());
    if (!entry) {
      left.erase(row.group.task);
      continue;
    }
    GetInstance(type).GetOwner().RegisterGroup(group.c_str());
    // A user that the run did not make has it as its primary group now: it stays.
    ::setpwent();
    while (struct ::passwd* pw = ::getpwent())
      if (pw->pw_gid == entry->gr_gid && !madeUsers.count(pw->pw_name))
        plan.refusals.push_back(ExpandString("L_REMOVE_GROUP_NEEDED", group.c_str(), pw->pw_name));
    ::endpwent();
  }
  for (const json& s : list(r, "services")) {
    TypeInstance type = objectType(text(s, "object"));
    std::string service = text(s, "name"), line = text(s, "line");
    long port = number(s, "port");
    TypeTaskID task = taskOf(s);
    const TypeInstanceObject* row = type ? QZ3IInstance::locateInstanceObject(type) : nullptr;
    if (!row || !isName(service) || port <= 0 || (task != row->service.task && task != row->secondService.task))
      return damaged(s.dump()), 0;
    accounted.insert(task);
    if (!left.count(task)) continue;
    // Only the entry as the run wrote it: one changed or gone since is not the run's any more.
    bool present = false;
    std::ifstream in("/etc/services");
    for (std::string l; std::getline(in, l);) present = present || (!line.empty() && l == line);
    if (!present) {
      left.erase(task);
      continue;
    }
    QZ3IProtocol& p =
        task == row->service.task ? GetInstance(type).GetProtocol() : GetInstance(type).GetSecondProtocol();
    if (!p.IsRegistered()) p.Register(GetInstance(type).GetOwner().GetUserName());
    p.AssignServiceName(service.c_str());
    p.AssignPortNumber(std::to_string(port).c_str());
    p.SelectTCP();
  }
  for (const json& p : list(r, "packages")) {
    TypeTaskID task = taskOf(p);
    std::string package = text(p, "name");
    TypePackageCode code = 0;
    for (TypePackageCode c = GetPackageNext(0); c != 0; c = GetPackageNext(c))
      if (GetPackageTask(c) == task && package == GetPackageName(c)) code = c;
    if (!code) return damaged(p.dump()), 0;
    accounted.insert(task);
    if (!left.count(task)) continue;
    if (!product.IsPackageInstalled(code)) {
      left.erase(task);
      continue;
    }
    // A later run that needs it and is not taken back keeps it.
    for (const std::string& later : QZ3IReceipt::List(QZ3IReceipt::directory)) {
      if (later <= name) continue;
      QZ3IReceipt next;
      std::string why;
      if (!next.Read(std::string(QZ3IReceipt::directory) + "/" + later, why) ||
          list(next.document, "left").empty())
        continue;
      for (const json& used : list(next.document, "uses"))
        if (used.is_string() && used.get<std::string>() == package)
          plan.refusals.push_back(ExpandString("L_REMOVE_PACKAGE_NEEDED", package.c_str(), later.c_str()));
    }
  }
  for (const json& d : list(r, "documentation")) {
    TypeTaskID task = taskOf(d);
    if (task != Task::Links && (task < Task::FirstDocumentation || task > Task::LastDocumentation))
      return damaged(d.dump()), 0;
    accounted.insert(task);
  }
  // A machine's registry variable goes back to its value before the run; one that cannot be
  // passed as it stood stays, and is named. An object's settings go with the object.
  std::map<TypeTaskID, std::string> restored;
  for (const json& s : list(r, "settings")) {
    TypeTaskID task = taskOf(s);
    if (task < Task::InstanceParametersFirst || !isTask(task)) return damaged(s.dump()), 0;
    accounted.insert(task);
    if (!left.count(task) || task < Task::GlobalRegistryFirst || task > Task::GlobalRegistryLast) continue;
    auto before = s.find("before");
    if (before == s.end() || !before->is_string()) continue;
    std::string value = before->get<std::string>();
    if (!value.empty() && QZ3IProtocol::IsUnsafe(value.c_str())) {
      plan.kept.push_back(ExpandString("L_REMOVE_SETTING_KEPT", GetTaskLabel(task), value.c_str()));
      continue;
    }
    restored[task] = value;
  }
  // An instance that holds databases other than the sample stays, and with it all it needs.
  for (const json& o : list(r, "objects")) {
    if (objectType(text(o, "object")) != QZ3IInstance::INSTANCE_DATABASE) continue;
    if (!left.count(Task::CreateInstance)) continue;
    struct ::passwd* pw = ::getpwnam(text(o, "owner").c_str());
    if (!pw) continue;
    for (const std::string& db : otherDatabases(pw->pw_dir))
      plan.refusals.push_back(ExpandString("L_REMOVE_INSTANCE_NEEDED", text(o, "owner").c_str(), db.c_str()));
  }
  // An object that runs is stopped before it is dropped, also when the run did not start it
  // itself (the sample database starts the instance).
  for (const TypeObjectCreation& c : objectCreation) {
    if (!left.count(c.task) || c.start == 0 || left.count(c.start)) continue;
    struct ::passwd* pw = ::getpwnam(GetInstance(c.type).GetOwner().GetUserName());
    struct stat st {};
    if (pw && ::stat((std::string(pw->pw_dir) + "/" + c.running).c_str(), &st) == 0) {
      left.insert(c.start);
      accounted.insert(c.start);
    }
  }
  // Every task left is one the receipt accounts for, or a step of an object it made (a start,
  // a protocol's set-up, the sample); an account's or a service's task only through its entry.
  std::set<TypeTaskID> ofAccounts;
  for (const TypeInstanceObject& row : QZ3IInstance::instanceObject)
    for (const TypeMetaTask& t : {row.group, row.user, row.password, row.service, row.secondService})
      if (t.task) ofAccounts.insert(t.task);
  for (TypeTaskID task : left) {
    bool ofObject = Task::isConfiguration(task) && !ofAccounts.count(task) && !list(r, "objects").empty();
    if (!accounted.count(task) && !ofObject) return damaged(std::to_string(task)), 0;
  }

  // The undo forms of the tasks left, as the failure rule's clean-up makes them.
  for (TypeTaskID task : left) SetTaskStatus(task, TaskStatus::Undo);
  prepareUndoCommands();
  // What the product's tools made, whose creation's undo is "true", goes with the tool that
  // drops it.
  for (const TypeObjectCreation& c : objectCreation) {
    if (!left.count(c.task) || c.drop == 0) continue;
    if (*GetCommand(c.task) && std::strcmp(GetCommand(c.task), "true") != 0) continue;
    SetCommandFrom(c.task, c.drop, releaseDirectory, GetInstance(c.type).GetOwner().GetUserName());
  }
  // The variable's name is the table's; only its value before comes from the receipt.
  for (const auto& [task, value] : restored)
    SetCommandFrom(task, setGlobalVariable, releaseDirectory, GetTaskLabel(task), value.c_str());
  for (TypeTaskID task = GetTaskPrevious(0); task != 0; task = GetTaskPrevious(task)) {
    if (!left.count(task)) continue;
    plan.tasks.push_back(task);
    TypeVString line = removalLine(task);
    if (line.IsNotNull()) {
      plan.takesBack.push_back(line.Print());
      plan.takesBackTask.push_back(task);
    }
  }
  // What the run left in the receipt but is gone already needs no step.
  plan.gone = static_cast<int>(list(r, "left").size()) - static_cast<int>(left.size());
  return 1;
}

TypeVString QZ3IControl::removalLine(TypeTaskID task) {
  TypeVString line;
  TypeMetaCode meta = GetMeta(task);
  for (const TypeMetaOperation& m : metaOperation) {
    if (m.code + undoOffset != meta) continue;
    QZ3IInstance& o = GetInstance(m.instance);
    QZ3ISecurity& owner = o.GetOwner();
    switch (m.kind) {
      case TypeMetaOperation::Group: line = ExpandString("L_REMOVE_GROUP", owner.GetGroupName()); break;
      case TypeMetaOperation::User:
        line = ExpandString(owner.IsNewHomeDirectory() ? "L_REMOVE_USER_HOME" : "L_REMOVE_USER",
                            owner.GetUserName(), owner.GetHomeDirectory());
        break;
      case TypeMetaOperation::Password: break;
      case TypeMetaOperation::Service:
      case TypeMetaOperation::SecondService: {
        QZ3IProtocol& p = m.kind == TypeMetaOperation::Service ? o.GetProtocol() : o.GetSecondProtocol();
        line = ExpandString("L_REMOVE_SERVICE", p.GetServiceName(), p.GetPortNumber());
        break;
      }
    }
    return line;
  }
  const char* command = GetMaskedCommand(task);
  if (*command && std::strcmp(command, "true") != 0) line = command;
  return line;
}

void QZ3IControl::prepareUndoCommands() {
  for (TypeTaskID task = Task::FirstPackage; task != 0; task = GetTaskNext(task)) {
    // A task to be undone starts from its undo form; tasks whose undo is "true" stay so, and
    // the product and instance objects fill in the arguments of the others below.
    if (GetTaskStatus(task) == TaskStatus::Undo && GetMeta(task) <= 0) SetCommand(task);
  }
  product.PrepareCommands();
  for (QZ3IInstance* o : instances) o->PrepareCommands();
}

int QZ3IControl::RemoveMeta(TypeMetaCode meta) {
  QZ3ITrace::Scope trace("QZ3IControl::RemoveMeta()");
  removing = 1;
  int done = Meta(meta) == metaSucceeded ? 1 : 0;
  removing = 0;
  return done;
}

void QZ3IControl::RemoveProductDirectories(const QZ3IReceipt& receipt) {
  QZ3ITrace::Scope trace("QZ3IControl::RemoveProductDirectories()");
  // The release directory goes when no package of the product is left; the registry's when it
  // names no instance and holds no value (an administration server dropped leaves its name
  // empty).
  product.Initialize();
  bool packageLeft = false;
  for (TypePackageCode code = GetPackageNext(0); code != 0; code = GetPackageNext(code))
    packageLeft = packageLeft || (*GetPackageName(code) && product.IsPackageInstalled(code));
  bool registryUsed = false;
  struct stat st {};
  if (::stat("/var/qz3/v61/profiles.reg", &st) == 0 && st.st_size > 0) registryUsed = true;
  std::ifstream env(globalRegistry);
  for (std::string line; std::getline(env, line);)
    if (line.find('=') != std::string::npos && line.find('=') + 1 < line.size()) registryUsed = true;
  const char* inUse[] = {packageLeft ? "/usr/ZALqz3" : "", registryUsed ? "/var/qz3" : ""};
  auto remove = [this](const char* option, const char* path) {
    QZ3IShell shell;
    TypeVString line;
    line.Format("/bin/rm %s %s", option, path);
    shell.Prepare(line.Print(), {"/bin/rm", option, path});
    product.ExecuteLoggedCommand(shell, QZ3IShell::executeWait, Log);
  };
  // The names come from the tables; the receipt only says which of them the run made.
  auto made = [&receipt](const char* member, const char* path) {
    for (const json& d : list(receipt.document, member))
      if (d.is_string() && d.get<std::string>() == path) return true;
    return false;
  };
  for (const char* file : registryFiles())
    if (made("registry_files", file) && ::lstat(file, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
      remove("-f", file);
  for (const char* dir : productDirectories()) {
    if (!made("directories", dir) || ::lstat(dir, &st) != 0) continue;
    if (std::strcmp(dir, inUse[0]) != 0 && std::strcmp(dir, inUse[1]) != 0) remove("-rf", dir);
  }
}
