// One operating-system account the installer needs (a user and its primary group): found in
// the local files or the name service, created and removed through the system's tools, and
// given its password by a safe rewrite of the account file.
#pragma once

#include <string>
#include <vector>

#include "system/QZ3ISystem.h"
#include "core/TypeVString.h"

class QZ3ISecurity : public QZ3ISystem {
 public:
  QZ3ISecurity();
  explicit QZ3ISecurity(const char* name);
  ~QZ3ISecurity();

  void Register(const char* name);
  void Deregister();
  int IsRegistered() { return userName.IsNotNull(); }
  void RegisterGroup(const char* name);
  void DeregisterGroup();
  void ExistOverride();

  static int GetEUID();
  static int GetEGID();
  int IsUseUID() { return userId.IsNull(); }
  int IsUseGID() { return groupId.IsNull(); }
  int IsNewUser() { return isNewUser; }
  int IsNewGroup() { return isNewGroup; }
  // 1 when the home directory is to be made with the user (and so removed with it).
  int IsNewHomeDirectory() { return isNewHomeDirectory; }
  // A removal of a user the installer made says whether the home goes with the user: only
  // when everything in it is what the installer put there.
  void SetHomeDirectoryOwned(int owned) { isNewHomeDirectory = owned; }
  char* GetUserName() { return userName.Print(); }
  char* GetUID() { return userId.Print(); }
  char* GetGroupName() { return groupName.Print(); }
  char* GetGID() { return groupId.Print(); }
  char* GetHomeDirectory() { return homeDirectory.Print(); }
  char* GetPassword() { return password.Print(); }
  // The same queries for another user: it is registered first.
  int IsUseUID(const char* name) { return Register(name), IsUseUID(); }
  int IsUseGID(const char* name) { return Register(name), IsUseGID(); }
  int IsNewUser(const char* name) { return Register(name), IsNewUser(); }
  int IsNewGroup(const char* name) { return Register(name), IsNewGroup(); }
  char* GetUID(const char* name) { return Register(name), GetUID(); }
  char* GetGID(const char* name) { return Register(name), GetGID(); }
  char* GetHomeDirectory(const char* name) { return Register(name), GetHomeDirectory(); }
  char* GetPassword(const char* name) { return Register(name), GetPassword(); }

  // 1 when `id` is a plain decimal number that no user (group) has, compared as numbers.
  int IsNewUID(const char* id);
  int IsNewGID(const char* id);
  // The number a plain decimal ID stands for, leading zeros allowed; -1 for anything else.
  static long GetAccountID(const char* text);
  void SetUID(const char* id);
  void SetGID(const char* id);
  void SetPassword(const char* text);
  // A crypt(3) hash that stands for the password: CreatePassword writes it to the account as
  // it stands, in place of a hash of the password. Kept only for a new user, as the password.
  void SetPasswordHash(const char* hash);
  int HasPasswordHash() { return passwordHash.IsNotNull(); }
  void SetHomeDirectory(const char* path);

  int CreateUser();
  int CreateGroup();
  // Writes the password of a user this run creates (its hash, or the hash given for it); fails,
  // changing nothing, for a user that existed when it was registered (or was marked so), for an
  // empty password without a hash, and for a hash that libcrypt does not take.
  int CreatePassword();
  int RemovePassword() { return 1; }
  int RemoveUser();
  int RemoveGroup();
  char* GetExecuteCommand() { return cmdString.Print(); }
  char* GetExecuteOutput() { return output.Print(); }
  // The exit status of the account command that ran last (0 to 255).
  int GetShellStatus() const { return shellStatus; }

  // A free group ID: above the last one handed out, held by no group of the system and
  // planned for no group of this run.
  static int FindGID();

  // The new groups of one run, shared by every owner that names them: a group named by
  // several owners is created once, with one ID. Forgotten at the start of a run.
  static void ResetRunGroups();
  // The run's input gives the group `name` the ID `id` (a plain number; anything else is
  // passed over): a proposed ID never equals it, and owners naming the group without an ID
  // take it.
  static void ReserveGroup(const char* name, const char* id);
  // Plans the registered new group for this owner: with the ID `id`, or with the ID the run
  // already plans for it, or else a proposed one; the ID is then the owner's group ID. A given
  // ID replaces one that the run only proposed, for this group or another (which is proposed
  // another ID, its owners' group ID with it). 0 when `id` is another than the one given for
  // the group, or one given for another group.
  int PlanGroup(const char* id);

  // The new users of one run: an ID given or proposed for one of them is no other's. A user
  // named by several owners (the fenced user that is the instance owner) is one user with one
  // ID. Forgotten at the start of a run.
  static void ResetRunUsers();
  // The run's input gives the user `name` the ID `id` (a plain number; anything else is passed
  // over): a proposed ID never equals it.
  static void ReserveUser(const char* name, const char* id);
  // Plans the registered new user with the ID `id`, or without one with the ID the run plans
  // for this user already, or else a proposed one; the ID is then the owner's user ID. A given
  // ID replaces one that the run only proposed, for this user or another (which is proposed
  // another ID, its owners' user ID with it). 0 when `id` is another than the one given for
  // this user, or one given for another user of the run.
  int PlanUser(const char* id);
  // A free user ID for an ordinary user: above the last one handed out (from 1000 on), held by
  // no user of the system and given or planned for no user of this run.
  static int FindUID();

  // Test seam: the next account-file rewrite fails after writing `lines` lines (-1: never).
  static void InjectWriteFault(int lines) { writeFaultAfter = lines; }

 private:
  // Runs `line` (type 2 direct or 3 shell) into cmdString/output; 1 on success.
  int run(const TypeVString& line, TypeExecution type);
  // Replaces the user's entry in `path` by `entry` (written by `put`), atomically.
  int rewriteAccountFile(const char* path, int (*put)(const void* entry, std::FILE* out), const void* entry);

  TypeVString userName;
  TypeVString groupName;
  TypeVString userId;
  TypeVString groupId;
  TypeVString homeDirectory;
  TypeVString password;
  TypeVString passwordHash;
  int isNewUser = 1;
  int isNewGroup = 1;
  int isNewHomeDirectory = 1;
  TypeVString cmdString;
  TypeVString output;
  int shellStatus = 0;

  static int minGID;
  static int minUID;
  static int writeFaultAfter;

  struct RunGroup {
    std::string name;
    long id;
    bool given;                                // the ID was given, not proposed by the installer
    bool reserved;                             // given by the run's input before any owner named it
    const QZ3ISecurity* creator;               // the owner whose groupadd made it; none yet
    std::vector<QZ3ISecurity*> owners;         // the owners that name it now
  };
  struct RunUser {
    std::string name;
    long id;
    bool given;                         // the ID was given, not proposed by the installer
    bool reserved;                      // given by the run's input before any owner named it
    std::vector<QZ3ISecurity*> owners;  // the owners that name it now
  };
  static std::vector<RunUser>& runUsers();
  // Drops this owner from the user it named; a user nobody names or reserves is forgotten.
  void releaseRunUsers();

  static std::vector<RunGroup>& runGroups();
  static RunGroup* locateRunGroup(const std::string& name);
  // Drops this owner from the groups it named; a group nobody names, reserves or made is forgotten.
  void releaseRunGroups();
};
