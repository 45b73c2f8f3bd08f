// The planned run as a JSON document for programs to read (see QZ3IControl.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "control/QZ3ICommandLine.h"
#include "control/QZ3IControl.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ITask.h"

using json = nlohmann::ordered_json;

namespace {

// A text of the tables, or null when it is empty.
json textOrNull(const char* text) { return text && *text ? json(text) : json(nullptr); }

// A user or group ID or a port as a number, or null when none is given (the system chooses).
json number(const char* text) {
  if (!text || !*text || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 9)
    return nullptr;
  return std::atol(text);
}

// The authentication values in the order the reports list them: "CLIENT" first.
constexpr int listedAuthentications[] = {1, 0, 2, 3, 4, 5, 6};

const char* settingKind(TypeSettingRange::Kind kind) {
  switch (kind) {
    case TypeSettingRange::Kind::Configuration: return "configuration";
    case TypeSettingRange::Kind::Registry: return "registry";
    case TypeSettingRange::Kind::Global: return "global";
  }
  return "";
}

}  // namespace

nlohmann::ordered_json QZ3IControl::PlanDocument() {
  json packages = {{"install", json::array()}, {"remove", json::array()}, {"installed", json::array()}};
  int changes = 0;
  for (TypePackageCode code = GetPackageNext(0); code != 0; code = GetPackageNext(code)) {
    std::string name = GetPackageName(code);
    if (name.empty()) continue;
    TypeTaskID task = GetPackageTask(code);
    json entry = {{"name", name}, {"label", textOrNull(LookupString(GetPackageLabel(code)))}};
    TypeStatus status = GetTaskStatus(task);
    if (status == TaskStatus::Run)
      packages["install"].push_back(entry);
    else if (status == TaskStatus::Remove)
      packages["remove"].push_back(entry);
    else if (product.IsPackageInstalled(code))
      packages["installed"].push_back(entry);
  }

  json groups = json::array(), users = json::array(), services = json::array(), objects = json::array();
  for (QZ3IInstance* o : instances) {
    if (!o->IsRegistered()) continue;
    const TypeInstanceObject& row = objectRow(*o);
    QZ3ISecurity& owner = o->GetOwner();
    json object = {{"object", row.name}, {"owner", owner.GetUserName()}};
    // Objects that run in an existing account (the query governor's agent and server) have
    // no account tasks of their own.
    if (row.user.task != 0) {
      bool newUser = owner.IsNewUser() != 0;
      if (newUser || owner.GetGroupName()[0]) {
        groups.push_back({{"name", owner.GetGroupName()},
                          {"gid", owner.IsUseGID() ? json(nullptr) : number(owner.GetGID())},
                          {"object", row.name},
                          {"create", newUser && owner.IsNewGroup()}});
      }
      users.push_back({{"name", owner.GetUserName()},
                       {"uid", owner.IsUseUID() ? json(nullptr) : number(owner.GetUID())},
                       {"group", textOrNull(owner.GetGroupName())},
                       {"home", textOrNull(owner.GetHomeDirectory())},
                       {"object", row.name},
                       {"create", newUser}});
    }
    struct Service {
      QZ3IProtocol* protocol;
      const char* use;
    };
    for (Service s : {Service{&o->GetProtocol(), "instance"}, Service{&o->GetSecondProtocol(), "inter-node"}}) {
      // One that a refusal kept from being set up has no name yet: nothing to plan.
      if (!s.protocol->IsSelectedTCP() || !*s.protocol->GetServiceName()) continue;
      services.push_back({{"name", s.protocol->GetServiceName()},
                          {"port", number(s.protocol->GetPortNumber())},
                          {"protocol", "tcp"},
                          {"use", s.use},
                          {"object", row.name},
                          {"create", s.protocol->IsNewTCP() != 0}});
    }
    json authentication = nullptr;
    for (int i : listedAuthentications)
      if (authentication.is_null() && row.authentication[i] && IsSelected(row.authentication[i]))
        authentication = authenticationValues[i];
    if (row.authentication[0]) object["authentication"] = authentication;
    // Whether the machine has it already, where the product's listing tells (else null): the
    // instance of this owner; an administration server or link-file manager, one a machine.
    json exists = nullptr;
    if (row.type == QZ3IInstance::INSTANCE_DATABASE)
      exists = o->IsExist(owner.GetUserName()) != 0;
    else if (row.type == QZ3IInstance::INSTANCE_ADMIN_SERVER ||
             row.type == QZ3IInstance::INSTANCE_LINK_FILE_MANAGER)
      exists = o->IsExist() != 0;
    object["exists"] = exists;
    if (o == &Instance) {
      object["autostart"] = GetTaskStatus(Task::InstanceAutoStart) == TaskStatus::Run;
      object["sample_database"] = GetTaskStatus(Task::SampleDatabase) == TaskStatus::Run;
    } else if (o == &GVServerNew) {
      object["autostart"] = GetTaskStatus(Task::GovernorInstanceAutoStart) == TaskStatus::Run;
    }
    objects.push_back(object);
  }

  json settings = json::array();
  for (const TypeSettingRange& r : settingRange) {
    for (TypeTaskID task = r.first; task != 0; task = GetTaskNext(task)) {
      if (GetTaskStatus(task) == TaskStatus::Run) {
        settings.push_back({{"object", r.owner ? json(objectRow(*r.owner).name) : json(nullptr)},
                            {"kind", settingKind(r.kind)},
                            {"name", GetTaskLabel(task)},
                            {"value", GetValue(GetReference(task))}});
      }
      if (task == r.last) break;
    }
  }

  for (TypeTaskID task = GetTaskPrevious(0); task != 0; task = GetTaskPrevious(task))
    if (!IsHidden(task) && (GetTaskStatus(task) == TaskStatus::Run || GetTaskStatus(task) == TaskStatus::Remove))
      ++changes;

  return {{"packages", packages}, {"groups", groups},     {"users", users},  {"services", services},
          {"objects", objects},   {"settings", settings}, {"tasks", changes}};
}

namespace {

// The run's start and each task's start and duration (seconds since the epoch, seconds), in
// the order the tasks ran.
struct TaskTime {
  TypeTaskID task;
  double started, seconds;
};
double runStarted = 0;
double runEnded = 0;  // the end of the run, as its first outcome gave it
std::vector<TaskTime> taskTimes;

double now() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

// A time as ISO 8601 in UTC, to the second.
std::string utc(double seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  char text[32] = "";
  if (::gmtime_r(&t, &parts)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// A task's status after the run, in words.
const char* statusWords(TypeStatus status) {
  switch (status) {
    case TaskStatus::Done: return "succeeded";
    case TaskStatus::Failed: return "failed";
    case TaskStatus::Cancelled: return "cancelled";
    case TaskStatus::Undone: return "undone";
    case TaskStatus::Undo: return "to be undone";
    default: return "not run";
  }
}

}  // namespace

void QZ3IControl::NoteRunStart() {
  runStarted = now();
  runEnded = 0;
  taskTimes.clear();
}

void QZ3IControl::NoteTaskTime(TypeTaskID task, double started, double seconds) {
  taskTimes.push_back({task, started, seconds});
}

int QZ3IControl::WriteOutcome(int status, const char* program, const char* response, const char* words) {
  QZ3ITrace::Scope trace("QZ3IControl::WriteOutcome()");
  // The tasks in the order they ran, then those the run took on but never began, in table order.
  json tasks = json::array();
  std::vector<TypeTaskID> listed;
  auto add = [&](TypeTaskID task, const TaskTime* time) {
    if (IsHidden(task) || std::find(listed.begin(), listed.end(), task) != listed.end()) return;
    listed.push_back(task);
    tasks.push_back({{"task", static_cast<int>(task)},
                     {"label", textOrNull(GetTaskLabel(task))},
                     {"status", statusWords(GetTaskStatus(task))},
                     {"started", time ? json(utc(time->started)) : json(nullptr)},
                     {"seconds", time ? json(std::round(time->seconds * 1000) / 1000) : json(nullptr)}});
  };
  for (const TaskTime& t : taskTimes) add(t.task, &t);
  // In table order: walked from the last task back, then listed forward.
  std::vector<TypeTaskID> taken;
  for (TypeTaskID task = GetTaskPrevious(0); task != 0; task = GetTaskPrevious(task)) {
    TypeStatus s = GetTaskStatus(task);
    if (s != TaskStatus::Nothing && s != TaskStatus::Unchanged) taken.push_back(task);
  }
  for (auto task = taken.rbegin(); task != taken.rend(); ++task) add(*task, nullptr);
  if (runEnded == 0) runEnded = now();
  const double ended = runEnded;
  const QZ3IVersion& v = QZ3ICommandLine::version;
  json document = {
      {"format", 1},
      {"program", program},
      {"version", std::to_string(v.Part(0)) + "." + std::to_string(v.Part(1)) + "." + std::to_string(v.Part(2)) +
                      "." + std::to_string(v.Part(3))},
      {"file", textOrNull(response)},
      {"host", TypeVString(system.GetHostName()).Print()},
      {"log", logFile},
      {"started", runStarted > 0 ? json(utc(runStarted)) : json(nullptr)},
      {"ended", utc(ended)},
      {"seconds", runStarted > 0 ? json(std::round((ended - runStarted) * 1000) / 1000) : json(nullptr)},
      {"tasks", tasks},
      {"exit_status", status},
      {"outcome", ExpandString(words ? words : OutcomeWords(status))},
  };
  std::string text = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

  // A fresh name beside the file, made exclusively (mkstemp: O_EXCL, mode 0600), then renamed
  // over it: a link or file planted at the name is replaced, never written through.
  std::string fresh = std::string(outcomeFile) + ".XXXXXX";
  TypeVString why;
  TypeDescriptor fd(::mkostemp(fresh.data(), O_CLOEXEC));
  int ok = fd ? 1 : 0;
  if (!ok) why = std::strerror(errno);
  if (ok && (::fchown(fd.get(), 0, 0) != 0 || ::fchmod(fd.get(), 0600) != 0)) ok = 0;
  for (std::size_t put = 0; ok && put < text.size();) {
    ssize_t n = ::write(fd.get(), text.data() + put, text.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = 0;
    else
      put += static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd.get()) != 0) ok = 0;
  if (ok && ::rename(fresh.c_str(), outcomeFile) != 0) ok = 0;
  if (!ok && why.IsNull()) why = std::strerror(errno);
  if (fd && !ok) ::unlink(fresh.c_str());
  fd.reset();
  QZ3ITrace::Integer("outcome written", ok);
  if (ok)
    Log.Log(TypeVString(ExpandString("L_OUTCOME_WRITTEN", outcomeFile)).Print());
  else
    Log.Log(TypeVString(ExpandString("L_OUTCOME_NOT_WRITTEN", outcomeFile, why)).Print());
  return ok;
}
