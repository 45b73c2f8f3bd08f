// One server-side object owned by an operating-system user (database instance, fenced user,
// administration server, link-file manager, query-governor objects): its owner, its
// communication set-up, the checks of its names, its tasks and their command lines.
#pragma once

#include <cstring>
#include <functional>

#include "config/QZ3IProtocol.h"
#include "config/QZ3ISecurity.h"
#include "core/TypeVString.h"
#include "define/QZ3IDefinition.h"
#include "system/QZ3IIO.h"

// A task that the installer does itself for an object, and the meta code that does it; task 0
// for a code without a task, meta 0 for none.
struct TypeMetaTask {
  TypeTaskID task;
  TypeMetaCode meta;
};

// The authentication values an instance is created with; when several of their items are
// selected, the later value in this list wins. "SERVER" is the default.
inline constexpr const char* authenticationValues[] = {
    "SERVER", "CLIENT", "DCS", "DCE", "SERVER_ENCRYPT", "DCS_ENCRYPT", "DCE_SERVER_ENCRYPT"};
inline constexpr int authenticationCount = sizeof authenticationValues / sizeof authenticationValues[0];

// One of the nine instance objects: its owner's account tasks and service tasks with their
// meta codes, and the items that choose its authentication.
struct TypeInstanceObject {
  TypeInstance type;
  const char* name;  // the controller's object
  TypeMetaTask group, user, password, service, secondService;
  TypePanelID authentication[authenticationCount];  // by authenticationValues; 0 = none
};

// An IPX/SPX set-up as a dialog or the response file gives it.
struct TypeIpxValues {
  const char* socket;
  const char* server;
  const char* object;
  int registerIPX;  // to be registered in the NetWare bindery
  const char* user;
  const char* password;
};

class QZ3IInstance : public QZ3IDefinition {
 public:
  static constexpr int instanceObjectRows = 9;
  // Row i is the object of type i + 1.
  static const TypeInstanceObject instanceObject[instanceObjectRows];
  // The row of `type`, or nullptr.
  static const TypeInstanceObject* locateInstanceObject(TypeInstance type) {
    return type >= 1 && type <= instanceObjectRows ? &instanceObject[type - 1] : nullptr;
  }

  static constexpr TypeInstance INSTANCE_DATABASE = 1;
  static constexpr TypeInstance INSTANCE_FENCED = 2;
  static constexpr TypeInstance INSTANCE_ADMIN_SERVER = 3;
  static constexpr TypeInstance INSTANCE_LINK_FILE_MANAGER = 4;
  static constexpr TypeInstance INSTANCE_TLV_USER = 5;
  static constexpr TypeInstance INSTANCE_GV_AGENT = 6;
  static constexpr TypeInstance INSTANCE_GV_SERVER_USE = 7;
  static constexpr TypeInstance INSTANCE_GV_SERVER_NEW = 8;
  static constexpr TypeInstance INSTANCE_GV_SERVER_FENCED = 9;

  // The query governor's workload account (the `TLV` object's owner), whose names are fixed.
  static constexpr const char* workloadUser = "tlv";
  static constexpr const char* workloadGroup = "tlvgrp";

  static constexpr const char* registryFile = "/var/qz3/v61/profiles.reg";
  static constexpr const char* environmentFile = "/var/qz3/v61/default.env";

  QZ3IInstance() = default;
  virtual ~QZ3IInstance();
  QZ3IInstance(const QZ3IInstance&) = delete;
  QZ3IInstance& operator=(const QZ3IInstance&) = delete;

  void Initialize(TypeInstance type);
  void Shutdown();
  void Register(const char* name);
  void Deregister();
  int IsRegistered() { return owner.IsRegistered(); }
  void RegisterUDF(const char* name);
  int IsRegistryCorrupted();
  void FixRegistry();
  void PrepareSelection(TypePanelID item, TypeSelection kind);
  void PrepareTasks();
  virtual void PrepareCommands();

  // The owner's names and their checks (QZ3IInstanceOwner.cpp).
  void GenerateName(const char* userStem, const char* groupStem);
  void AssignName(const char* user, const char* group);
  // The home directory proposed for the owner `user`: an existing account's own, else the
  // one AssignName gives a new user.
  static TypeVString ProposedHome(const char* user);
  int VerifyName(const char* user, const char* uid, int uidMayBeEmpty, const char* group, const char* gid,
                 int gidMayBeGenerated, const char* home, const char* password, const char* passwordAgain);
  int VerifyName(const char* user, const char* group);
  int VerifyName(const char* user, int mayBeNew);
  int IsExist(const char* name);
  int IsExist();
  char* GetVerifyMessage() { return message.Print(); }
  int IsVerifyMessage() { return message.IsNotNull(); }

  // The checks of the object's protocols, the same for both installers, in this order:
  // TCP/IP of the main protocol with `service` and `port`; its IPX/SPX with `ipx` (null: not
  // checked here); then, when `nodePort` is given (not null), the second (inter-node)
  // service, which goes with the main one: with TCP/IP selected on the main protocol it is
  // selected too, named NodeServiceName() and verified on `nodePort`; without it, it is
  // withdrawn. A check that refuses is given to `refused` with its protocol, whose message
  // says why; the checks go on while `refused` answers 1. 1 when none refused.
  enum class ProtocolCheck { Service, Ipx, NodeService };
  using ProtocolRefused = std::function<int(ProtocolCheck check, QZ3IProtocol& protocol)>;
  int VerifyProtocols(const char* service, const char* port, const TypeIpxValues* ipx, const char* nodePort,
                      const ProtocolRefused& refused);
  // The name of the second service: "QZ3_" followed by the owner's user name.
  TypeVString NodeServiceName();
  // The port proposed for the second service beside a main service on `port`: that port plus
  // nodePortOffset; empty when `port` is not a number.
  static TypeVString NodePortBeside(const char* port);
  static constexpr int nodePortOffset = 10000;

  TypeInstance GetInstanceType() { return instanceType; }
  char* GetFencedUser() { return fencedUser.Print(); }
  QZ3ISecurity& GetOwner() { return owner; }
  QZ3IProtocol& GetProtocol() { return protocol; }
  QZ3IProtocol& GetSecondProtocol() { return secondProtocol; }

  // The password of new owners for whom none was entered: the setting QZ3IDEFPWD, or else
  // one password drawn from the kernel's random source, the same for the whole run.
  static const char* GetDefaultPassword();
  // Forgets the drawn or read default password, so that the next use takes it anew.
  static void ResetDefaultPassword();

  // The product release directory the command lines name; tests point it elsewhere.
  static const char* GetReleaseDirectory() { return releaseDirectory.Print(); }
  static void SetReleaseDirectory(const char* path) { releaseDirectory = path; }
  // The directory of the installer's own helper programs (qz3iexec): the running program's
  // directory, read from /proc/self/exe, so that a start by full path from elsewhere finds
  // them; never the current directory, PATH or the environment. Tests point it elsewhere.
  static const char* GetInstallerDirectory() { return installerDirectory.Print(); }
  static void SetInstallerDirectory(const char* path) { installerDirectory = path; }
  // The helper that runs a command line as an owner, by its absolute path.
  static TypeVString GetOwnerHelper();

  // A value that must not reach a command line: white space, quotes, backslash, the
  // shell's metacharacters or a line end; and the shell's patterns and "~", which would turn a
  // name or path in a shell-run line ("useradd ...; chmod 755 HOME") into other paths.
  static int IsUnsafe(const char* text) {
    return QZ3IProtocol::IsUnsafe(text) || (text && std::strpbrk(text, "*?[]~")) ? 1 : 0;
  }

 protected:
  // The object of `type` initialised in this run, or none.
  static QZ3IInstance* locateInstance(TypeInstance type);
  // The main service name of the query-governor workload user.
  static const char* tlvServiceName();
  // Runs `line` without a shell and waits; 1 on success, the output in `output`.
  static int runDirect(const char* line, TypeVString* output = nullptr);
  // Runs `line` as `owner` through the owner helper and waits, the helper's path one argument
  // whatever it holds; 1 on success, the output in `output`.
  static int runAsOwner(const char* owner, const char* line, TypeVString* output = nullptr);
  // `message` = "L_NOT_NULL" expanded with the expansion of `label`.
  void setNotNull(const char* label);
  // Traces the owner's fields, the password as asterisks.
  void traceOwner();
  // The opening the VerifyName forms share: the message cleared and an empty user name
  // refused; then a user name that could change a command line refused.
  int verifyUserGiven(const TypeVString& userName);
  int verifyUserSafe(const TypeVString& userName);
  // Traces the verification's message and result, and answers the result.
  int verified(int result);

  QZ3IIO file;
  TypeInstance instanceType = 0;
  TypeVString fencedUser;
  TypeVString message;
  QZ3ISecurity owner;
  QZ3IProtocol protocol;
  QZ3IProtocol secondProtocol;

 private:
  // Marks the IPX/SPX sockets of the existing instances as used.
  void scanSockets();
  // The home directory of a new owner `user`: "/home/USER".
  static TypeVString newHome(const char* user);
  // The authentication chosen on the items of this type; "SERVER" when none is.
  const char* authentication();
  void ownerTasks(const TypeInstanceObject& row);
  // Status 2 for `task` when its reference item asks for it.
  void itemTask(TypeTaskID task);
  int verifyNewOwner(const TypeVString& userName, const TypeVString& userId, int uidMayBeEmpty,
                     const TypeVString& groupName, const TypeVString& groupId, int gidMayBeGenerated,
                     const TypeVString& homeDirectory, TypeVString first, TypeVString second);

  static QZ3IInstance* objects[10];
  static TypeVString releaseDirectory;
  static TypeVString installerDirectory;
  static TypeVString defaultPassword;
};
