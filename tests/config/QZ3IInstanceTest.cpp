// Instance objects: owner verification against the machine's accounts (read only, or real
// accounts in the sandbox), name proposals, planned tasks and their command lines, and the
// refusal of every character that could change a command line.
#include "config/QZ3IInstance.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "system/QZ3ICommandEnvironment.h"
#include "system/QZ3IShell.h"
#include "system/QZ3ISystem.h"
#include "core/QZ3ITrace.h"

namespace {

const char* const defaultNotice = "The new user gets the installer's default password (********).";
// Its user named twice, as the resource file's text does; a third conversion has no argument.
const char* const drawnNotice = "The new user %s gets a random password (passwd %s) %s.";

// A private world for one test: texts, a swap file, a release directory whose listing tool
// names the instances given, and stand-ins first in the commands' PATH that note every account
// look-up.
class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QZ3ISystem::SetNameService(0);
    QZ3IDefinition::SetPlatform(128);
    QZ3IDefinition::ResetTaskProperty();
    QZ3IDefinition::ClearPanelValue();
    QZ3IShell::SetSwapFile(dir.Path("swap").c_str());
    QZ3IMessage::SetStringCode("L_NOT_NULL", "The field '%s' must not be empty.");
    QZ3IMessage::SetStringCode("MSP_I_L_UNAME", "User name");
    QZ3IMessage::SetStringCode("MSP_I_L_UID", "User ID");
    QZ3IMessage::SetStringCode("MSP_I_L_GNAME", "Group name");
    QZ3IMessage::SetStringCode("MSP_I_L_GID", "Group ID");
    QZ3IMessage::SetStringCode("L_DEFAULT_PASSWORD", defaultNotice);
    QZ3IMessage::SetStringCode("L_DRAWN_PASSWORD", drawnNotice);
    ::setenv("QZ3IDEFPWD", "Def4ultPw0rd", 1);
    QZ3IInstance::ResetDefaultPassword();
    ::mkdir(dir.Path("bin").c_str(), 0755);
    ::mkdir(dir.Path("instance").c_str(), 0755);
    for (const char* tool : {"grep", "cut"}) {
      std::string real = std::string("/usr/bin/") + tool;
      script("bin/" + std::string(tool), "echo \"" + std::string(tool) + " $*\" >>" + dir.Path("ran") + "\nexec " +
                                             real + " \"$@\"\n");
    }
    // The name service's look-up: the local files, reached as the NIS tools would.
    script("bin/ypmatch", "echo \"ypmatch $*\" >>" + dir.Path("ran") +
                              "\n[ -n \"$1\" ] || shift\ncase \"$2\" in passwd) f=/etc/passwd;; group) "
                              "f=/etc/group;; *) exit 1;; esac\n/usr/bin/grep \"^$1:\" \"$f\"\n");
    QZ3ICommandEnvironment::SetPath(dir.Path("bin") + ":" + QZ3ICommandEnvironment::rows[0].value);
    QZ3IInstance::SetReleaseDirectory(dir.root.c_str());
    installerDirectory = QZ3IInstance::GetInstallerDirectory();
    QZ3IInstance::SetInstallerDirectory("/medium/install");
    listInstances("");
  }
  void TearDown() override {
    QZ3ICommandEnvironment::SetPath("");
    QZ3IInstance::SetReleaseDirectory("/usr/ZALqz3/V6.1");
    QZ3IInstance::SetInstallerDirectory(installerDirectory.c_str());
    QZ3ISystem::SetNameService(0);
    QZ3IShell::SetSwapFile("/tmp/.qz3inst.swap");
    QZ3IDefinition::ResetTaskProperty();
    QZ3IDefinition::ClearPanelValue();
  }

  // Adds the interpreter line and the execute permission. A test may call it again with the same
  // name to change a tool's answer halfway through.
  void script(const std::string& name, const std::string& body) {
    dir.Write(name, "#!/bin/sh\n" + body);
    ::chmod(dir.Path(name).c_str(), 0755);
  }
  // The listing tools answer with these names (one a line) and success.
  void listInstances(const std::string& names) {
    // The names become the format of the shell's printf, so "\\n" in a C++ literal reaches the
    // script as \n and is printed as a line end. A '%' or a single quote in a name would break the
    // script.
    for (const char* tool : {"qz3ilist", "mgsilist", "rvktlist"})
      script(std::string("instance/") + tool, "echo \"" + std::string(tool) + "\" >>" + dir.Path("ran") +
                                                  "\nprintf '" + names + "'\n");
  }
  std::string ran() { return TempDir::Read(dir.Path("ran")); }
  // Empties the log, so that a later ran() shows just the calls made since.
  void forgetRan() { dir.Write("ran", ""); }
  static std::string commandOf(TypeTaskID task) { return QZ3IDefinition::GetCommand(task); }

  TempDir dir;
  std::string installerDirectory;  // the program's own, put back after each test
};

// A user of this machine with its group, for the checks of an existing owner.
struct ExistingUser {
  std::string name, uid, group, gid, home;
};
// Gives back empty strings if the account or its group is missing; an empty name is the sign to
// test for.
ExistingUser existingUser() {
  passwd* pw = ::getpwnam("daemon");
  group* gr = pw ? ::getgrgid(pw->pw_gid) : nullptr;
  if (!pw || !gr) return {};
  return {pw->pw_name, std::to_string(pw->pw_uid), gr->gr_name, std::to_string(pw->pw_gid), pw->pw_dir};
}

}  // namespace

TEST_F(InstanceTest, NewOwnerWithoutPasswordGetsTheDefaultWithANoticeInAsterisks) {
  QZ3IInstance instance;
  instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  // Empty passwords for a new user still pass: VerifyName fills in the default and leaves a
  // notice. The notice uses the same message as the failures, so a message alone does not mean
  // refusal; the return value decides.
  ASSERT_EQ(instance.VerifyName("qz3tnew", "", 1, "qz3tgrp", "", 1, "", "", ""), 1) << instance.GetVerifyMessage();
  EXPECT_STREQ(instance.GetVerifyMessage(), defaultNotice);
  EXPECT_STREQ(instance.GetOwner().GetPassword(), "Def4ultPw0rd");
  EXPECT_EQ(instance.GetOwner().IsNewUser(), 1);

  // Two different entries fail. The next call with equal entries passes with an empty message,
  // which shows that neither the error nor the earlier notice lingers.
  EXPECT_EQ(instance.VerifyName("qz3tnew", "", 1, "qz3tgrp", "", 1, "", "one", "two"), 0);
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1655E");
  EXPECT_EQ(instance.VerifyName("qz3tnew", "", 1, "qz3tgrp", "", 1, "", "same", "same"), 1);
  EXPECT_STREQ(instance.GetVerifyMessage(), "");
  EXPECT_STREQ(instance.GetOwner().GetPassword(), "same");
}

TEST_F(InstanceTest, WithoutTheSettingOnePasswordIsDrawnForTheRunAndNeverTraced) {
  ::unsetenv("QZ3IDEFPWD");
  QZ3IInstance::ResetDefaultPassword();
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(dir.Path("trace").c_str());
  QZ3IInstance first, second;
  first.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  second.Initialize(QZ3IInstance::INSTANCE_ADMIN_SERVER);
  ASSERT_EQ(first.VerifyName("qz3tnew", "", 1, "qz3tgrp", "", 1, "", "", ""), 1);
  ASSERT_EQ(second.VerifyName("qz3tadm", "", 1, "qz3tgrp", "", 1, "", "", ""), 1);
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");

  std::string drawn = first.GetOwner().GetPassword();
  EXPECT_GE(drawn.size(), 12u);
  EXPECT_EQ(drawn, second.GetOwner().GetPassword());
  EXPECT_EQ(QZ3IInstance::IsUnsafe(drawn.c_str()), 0);
  for (char c : drawn) EXPECT_TRUE(c > ' ' && c < 127 && c != ':') << c;
  EXPECT_EQ(std::string(first.GetVerifyMessage()).find(drawn), std::string::npos);
  // The notice says the password is drawn and not shown, for which user; it speaks of no
  // default, and a conversion without an argument stays as it stands.
  EXPECT_STREQ(first.GetVerifyMessage(), "The new user qz3tnew gets a random password (passwd qz3tnew) %s.");
  EXPECT_STREQ(second.GetVerifyMessage(), "The new user qz3tadm gets a random password (passwd qz3tadm) %s.");
  std::string trace = TempDir::Read(dir.Path("trace"));
  EXPECT_NE(trace.find("QZ3IInstance::VerifyName(,,,,,,,,)"), std::string::npos);
  EXPECT_EQ(trace.find(drawn), std::string::npos);

  QZ3IInstance::ResetDefaultPassword();
  EXPECT_NE(QZ3IInstance::GetDefaultPassword(), drawn);  // a new run draws anew
}

TEST_F(InstanceTest, NewOwnerChecks) {
  // A name that no instance holds, for the new user checks; one change per row.
  struct Case {
    const char *user, *uid;
    int uidMayBeEmpty;
    const char *group, *gid;
    int gidMayBeGenerated;
    int result;
    const char* message;
  } cases[] = {
      {"qz3tnew", "99", 1, "qz3tgrp", "", 1, 0, "QZI1651E"},
      {"qz3tnew", "0", 1, "qz3tgrp", "", 1, 0, "QZI1651E"},        // in use, and too small
      {"qz3tnew", "12x", 1, "qz3tgrp", "", 1, 0, "QZI1651E"},      // not a number
      {"qz3tnew", "", 0, "qz3tgrp", "", 1, 0, "The field 'User ID' must not be empty."},
      {"qz3tnew9c", "", 1, "qz3tgrp", "", 1, 0, "QZI1652E"},       // nine characters
      {"qz3tnew", "", 1, "", "", 1, 0, "The field 'Group name' must not be empty."},
      {"qz3tnew", "", 1, "qz3tgrp", "", 0, 0, "The field 'Group ID' must not be empty."},
      {"qz3tnew", "", 1, "qz3tgrp", "99", 1, 0, "QZI1663E"},       // not an ID for a new group
      {"qz3tnew", "", 1, "qz3tgrp", "1x", 1, 0, "QZI1663E"},
      {"qz3tnew", "", 1, "qz3tgrp", "0", 1, 0, "QZI1663E"},        // in use, but too small first
      {"qz3tnew", "", 1, "qz3tgrp9c", "", 1, 0, "QZI1665E"},       // nine characters
      {"qz3tnew", "", 1, "root", "5", 1, 0, "QZI1664E"},           // an existing group's other ID
      // Names that useradd and groupadd refuse, refused before the run begins.
      {"qz3t:new", "", 1, "qz3tgrp", "", 1, 0, "QZI1652E"},
      {"qz3t,new", "", 1, "qz3tgrp", "", 1, 0, "QZI1652E"},
      {"+qz3tnew", "", 1, "qz3tgrp", "", 1, 0, "QZI1652E"},
      {"qz3tnew", "", 1, "qz3t:grp", "", 1, 0, "QZI1665E"},
      {"qz3tnew", "", 1, "qz3t,grp", "", 1, 0, "QZI1665E"},
      {"qz3tnew", "", 1, "root", "0", 1, 1, defaultNotice},
      {"qz3tnew", "", 1, "qz3tgrp", "", 1, 1, defaultNotice},
  };
  for (const Case& c : cases) {
    QZ3IInstance instance;
    instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
    EXPECT_EQ(instance.VerifyName(c.user, c.uid, c.uidMayBeEmpty, c.group, c.gid, c.gidMayBeGenerated, "", "", ""),
              c.result)
        << c.user << " " << c.uid << " " << c.group << " " << c.gid;
    EXPECT_STREQ(instance.GetVerifyMessage(), c.message) << c.user << " " << c.uid << " " << c.group << " " << c.gid;
  }
}

TEST_F(InstanceTest, GeneratedGroupIDsAreFreeAndNeverTwice) {
  QZ3IInstance first, second, existing;
  first.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  second.Initialize(QZ3IInstance::INSTANCE_FENCED);
  existing.Initialize(QZ3IInstance::INSTANCE_ADMIN_SERVER);
  ASSERT_EQ(first.VerifyName("qz3tnew", "", 1, "qz3tgrp", "", 1, "", "", ""), 1);
  ASSERT_EQ(second.VerifyName("qz3tudf", "", 1, "qz3tgr2", "", 1, "", "", ""), 1);
  int a = std::atoi(first.GetOwner().GetGID()), b = std::atoi(second.GetOwner().GetGID());
  EXPECT_GT(a, 100);
  // The second proposal lies above the first although neither group exists yet, because the first
  // ID is remembered as planned for the run.
  EXPECT_GT(b, a);
  // A null result means that no group of this machine has the number.
  EXPECT_EQ(::getgrgid(static_cast<gid_t>(a)), nullptr);
  EXPECT_EQ(::getgrgid(static_cast<gid_t>(b)), nullptr);
  // An existing group keeps its own ID.
  ASSERT_EQ(existing.VerifyName("qz3tadm", "", 1, "root", "", 1, "", "", ""), 1);
  EXPECT_STREQ(existing.GetOwner().GetGID(), "0");
}

// The groups of one run: a group that several owners name is one group with one ID, and a
// proposed ID never equals an ID given or proposed for another group of the run.
TEST_F(InstanceTest, GroupsOfOneRunShareTheirIDs) {
  QZ3ISecurity::ResetRunGroups();
  QZ3IInstance a, b, c, d, e;
  a.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  b.Initialize(QZ3IInstance::INSTANCE_FENCED);
  c.Initialize(QZ3IInstance::INSTANCE_ADMIN_SERVER);
  d.Initialize(QZ3IInstance::INSTANCE_GV_SERVER_NEW);
  e.Initialize(QZ3IInstance::INSTANCE_GV_SERVER_FENCED);
  ASSERT_EQ(a.VerifyName("qz3tnwa", "", 1, "qz3tga", "", 1, "", "", ""), 1) << a.GetVerifyMessage();
  std::string proposed = a.GetOwner().GetGID();
  // The same group: the same ID, whether left empty or given alike.
  EXPECT_EQ(b.VerifyName("qz3tnwb", "", 1, "qz3tga", "", 1, "", "", ""), 1) << b.GetVerifyMessage();
  EXPECT_EQ(b.GetOwner().GetGID(), proposed);
  EXPECT_EQ(c.VerifyName("qz3tnwc", "", 1, "qz3tga", ("0" + proposed).c_str(), 1, "", "", ""), 1)
      << c.GetVerifyMessage();
  EXPECT_EQ(c.GetOwner().GetGID(), proposed);
  // ... but never another one.
  EXPECT_EQ(c.VerifyName("qz3tnwc", "", 1, "qz3tga", "4799", 1, "", "", ""), 0);
  EXPECT_STREQ(c.GetVerifyMessage(), "QZI1653E");

  // IDs the run's input gives: proposals pass over them, and owners naming the group take them.
  int next = std::atoi(proposed.c_str()) + 1;
  while (::getgrgid(static_cast<gid_t>(next))) ++next;
  QZ3ISecurity::ReserveGroup("qz3tgr", std::to_string(next).c_str());
  ASSERT_EQ(d.VerifyName("qz3tnwd", "", 1, "qz3tgd", "", 1, "", "", ""), 1) << d.GetVerifyMessage();
  EXPECT_GT(std::atoi(d.GetOwner().GetGID()), next);
  ASSERT_EQ(e.VerifyName("qz3tnwe", "", 1, "qz3tgr", "", 1, "", "", ""), 1) << e.GetVerifyMessage();
  EXPECT_EQ(std::atoi(e.GetOwner().GetGID()), next);
  QZ3ISecurity::ResetRunGroups();
}

// Owners verified one after another (as the dialogs' OKs are): an ID given later takes the place
// of one the run only proposed, and the group or user that had the proposal, with every owner
// naming it, follows to another; an ID given for a group or user stays its own. The same table
// runs for groups (each owner names a group) and for users (each owner is a user).
TEST_F(InstanceTest, GivenIDsTakeThePlaceOfProposals) {
  struct Kind {
    const char* what;
    const char* refusal;
    bool (*taken)(long id);
    const char* (*planned)(QZ3IInstance& o);
  } kinds[] = {
      {"group", "QZI1653E", [](long id) { return ::getgrgid(static_cast<gid_t>(id)) != nullptr; },
       [](QZ3IInstance& o) -> const char* { return o.GetOwner().GetGID(); }},
      {"user", "QZI1651E", [](long id) { return ::getpwuid(static_cast<uid_t>(id)) != nullptr; },
       [](QZ3IInstance& o) -> const char* { return o.GetOwner().GetUID(); }},
  };
  for (const Kind& kind : kinds) {
    auto freeID = [&](long from) {
      while (kind.taken(from)) ++from;
      return std::to_string(from);
    };
    const std::string given = freeID(4700), other = freeID(std::atol(given.c_str()) + 1);
    struct Owner {
      const char* name;  // the group or the user
      const char* id;    // "" proposed, "@" the first owner's proposal, else given
      int passed;
    };
    struct Case {
      const char* what;
      std::vector<Owner> owners;  // verified in order; all but the last keep an ID
      std::vector<int> sameID;    // the owners whose ID ends equal to the last owner's
    } cases[] = {
        {"another one given the proposal", {{"qz3tna", "", 1}, {"qz3tnb", "@", 1}}, {}},
        {"proposed, given later", {{"qz3tna", "", 1}, {"qz3tna", given.c_str(), 1}}, {0}},
        {"each owner naming it follows",
         {{"qz3tna", "", 1}, {"qz3tna", "", 1}, {"qz3tna", given.c_str(), 1}},
         {0, 1}},
        {"one ID given for two", {{"qz3tna", given.c_str(), 1}, {"qz3tnb", given.c_str(), 0}}, {}},
        {"one given two IDs", {{"qz3tna", given.c_str(), 1}, {"qz3tna", other.c_str(), 0}}, {}},
    };
    for (const Case& c : cases) {
      QZ3ISecurity::ResetRunGroups();
      QZ3ISecurity::ResetRunUsers();
      std::vector<QZ3IInstance> objects(c.owners.size());
      const TypeInstance types[] = {QZ3IInstance::INSTANCE_DATABASE, QZ3IInstance::INSTANCE_FENCED,
                                    QZ3IInstance::INSTANCE_ADMIN_SERVER};
      std::string firstProposal;
      for (size_t i = 0; i < c.owners.size(); ++i) {
        const Owner& o = c.owners[i];
        objects[i].Initialize(types[i]);
        std::string id = *o.id == '@' ? firstProposal : o.id;
        // The other account of each owner is its own, with a proposed ID.
        std::string own = "qz3tno" + std::to_string(i);
        int passed = kind.what == std::string("group")
                         ? objects[i].VerifyName(own.c_str(), "", 1, o.name, id.c_str(), id.empty(), "", "", "")
                         : objects[i].VerifyName(o.name, id.c_str(), id.empty(), own.c_str(), "", 1, "", "", "");
        ASSERT_EQ(passed, o.passed) << kind.what << ", " << c.what << ": owner " << i << " "
                                    << objects[i].GetVerifyMessage();
        if (!o.passed) {
          EXPECT_STREQ(objects[i].GetVerifyMessage(), kind.refusal) << kind.what << ", " << c.what;
        }
        if (i == 0) firstProposal = kind.planned(objects[0]);
      }
      // What the dialogs and the summary show: every owner's ID, one a group or user, none taken.
      const Owner& last = c.owners.back();
      std::string lastID = kind.planned(objects.back());
      if (last.passed && *last.id != '@' && *last.id) {
        EXPECT_EQ(lastID, last.id) << kind.what << ", " << c.what;
      }
      if (*last.id == '@') {
        EXPECT_EQ(lastID, firstProposal) << kind.what << ", " << c.what;
      }
      for (size_t i = 0; i + 1 < c.owners.size(); ++i) {
        std::string id = kind.planned(objects[i]);
        bool same = std::find(c.sameID.begin(), c.sameID.end(), static_cast<int>(i)) != c.sameID.end();
        if (*c.owners[i].id && c.owners[i].passed) {
          EXPECT_EQ(id, c.owners[i].id) << kind.what << ", " << c.what << ": a given ID stays";
        }
        if (!last.passed) continue;
        EXPECT_EQ(id == lastID, same) << kind.what << ", " << c.what << ": owner " << i << " has " << id
                                      << ", the last " << lastID;
        EXPECT_FALSE(kind.taken(std::atol(id.c_str()))) << kind.what << ", " << c.what;
      }
    }
  }
  QZ3ISecurity::ResetRunGroups();
  QZ3ISecurity::ResetRunUsers();
}

// IDs that the run's input gives two groups, or two users, collide before anything is created:
// whichever owner is verified first finds the other's ID taken.
TEST_F(InstanceTest, IDsGivenTwiceInOneRunAreRefused) {
  // Walks up to the first number without an entry on this machine, so that a refusal below can
  // come only from giving an ID twice and not from an account that happens to exist.
  auto freeGID = [](int from) {
    while (::getgrgid(static_cast<gid_t>(from))) ++from;
    return std::to_string(from);
  };
  auto freeUID = [](int from) {
    while (::getpwuid(static_cast<uid_t>(from))) ++from;
    return std::to_string(from);
  };
  const std::string gid = freeGID(4700), uid = freeUID(4800);
  struct Case {
    const char* what;
    const char *firstUser, *firstUID, *firstGroup, *firstGID;
    const char *secondUser, *secondUID, *secondGroup, *secondGID;
    const char* message;  // of the first owner verified
    // clang-format off
  } cases[] = {
      {"one GID for two groups", "qz3tnwa", "", "qz3tga", gid.c_str(), "qz3tnwb", "", "qz3tgb", gid.c_str(), "QZI1653E"},
      {"one UID for two users", "qz3tnwa", uid.c_str(), "qz3tga", "", "qz3tnwb", uid.c_str(), "qz3tgb", "", "QZI1651E"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Both plans are cleared for each row, since the rows use the same user and group names with
    // different IDs.
    QZ3ISecurity::ResetRunGroups();
    QZ3ISecurity::ResetRunUsers();
    // The IDs of both owners are reserved before either is verified. That is why the first owner
    // already fails: it meets the reservation of the second, which has not been verified yet. An
    // empty ID reserves nothing; in the first row both user IDs are empty and the message is still
    // about the group.
    QZ3ISecurity::ReserveGroup(c.firstGroup, c.firstGID);
    QZ3ISecurity::ReserveUser(c.firstUser, c.firstUID);
    QZ3ISecurity::ReserveGroup(c.secondGroup, c.secondGID);
    QZ3ISecurity::ReserveUser(c.secondUser, c.secondUID);
    QZ3IInstance a, b;
    a.Initialize(QZ3IInstance::INSTANCE_DATABASE);
    b.Initialize(QZ3IInstance::INSTANCE_ADMIN_SERVER);
    EXPECT_EQ(a.VerifyName(c.firstUser, c.firstUID, 1, c.firstGroup, c.firstGID, 1, "", "", ""), 0) << c.what;
    EXPECT_STREQ(a.GetVerifyMessage(), c.message) << c.what;
    EXPECT_EQ(b.VerifyName(c.secondUser, c.secondUID, 1, c.secondGroup, c.secondGID, 1, "", "", ""), 0) << c.what;
    EXPECT_STREQ(b.GetVerifyMessage(), c.message) << c.what;
  }
  // Without reservations the ID planned for the first owner is taken for the second; the same
  // user named again (the fenced user that is the instance owner) keeps it.
  QZ3ISecurity::ResetRunGroups();
  QZ3ISecurity::ResetRunUsers();
  QZ3IInstance a, b, same;
  a.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  b.Initialize(QZ3IInstance::INSTANCE_ADMIN_SERVER);
  same.Initialize(QZ3IInstance::INSTANCE_FENCED);
  // The leading zero is dropped when the ID is stored, so the comparison with the plain number
  // below holds and the second owner, giving the plain form, is recognised as a clash.
  ASSERT_EQ(a.VerifyName("qz3tnwa", ("0" + uid).c_str(), 1, "qz3tga", "", 1, "", "", ""), 1)
      << a.GetVerifyMessage();
  EXPECT_EQ(a.GetOwner().GetUID(), uid);
  // The ID is free on the machine; what stands in the way is the plan made for qz3tnwa by the
  // verification above.
  EXPECT_EQ(b.VerifyName("qz3tnwb", uid.c_str(), 1, "qz3tgb", "", 1, "", "", ""), 0);
  EXPECT_STREQ(b.GetVerifyMessage(), "QZI1651E");
  EXPECT_EQ(same.VerifyName("qz3tnwa", uid.c_str(), 1, "qz3tga", "", 1, "", "", ""), 1) << same.GetVerifyMessage();
  // Verified again, an owner gives its ID up first: it may then take it once more.
  ASSERT_EQ(a.VerifyName("qz3tnwa", uid.c_str(), 1, "qz3tga", "", 1, "", "", ""), 1) << a.GetVerifyMessage();
  QZ3ISecurity::ResetRunGroups();
  QZ3ISecurity::ResetRunUsers();
}

// A new owner without a user ID gets one chosen by the installer: free on the system, and
// none that the run's input gives another user (useradd's own choice might be one of them).
TEST_F(InstanceTest, ProposedUserIDsPassOverTheIDsGivenInTheRun) {
  QZ3ISecurity::ResetRunUsers();
  QZ3IInstance a, b, c, same;
  a.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  b.Initialize(QZ3IInstance::INSTANCE_ADMIN_SERVER);
  c.Initialize(QZ3IInstance::INSTANCE_LINK_FILE_MANAGER);
  same.Initialize(QZ3IInstance::INSTANCE_FENCED);
  ASSERT_EQ(a.VerifyName("qz3tnwa", "", 1, "qz3tga", "", 1, "", "", ""), 1) << a.GetVerifyMessage();
  // No user ID was given, so VerifyName has filled one in; it is at least 1000 and has no account
  // on the machine.
  int proposed = std::atoi(a.GetOwner().GetUID());
  EXPECT_GE(proposed, 1000);
  EXPECT_EQ(::getpwuid(static_cast<uid_t>(proposed)), nullptr);
  int next = proposed + 1;
  while (::getpwuid(static_cast<uid_t>(next))) ++next;
  // Reserved for qz3tnwc, which is verified last but one. The owner verified in between gives no
  // ID and has to step over this number, and qz3tnwc can still take it afterwards.
  QZ3ISecurity::ReserveUser("qz3tnwc", std::to_string(next).c_str());
  ASSERT_EQ(b.VerifyName("qz3tnwb", "", 1, "qz3tgb", "", 1, "", "", ""), 1) << b.GetVerifyMessage();
  EXPECT_GT(std::atoi(b.GetOwner().GetUID()), next);
  EXPECT_EQ(::getpwuid(static_cast<uid_t>(std::atoi(b.GetOwner().GetUID()))), nullptr);
  ASSERT_EQ(c.VerifyName("qz3tnwc", std::to_string(next).c_str(), 1, "qz3tgc", "", 1, "", "", ""), 1)
      << c.GetVerifyMessage();
  // The same user named by another owner: the ID planned for it.
  ASSERT_EQ(same.VerifyName("qz3tnwa", "", 1, "qz3tga", "", 1, "", "", ""), 1) << same.GetVerifyMessage();
  EXPECT_EQ(std::atoi(same.GetOwner().GetUID()), proposed);
  QZ3ISecurity::ResetRunUsers();
  QZ3ISecurity::ResetRunGroups();
}

// The workload account, new, gets IDs of its own too: not those planned for an owner that the
// run creates after it (useradd and groupadd would give it the lowest free ones).
TEST_F(InstanceTest, TheNewWorkloadAccountPassesOverThePlannedIDs) {
  QZ3ISecurity::ResetRunUsers();
  QZ3ISecurity::ResetRunGroups();
  QZ3IInstance owner, tlv;
  owner.Initialize(QZ3IInstance::INSTANCE_GV_SERVER_NEW);
  tlv.Initialize(QZ3IInstance::INSTANCE_TLV_USER);
  ASSERT_EQ(owner.VerifyName("qz3tnwo", "", 1, "qz3tgo", "", 1, "", "", ""), 1) << owner.GetVerifyMessage();
  ASSERT_EQ(tlv.VerifyName("qz3ttlv", "qz3tgtl"), 1) << tlv.GetVerifyMessage();
  for (auto [planned, workload] : {std::pair{owner.GetOwner().GetUID(), tlv.GetOwner().GetUID()},
                                   std::pair{owner.GetOwner().GetGID(), tlv.GetOwner().GetGID()}}) {
    EXPECT_STRNE(workload, "");
    EXPECT_STRNE(workload, planned);
  }
  EXPECT_EQ(::getpwuid(static_cast<uid_t>(std::atoi(tlv.GetOwner().GetUID()))), nullptr);
  EXPECT_EQ(::getgrgid(static_cast<gid_t>(std::atoi(tlv.GetOwner().GetGID()))), nullptr);
  QZ3ISecurity::ResetRunUsers();
  QZ3ISecurity::ResetRunGroups();
}

TEST_F(InstanceTest, ExistingOwnerChecks) {
  ExistingUser u = existingUser();
  ASSERT_FALSE(u.name.empty());
  struct Case {
    std::string uid, group, gid, home, password;
    int result;
    const char* message;
  } cases[] = {
      {"", "", "", "", "", 1, ""},
      {u.uid, u.group, u.gid, u.home, "", 1, ""},
      {"", "", "", "", "secret", 1, "L_IGNORE_PASSWORD"},
      {u.uid + "0", "", "", "", "", 0, "QZI1651E"},
      {"", "", "", "/home/elsewhere", "", 0, "QZI1654E"},
      {"", "qz3tgrp", "", "", "", 0, "QZI1666E"},        // another group than the user's
      {"", "", u.gid + "0", "", "", 0, "QZI1664E"},      // the user's group has another ID
      {"", "qz3tgrp", "", "", "secret", 0, "QZI1666E"},  // the failure replaces the notice
  };
  for (const Case& c : cases) {
    QZ3IInstance instance;
    instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
    EXPECT_EQ(instance.VerifyName(u.name.c_str(), c.uid.c_str(), 1, c.group.c_str(), c.gid.c_str(), 1,
                                  c.home.c_str(), c.password.c_str(), c.password.c_str()),
              c.result)
        << c.uid << " " << c.group << " " << c.gid << " " << c.home;
    EXPECT_STREQ(instance.GetVerifyMessage(), c.message) << c.uid << " " << c.group << " " << c.gid;
    EXPECT_EQ(instance.GetOwner().IsNewUser(), 0);
    EXPECT_STREQ(instance.GetOwner().GetPassword(), "");
  }
}

// The home proposed for a name: what AssignName shows for it, an account's own home for an
// existing user, "/home/NAME" for a new one, looked up through the name service.
TEST_F(InstanceTest, ProposedHomeIsTheAccountsOwnOrTheNewUsersDefault) {
  ExistingUser u = existingUser();
  ASSERT_FALSE(u.name.empty());
  for (int nis : {0, 1}) {
    SCOPED_TRACE(nis ? "NIS" : "local files");
    QZ3ISystem::SetNameService(nis);
    forgetRan();
    EXPECT_EQ(std::string(QZ3IInstance::ProposedHome(u.name.c_str()).Print()), u.home);
    if (nis) {
      EXPECT_NE(ran().find("ypmatch  " + u.name + " passwd"), std::string::npos) << ran();
    }
    EXPECT_STREQ(QZ3IInstance::ProposedHome("qz3nosuch9").Print(), "/home/qz3nosuch9");
  }
  QZ3IInstance instance;
  instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  instance.AssignName("qz3nosuch9", "qz3nogrp9");
  EXPECT_STREQ(instance.GetOwner().GetHomeDirectory(), "/home/qz3nosuch9");
}

TEST_F(InstanceTest, UnderNISNewOwnersAreRefusedAndExistingOnesPass) {
  ExistingUser u = existingUser();
  // Switches the account look-ups to the name service, which here is the ypmatch script that reads
  // the local files.
  QZ3ISystem::SetNameService(1);
  QZ3IInstance instance;
  instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  // The values would pass with local accounts. Here the long form and both short forms refuse the
  // new owner with the same code, even though the last one is told that the user may be new.
  EXPECT_EQ(instance.VerifyName("qz3tnew", "", 1, "qz3tgrp", "", 1, "", "pw", "pw"), 0);
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1720E");
  EXPECT_EQ(instance.VerifyName("qz3tnew", "qz3tgrp"), 0);
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1720E");
  EXPECT_EQ(instance.VerifyName("qz3tnew", 1), 0);
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1720E");
  // The two spaces come from an empty first argument, which the script logs and then shifts away
  // before it looks up the name.
  EXPECT_NE(ran().find("ypmatch  qz3tnew passwd"), std::string::npos) << ran();

  EXPECT_EQ(instance.VerifyName(u.name.c_str(), "", 1, "", "", 1, "", "", ""), 1) << instance.GetVerifyMessage();
  EXPECT_EQ(instance.GetOwner().IsNewUser(), 0);
  EXPECT_EQ(instance.VerifyName(u.name.c_str(), 0), 1);
}

TEST_F(InstanceTest, ShortFormsOfVerifyName) {
  ExistingUser u = existingUser();
  QZ3IInstance tlv;
  tlv.Initialize(QZ3IInstance::INSTANCE_TLV_USER);
  EXPECT_EQ(tlv.VerifyName("", "tlvgrp"), 0);
  EXPECT_STREQ(tlv.GetVerifyMessage(), "The field 'User name' must not be empty.");
  EXPECT_EQ(tlv.VerifyName("qz3ttlv", ""), 0);
  EXPECT_STREQ(tlv.GetVerifyMessage(), "The field 'Group name' must not be empty.");
  EXPECT_EQ(tlv.VerifyName("qz3ttlv", "qz3tgrp9c"), 0);
  EXPECT_STREQ(tlv.GetVerifyMessage(), "QZI1665E");
  EXPECT_EQ(tlv.VerifyName("qz3ttlv", "tlvgrp"), 1);
  EXPECT_EQ(tlv.VerifyName(u.name.c_str(), "anything"), 1);
  EXPECT_STREQ(tlv.GetVerifyMessage(), "");

  QZ3IInstance agent;
  agent.Initialize(QZ3IInstance::INSTANCE_GV_AGENT);
  EXPECT_EQ(agent.VerifyName("", 0), 0);
  EXPECT_STREQ(agent.GetVerifyMessage(), "The field 'User name' must not be empty.");
  EXPECT_EQ(agent.VerifyName("qz3tnew", 0), 0);
  EXPECT_STREQ(agent.GetVerifyMessage(), "QZI1101E");
  EXPECT_EQ(agent.VerifyName("qz3tnew", 1), 1);
  EXPECT_EQ(agent.VerifyName(u.name.c_str(), 0), 1);
}

// A new owner of a fixed name gets an account too: never one with an empty password.
TEST_F(InstanceTest, NewOwnersOfTheShortFormsGetTheDefaultPassword) {
  ExistingUser u = existingUser();
  struct Case {
    TypeInstance type;
    int form;  // 1: user and group; 2: user that may be new
    std::string user;
    const char* password;
  } cases[] = {
      {QZ3IInstance::INSTANCE_TLV_USER, 1, "qz3ttlv", "Def4ultPw0rd"},
      {QZ3IInstance::INSTANCE_GV_AGENT, 2, "qz3tagt", "Def4ultPw0rd"},
      {QZ3IInstance::INSTANCE_TLV_USER, 1, u.name, ""},  // an existing user keeps its own
      {QZ3IInstance::INSTANCE_GV_AGENT, 2, u.name, ""},
  };
  for (const Case& c : cases) {
    QZ3IInstance object;
    object.Initialize(c.type);
    // The type of the second argument picks the overload: text is a group name, an int is the flag
    // that lets the user be new.
    int passed = c.form == 1 ? object.VerifyName(c.user.c_str(), "qz3tgrp") : object.VerifyName(c.user.c_str(), 1);
    EXPECT_EQ(passed, 1) << c.user << " " << object.GetVerifyMessage();
    EXPECT_STREQ(object.GetOwner().GetPassword(), c.password) << c.user;
    // Unlike the long form, the short forms take the default password without a notice, so the
    // message is empty in these rows.
    EXPECT_STREQ(object.GetVerifyMessage(), "") << c.user;
  }
}

TEST_F(InstanceTest, ANameThatIsAnInstanceIsRefusedWhetherOrNotTheUserExists) {
  ExistingUser u = existingUser();
  // Lists one name that has an account and one that has not, to show that the instance list
  // decides in both cases.
  listInstances("other\\n" + u.name + "\\nqz3tnew\\n");
  QZ3IInstance instance;
  instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  EXPECT_EQ(instance.VerifyName("qz3tnew", "", 1, "qz3tgrp", "", 1, "", "", ""), 0);
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1657E");
  EXPECT_EQ(instance.VerifyName(u.name.c_str(), "", 1, "", "", 1, "", "", ""), 0);
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1657E");
  EXPECT_EQ(instance.VerifyName("qz3tne", "", 1, "qz3tgrp", "", 1, "", "", ""), 1);  // whole lines only
  EXPECT_EQ(instance.IsExist("qz3tnew"), 1);
  EXPECT_EQ(instance.IsExist("qz3tne"), 0);

  // Types without a listing tool never clash.
  QZ3IInstance fenced;
  // The same name was refused for a database instance above; for this type no list is consulted,
  // so it passes.
  fenced.Initialize(QZ3IInstance::INSTANCE_FENCED);
  EXPECT_EQ(fenced.VerifyName("qz3tnew", "", 1, "qz3tgrp", "", 1, "", "", ""), 1);
}

TEST_F(InstanceTest, GenerateNamePassesOverTakenNames) {
  listInstances("qz3tin1\\n");
  QZ3IInstance instance;
  instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  // Number 1 is taken as a user name, so the candidate moves on to 2. The group and the home
  // directory follow the same number, although qz3tig1 was never listed.
  instance.GenerateName("qz3tin", "qz3tig");
  EXPECT_STREQ(instance.GetOwner().GetUserName(), "qz3tin2");
  EXPECT_STREQ(instance.GetOwner().GetGroupName(), "qz3tig2");
  EXPECT_STREQ(instance.GetOwner().GetHomeDirectory(), "/home/qz3tin2");
  // The proposed owner counts as registered at once, without a call to VerifyName.
  EXPECT_EQ(instance.IsRegistered(), 1);

  QZ3IInstance fenced;  // no listing tool: the first candidate
  fenced.Initialize(QZ3IInstance::INSTANCE_FENCED);
  fenced.GenerateName("qz3tin", "qz3tig");
  EXPECT_STREQ(fenced.GetOwner().GetUserName(), "qz3tin1");
}

TEST_F(InstanceTest, ExistenceOfEachType) {
  QZ3IInstance admin;
  admin.Initialize(QZ3IInstance::INSTANCE_ADMIN_SERVER);
  // Without a name the exit status of the listing tool decides: the script prints an empty list
  // but succeeds, which counts as existing. Once it exits with 1 the answer turns to 0.
  EXPECT_EQ(admin.IsExist(), 1);
  script("instance/mgsilist", "exit 1\n");
  EXPECT_EQ(admin.IsExist(), 0);
  QZ3IInstance fenced;
  fenced.Initialize(QZ3IInstance::INSTANCE_FENCED);
  EXPECT_EQ(fenced.IsExist(), 0);
  EXPECT_EQ(fenced.IsExist("anything"), 0);
}

TEST_F(InstanceTest, RefusedCharactersStopEveryFieldBeforeAnyCommandRuns) {
  const std::string refused[] = {" ", "\t", "'", "\"", "`", "\\", "$", ";", "&", "|", "<", ">", "\n", "\r",
                                 "*", "?", "[", "]", "~"};
  // Each field with its expected message; the others hold valid values.
  enum Field { userName, userId, groupName, groupId, home, shortUser, shortGroup, mustExist };
  struct Case {
    Field field;
    const char* message;
  } cases[] = {
      {userName, "QZI1652E"},  {userId, "QZI1651E"},    {groupName, "QZI1665E"}, {groupId, "QZI1663E"},
      {home, "QZI1654E"},      {shortUser, "QZI1652E"}, {shortGroup, "QZI1665E"}, {mustExist, "QZI1652E"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> values;
    for (const std::string& bad : refused) values.push_back("qz3" + bad + "x");
    // A name may not pass for an option of the account tools either.
    if (c.field == userName || c.field == groupName || c.field == shortUser || c.field == shortGroup ||
        c.field == mustExist)
      for (const char* option : {"-D", "-qzi1", "-"}) values.push_back(option);
    for (const std::string& value : values) {
      const std::string& bad = value;
      auto pick = [&](Field f, const char* good) { return c.field == f ? value : std::string(good); };
      QZ3IInstance instance;
      instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
      forgetRan();
      int result = 1;
      switch (c.field) {
        case shortUser:
        case shortGroup:
          result = instance.VerifyName(pick(shortUser, "qz3tnew").c_str(), pick(shortGroup, "qz3tgrp").c_str());
          break;
        case mustExist:
          result = instance.VerifyName(value.c_str(), 1);
          break;
        default:
          result = instance.VerifyName(pick(userName, "qz3tnew").c_str(), pick(userId, "4711").c_str(), 1,
                                       pick(groupName, "qz3tgrp").c_str(), pick(groupId, "4711").c_str(), 1,
                                       pick(home, "/home/qz3tnew").c_str(), "", "");
      }
      EXPECT_EQ(result, 0) << c.field << " [" << bad << "]";
      EXPECT_STREQ(instance.GetVerifyMessage(), c.message) << c.field << " [" << bad << "]";
      EXPECT_EQ(ran(), "") << c.field << " [" << bad << "]";
      EXPECT_EQ(instance.GetOwner().IsRegistered(), 0);
    }
  }
  // The same values without the refused character do run the look-ups.
  QZ3IInstance instance;
  instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  forgetRan();
  EXPECT_EQ(instance.VerifyName("qz3tnew", "4711", 1, "qz3tgrp", "4711", 1, "/home/qz3tnew", "", ""), 1)
      << instance.GetVerifyMessage();
  EXPECT_EQ(instance.GetOwner().IsRegistered(), 1);
  EXPECT_EQ(instance.GetOwner().IsNewUser(), 1);
}

TEST_F(InstanceTest, AHomeDirectoryIsAnAbsolutePath) {
  // These paths hold no refused character, so just the missing '/' at the start can cause the
  // error. As with bad characters, it is found before a script runs.
  for (const char* home : {"home/qz3tnew", "qz3tnew", "./qz3tnew"}) {
    QZ3IInstance instance;
    instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
    forgetRan();
    EXPECT_EQ(instance.VerifyName("qz3tnew", "4711", 1, "qz3tgrp", "4711", 1, home, "", ""), 0) << home;
    EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1654E") << home;
    EXPECT_EQ(ran(), "") << home;
  }
}

TEST_F(InstanceTest, RefusedCharactersInServiceNamesAndSocketsStopBeforeTheLibrary) {
  const std::string refused[] = {" ", "\t", "'", "\"", "`", "\\", "$", ";", "&", "|", "<", ">", "\n"};
  for (const std::string& bad : refused) {
    std::string value = "qz3" + bad + "x";
    QZ3IInstance instance;
    instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
    instance.GetProtocol().Register("qz3tnew");
    instance.GetProtocol().SelectTCP();
    // The port is valid, so the refusal comes from the service name.
    EXPECT_EQ(instance.GetProtocol().VerifyTCP(value.c_str(), "50000"), 0) << "[" << bad << "]";
    EXPECT_STREQ(instance.GetProtocol().GetVerifyMessage(), "QZI1701E");
    instance.GetProtocol().SelectIPX();
    for (int field = 0; field < 3; ++field) {
      // One of the three names carries the bad value in each pass, and the same error code is
      // expected whichever it is.
      std::string socket = field == 0 ? value : "879E", server = field == 1 ? value : "srv";
      std::string object = field == 2 ? value : "obj";
      EXPECT_EQ(instance.GetProtocol().VerifyIPX(socket.c_str(), server.c_str(), object.c_str(), 0, "", ""), 0)
          << field << " [" << bad << "]";
      EXPECT_STREQ(instance.GetProtocol().GetVerifyMessage(), "QZI1711E");
    }
  }
}

TEST_F(InstanceTest, DatabaseInstanceTasksAndCommands) {
  QZ3IInstance instance;
  instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  ASSERT_EQ(instance.VerifyName("qz3tnew", "", 1, "qz3tgrp", "", 1, "", "", ""), 1);
  QZ3IProtocol& protocol = instance.GetProtocol();
  protocol.Register("qz3tnew");
  protocol.SelectTCP();
  protocol.AssignServiceName("qz3cqz3tnew");
  // Only DCE and SERVER_ENCRYPT are chosen: the later of the list wins.
  QZ3IDefinition::SelectApplyValue(753);
  QZ3IDefinition::SelectApplyValue(751);
  QZ3IDefinition::SelectApplyValue(769);  // autostart
  instance.PrepareTasks();
  for (TypeTaskID task : {1001, 1000, 1002, 1023, 1045, 1031, 1003, 1032})
    EXPECT_EQ(QZ3IDefinition::GetTaskStatus(task), 2) << task;
  for (TypeTaskID task : {1024, 1029, 1046, 1004}) EXPECT_EQ(QZ3IDefinition::GetTaskStatus(task), 11) << task;
  instance.PrepareCommands();
  EXPECT_EQ(commandOf(1031), dir.root + "/instance/qz3icrt -a SERVER_ENCRYPT -u qz3tnew qz3tnew");
  EXPECT_EQ(commandOf(1003), dir.root + "/instance/qz3iset QZ3AUTOSTART=TRUE -i qz3tnew");
  EXPECT_EQ(commandOf(1045),
            "/medium/install/qz3iexec qz3tnew . sqllib/qz3profile; qz3 update dbm cfg using svcename qz3cqz3tnew; "
            "qz3set -i qz3tnew qz3comm=tcpip; qz3 terminate");
  EXPECT_EQ(QZ3IDefinition::IsHidden(1032), 1);  // no fenced user of its own: no start task

  instance.RegisterUDF("qz3tudf");
  instance.PrepareCommands();
  EXPECT_EQ(commandOf(1031), dir.root + "/instance/qz3icrt -a SERVER_ENCRYPT -u qz3tudf qz3tnew");
  EXPECT_EQ(QZ3IDefinition::IsHidden(1032), 0);
  EXPECT_EQ(commandOf(1032), "/medium/install/qz3iexec qz3tnew . sqllib/qz3profile; qz3stop; qz3start");

  // Undoing: every task of the instance at status 10 gets its undo form.
  for (TypeTaskID task : {1031, 1032, 1045}) QZ3IDefinition::SetTaskStatus(task, 10);
  instance.PrepareCommands();
  EXPECT_EQ(commandOf(1031), "true");
  EXPECT_EQ(commandOf(1032), "/medium/install/qz3iexec qz3tnew . sqllib/qz3profile; qz3stop");
  EXPECT_EQ(commandOf(1045), "true");
}

// The owner helper is the running program's own, by its absolute path: never the current
// directory's, whatever directory the program was started from.
TEST_F(InstanceTest, OwnerHelperIsBesideTheProgram) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  ASSERT_FALSE(error);
  EXPECT_EQ(installerDirectory, self.parent_path().string());
  QZ3IInstance::SetInstallerDirectory(installerDirectory.c_str());
  EXPECT_EQ(std::string(QZ3IInstance::GetOwnerHelper().Print()), installerDirectory + "/qz3iexec");
  EXPECT_EQ(installerDirectory.front(), '/');
}

TEST_F(InstanceTest, IPXCommunicationValue) {
  struct Case {
    int tcp;
    const char* value;
  } cases[] = {{1, "tcpip,ipxspx"}, {0, "ipxspx"}};
  for (const Case& c : cases) {
    QZ3IDefinition::ResetTaskProperty();
    QZ3IInstance instance;
    instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
    instance.Register("qz3tnew");
    QZ3IProtocol& protocol = instance.GetProtocol();
    if (c.tcp) protocol.SelectTCP();
    protocol.SelectIPX();
    protocol.AssignSocketName("879E");
    protocol.AssignFileServer("srv");
    protocol.AssignObjectName("obj");
    instance.PrepareTasks();
    instance.PrepareCommands();
    EXPECT_EQ(commandOf(1046),
              std::string("/medium/install/qz3iexec qz3tnew . sqllib/qz3profile; qz3 update dbm cfg using "
                          "fileserver 'srv' objectname 'obj' ipx_socket '879E'; qz3set -i qz3tnew qz3comm=") +
                  c.value + "; qz3 terminate");
  }
}

TEST_F(InstanceTest, NewGovernorServerInstanceAndAgentCommands) {
  QZ3IInstance tlv, agent, server;
  tlv.Initialize(QZ3IInstance::INSTANCE_TLV_USER);
  agent.Initialize(QZ3IInstance::INSTANCE_GV_AGENT);
  server.Initialize(QZ3IInstance::INSTANCE_GV_SERVER_NEW);
  tlv.Register("tlv");
  tlv.GetProtocol().SelectTCP();
  // Neither the agent nor the server gets this name directly; both commands below pick it up from
  // the registered object as "-p xgv1".
  tlv.GetProtocol().AssignServiceName("xgv1");
  agent.Register("qz3tagt");
  server.Register("qz3tsrv");
  QZ3IDefinition::SelectApplyValue(1007);
  QZ3IDefinition::SelectApplyValue(1009);
  agent.PrepareTasks();
  server.PrepareTasks();
  agent.PrepareCommands();
  server.PrepareCommands();
  EXPECT_EQ(commandOf(1038), dir.root + "/instance/xgvcrt -a -p xgv1 qz3tagt");
  EXPECT_EQ(commandOf(1041), dir.root + "/instance/qz3icrt -a SERVER_ENCRYPT -u qz3tsrv qz3tsrv");
  EXPECT_EQ(commandOf(1043), dir.root + "/instance/xgvcrt -s -p xgv1 qz3tsrv");
  // Status 10 asks for the undo forms. Here the created instance is dropped with qz3idrop, unlike
  // the database instance above, whose creation is undone by "true".
  for (TypeTaskID task : {1038, 1041, 1043}) QZ3IDefinition::SetTaskStatus(task, 10);
  agent.PrepareCommands();
  server.PrepareCommands();
  EXPECT_EQ(commandOf(1038), dir.root + "/instance/xgvdrop qz3tagt");
  EXPECT_EQ(commandOf(1041), dir.root + "/instance/qz3idrop qz3tsrv");
  EXPECT_EQ(commandOf(1043), dir.root + "/instance/xgvdrop qz3tsrv");
}

TEST_F(InstanceTest, RegistryDamage) {
  // The registry files are the machine's: only the sandbox may write them.
  if (!std::getenv("QZ3_SANDBOX")) GTEST_SKIP() << "writes /var/qz3: runs in the sandbox only";
  ::system("mkdir -p /var/qz3/v61 && rm -f /var/qz3/v61/profiles.reg /var/qz3/v61/default.env");
  QZ3IInstance instance;
  instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  // Both registry files were removed beforehand, and their absence does not count as damage.
  EXPECT_EQ(instance.IsRegistryCorrupted(), 0);
  ::system("printf x >/var/qz3/v61/profiles.reg");  // one byte is no instance
  EXPECT_EQ(instance.IsRegistryCorrupted(), 0);
  EXPECT_EQ(instance.IsExist(), 0);
  ::system("printf 'inst1\\n' >/var/qz3/v61/profiles.reg");
  EXPECT_EQ(instance.IsRegistryCorrupted(), 1);
  EXPECT_EQ(instance.IsExist(), 1);
  // Clears the first damage, so that the next positive answer can come only from default.env.
  instance.FixRegistry();
  ::system("printf 'PATH=/bin\\nQZ3ADMINSERVER=mgs\\n' >/var/qz3/v61/default.env");
  EXPECT_EQ(instance.IsRegistryCorrupted(), 1);
  instance.FixRegistry();
  // The fix removes the file as a whole, including its PATH line, and does not just take out the
  // line with the server name.
  EXPECT_EQ(QZ3IIO::IsExist("/var/qz3/v61/default.env"), 0);
  EXPECT_EQ(instance.IsRegistryCorrupted(), 0);
}

TEST_F(InstanceTest, RealAccountsInTheSandbox) {
  if (!std::getenv("QZ3_SANDBOX")) GTEST_SKIP() << "changes accounts: runs in the sandbox only";
  // ID 100 free, and an owner of our own with a known ID, group and home.
  ::system("u=$(getent passwd 100 | cut -d: -f1); [ -z \"$u\" ] || userdel \"$u\"");
  ::system("groupadd -g 4710 qz3tgrp && useradd -g qz3tgrp -u 4710 -d /home/qz3town -m qz3town");
  QZ3IInstance instance;
  instance.Initialize(QZ3IInstance::INSTANCE_DATABASE);
  EXPECT_EQ(instance.VerifyName("qz3tnew", "99", 1, "qz3tng", "", 1, "", "", ""), 0);
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1651E");
  // 99 and 100 stand on either side of the lower limit for a new user ID. The user with ID 100 was
  // deleted above, so an ID in use cannot be the reason for a refusal here.
  EXPECT_EQ(instance.VerifyName("qz3tnew", "100", 1, "qz3tng", "", 1, "", "", ""), 1) << instance.GetVerifyMessage();
  EXPECT_STREQ(instance.GetOwner().GetUID(), "100");
  EXPECT_EQ(instance.VerifyName("qz3tnew", "4710", 1, "qz3tng", "", 1, "", "", ""), 0);  // in use
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1651E");
  EXPECT_EQ(instance.VerifyName("qz3tnew", "", 1, "qz3tng", "4710", 1, "", "", ""), 0);  // group ID in use
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1653E");
  // IDs are numbers: a leading zero names the same ID.
  EXPECT_EQ(instance.VerifyName("qz3tnew", "04710", 1, "qz3tng", "", 1, "", "", ""), 0);
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1651E");
  EXPECT_EQ(instance.VerifyName("qz3tnew", "", 1, "qz3tng", "04710", 1, "", "", ""), 0);
  EXPECT_STREQ(instance.GetVerifyMessage(), "QZI1653E");
  EXPECT_EQ(instance.VerifyName("qz3tnew", "04711", 1, "qz3tng", "04711", 1, "", "", ""), 1);
  EXPECT_STREQ(instance.GetOwner().GetUID(), "4711");  // as the account tools read it
  EXPECT_STREQ(instance.GetOwner().GetGID(), "4711");
  // For an existing owner too the IDs are compared as numbers: "04710" and "004710" both agree
  // with 4710.
  EXPECT_EQ(instance.VerifyName("qz3town", "04710", 1, "qz3tgrp", "004710", 1, "", "", ""), 1)
      << instance.GetVerifyMessage();

  EXPECT_EQ(instance.VerifyName("qz3town", "4710", 1, "qz3tgrp", "4710", 1, "/home/qz3town", "pw", "pw"), 1);
  EXPECT_STREQ(instance.GetVerifyMessage(), "L_IGNORE_PASSWORD");
  instance.PrepareTasks();
  // The account exists already, so these three tasks get status 11; for the new owner in the
  // database instance test the same three had status 2.
  for (TypeTaskID task : {1001, 1000, 1002}) EXPECT_EQ(QZ3IDefinition::GetTaskStatus(task), 11) << task;
  ::system("userdel -r qz3town; groupdel qz3tgrp");
}
