// The planned run as a JSON document for programs to read (see QZ3IControl.h).
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

#include "control/QZ3IControl.h"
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
      if (!s.protocol->IsSelectedTCP()) continue;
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
