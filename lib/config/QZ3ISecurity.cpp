// Accounts: look-up through the name service, creation and removal through the system's
// tools, and the password written into the account file (see QZ3ISecurity.h).
#include "config/QZ3ISecurity.h"

#include <crypt.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <shadow.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/QZ3ICpuMeter.h"
#include "system/QZ3IShell.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3IRule.h"
#include "system/TypeHandle.h"

int QZ3ISecurity::minGID = 100;
int QZ3ISecurity::minUID = 999;  // ordinary users' IDs begin at 1000, as the account tools' do
int QZ3ISecurity::writeFaultAfter = -1;

namespace {

using File = TypeFile;

// Holds the system's account-file lock (the one the account tools take) for a scope.
class AccountLock {
 public:
  AccountLock() : held(::lckpwdf() == 0) {}
  ~AccountLock() {
    if (held) ::ulckpwdf();
  }
  AccountLock(const AccountLock&) = delete;
  AccountLock& operator=(const AccountLock&) = delete;
  bool held;
};

// The hashing method the system's own account tools use: ENCRYPT_METHOD of /etc/login.defs.
// Unknown or weak methods fall back to libcrypt's default strong method.
const char* hashPrefix() {
  File defs(std::fopen("/etc/login.defs", "r"));
  std::string method;
  char line[1024];
  constexpr std::string_view setting = "ENCRYPT_METHOD";
  while (defs && std::fgets(line, sizeof line, defs.get())) {
    // Only the setting's own lines are scanned for their words.
    const char* start = line + std::strspn(line, " \t");
    if (std::strncmp(start, setting.data(), setting.size()) != 0) continue;
    char key[64], value[64];
    if (std::sscanf(start, "%63s %63s", key, value) == 2 && key == setting) method = value;
  }
  if (method == "SHA512") return "$6$";
  if (method == "SHA256") return "$5$";
  if (method == "YESCRYPT") return "$y$";
  return nullptr;
}

// The crypt hash of `clear` with a fresh salt from the kernel's random source; empty on failure.
std::string hashPassword(const char* clear) {
  const char* prefix = hashPrefix();
  QZ3ICpuMeter::Span span(QZ3ICpuMeter::hashing);
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!::crypt_gensalt_rn(prefix, 0, nullptr, 0, setting, sizeof setting)) return {};
  struct crypt_data data {};
  const char* hash = ::crypt_rn(clear, setting, &data, sizeof data);
  std::string result = hash && hash[0] != '*' ? hash : "";
  ::explicit_bzero(&data, sizeof data);
  return result;
}

// A look-up of the name service (getpwnam, getgrgid ...), its CPU time counted by the meter.
template <typename Entry, typename Key, typename Given>
Entry* lookedUp(Entry* (*lookUp)(Key), Given key) {
  QZ3ICpuMeter::Span span(QZ3ICpuMeter::accountLookUps);
  return lookUp(static_cast<Key>(key));
}

// The account ID a plain decimal number stands for (leading zeros allowed); -1 for anything
// else, or for a number beyond what an ID can hold.
long accountID(const char* text) {
  if (!text || !*text || std::strspn(text, "0123456789") != std::strlen(text)) return -1;
  while (text[0] == '0' && text[1]) ++text;
  if (std::strlen(text) > 9) return -1;
  return std::atol(text);
}

// Runs a name-service look-up without a shell; its output, or "" when it found nothing.
TypeVString lookUp(const char* format, const char* name) {
  TypeVString line;
  line.Format(format, name);
  QZ3ITrace::String("command", line.Print());
  QZ3IShell shell;
  shell.Prepare(line.Print());
  shell.Execute(2);
  TypeVString found = shell.GetExecuteOutput();
  return shell.IsSuccessful() ? found : TypeVString("");
}

int putShadow(const void* entry, std::FILE* out) { return ::putspent(static_cast<const spwd*>(entry), out); }
int putPasswd(const void* entry, std::FILE* out) { return ::putpwent(static_cast<const passwd*>(entry), out); }

}  // namespace

QZ3ISecurity::QZ3ISecurity() { Deregister(); }

QZ3ISecurity::QZ3ISecurity(const char* name) { Register(name); }

QZ3ISecurity::~QZ3ISecurity() { Deregister(); }

int QZ3ISecurity::run(const TypeVString& line, TypeExecution type) {
  QZ3IShell shell;
  cmdString = line;
  shell.Prepare(cmdString.Print());
  shell.Execute(type);
  output = shell.GetExecuteOutput();
  shellStatus = shell.GetShellStatus();
  return shell.IsSuccessful();
}

void QZ3ISecurity::Register(const char* name) {
  QZ3ITrace::Scope trace("QZ3ISecurity::Register()");
  Deregister();
  userName = name ? name : "";
  QZ3ITrace::String("userName", userName.Print());
  // Every look-up is of the whole name: through the system's database (the local files and
  // whatever else it is set to search) or the NIS and NIS+ tools' exact key match.
  TypeVString gid, primary;
  int service = SecurityPasswd();
  if (service == 1 || service == 2) {
    TypeVString account = lookUp(service == 1 ? "ypmatch  %s passwd" : "nismatch %s passwd", userName.Print());
    QZ3ITrace::String("output", account.Print());
    TypeVString fields = account.Token('\n');
    isNewUser = TypeVString(fields.Token(':')) == userName ? 0 : 1;
    if (!isNewUser) {
      fields.Token(':');
      userId = fields.Token(':');
      gid = fields.Token(':');
      fields.Token(':');
      homeDirectory = fields.Token(':');
    }
  } else if (userName.IsNotNull()) {
    const passwd* pw = lookedUp(::getpwnam, userName.Print());
    isNewUser = pw ? 0 : 1;
    if (pw) {
      userId = std::to_string(pw->pw_uid).c_str();
      gid = std::to_string(pw->pw_gid).c_str();
      homeDirectory = pw->pw_dir;
    }
  }
  if (!isNewUser) {
    // An existing user's home is never the installer's to remove.
    isNewHomeDirectory = 0;
    long id = accountID(gid.Print());
    const group* gr = id >= 0 ? lookedUp(::getgrgid, id) : nullptr;
    primary = gr ? gr->gr_name : "";
    QZ3ITrace::String("userId", userId.Print());
    QZ3ITrace::String("groupName", primary.Print());
    QZ3ITrace::String("homeDirectory", homeDirectory.Print());
    RegisterGroup(primary.Print());
  }
  QZ3ITrace::Integer("isNewUser", isNewUser);
}

void QZ3ISecurity::Deregister() {
  releaseRunUsers();
  userName = "";
  userId = "";
  homeDirectory = "";
  password = "";
  passwordHash = "";
  cmdString = "";
  output = "";
  isNewUser = 1;
  isNewHomeDirectory = 1;
  DeregisterGroup();
}

void QZ3ISecurity::RegisterGroup(const char* name) {
  QZ3ITrace::Scope trace("QZ3ISecurity::RegisterGroup()");
  DeregisterGroup();
  groupName = name ? name : "";
  int service = SecurityGroup();
  if (service == 1 || service == 2) {
    TypeVString fields = lookUp(service == 1 ? "ypmatch  %s group" : "nismatch %s group", groupName.Print());
    fields = fields.Token('\n');
    isNewGroup = TypeVString(fields.Token(':')) == groupName ? 0 : 1;
    if (!isNewGroup) {
      fields.Token(':');
      groupId = fields.Token(':');
    }
  } else if (groupName.IsNotNull()) {
    const group* gr = lookedUp(::getgrnam, groupName.Print());
    isNewGroup = gr ? 0 : 1;
    if (gr) groupId = std::to_string(gr->gr_gid).c_str();
  }
  QZ3ITrace::String("groupName", groupName.Print());
  QZ3ITrace::Integer("isNewGroup", isNewGroup);
}

void QZ3ISecurity::DeregisterGroup() {
  releaseRunGroups();
  groupName = "";
  groupId = "";
  isNewGroup = 1;
}

void QZ3ISecurity::ExistOverride() {
  isNewUser = 0;
  isNewGroup = 0;
}

int QZ3ISecurity::GetEUID() { return static_cast<int>(::geteuid()); }
int QZ3ISecurity::GetEGID() { return static_cast<int>(::getegid()); }

// An ID is new when it is a plain number that no account of its kind has, compared as a
// number (so "04701" is 4701).
int QZ3ISecurity::IsNewUID(const char* id) {
  long number = accountID(id);
  return number >= 0 && !lookedUp(::getpwuid, number) ? 1 : 0;
}

int QZ3ISecurity::IsNewGID(const char* id) {
  long number = accountID(id);
  return number >= 0 && !lookedUp(::getgrgid, number) ? 1 : 0;
}

long QZ3ISecurity::GetAccountID(const char* text) { return accountID(text); }

void QZ3ISecurity::SetUID(const char* id) {
  if (isNewUser) userId = id ? id : "";
}

void QZ3ISecurity::SetGID(const char* id) {
  if (isNewUser) groupId = id ? id : "";
}

void QZ3ISecurity::SetPassword(const char* text) {
  if (isNewUser) password = text ? text : "";
}

void QZ3ISecurity::SetPasswordHash(const char* hash) {
  if (isNewUser) passwordHash = hash ? hash : "";
}

void QZ3ISecurity::SetHomeDirectory(const char* path) {
  if (!isNewUser) return;
  homeDirectory = path ? path : "";
  struct stat st {};
  isNewHomeDirectory = homeDirectory.IsNotNull() && ::stat(homeDirectory.Print(), &st) == 0 ? 0 : 1;
}

int QZ3ISecurity::CreateGroup() {
  QZ3ITrace::Scope trace("QZ3ISecurity::CreateGroup()");
  if (!IsRegistered() || !isNewGroup) return 1;
  RunGroup* planned = locateRunGroup(groupName.Str());
  if (planned && planned->creator && planned->creator != this) {
    // Another owner of this run made the group already: it is one group, created once.
    QZ3ITrace::String("created in this run", groupName.Print());
    cmdString = "";
    output = "";
    return 1;
  }
  TypeVString line;
  if (groupId.IsNull())
    line.Format("groupadd %s", groupName.Print());
  else
    line.Format("groupadd -g %s %s", groupId.Print(), groupName.Print());
  int rc = run(line, 2);
  if (rc && planned) planned->creator = this;
  QZ3ITrace::String("command", cmdString.Print());
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3ISecurity::CreateUser() {
  QZ3ITrace::Scope trace("QZ3ISecurity::CreateUser()");
  if (!IsRegistered() || !isNewUser) return 1;
  TypeVString line;
  // A home directory that existed before keeps its mode: "chmod 755" is for the one useradd
  // makes (on /tmp it would take away the sticky bit).
  const char* chmod = isNewHomeDirectory ? "; chmod 755 %s" : "";
  // Without a home directory the option is left out, and the system's default applies.
  if (userId.IsNotNull() && homeDirectory.IsNull())
    line.Format("useradd -g %s -m -u %s %s", groupName.Print(), userId.Print(), userName.Print());
  else if (userId.IsNotNull())
    line.Format((std::string("useradd -g %s -m -d %s -u %s %s") + chmod).c_str(), groupName.Print(),
                homeDirectory.Print(), userId.Print(), userName.Print(), homeDirectory.Print());
  else if (homeDirectory.IsNull())
    line.Format("useradd -g %s -m %s", groupName.Print(), userName.Print());
  else
    line.Format((std::string("useradd -g %s -m -d %s %s") + chmod).c_str(), groupName.Print(),
                homeDirectory.Print(), userName.Print(), homeDirectory.Print());
  // The shell's status is the chmod's: the user must also be there now.
  int rc = run(line, 3) && lookedUp(::getpwnam, userName.Print()) != nullptr;
  QZ3ITrace::String("command", cmdString.Print());
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3ISecurity::rewriteAccountFile(const char* path, int (*put)(const void*, std::FILE*), const void* entry) {
  struct stat st {};
  if (::stat(path, &st) != 0) return 0;
  File in(std::fopen(path, "re"));
  if (!in) return 0;
  // The new file is written beside the old one, synced, and renamed into place: the account
  // file is never missing or half written, and keeps its owner, group and mode.
  std::string fresh = std::string(path) + "+";
  ::unlink(fresh.c_str());
  TypeDescriptor created(::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!created) return 0;
  File out(::fdopen(created.get(), "w"));
  if (!out) {
    ::unlink(fresh.c_str());
    return 0;
  }
  int fd = created.release();  // the stream owns it now
  bool ok = true;
  int lines = 0;
  char* text = nullptr;
  size_t size = 0;
  std::string user = userName.Str() + ":";
  while (ok && ::getline(&text, &size, in.get()) > 0) {
    if (writeFaultAfter >= 0 && lines++ >= writeFaultAfter) {
      ok = false;
      break;
    }
    if (std::strncmp(text, user.c_str(), user.size()) == 0)
      ok = put(entry, out.get()) == 0;
    else
      ok = std::fputs(text, out.get()) >= 0;
  }
  std::free(text);
  writeFaultAfter = -1;
  ok = ok && !std::ferror(in.get()) && std::fflush(out.get()) == 0 && ::fchown(fd, st.st_uid, st.st_gid) == 0 &&
       ::fchmod(fd, st.st_mode & 07777) == 0 && ::fsync(fd) == 0;
  ok = std::fclose(out.release()) == 0 && ok;
  if (!ok) {
    ::unlink(fresh.c_str());
    return 0;
  }
  // The backup is the previous file itself, byte for byte.
  std::string backup = std::string(path) + ".old";
  ::unlink(backup.c_str());
  if (::link(path, backup.c_str()) != 0) {
    QZ3ITrace::Log("no backup of %s", path);
    ::unlink(fresh.c_str());
    return 0;
  }
  if (::rename(fresh.c_str(), path) != 0) {
    ::unlink(fresh.c_str());
    return 0;
  }
  // The rename is durable once the directory that holds the file is synced.
  std::string directory = path;
  std::string::size_type slash = directory.rfind('/');
  directory = slash == std::string::npos ? "." : slash == 0 ? "/" : directory.substr(0, slash);
  TypeDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) ::fsync(dir.get());
  return 1;
}

int QZ3ISecurity::CreatePassword() {
  QZ3ITrace::Scope trace("QZ3ISecurity::CreatePassword()");
  QZ3ITrace::String("userName", userName.Print());
  QZ3ITrace::Secret("password", password.Print());
  QZ3ITrace::Secret("passwordHash", passwordHash.Print());
  // Only the account of a user this run creates gets a password, and never an empty one: the
  // empty string's hash would open the account to anyone.
  if (!isNewUser) {
    QZ3ITrace::Log("refused: the user existed before this run");
    return 0;
  }
  const int given = passwordHash.IsNotNull();
  if (!given && password.IsNull()) {
    QZ3ITrace::Log("refused: the password is empty");
    return 0;
  }
  // A hash given goes to the account as it stands, once more held against libcrypt: a field of
  // the account file takes nothing else.
  if (given && !QZ3IRule::IsCryptHash(passwordHash.Print())) {
    QZ3ITrace::Log("refused: the password hash is none that libcrypt takes");
    return 0;
  }
  AccountLock lock;
  if (!lock.held) {
    QZ3ITrace::Log("account files locked by another program");
    return 0;
  }
  std::string hash = given ? std::string(passwordHash.Print()) : hashPassword(password.Print());
  if (hash.empty()) {
    QZ3ITrace::Log("crypt refused the password");
    return 0;
  }
  QZ3ITrace::Secret("encrypted", hash.c_str());
  int rc = 1;
  ::setpwent();
  ::setspent();
  if (spwd* found = lookedUp(::getspnam, userName.Print())) {
    QZ3ITrace::Log("located user in shadow database");
    spwd entry = *found;
    entry.sp_pwdp = hash.data();
    std::string name = found->sp_namp;
    entry.sp_namp = name.data();
    rc = rewriteAccountFile("/etc/shadow", putShadow, &entry);
    QZ3ITrace::Log(rc ? "replaced shadow passwd file" : "shadow passwd file left unchanged");
  } else if (passwd* pw = lookedUp(::getpwnam, userName.Print())) {
    QZ3ITrace::Log("located user in passwd database");
    passwd entry = *pw;
    std::string name = pw->pw_name, gecos = pw->pw_gecos, dir = pw->pw_dir, shell = pw->pw_shell;
    entry.pw_name = name.data();
    entry.pw_gecos = gecos.data();
    entry.pw_dir = dir.data();
    entry.pw_shell = shell.data();
    entry.pw_passwd = hash.data();
    rc = rewriteAccountFile("/etc/passwd", putPasswd, &entry);
    QZ3ITrace::Log(rc ? "replaced passwd file" : "passwd file left unchanged");
  }
  ::endspent();
  ::endpwent();
  ::explicit_bzero(hash.data(), hash.size());
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3ISecurity::RemoveUser() {
  QZ3ITrace::Scope trace("QZ3ISecurity::RemoveUser()");
  TypeVString line;
  line.Format("userdel %s", userName.Print());
  int rc = run(line, 2);
  if (rc && isNewHomeDirectory && homeDirectory.IsNotNull()) {
    TypeVString remove;
    remove.Format("rm -rf %s", homeDirectory.Print());
    TypeVString userdel = cmdString;
    run(remove, 2);
    cmdString = userdel;
  }
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3ISecurity::RemoveGroup() {
  QZ3ITrace::Scope trace("QZ3ISecurity::RemoveGroup()");
  RunGroup* planned = locateRunGroup(groupName.Str());
  // A group that another owner of this run made is that owner's to remove.
  if (planned && planned->creator && planned->creator != this) return 1;
  TypeVString line;
  line.Format("groupdel %s", groupName.Print());
  int rc = run(line, 2);
  if (rc && planned) planned->creator = nullptr;
  return rc;
}

int QZ3ISecurity::FindGID() {
  auto planned = [](long id) {
    for (const RunGroup& g : runGroups())
      if (g.id == id) return true;
    return false;
  };
  int id = minGID + 1;
  while (lookedUp(::getgrgid, id) || planned(id)) ++id;
  minGID = id;
  return id;
}

// Built on first use, which is inside the first account object's constructor: it outlives
// every account object, the run-long ones of the controller among them.
std::vector<QZ3ISecurity::RunGroup>& QZ3ISecurity::runGroups() {
  static std::vector<RunGroup> groups;
  return groups;
}

QZ3ISecurity::RunGroup* QZ3ISecurity::locateRunGroup(const std::string& name) {
  for (RunGroup& g : runGroups())
    if (g.name == name) return &g;
  return nullptr;
}

void QZ3ISecurity::releaseRunGroups() {
  std::vector<RunGroup>& groups = runGroups();
  for (RunGroup& g : groups) std::erase(g.owners, this);
  std::erase_if(groups, [](const RunGroup& g) { return g.owners.empty() && !g.reserved && !g.creator; });
}

void QZ3ISecurity::ResetRunGroups() { runGroups().clear(); }

void QZ3ISecurity::ReserveGroup(const char* name, const char* id) {
  long number = accountID(id);
  if (!name || !*name || number < 0 || locateRunGroup(name)) return;
  runGroups().push_back({name, number, true, true, nullptr, {}});
  QZ3ITrace::String("reserved group", name);
  QZ3ITrace::Integer("reserved ID", static_cast<int>(number));
}

int QZ3ISecurity::PlanGroup(const char* id) {
  QZ3ITrace::Scope trace("QZ3ISecurity::PlanGroup()");
  releaseRunGroups();
  bool given = id && *id;
  long number = given ? accountID(id) : -1;
  if (given && number < 0) return 0;
  // A group whose ID was given (or that exists already) keeps it; a proposed one gives way.
  auto fixed = [](const RunGroup& g) { return g.given || g.creator; };
  RunGroup* same = locateRunGroup(groupName.Str());
  if (same && !given) number = same->id;
  // The same group as another owner's has one ID: a given one replaces its proposal.
  if (same && number != same->id && fixed(*same)) return 0;
  for (const RunGroup& g : runGroups())
    if (&g != same && number >= 0 && g.id == number && (!given || fixed(g))) return 0;
  if (number < 0) number = FindGID();
  if (same) {
    same->id = number;
    same->given = same->given || given;
    same->owners.push_back(this);
    for (QZ3ISecurity* o : same->owners) o->groupId = std::to_string(number).c_str();
  } else {
    runGroups().push_back({groupName.Str(), number, given, false, nullptr, {this}});
    groupId = std::to_string(number).c_str();
  }
  // A group that had that ID as a proposal gets another, and its owners with it.
  for (RunGroup& g : runGroups())
    if (g.name != groupName.Str() && g.id == number) {
      g.id = FindGID();
      for (QZ3ISecurity* o : g.owners) o->groupId = std::to_string(g.id).c_str();
      QZ3ITrace::String("proposed again", g.name.c_str());
    }
  QZ3ITrace::String("groupName", groupName.Print());
  QZ3ITrace::String("groupId", groupId.Print());
  return 1;
}

// Built on first use, inside the first account object's constructor (see runGroups).
std::vector<QZ3ISecurity::RunUser>& QZ3ISecurity::runUsers() {
  static std::vector<RunUser> users;
  return users;
}

void QZ3ISecurity::releaseRunUsers() {
  std::vector<RunUser>& users = runUsers();
  for (RunUser& u : users) std::erase(u.owners, this);
  std::erase_if(users, [](const RunUser& u) { return u.owners.empty() && !u.reserved; });
}

void QZ3ISecurity::ResetRunUsers() { runUsers().clear(); }

int QZ3ISecurity::FindUID() {
  auto planned = [](long id) {
    for (const RunUser& u : runUsers())
      if (u.id == id) return true;
    return false;
  };
  int id = minUID + 1;
  while (lookedUp(::getpwuid, id) || planned(id)) ++id;
  minUID = id;
  return id;
}

void QZ3ISecurity::ReserveUser(const char* name, const char* id) {
  long number = accountID(id);
  if (!name || !*name || number < 0) return;
  for (const RunUser& u : runUsers())
    if (u.name == name) return;
  runUsers().push_back({name, number, true, true, {}});
  QZ3ITrace::String("reserved user", name);
  QZ3ITrace::Integer("reserved ID", static_cast<int>(number));
}

int QZ3ISecurity::PlanUser(const char* id) {
  QZ3ITrace::Scope trace("QZ3ISecurity::PlanUser()");
  releaseRunUsers();
  bool given = id && *id;
  long number = given ? accountID(id) : -1;
  if (given && number < 0) return 0;
  std::vector<RunUser>& users = runUsers();
  // A user whose ID was given keeps it; a proposed one gives way.
  auto fixed = [](const RunUser& u) { return u.given || u.reserved; };
  RunUser* same = nullptr;
  for (RunUser& u : users)
    if (u.name == userName.Str()) same = &u;
  if (same && !given) number = same->id;
  // The same user as another owner's has one ID: a given one replaces its proposal.
  if (same && number != same->id && fixed(*same)) return 0;
  for (const RunUser& u : users)
    if (&u != same && number >= 0 && u.id == number && (!given || fixed(u))) return 0;
  if (number < 0) number = FindUID();
  if (same) {
    same->id = number;
    same->given = same->given || given;
    same->owners.push_back(this);
    for (QZ3ISecurity* o : same->owners) o->userId = std::to_string(number).c_str();
  } else {
    users.push_back({userName.Str(), number, given, false, {this}});
    userId = std::to_string(number).c_str();
  }
  // A user that had that ID as a proposal gets another, and its owners with it.
  for (RunUser& u : users)
    if (u.name != userName.Str() && u.id == number) {
      u.id = FindUID();
      for (QZ3ISecurity* o : u.owners) o->userId = std::to_string(u.id).c_str();
      QZ3ITrace::String("proposed again", u.name.c_str());
    }
  QZ3ITrace::String("userName", userName.Print());
  QZ3ITrace::String("userId", userId.Print());
  return 1;
}
