// Accounts against the real account tools, in the sandbox only: look-ups, creation, removal
// and the password rewrite of /etc/shadow and /etc/passwd.
#include "config/QZ3ISecurity.h"

#include <crypt.h>
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include <grp.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstdio>

#include "core/QZ3ICpuMeter.h"
#include "core/QZ3ITrace.h"
#include "support/PrivateSwap.h"
#include <fstream>
#include <sstream>
#include <string>

QZ3_PRIVATE_SWAP;

namespace {


// Returns the raw wait status from system, not the exit code: a command that exits with 1 gives
// 256 here.
int sh(const std::string& line) { return std::system(line.c_str()); }

// The hash field of `user` in the shadow file text.
std::string shadowHash(const std::string& text, const std::string& user) {
  // The colon is part of the prefix compared, so a longer name that starts with `user` does not
  // match. Without a matching line the result is empty.
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(user + ":", 0) == 0) {
      // Index of the first character after the name's colon. For "qz3tusr:" that is 8, and the
      // field runs from there up to the next colon.
      size_t a = line.find(':') + 1;
      return line.substr(a, line.find(':', a) - a);
    }
  return {};
}

// These tests change the machine's real accounts, so each is skipped unless QZ3_SANDBOX is set.
// They share one user name and one group name, which are removed before and after each test so
// that every test starts without them.
class QZ3ISecurityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("QZ3_SANDBOX")) GTEST_SKIP() << "changes accounts: runs in the sandbox only";
    // Clears what an aborted run left behind. The user goes first, because groupdel refuses a
    // group that is still some user's primary group.
    sh("userdel -r qz3tusr >/dev/null 2>&1; groupdel qz3tgrp >/dev/null 2>&1");
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp skipped the test, so the variable has to be
    // checked again before anything is deleted.
    if (std::getenv("QZ3_SANDBOX")) sh("userdel -r qz3tusr >/dev/null 2>&1; groupdel qz3tgrp >/dev/null 2>&1");
  }
};

}  // namespace

TEST_F(QZ3ISecurityTest, UnknownUserIsNew) {
  QZ3ISecurity s("qz3nosuch");
  // Being registered only means that the object holds a name. It says nothing about whether the
  // account exists, which is what IsNewUser tells.
  EXPECT_EQ(s.IsRegistered(), 1);
  EXPECT_EQ(s.IsNewUser(), 1);
  EXPECT_EQ(s.IsNewGroup(), 1);
  EXPECT_STREQ(s.GetUID(), "");
  EXPECT_STREQ(s.GetGroupName(), "");
  EXPECT_STREQ(s.GetGID(), "");
  EXPECT_STREQ(s.GetHomeDirectory(), "");
  s.Deregister();
  EXPECT_EQ(s.IsRegistered(), 0);
}

TEST_F(QZ3ISecurityTest, ExistingUserFindsItsLocalGroup) {
  ASSERT_EQ(sh("useradd -g 100 -u 4321 -d /home/qz3tusr -m qz3tusr"), 0);
  QZ3ISecurity s("qz3tusr");
  EXPECT_EQ(s.IsNewUser(), 0);
  EXPECT_STREQ(s.GetUID(), "4321");
  EXPECT_STREQ(s.GetGroupName(), "users");
  EXPECT_STREQ(s.GetGID(), "100");
  EXPECT_EQ(s.IsNewGroup(), 0);
  EXPECT_STREQ(s.GetHomeDirectory(), "/home/qz3tusr");
  // For an existing user the setters have no effect: the ID stays 4321 and the password stays
  // empty.
  s.SetUID("999");
  s.SetPassword("x");
  EXPECT_STREQ(s.GetUID(), "4321");
  EXPECT_STREQ(s.GetPassword(), "");
  EXPECT_EQ(s.CreateUser(), 1);
  EXPECT_STREQ(s.GetExecuteCommand(), "");  // nothing ran for an existing user
  EXPECT_EQ(s.IsNewUID("4321"), 0);
  // "432" is the start of the taken 4321, so it counts as new only if whole IDs are compared.
  EXPECT_EQ(s.IsNewUID("432"), 1);
  EXPECT_EQ(s.IsNewGID("100"), 0);
}

// The method is the one ENCRYPT_METHOD of /etc/login.defs names: its own line only, however
// indented; comments and longer names that begin the same do not count.
TEST_F(QZ3ISecurityTest, HashesWithTheMethodTheAccountToolsUse) {
  // Put back as it was however the test ends: the other tests hash with the system's method.
  struct Restore {
    std::string text = TempDir::Read("/etc/login.defs");
    ~Restore() { std::ofstream("/etc/login.defs") << text; }
  } restore;
  struct Case {
    const char* lines;
    const char* prefix;
  } cases[] = {
      {"ENCRYPT_METHOD SHA256\n", "$5$"},
      {" \tENCRYPT_METHOD   YESCRYPT\n", "$y$"},
      {"ENCRYPT_METHOD SHA512\n# ENCRYPT_METHOD SHA256\n", "$6$"},
      {"ENCRYPT_METHOD SHA512\nENCRYPT_METHODS SHA256\n", "$6$"},
  };
  for (const Case& c : cases) {
    std::ofstream("/etc/login.defs") << "UMASK 022\n" << c.lines;
    sh("userdel -r qz3tusr >/dev/null 2>&1; groupdel qz3tgrp >/dev/null 2>&1");
    QZ3ISecurity s("qz3tusr");
    s.RegisterGroup("qz3tgrp");
    s.SetPassword("password14chars");
    ASSERT_EQ(s.CreateGroup(), 1);
    ASSERT_EQ(s.CreateUser(), 1);
    ASSERT_EQ(s.CreatePassword(), 1);
    std::string hash = shadowHash(TempDir::Read("/etc/shadow"), "qz3tusr");
    EXPECT_EQ(hash.rfind(c.prefix, 0), 0u) << c.lines << hash;
  }
}

TEST_F(QZ3ISecurityTest, CreatesGroupUserAndPassword) {
  QZ3ISecurity s("qz3tusr");
  s.RegisterGroup("qz3tgrp");
  ASSERT_EQ(s.IsNewGroup(), 1);
  s.SetPassword("password14chars");
  // The group has to exist before CreateUser, since useradd refuses a -g group it cannot find.
  ASSERT_EQ(s.CreateGroup(), 1);
  EXPECT_STREQ(s.GetExecuteCommand(), "groupadd qz3tgrp");
  ASSERT_EQ(s.CreateUser(), 1);
  // With neither an ID nor a home set, the command has no -u, no -d and no chmod.
  EXPECT_STREQ(s.GetExecuteCommand(), "useradd -g qz3tgrp -m qz3tusr");

  struct stat before {};
  // Taken before the rewrite, so that mode and ownership can be compared: the file that holds the
  // new text must keep both.
  ASSERT_EQ(::stat("/etc/shadow", &before), 0);
  std::string shadow = TempDir::Read("/etc/shadow"), passwd = TempDir::Read("/etc/passwd");
  ASSERT_EQ(s.CreatePassword(), 1);
  EXPECT_EQ(TempDir::Read("/etc/shadow.old"), shadow);
  EXPECT_EQ(TempDir::Read("/etc/passwd"), passwd);
  struct stat after {};
  ASSERT_EQ(::stat("/etc/shadow", &after), 0);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);

  std::string hash = shadowHash(TempDir::Read("/etc/shadow"), "qz3tusr");
  // "$6$" is the crypt prefix for SHA-512.
  EXPECT_EQ(hash.rfind("$6$", 0), 0u) << hash;
  // crypt takes its method and salt from the stored hash, so the right password gives back exactly
  // the same string.
  EXPECT_EQ(std::string(crypt("password14chars", hash.c_str())), hash);
  // "password" is the first eight characters of the real one. The traditional DES method looks at
  // no more than eight and would give both the same hash.
  EXPECT_NE(std::string(crypt("password", hash.c_str())), hash);  // every character counts
  // Only the user's password field changed.
  std::string expected = shadow, old = shadowHash(shadow, "qz3tusr");
  // The 8 steps over "qz3tusr:", so just the old hash is replaced and the rest of the text must
  // match byte for byte.
  expected.replace(expected.find("qz3tusr:" + old) + 8, old.size(), hash);
  EXPECT_EQ(TempDir::Read("/etc/shadow"), expected);
}

// With the CPU meter on, every look-up of the name service and the hash count towards their
// kinds, which the benchmark reports apart from the rest of the installer's own CPU time.
TEST_F(QZ3ISecurityTest, TheCpuMeterCountsLookUpsAndTheHash) {
  QZ3ICpuMeter::SwitchOn();
  QZ3ISecurity s("qz3tusr");  // the user, by name
  s.RegisterGroup("qz3tgrp");  // the group, by name
  EXPECT_EQ(s.IsNewUID("4321"), 1);
  EXPECT_EQ(s.IsNewGID("4321"), 1);
  EXPECT_EQ(QZ3ICpuMeter::Spans(QZ3ICpuMeter::accountLookUps), 4);
  EXPECT_EQ(QZ3ICpuMeter::Spans(QZ3ICpuMeter::hashing), 0);
  s.SetPassword("password14chars");
  ASSERT_EQ(s.CreateGroup(), 1);
  ASSERT_EQ(s.CreateUser(), 1);  // looks the new user up
  ASSERT_EQ(s.CreatePassword(), 1);  // finds the user's shadow line
  EXPECT_EQ(QZ3ICpuMeter::Spans(QZ3ICpuMeter::accountLookUps), 6);
  EXPECT_EQ(QZ3ICpuMeter::Spans(QZ3ICpuMeter::hashing), 1);
  EXPECT_GT(QZ3ICpuMeter::Milliseconds(QZ3ICpuMeter::hashing), 0.0);
}

TEST_F(QZ3ISecurityTest, FailedRewriteLeavesTheFileInPlace) {
  // Made before useradd runs, so the object still takes the user as new. CreatePassword refuses a
  // user that already existed at registration, and then the fault would not be reached.
  QZ3ISecurity s("qz3tusr");
  s.SetPassword("password14chars");
  ASSERT_EQ(sh("useradd qz3tusr"), 0);
  std::string shadow = TempDir::Read("/etc/shadow");
  QZ3ISecurity::InjectWriteFault(2);
  EXPECT_EQ(s.CreatePassword(), 0);
  EXPECT_EQ(TempDir::Read("/etc/shadow"), shadow);
  // 256 is exit status 1 from test: the file /etc/shadow+ is not left behind after the failure.
  EXPECT_EQ(sh("test -e /etc/shadow+"), 256);
  EXPECT_EQ(sh("pwck -rq >/dev/null 2>&1 || true"), 0);
}

// Without a backup of the previous file the rewrite does not happen.
TEST_F(QZ3ISecurityTest, NoBackupNoRewrite) {
  QZ3ISecurity s("qz3tusr");
  s.SetPassword("password14chars");
  // A directory with something in it stands where the backup should go. Neither a rename nor
  // opening it as a file can replace it, even for root, whom file permissions would not stop.
  ASSERT_EQ(sh("useradd qz3tusr && rm -rf /etc/shadow.old && mkdir -p /etc/shadow.old/keep"), 0);
  std::string shadow = TempDir::Read("/etc/shadow");
  EXPECT_EQ(s.CreatePassword(), 0);
  EXPECT_EQ(TempDir::Read("/etc/shadow"), shadow);
  EXPECT_EQ(sh("test -e /etc/shadow+"), 256);
  // The directory has to go again, or the backup would fail in the tests that follow too.
  sh("rm -rf /etc/shadow.old");
}

TEST_F(QZ3ISecurityTest, PasswordForUnknownUserChangesNothing) {
  std::string shadow = TempDir::Read("/etc/shadow"), passwd = TempDir::Read("/etc/passwd");
  QZ3ISecurity s("qz3nosuch");
  s.SetPassword("password14chars");
  // With no line for the user in either file there is nothing to change, and that counts as
  // success.
  EXPECT_EQ(s.CreatePassword(), 1);
  EXPECT_EQ(TempDir::Read("/etc/shadow"), shadow);
  EXPECT_EQ(TempDir::Read("/etc/passwd"), passwd);
}

TEST_F(QZ3ISecurityTest, CreateUserCommandForms) {
  ASSERT_EQ(sh("groupadd qz3tgrp"), 0);
  QZ3ISecurity s("qz3tusr");
  s.RegisterGroup("qz3tgrp");
  s.SetUID("4322");
  s.SetHomeDirectory("/home/qz3tusr");
  // The home does not exist yet, so the command gets the chmod as well as -d and -u.
  ASSERT_EQ(s.CreateUser(), 1);
  EXPECT_STREQ(s.GetExecuteCommand(),
               "useradd -g qz3tgrp -m -d /home/qz3tusr -u 4322 qz3tusr; chmod 755 /home/qz3tusr");
  struct stat st {};
  ASSERT_EQ(::stat("/home/qz3tusr", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // The user is removed before the group, because groupdel would refuse the primary group of a
  // user who still exists.
  ASSERT_EQ(s.RemoveUser(), 1);
  EXPECT_NE(::stat("/home/qz3tusr", &st), 0);  // a home the run created goes with the user
  ASSERT_EQ(s.RemoveGroup(), 1);
  // A new object is needed to see the present state, as `s` was registered before the user was
  // created.
  EXPECT_EQ(QZ3ISecurity("qz3tusr").IsNewUser(), 1);
}

// A user ID without a home directory: useradd's own default home.
TEST_F(QZ3ISecurityTest, CreateUserWithAnIDAndNoHome) {
  ASSERT_EQ(sh("groupadd qz3tgrp"), 0);
  QZ3ISecurity s("qz3tusr");
  s.RegisterGroup("qz3tgrp");
  s.SetUID("4323");
  ASSERT_EQ(s.CreateUser(), 1) << s.GetExecuteOutput();
  EXPECT_STREQ(s.GetExecuteCommand(), "useradd -g qz3tgrp -m -u 4323 qz3tusr");
  // A second object reads the account back from the system, so the ID and the default home are
  // those useradd really set.
  QZ3ISecurity made("qz3tusr");
  EXPECT_EQ(made.IsNewUser(), 0);
  EXPECT_STREQ(made.GetUID(), "4323");
  EXPECT_STREQ(made.GetHomeDirectory(), "/home/qz3tusr");
}

// Names are looked up whole: a dot is a dot, and a name is not the start of a longer one.
TEST_F(QZ3ISecurityTest, NamesAreLookedUpExactly) {
  // -U also makes a group of the same name, so the user and group look-ups below each have
  // something to match wrongly.
  ASSERT_EQ(sh("useradd -U qzanst1"), 0);
  // Read as patterns, "qz.nst1" and "qz.*" would find qzanst1, and "qzanst" would find it as a
  // prefix. "qzanst1x" tests the opposite mistake, where the existing name is the start of the one
  // asked for.
  for (const char* other : {"qz.nst1", "qzanst", "qzanst1x", "^qzanst1", "qz.*"}) {
    QZ3ISecurity s(other);
    EXPECT_EQ(s.IsNewUser(), 1) << other;
    s.RegisterGroup(other);
    EXPECT_EQ(s.IsNewGroup(), 1) << other;
  }
  QZ3ISecurity same("qzanst1");
  EXPECT_EQ(same.IsNewUser(), 0);
  EXPECT_STREQ(same.GetGroupName(), "qzanst1");
  EXPECT_EQ(same.IsNewGroup(), 0);
  // The fixture cleans up only its own two names, so this user is removed here.
  sh("userdel qzanst1");
}

// IDs are numbers: a leading zero names the same ID, and what is no plain number is no new ID.
TEST_F(QZ3ISecurityTest, IDsAreComparedAsNumbers) {
  ASSERT_EQ(sh("groupadd -g 4701 qz3tgrp && useradd -g qz3tgrp -u 4701 qz3tusr"), 0);
  QZ3ISecurity s;
  for (const char* taken : {"4701", "04701", "0004701"}) {
    EXPECT_EQ(s.IsNewGID(taken), 0) << taken;
    EXPECT_EQ(s.IsNewUID(taken), 0) << taken;
  }
  // As text, "470" is the start of 4701 and "47010" only begins much like it, yet as numbers all
  // three are free.
  for (const char* free : {"4702", "47010", "470"}) {
    EXPECT_EQ(s.IsNewGID(free), 1) << free;
    EXPECT_EQ(s.IsNewUID(free), 1) << free;
  }
  // Here 0 means that the text cannot be used, not that the ID is taken. "0x125d" is 4701 in
  // hexadecimal, and the last value is too large for 64 bits.
  for (const char* wrong : {"", "47x", "4701 ", "-4701", "+4701", "0x125d", "99999999999999999999"}) {
    EXPECT_EQ(s.IsNewGID(wrong), 0) << wrong;
    EXPECT_EQ(s.IsNewUID(wrong), 0) << wrong;
  }
}

// A group that two owners of the run name is created once, by the first to create it, and
// removed only by that one.
TEST_F(QZ3ISecurityTest, AGroupOfTwoOwnersIsCreatedOnce) {
  // What the run knows of its groups is static and shared by all objects, so it is reset before
  // and after this test.
  QZ3ISecurity::ResetRunGroups();
  QZ3ISecurity first("qz3tusr"), second("qz3tus2");
  for (QZ3ISecurity* s : {&first, &second}) {
    s->RegisterGroup("qz3tgrp");
    // Both objects plan the same group name and so must get the same ID, whichever of them creates
    // it later.
    ASSERT_EQ(s->PlanGroup(""), 1);
  }
  ASSERT_STREQ(first.GetGID(), second.GetGID());
  std::string gid = first.GetGID();
  // The second object creates the group although the first planned it earlier, which shows that
  // ownership comes from creating and not from the order of planning.
  ASSERT_EQ(second.CreateGroup(), 1);
  EXPECT_EQ(std::string(second.GetExecuteCommand()), "groupadd -g " + gid + " qz3tgrp");
  EXPECT_EQ(first.CreateGroup(), 1);
  EXPECT_STREQ(first.GetExecuteCommand(), "");  // nothing ran
  group* made = ::getgrnam("qz3tgrp");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::to_string(made->gr_gid), gid);
  // Returns 1 without removing anything, because this object did not create the group.
  EXPECT_EQ(first.RemoveGroup(), 1);
  EXPECT_NE(::getgrnam("qz3tgrp"), nullptr);  // the other owner's group stays
  EXPECT_EQ(second.RemoveGroup(), 1);
  EXPECT_EQ(::getgrnam("qz3tgrp"), nullptr);
  QZ3ISecurity::ResetRunGroups();
}

// The chmod after useradd decides the shell's status: a useradd that failed is still a failure.
TEST_F(QZ3ISecurityTest, CreateUserFailsWhenNoUserWasAdded) {
  ASSERT_EQ(sh("mkdir -p /home/qz3keep && groupadd qz3tgrp"), 0);
  // useradd refuses each; the home directory exists, so the chmod succeeds either way.
  const struct {
    const char *uid, *group;
  } cases[] = {{"0", "qz3tgrp"}, {"", "qz3nogrp"}};  // an ID in use; a group that does not exist
  for (const auto& c : cases) {
    QZ3ISecurity s("qz3tusr");
    s.RegisterGroup(c.group);
    s.SetUID(c.uid);
    s.SetHomeDirectory("/home/qz3keep");
    EXPECT_EQ(s.CreateUser(), 0) << s.GetExecuteCommand();
    // Looks the user up afresh, to show that the failed command left no account behind.
    EXPECT_EQ(QZ3ISecurity("qz3tusr").IsNewUser(), 1);
  }
  sh("rmdir /home/qz3keep");
}

TEST_F(QZ3ISecurityTest, AHomeThatExistedBeforeKeepsItsMode) {
  // Mode 1770 has the sticky bit and gives others no access, so a chmod to 755 would show. The
  // directory is deleted first because mkdir without -p fails on one that exists.
  ASSERT_EQ(sh("rm -rf /home/qz3keep && mkdir -m 1770 /home/qz3keep && groupadd qz3tgrp"), 0);
  QZ3ISecurity s("qz3tusr");
  s.RegisterGroup("qz3tgrp");
  s.SetHomeDirectory("/home/qz3keep");
  ASSERT_EQ(s.CreateUser(), 1);
  // There is no chmod here, unlike for a home that useradd has to create.
  EXPECT_STREQ(s.GetExecuteCommand(), "useradd -g qz3tgrp -m -d /home/qz3keep qz3tusr");
  struct stat st {};
  ASSERT_EQ(::stat("/home/qz3keep", &st), 0);
  // The mask 07777 keeps the sticky bit in the comparison; 0777 would drop it.
  EXPECT_EQ(st.st_mode & 07777, 01770u);
  sh("userdel qz3tusr; rm -rf /home/qz3keep");
}

TEST_F(QZ3ISecurityTest, RemoveUserKeepsAHomeThatExistedBefore) {
  ASSERT_EQ(sh("mkdir -p /home/qz3keep && groupadd qz3tgrp"), 0);
  QZ3ISecurity s("qz3tusr");
  s.RegisterGroup("qz3tgrp");
  s.SetHomeDirectory("/home/qz3keep");
  ASSERT_EQ(s.CreateUser(), 1);
  // Whether the home goes with the user depends on whether it was there before CreateUser, so this
  // one stays.
  ASSERT_EQ(s.RemoveUser(), 1);
  struct stat st {};
  EXPECT_EQ(::stat("/home/qz3keep", &st), 0);
}

TEST_F(QZ3ISecurityTest, FindGIDSkipsTakenIDsAndNeverRepeats) {
  int first = QZ3ISecurity::FindGID();
  EXPECT_GT(first, 100);
  EXPECT_EQ(::getgrgid(static_cast<gid_t>(first)), nullptr);
  // Finds the next free ID above the first and occupies it. If `first` is 101 and 102 is free, the
  // group gets 102 and the second search has to pass over it.
  int taken = first + 1;
  while (::getgrgid(static_cast<gid_t>(taken))) ++taken;
  ASSERT_EQ(sh("groupadd -g " + std::to_string(taken) + " qz3tgrp"), 0);
  int second = QZ3ISecurity::FindGID();
  EXPECT_GT(second, first);  // never the same ID twice in a run
  EXPECT_NE(second, taken);
  EXPECT_EQ(::getgrgid(static_cast<gid_t>(second)), nullptr);
}

TEST_F(QZ3ISecurityTest, PasswordWithoutShadowEntryGoesIntoPasswd) {
  QZ3ISecurity s("qz3tusr");
  s.SetPassword("another-secret");
  // The user is added after `s` was made, so it still counts as new. Deleting the shadow line
  // leaves passwd as the only file with an entry for the password.
  ASSERT_EQ(sh("useradd qz3tusr && sed -i '/^qz3tusr:/d' /etc/shadow"), 0);
  std::string shadow = TempDir::Read("/etc/shadow"), passwd = TempDir::Read("/etc/passwd");
  EXPECT_EQ(s.CreatePassword(), 1);
  EXPECT_EQ(TempDir::Read("/etc/shadow"), shadow);
  EXPECT_EQ(TempDir::Read("/etc/passwd.old"), passwd);
  std::string line = TempDir::Read("/etc/passwd");
  line = line.substr(line.find("qz3tusr:"));
  line = line.substr(0, line.find('\n'));
  // The hash starts at index 8, right after "qz3tusr:", and ends before the next colon.
  std::string hash = line.substr(8, line.find(':', 8) - 8);
  EXPECT_EQ(std::string(crypt("another-secret", hash.c_str())), hash);
}

// A password is written only for a user of this run, and never an empty one: neither
// changes a byte of the account files, and both fail.
TEST_F(QZ3ISecurityTest, PasswordRefusedForAnExistingUserAndWhenEmpty) {
  ASSERT_EQ(sh("useradd qz3tusr"), 0);
  std::string shadow = TempDir::Read("/etc/shadow"), passwd = TempDir::Read("/etc/passwd");
  QZ3ISecurity existing("qz3tusr");
  ASSERT_EQ(existing.IsNewUser(), 0);
  EXPECT_EQ(existing.CreatePassword(), 0);
  // The override does not lift the refusal: the password of a user that existed before stays as it
  // is.
  existing.ExistOverride();
  EXPECT_EQ(existing.CreatePassword(), 0);

  ASSERT_EQ(sh("userdel qz3tusr"), 0);
  // Registered while the user is absent, and the user is added only afterwards. That leaves the
  // missing password as the sole reason for the refusals below.
  QZ3ISecurity fresh("qz3tusr");
  ASSERT_EQ(fresh.IsNewUser(), 1);
  ASSERT_EQ(sh("useradd qz3tusr"), 0);
  // Read again, because userdel and useradd have changed both files since the first copies.
  shadow = TempDir::Read("/etc/shadow");
  passwd = TempDir::Read("/etc/passwd");
  EXPECT_EQ(fresh.CreatePassword(), 0);  // no password was set
  fresh.SetPassword("");
  EXPECT_EQ(fresh.CreatePassword(), 0);
  EXPECT_EQ(TempDir::Read("/etc/shadow"), shadow);
  EXPECT_EQ(TempDir::Read("/etc/passwd"), passwd);
  fresh.SetPassword("Fresh.pw9");
  // The same object succeeds once it has a password, so nothing else was holding it back.
  EXPECT_EQ(fresh.CreatePassword(), 1);
  std::string hash = shadowHash(TempDir::Read("/etc/shadow"), "qz3tusr");
  EXPECT_EQ(std::string(crypt("Fresh.pw9", hash.c_str())), hash);
}

TEST_F(QZ3ISecurityTest, NetworkLookupsAndTheTrace) {
  std::string trace = "/tmp/qz3security.trc";
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(trace.c_str());
  // On only while the user and group are looked up, and off again before CreatePassword.
  QZ3ISystem::SetNameService(1);
  QZ3ISecurity s("qz3tusr");
  s.RegisterGroup("qz3tgrp");
  QZ3ISystem::SetNameService(0);
  s.SetPassword("trace-secret-1");
  s.CreatePassword();
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");
  std::string text = TempDir::Read(trace.c_str());
  EXPECT_NE(text.find("'ypmatch  qz3tusr passwd'"), std::string::npos) << text;
  // The trace records the commands that run, but the password must not appear in it.
  EXPECT_EQ(text.find("trace-secret-1"), std::string::npos);
  EXPECT_EQ(s.IsNewUser(), 1);
  std::remove(trace.c_str());
}

// A hash given for a new user goes to its shadow line as it stands, and the password set beside
// it does not count; a hash that libcrypt does not take, or one for an existing user, changes
// nothing. The trace holds neither the hash nor the password.
TEST_F(QZ3ISecurityTest, AGivenHashIsWrittenAsItStands) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  ASSERT_NE(crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting), nullptr);
  const std::string given = crypt("Hashed.pw9", setting);
  std::string trace = "/tmp/qz3securityhash.trc";
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(trace.c_str());
  QZ3ISecurity s("qz3tusr");
  ASSERT_EQ(s.IsNewUser(), 1);
  s.SetPassword("Default.pw9");
  s.SetPasswordHash(given.c_str());
  EXPECT_EQ(s.HasPasswordHash(), 1);
  ASSERT_EQ(sh("useradd qz3tusr"), 0);
  EXPECT_EQ(s.CreatePassword(), 1);
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");
  EXPECT_EQ(shadowHash(TempDir::Read("/etc/shadow"), "qz3tusr"), given);
  std::string text = TempDir::Read(trace.c_str());
  std::remove(trace.c_str());
  EXPECT_EQ(text.find(given.substr(given.rfind('$'))), std::string::npos) << "the hash is traced";
  EXPECT_EQ(text.find("Default.pw9"), std::string::npos);

  // Refused: the account file stays as it is.
  const std::string shadow = TempDir::Read("/etc/shadow");
  for (const char* bad : {"$1$abcdefgh$abcdefghijklmnopqrstuv", "abJnggxhB/yWI", "$6$salt$tooshort", "$y$j9T$x:y"}) {
    QZ3ISecurity again("qz3tusr2");
    ASSERT_EQ(again.IsNewUser(), 1);
    again.SetPasswordHash(bad);
    ASSERT_EQ(sh("useradd qz3tusr2"), 0);
    EXPECT_EQ(again.CreatePassword(), 0) << bad;
    ASSERT_EQ(sh("userdel qz3tusr2"), 0);
  }
  EXPECT_EQ(TempDir::Read("/etc/shadow"), shadow);
  QZ3ISecurity existing("qz3tusr");
  existing.SetPasswordHash(given.c_str());
  EXPECT_EQ(existing.HasPasswordHash(), 0);  // kept for a new user only
  EXPECT_EQ(existing.CreatePassword(), 0);
  EXPECT_EQ(TempDir::Read("/etc/shadow"), shadow);
}
