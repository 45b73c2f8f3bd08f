// Instance objects: their owners' names proposed, generated and checked, the default password,
// and whether an object or an instance of a name exists (see QZ3IInstance.h).
#include "config/QZ3IInstance.h"

#include <sys/random.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/QZ3ITrace.h"
#include "define/QZ3IRule.h"
#include "system/QZ3ISystem.h"

namespace {

constexpr int nameLimit = 8;  // longest user or group name the product accepts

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

}  // namespace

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
