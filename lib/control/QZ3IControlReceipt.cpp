// The receipt of a run: what it made, with what is needed to take it back (see QZ3IControl.h).
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include "control/QZ3ICommandLine.h"
#include "control/QZ3IControl.h"
#include "control/QZ3IReceipt.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ITask.h"

using json = nlohmann::ordered_json;

namespace {

// Which of the product's directories existed as the run started, and the machine's registry
// variables then (NAME=VALUE lines of the global registry).
bool existedBefore[2] = {};
// Indexed in step with registryFiles(), as existedBefore is with productDirectories().
// NoteMachineBefore loops up to the size() of those lists, so a path added there needs a larger
// array here.
bool registryExistedBefore[2] = {};
// Filled by NoteMachineBefore and read by ReceiptDocument to give a changed machine variable its
// "before" value.
std::map<std::string, std::string> globalBefore;

// The time of `t` in UTC: the receipt's name ("20270103T234512Z") or ISO 8601.
std::string utc(std::time_t t, const char* format) {
  std::tm parts{};
  char text[32] = "";
  // When gmtime_r cannot convert the time, the text stays empty. The buffer has room for both
  // formats used here, 16 and 20 characters long.
  if (::gmtime_r(&t, &parts)) std::strftime(text, sizeof text, format, &parts);
  return text;
}

json textOrNull(const char* text) { return text && *text ? json(text) : json(nullptr); }

json idOrNull(const char* text) {
  // A negative ID becomes null, while 0 stays a number. Service ports go through here as well as
  // user IDs.
  long id = QZ3ISecurity::GetAccountID(text);
  return id >= 0 ? json(id) : json(nullptr);
}

// The line of /etc/services that names `service` on `port`/tcp, as it stands; "" when none.
std::string serviceLine(const char* service, const char* port) {
  std::ifstream in("/etc/services");
  std::string line, prefix = service;
  std::string entry = std::string(port) + "/tcp";
  while (std::getline(in, line)) {
    // The length test drops a line that is nothing but the name, so the index just after the
    // prefix is within the line below.
    if (line.compare(0, prefix.size(), prefix) != 0 || line.size() <= prefix.size()) continue;
    // A blank must follow the name, so that "abc" does not match a line for "abcd".
    if (line[prefix.size()] != ' ' && line[prefix.size()] != '\t') continue;
    std::size_t at = line.find_first_not_of(" \t", prefix.size());
    // With service "abc" and port "50000", the line "abc  50000/tcp  # x" gives at = 5 and the
    // nine characters from there match. Port "5000" does not, since its "/" meets a "0". The whole
    // line is returned, trailing comment included.
    if (at != std::string::npos && line.compare(at, entry.size(), entry) == 0) return line;
  }
  return "";
}

}  // namespace

const std::array<const char*, 2>& QZ3IControl::productDirectories() {
  static const std::array<const char*, 2> directories = {"/usr/ZALqz3", "/var/qz3"};
  return directories;
}

const std::array<const char*, 2>& QZ3IControl::registryFiles() {
  static const std::array<const char*, 2> files = {"/var/qz3/v61/profiles.reg", globalRegistry};
  return files;
}

void QZ3IControl::NoteMachineBefore() {
  // This has to run before the first task: a directory the run had already made would count as
  // there before and be missing from the receipt. lstat looks at the name itself, so a link counts
  // even when its target is gone.
  for (std::size_t i = 0; i < productDirectories().size(); ++i) {
    struct stat st {};
    existedBefore[i] = ::lstat(productDirectories()[i], &st) == 0;
  }
  for (std::size_t i = 0; i < registryFiles().size(); ++i) {
    struct stat st {};
    registryExistedBefore[i] = ::lstat(registryFiles()[i], &st) == 0;
  }
  // Emptied first, so a second call keeps nothing from the one before. If the registry cannot be
  // opened the map stays empty and each variable counts as not set.
  globalBefore.clear();
  std::ifstream registry(globalRegistry);
  for (std::string line; std::getline(registry, line);) {
    std::size_t equals = line.find('=');
    // Split at the first "=", so "A=B=C" gives A the value "B=C". Lines with no "=" or no name are
    // skipped, and a repeated name keeps its last value.
    if (equals != std::string::npos && equals > 0) globalBefore[line.substr(0, equals)] = line.substr(equals + 1);
  }
}

json QZ3IControl::HomeFiles(const char* home) {
  // The files below a home, relative to it, not through links; null when they cannot all be
  // listed (then nothing in the home counts as the run's own).
  json files = json::array();
  std::error_code error;
  // The error code overload reports a missing or unreadable home without throwing. The walk yields
  // directories too, so they are listed along with the files.
  std::filesystem::recursive_directory_iterator it(home, error), end;
  if (error) return nullptr;
  for (; it != end; it.increment(error)) {
    // A home with exactly homeFilesListed entries is still returned; one more turns the answer
    // into null rather than a shortened list, which would look complete.
    if (error || files.size() >= homeFilesListed) return nullptr;
    files.push_back(std::filesystem::relative(it->path(), home, error).string());
    if (error) return nullptr;
  }
  return files;
}

// Built from the task statuses and from what NoteMachineBefore recorded, so it belongs after the
// tasks have ended. The "task" number in an entry uses the same numbering as "left", which ties
// the two together.
json QZ3IControl::ReceiptDocument(int status, const char* program) {
  json packages = json::array(), documentation = json::array();
  for (TypePackageCode code = GetPackageNext(0); code != 0; code = GetPackageNext(code)) {
    std::string name = GetPackageName(code);
    TypeTaskID task = GetPackageTask(code);
    // A package counts as brought by the run when its task is Done and the product did not hold it
    // already; the installed ones are considered for "uses" below.
    if (name.empty() || product.IsPackageInstalled(code) || GetTaskStatus(task) != TaskStatus::Done) continue;
    packages.push_back({{"name", name}, {"task", static_cast<int>(task)}, {"label", textOrNull(LookupString(GetPackageLabel(code)))}});
  }
  // The packages there before that the run's choices need: a removal of the run that brought
  // them is refused while this run's receipt is not taken back.
  json uses = json::array();
  for (TypePackageCode code = GetPackageNext(0); code != 0; code = GetPackageNext(code)) {
    std::string name = GetPackageName(code);
    TypeTaskID task = GetPackageTask(code);
    if (!name.empty() && product.IsPackageInstalled(code) && GetReference(task) && IsSelected(GetReference(task)))
      uses.push_back(name);
  }
  for (TypeTaskID task = Task::FirstPackage; task != 0; task = GetTaskNext(task)) {
    // Links is tested by itself, next to the documentation range, which includes both its ends.
    bool ofDocumentation = task == Task::Links || (task >= Task::FirstDocumentation && task <= Task::LastDocumentation);
    if (ofDocumentation && GetTaskStatus(task) == TaskStatus::Done)
      documentation.push_back({{"task", static_cast<int>(task)}, {"label", textOrNull(GetTaskLabel(task))}});
  }

  json groups = json::array(), users = json::array(), services = json::array(), objects = json::array();
  for (QZ3IInstance* o : instances) {
    if (!o->IsRegistered()) continue;
    const TypeInstanceObject& row = objectRow(*o);
    QZ3ISecurity& owner = o->GetOwner();
    // A row's task may be 0, meaning it has none, so that is ruled out before the status is asked
    // for.
    auto done = [](TypeTaskID task) { return task != 0 && GetTaskStatus(task) == TaskStatus::Done; };
    if (done(row.group.task)) {
      // Asked of the system because the ID may have been chosen when the group was made. The
      // result points to storage that later lookups may overwrite, so the number is copied out at
      // once.
      struct ::group* g = ::getgrnam(owner.GetGroupName());
      groups.push_back({{"name", owner.GetGroupName()},
                        {"gid", g ? json(g->gr_gid) : json(nullptr)},
                        {"object", row.name},
                        {"task", static_cast<int>(row.group.task)}});
    }
    if (done(row.user.task)) {
      struct ::passwd* pw = ::getpwnam(owner.GetUserName());
      // The account's own entry goes before the planned home, as it tells where the home really
      // is. The string is a copy, independent of the lookup's storage.
      std::string home = pw ? pw->pw_dir : owner.GetHomeDirectory();
      // For a home that was there before, "files" is null, so its contents are not recorded as the
      // run's. HomeFiles can also give null; "home_made" tells the two cases apart.
      users.push_back({{"name", owner.GetUserName()},
                       {"uid", pw ? json(pw->pw_uid) : idOrNull(owner.GetUID())},
                       {"group", textOrNull(owner.GetGroupName())},
                       {"home", textOrNull(home.c_str())},
                       {"home_made", owner.IsNewHomeDirectory() != 0},
                       {"files", owner.IsNewHomeDirectory() ? HomeFiles(home.c_str()) : json(nullptr)},
                       {"object", row.name},
                       {"task", static_cast<int>(row.user.task)}});
    }
    struct Service {
      QZ3IProtocol* protocol;
      TypeTaskID task;
      const char* use;
    };
    // Each protocol is paired with the task that enters its service, so a run that made just one
    // of the two records just that one.
    for (Service s : {Service{&o->GetProtocol(), row.service.task, "instance"},
                      Service{&o->GetSecondProtocol(), row.secondService.task, "inter-node"}}) {
      if (!done(s.task)) continue;
      services.push_back({{"name", s.protocol->GetServiceName()},
                          {"port", idOrNull(s.protocol->GetPortNumber())},
                          {"protocol", "tcp"},
                          {"line", serviceLine(s.protocol->GetServiceName(), s.protocol->GetPortNumber())},
                          {"use", s.use},
                          {"object", row.name},
                          {"task", static_cast<int>(s.task)}});
    }
  }
  for (const TypeObjectCreation& c : objectCreation) {
    // Creation has its own task table, so an object is listed by that task's status, whether or
    // not the run also made its owner.
    if (GetTaskStatus(c.task) != TaskStatus::Done) continue;
    QZ3IInstance& o = GetInstance(c.type);
    objects.push_back({{"object", objectRow(o).name},
                       {"owner", o.GetOwner().GetUserName()},
                       {"sample_database", c.type == QZ3IInstance::INSTANCE_DATABASE &&
                                               GetTaskStatus(Task::SampleDatabase) == TaskStatus::Done},
                       {"task", static_cast<int>(c.task)}});
  }
  json settings = json::array();
  for (const TypeSettingRange& r : settingRange) {
    for (TypeTaskID task = r.first; task != 0; task = GetTaskNext(task)) {
      // A machine's variable has its value before ("" when it was not set); an object's
      // settings go with the object.
      std::string name = GetTaskLabel(task);
      json before = nullptr;
      // count() comes first because indexing the map with an unknown name would add it.
      if (!r.owner) before = globalBefore.count(name) ? globalBefore[name] : std::string();
      if (GetTaskStatus(task) == TaskStatus::Done)
        settings.push_back({{"object", r.owner ? json(objectRow(*r.owner).name) : json(nullptr)},
                            {"name", name},
                            {"value", GetValue(GetReference(task))},
                            {"before", before},
                            {"task", static_cast<int>(task)}});
      // Tested after the body, so the last task of the range is handled too.
      if (task == r.last) break;
    }
  }
  json directories = json::array();
  for (std::size_t i = 0; i < productDirectories().size(); ++i) {
    struct stat st {};
    // Listed when absent at the start and present now. One that was there before is left out even
    // if the run put files in it.
    if (!existedBefore[i] && ::lstat(productDirectories()[i], &st) == 0) directories.push_back(productDirectories()[i]);
  }
  json registry = json::array();
  for (std::size_t i = 0; i < registryFiles().size(); ++i) {
    struct stat st {};
    if (!registryExistedBefore[i] && ::lstat(registryFiles()[i], &st) == 0) registry.push_back(registryFiles()[i]);
  }
  // What is left to take back: every task the run did, in table order (a removal goes newest
  // first). Hidden tasks did nothing.
  json left = json::array();
  for (TypeTaskID task = Task::FirstPackage; task != 0; task = GetTaskNext(task))
    if (GetTaskStatus(task) == TaskStatus::Done && !IsHidden(task)) left.push_back(static_cast<int>(task));

  const QZ3IVersion& v = QZ3ICommandLine::version;
  // Taken once the lists are gathered. WriteReceipt reads the clock again for the receipt's name,
  // so the two times can differ slightly.
  std::time_t now = std::time(nullptr);
  // A new receipt starts with all its work in "left" and a null "removed".
  return {{"format", 1},
          {"program", program},
          {"version", std::to_string(v.Part(0)) + "." + std::to_string(v.Part(1)) + "." + std::to_string(v.Part(2)) +
                          "." + std::to_string(v.Part(3))},
          {"host", TypeVString(system.GetHostName()).Print()},
          {"time", utc(now, "%Y-%m-%dT%H:%M:%SZ")},
          {"exit_status", status},
          {"log", logFile},
          {"packages", packages},
          {"documentation", documentation},
          {"groups", groups},
          {"users", users},
          {"services", services},
          {"objects", objects},
          {"settings", settings},
          {"directories", directories},
          {"registry_files", registry},
          {"uses", uses},
          {"left", left},
          {"removed", nullptr}};
}

// Returns 1 when a receipt was written. 0 covers both a run with nothing to record and a failed
// write; of these, the failed write is logged.
int QZ3IControl::WriteReceipt(int status, const char* program) {
  QZ3ITrace::Scope trace("QZ3IControl::WriteReceipt()");
  // Only a run that changed the system and kept what it made; a failed run was undone.
  if (!IsSystemChanged() || (status != exitCompleted && status != exitIncomplete)) return 0;
  QZ3IReceipt receipt;
  receipt.document = ReceiptDocument(status, program);
  // Can be empty although the system changed, for instance when the tasks that are Done are all
  // hidden; no receipt is made then.
  if (receipt.document["left"].empty()) return 0;
  std::string why;
  if (!receipt.Create(QZ3IReceipt::directory, utc(std::time(nullptr), "%Y%m%dT%H%M%SZ"), why)) {
    Log.Log(TypeVString(ExpandString("L_RECEIPT_NOT_WRITTEN", QZ3IReceipt::directory, why.c_str())).Print());
    return 0;
  }
  Log.Log(TypeVString(ExpandString("L_RECEIPT_WRITTEN", receipt.path.c_str())).Print());
  return 1;
}
