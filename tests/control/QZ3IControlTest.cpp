// The controller: boot-up, medium detection, the lock, meta operations with their log block,
// clean-up order, and the summary and status reports.
#include "control/QZ3IControl.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/PrivateSwap.h"
#include "system/QZ3ILog.h"
#include "system/QZ3IShell.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "define/QZ3IPlatform.h"
#include "define/QZ3ITask.h"

QZ3_PRIVATE_SWAP;

namespace {

bool inSandbox() { return std::getenv("QZ3_SANDBOX") != nullptr; }

int sh(const std::string& line) { return std::system(line.c_str()); }

// Another installer's hold on the lock file: the file, open with the kernel lock on it.
int holdLock() {
  int fd = ::open(QZ3IControl::lockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

// Boot-up from the build's own texts, in `directory`, with LANG as given (null: unset).
class Booted : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QZ3IRCX", (std::string(QZ3_BIN_DIR) + "/qz3inst.rcx").c_str(), 1);
    ::setenv("QZ3ICAT", (std::string(QZ3_BIN_DIR) + "/qz3inst.cat").c_str(), 1);
    original = std::filesystem::current_path();
  }
  void TearDown() override {
    std::filesystem::current_path(original);
    ::unsetenv("QZ3IRCX");
    ::unsetenv("QZ3ICAT");
    ::unsetenv("LANG");
    QZ3IMessage::SetLocaleType(0);
  }
  std::filesystem::path original;
};

// A task's status after the run, for tables of expectations.
struct Expect {
  TypeTaskID task;
  TypeStatus status;
};

}  // namespace

TEST_F(Booted, LocaleTypeFromLang) {
  struct {
    const char* lang;
    TypeLocale type;
  } cases[] = {{nullptr, 0}, {"ja_JP.ujis", 2}, {"ja_JP.eucJP", 0}, {"ja_JP.UTF-8", 0}, {"C", 0}};
  for (const auto& c : cases) {
    if (c.lang)
      ::setenv("LANG", c.lang, 1);
    else
      ::unsetenv("LANG");
    QZ3IControl control;
    control.BootupSystem();
    EXPECT_EQ(QZ3IMessage::GetLocaleType(), c.type) << (c.lang ? c.lang : "unset");
    EXPECT_STRNE(QZ3IMessage::LookupString("L_LOG_COMMAND"), "L_LOG_COMMAND");  // texts loaded
    QZ3IProtocol::Shutdown();
  }
}

TEST_F(Booted, MediumDetection) {
  TempDir medium;
  std::filesystem::create_directories(medium.Path("install"));
  std::filesystem::create_directories(medium.Path("deep/install"));
  struct {
    const char* marker;  // where the marker directory is made, "" for none
    const char* cwd;
    int running;
  } cases[] = {{"qz3medium", "install", 1}, {"", "install", 0}, {"qz3medium", "deep/install", 1}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(medium.Path("qz3medium"));
    if (*c.marker) std::filesystem::create_directories(medium.Path(c.marker));
    std::filesystem::current_path(medium.Path(c.cwd));
    QZ3IControl control;
    control.BootupSystem();
    EXPECT_EQ(QZ3IControl::IsCDROMRunning(), c.running) << c.cwd << " marker " << c.marker;
    QZ3IProtocol::Shutdown();
  }
}

// Termination, a hang-up and a closed output are caught, so that the run winds up; a hang-up
// or a closed output that the program was started to ignore (nohup) stays ignored.
TEST(QZ3IControlSignals, CaughtUnlessStartedIgnored) {
  auto disposition = [](int signal) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
  };
  const struct {
    int signal;
    void (*inherited)(int);
    bool caught;
  } cases[] = {{SIGHUP, SIG_DFL, true},  {SIGHUP, SIG_IGN, false}, {SIGPIPE, SIG_DFL, true},
               {SIGPIPE, SIG_IGN, false}, {SIGTERM, SIG_DFL, true},  {SIGTERM, SIG_IGN, true}};
  for (const auto& c : cases) {
    ::signal(c.signal, c.inherited);
    QZ3IControl::CatchTermination();
    void (*now)(int) = disposition(c.signal);
    EXPECT_EQ(now != SIG_DFL && now != SIG_IGN, c.caught) << strsignal(c.signal);
    if (!c.caught) {
      EXPECT_EQ(now, SIG_IGN) << strsignal(c.signal);
    }
    ::signal(c.signal, SIG_DFL);
  }
}

TEST(QZ3IControlSource, TheDirectoryEndsInASlash) {
  // The package file names follow the directory at once: "/mnt" would make "/mntqz3cliv61-...".
  const struct {
    const char* typed;
    const char* source;
    // clang-format off
  } cases[] = {
      {"/mnt/cdrom", "/mnt/cdrom/"}, {"/mnt/cdrom/", "/mnt/cdrom/"}, {"/", "/"},
      {"relative", "relative/"},     {"/a b", "/a b/"},              {"", ""},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(QZ3IControl::SourceDirectory(c.typed), c.source) << c.typed;
}

TEST(QZ3IControlLock, SecondInstallerIsRefusedAndLeavesTheLock) {
  if (!inSandbox()) GTEST_SKIP() << "uses /tmp/.qz3inst.lck: runs in the sandbox only";
  ::unlink(QZ3IControl::lockFile);
  int holder = holdLock();
  ASSERT_GE(holder, 0);
  QZ3IControl second;
  EXPECT_EQ(second.IsSystemLocked(), 1);
  EXPECT_EQ(second.LockSystem(), 0);
  EXPECT_EQ(second.TakeLock(), 0);
  second.UnlockSystem();
  EXPECT_EQ(::access(QZ3IControl::lockFile, F_OK), 0);  // never removes another's lock
  ::close(holder);
  ::unlink(QZ3IControl::lockFile);

  // A link planted at the lock path is never followed.
  sh(std::string("ln -s /tmp/qz3victim ") + QZ3IControl::lockFile);
  EXPECT_EQ(second.LockSystem(), 0);
  EXPECT_NE(::access("/tmp/qz3victim", F_OK), 0);
  ::unlink(QZ3IControl::lockFile);

  QZ3IControl first;
  EXPECT_EQ(first.LockSystem(), 1);
  first.UnlockSystem();
  EXPECT_NE(::access(QZ3IControl::lockFile, F_OK), 0);
}

// A lock file that no process holds was left by an installer killed outright: the next one
// takes it over, holds it as its own and removes it at the end; one that another process holds
// while this one looks stays that one's.
TEST(QZ3IControlLock, StaleLockIsTakenOver) {
  if (!inSandbox()) GTEST_SKIP() << "uses /tmp/.qz3inst.lck: runs in the sandbox only";
  ::unlink(QZ3IControl::lockFile);
  pid_t killed = ::fork();
  if (killed == 0) {
    QZ3IControl control;
    if (control.LockSystem() != 1) ::_exit(1);
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(killed, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(::access(QZ3IControl::lockFile, F_OK), 0);  // left behind

  QZ3IControl next;
  ASSERT_EQ(next.TakeLock(), 1);
  EXPECT_EQ(holdLock(), -1);  // now held by `next`
  QZ3IControl third;
  EXPECT_EQ(third.LockSystem(), 0);
  next.UnlockSystem();
  EXPECT_NE(::access(QZ3IControl::lockFile, F_OK), 0);

  // Not a plain file: never taken over.
  ASSERT_EQ(::mkdir(QZ3IControl::lockFile, 0700), 0);
  EXPECT_EQ(third.LockSystem(), 0);
  ::rmdir(QZ3IControl::lockFile);
}

TEST(QZ3IControlLock, ARefusedInstallerLeavesTheOthersResponseFile) {
  if (!inSandbox()) GTEST_SKIP() << "uses /tmp/.qz3inst.lck: runs in the sandbox only";
  ::unlink(QZ3IControl::lockFile);
  int holder = holdLock();
  ASSERT_GE(holder, 0);
  sh(std::string("touch ") + QZ3IControl::responseFile);
  {
    QZ3IControl refused;
    EXPECT_EQ(refused.LockSystem(), 0);
    refused.ShutdownSystem();
  }
  EXPECT_EQ(::access(QZ3IControl::responseFile, F_OK), 0);
  EXPECT_EQ(::access(QZ3IControl::lockFile, F_OK), 0);
  ::close(holder);
  ::unlink(QZ3IControl::lockFile);
  QZ3IControl owner;
  ASSERT_EQ(owner.LockSystem(), 1);
  QZ3IControl::MarkSystemChanged();
  owner.ShutdownSystem();
  EXPECT_NE(::access(QZ3IControl::responseFile, F_OK), 0);  // the lock holder's own, removed
  EXPECT_NE(::access(QZ3IControl::lockFile, F_OK), 0);
}

// The lock holder's response file holds passwords: removed by a run that may have changed the
// system, kept by one that ended before any change (a typo, a refused value), so that the
// administrator corrects it instead of writing it again. Each run starts unchanged. A run that
// reads a file given by path leaves the fixed one alone: it is not that run's.
TEST(QZ3IControlLock, TheResponseFileIsKeptByARunThatChangedNothing) {
  if (!inSandbox()) GTEST_SKIP() << "uses /tmp/.qz3inst.lck: runs in the sandbox only";
  const struct {
    bool locked, changed;
    int removes;
    bool given = false;
  } cases[] = {{true, false, 0}, {true, true, 1}, {true, false, 0}, {false, true, 0}, {true, true, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locked ? "locked" : "refused") + (c.changed ? ", changed" : ", unchanged") +
                 (c.given ? ", file given by path" : ""));
    ::unlink(QZ3IControl::lockFile);
    int holder = c.locked ? -1 : holdLock();
    sh(std::string("touch ") + QZ3IControl::responseFile);
    QZ3IControl::SetResponseGiven(c.given);
    QZ3IControl run;
    EXPECT_EQ(run.LockSystem(), c.locked ? 1 : 0);
    EXPECT_EQ(QZ3IControl::IsSystemChanged(), 0);
    if (c.changed) QZ3IControl::MarkSystemChanged();
    EXPECT_EQ(QZ3IControl::RemovesResponseFile(), c.removes);
    run.ShutdownSystem();
    EXPECT_EQ(::access(QZ3IControl::responseFile, F_OK) == 0, c.removes == 0);
    if (holder >= 0) ::close(holder);
  }
  QZ3IControl::SetResponseGiven(0);
  ::unlink(QZ3IControl::lockFile);
  ::unlink(QZ3IControl::responseFile);
}

// Eight installers started together, with no lock file and with one left behind: exactly one
// holds the lock. Each holds what it took until all have tried, as a running installer would.
TEST(QZ3IControlLock, RacingInstallersExactlyOneWins) {
  if (!inSandbox()) GTEST_SKIP() << "uses /tmp/.qz3inst.lck: runs in the sandbox only";
  for (bool stale : {false, true}) {
    ::unlink(QZ3IControl::lockFile);
    if (stale) sh(std::string("touch ") + QZ3IControl::lockFile);
    int go[2], tried[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(tried), 0);
    ASSERT_EQ(::pipe(done), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
      pid_t pid = ::fork();
      if (pid == 0) {
        char c = 0;
        ::close(go[1]);
        ::close(done[1]);
        (void)::read(go[0], &c, 1);  // all start together
        QZ3IControl control;
        int won = control.LockSystem();
        (void)::write(tried[1], &c, 1);
        (void)::read(done[0], &c, 1);
        ::_exit(won);
      }
      children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    char c;
    for (size_t i = 0; i < children.size(); ++i) ASSERT_EQ(::read(tried[0], &c, 1), 1);
    ::close(done[1]);
    int winners = 0;
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      winners += WEXITSTATUS(status);
    }
    EXPECT_EQ(winners, 1) << (stale ? "with a lock file left behind" : "without a lock file");
    for (int fd : {tried[0], tried[1], done[0]}) ::close(fd);
  }
  ::unlink(QZ3IControl::lockFile);
}

// The installer's own files (lock, log, trace) close in every command it runs: a daemon that a
// command leaves running holds none of them, so the lock of an installer that has ended is
// free for the next one however long the daemon lives.
TEST(QZ3IControlLock, ADaemonStartedByACommandHoldsNoneOfTheInstallersFiles) {
  if (!inSandbox()) GTEST_SKIP() << "uses /tmp/.qz3inst.lck: runs in the sandbox only";
  ::unlink(QZ3IControl::lockFile);
  TempDir dir;
  const std::string log = dir.Path("log"), trace = dir.Path("trace"), daemons = dir.Path("daemons");
  const std::string start = "setsid sleep 30 </dev/null >/dev/null 2>&1 & echo $! >>" + daemons;
  const std::string startShellRun = "setsid sleep 30 </dev/null >/dev/null 2>&1 & echo \\$! >>" + daemons;
  pid_t installer = ::fork();
  if (installer == 0) {
    QZ3IControl control;
    if (control.LockSystem() != 1) ::_exit(1);
    QZ3ILog spool;
    spool.SpoolOn(log.c_str());
    spool.Log("running");
    ::setenv("QZ3ITRC", "1", 1);
    QZ3ITrace::Start(trace.c_str());
    QZ3IShell direct, shellRun;
    direct.Prepare(start.c_str(), {"sh", "-c", start});
    direct.Execute(2);
    shellRun.Prepare(startShellRun.c_str());
    shellRun.Execute(3);
    ::kill(::getpid(), SIGKILL);  // ended outright: the lock file stays behind
  }
  int status = 0;
  ::waitpid(installer, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  std::vector<pid_t> started;
  std::ifstream in(daemons);
  for (pid_t pid; in >> pid;) started.push_back(pid);
  ASSERT_EQ(started.size(), 2u);
  for (pid_t pid : started) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    ASSERT_TRUE(std::filesystem::exists(fds)) << pid;
    for (const auto& fd : std::filesystem::directory_iterator(fds)) {
      std::error_code error;
      const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
      for (const std::string& own : {std::string(QZ3IControl::lockFile), log, trace})
        EXPECT_NE(target, own) << "daemon " << pid << " holds " << fd.path();
    }
  }
  QZ3IControl next;
  EXPECT_EQ(next.TakeLock(), 1);
  next.UnlockSystem();
  for (pid_t pid : started) ::kill(pid, SIGKILL);
}

// Meta operations against the instance owner, logging into a private file.
class MetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!inSandbox()) GTEST_SKIP() << "creates accounts: runs in the sandbox only";
    sh("userdel -r qz3tinst >/dev/null 2>&1; groupdel qz3tgrp >/dev/null 2>&1");
    log = dir.Path("log");
    QZ3IControl::Log.SpoolOn(log.c_str());
    QZ3IMessage::SetStringCode("L_LOG_COMMAND", "Command:\n");
    QZ3IMessage::SetStringCode("L_LOG_TERMINATE_FAILURE", "\nResult: failed with exit status %d.\n");
    QZ3IMessage::SetStringCode("L_LOG_TERMINATE_SUCCESS", "\nResult: completed successfully.\n");
    QZ3IControl::Instance.Initialize(1);
  }
  void TearDown() override {
    if (!inSandbox()) return;
    QZ3IControl::Log.SpoolOff();
    QZ3IControl::Instance.Shutdown();
    sh("userdel -r qz3tinst >/dev/null 2>&1; groupdel qz3tgrp >/dev/null 2>&1");
  }
  TempDir dir;
  std::string log;
  QZ3IControl control;
};

TEST_F(MetaTest, NothingToDo) {
  EXPECT_EQ(control.Meta(-1), 0);
  EXPECT_EQ(TempDir::Read(log), "");
}

TEST_F(MetaTest, UserCreationIsLoggedLikeACommand) {
  QZ3IControl::Instance.AssignName("qz3tinst", "qz3tgrp");
  QZ3IControl::Instance.GetOwner().SetPassword("meta-secret-9");
  EXPECT_EQ(control.Meta(101), 0);
  EXPECT_EQ(control.Meta(102), 0);
  std::string text = TempDir::Read(log);
  EXPECT_NE(text.find("Command:\n\ngroupadd qz3tgrp\n"), std::string::npos) << text;
  EXPECT_NE(text.find("useradd -g qz3tgrp -m -d /home/qz3tinst qz3tinst"), std::string::npos) << text;
  EXPECT_NE(text.find("Result: completed successfully."), std::string::npos);
  EXPECT_NE(text.find(std::string(79, '=')), std::string::npos);
  size_t size = text.size();
  EXPECT_EQ(control.Meta(103), 0);  // the password: nothing logged
  EXPECT_EQ(control.Meta(104), 0);  // no TCP/IP selected: nothing to add, nothing logged
  text = TempDir::Read(log);
  EXPECT_EQ(text.size(), size);
  EXPECT_EQ(text.find("meta-secret-9"), std::string::npos);
  EXPECT_EQ(sh("grep -q '^qz3tinst:\\$' /etc/shadow"), 0);
  EXPECT_EQ(control.Meta(131), 0);  // removed, without logging
  EXPECT_EQ(TempDir::Read(log).size(), size);
  EXPECT_NE(sh("grep -q '^qz3tinst:' /etc/passwd"), 0);
}

// An undo that fails is logged with its account command, since it leaves the account behind;
// here userdel is refused while a process runs as the user.
TEST_F(MetaTest, FailedUserRemovalIsLogged) {
  QZ3IControl::Instance.AssignName("qz3tinst", "qz3tgrp");
  ASSERT_EQ(control.Meta(101), 0);
  ASSERT_EQ(control.Meta(102), 0);
  size_t size = TempDir::Read(log).size();
  // The owner's process must run as the owner before userdel looks for it.
  ASSERT_EQ(sh("setpriv --reuid=qz3tinst --regid=qz3tgrp --clear-groups sleep 30 </dev/null >/dev/null 2>&1 & "
               "for i in $(seq 500); do pgrep -u qz3tinst -x sleep >/dev/null && exit 0; sleep 0.01; done; exit 1"),
            0);
  EXPECT_EQ(control.Meta(131), 16);
  std::string text = TempDir::Read(log).substr(size);
  EXPECT_NE(text.find("Command:\n\nuserdel qz3tinst\n"), std::string::npos) << text;
  EXPECT_NE(text.find("currently used by process"), std::string::npos) << text;
  EXPECT_NE(text.find("Result: failed with exit status 8."), std::string::npos) << text;
  EXPECT_EQ(sh("grep -q '^qz3tinst:' /etc/passwd"), 0);
  sh("pkill -u qz3tinst sleep; while pgrep -u qz3tinst >/dev/null; do sleep 0.01; done");
}

// The failure line names the exit status of the account command line (its chmod fails last).
TEST_F(MetaTest, FailedUserCreationEndsWithTheFailureLine) {
  QZ3IControl::Instance.AssignName("qz3tinst", "qz3tgrp");  // the group was never created
  EXPECT_EQ(control.Meta(102), 16);
  std::string text = TempDir::Read(log);
  EXPECT_NE(text.find("useradd"), std::string::npos);
  EXPECT_NE(text.find("failed with exit status 1."), std::string::npos) << text;
}

TEST(QZ3IControlMeta, UnknownCodeEndsTheProcess) {
  EXPECT_EXIT(
      {
        ::dup2(2, 1);  // the internal-error text goes to standard output
        QZ3IControl control;
        control.Meta(200);
      },
      ::testing::ExitedWithCode(-1025 & 0xff), "Unknown meta code, 200\\.");
}

TEST(QZ3IControlMeta, TableHoldsEveryCode) {
  ASSERT_EQ(QZ3IControl::metaRows, 29);
  for (int i = 0; i < QZ3IControl::metaRows; ++i) EXPECT_EQ(QZ3IControl::metaOperation[i].code, 101 + i);
}

// Clean-up after a failure in the middle of the instance group: what had been done in the
// group is undone, newest first, and every undone task ends at 12. The failed task did not do
// its work and is not undone: its undo would remove what existed before the run.
TEST(QZ3IControlCleanup, UndoesTheFailedGroupNewestFirst) {
  TempDir dir;
  std::string trace = dir.Path("trc");
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(trace.c_str());
  QZ3IControl control;
  QZ3IDefinition::ResetTaskProperty();
  // Done before the failure: a package, the instance owner's group, the service entry.
  for (TypeTaskID task : {100, 1023, 1045}) QZ3IDefinition::SetTaskStatus(task, 1);
  for (TypeTaskID task : {1046, 1004}) QZ3IDefinition::SetTaskStatus(task, 2);
  QZ3IDefinition::SetTaskStatus(1031, 2);
  EXPECT_EQ(QZ3IDefinition::CanProceedFailedTask(1031), 1);  // moderate: the group is cancelled
  control.CleanupSystem();
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");
  Expect expected[] = {{100, 1}, {1031, -1}, {1023, 12}, {1045, 12}, {1046, -2}, {1004, -2}};
  for (const Expect& e : expected) EXPECT_EQ(QZ3IDefinition::GetTaskStatus(e.task), e.status) << e.task;
  // Undone in reverse table order: 1045, then 1023; the failed 1031 not at all.
  std::string text = TempDir::Read(trace);
  size_t a = text.find("cleaning up taskID = (int) '1045'"), b = text.find("cleaning up taskID = (int) '1023'");
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_EQ(text.find("cleaning up taskID = (int) '1031'"), std::string::npos);
  QZ3IDefinition::ResetTaskProperty();
}

// An undo step that fails leaves its task to be undone, and the run's last line and the log's
// end say that not everything could be undone (keys stand for their texts here). Here the
// governor's new instance is to be undone, but the product's tools were never installed, so
// its undo fails; the service entry's undo (nothing to remove) succeeds.
TEST(QZ3IControlCleanup, AFailedUndoStaysToBeUndoneAndIsNamedAtTheEnd) {
  QZ3IMessage::ClearStringTable();
  QZ3IControl control;
  QZ3IControl::ResetErrorCount();
  QZ3IDefinition::ResetTaskProperty();
  for (TypeTaskID task : {1041, 1045}) QZ3IDefinition::SetTaskStatus(task, 10);
  control.CleanupSystem();
  EXPECT_EQ(QZ3IDefinition::GetTaskStatus(1041), 10);
  EXPECT_EQ(QZ3IDefinition::GetTaskStatus(1045), 12);
  EXPECT_EQ(QZ3IControl::GetUndoFailures(), 1);
  struct {
    int status;
    const char* words;
  } cases[] = {{QZ3IControl::exitFailed, "L_EXIT_FAILED_UNDO_LEFT"},
               {QZ3IControl::exitIncomplete, "L_EXIT_INCOMPLETE_UNDO_LEFT"},
               {QZ3IControl::exitCompleted, "L_EXIT_COMPLETED"}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(control.LastLine(c.status, 0)), std::string(c.words) + " L_EXIT_NO_LOG\n");
  // A later clean-up with nothing left to undo keeps the count (the interactive installer
  // cleans up again before its next scan); the next run starts it afresh.
  QZ3IDefinition::ResetTaskProperty();
  control.CleanupSystem();
  EXPECT_EQ(QZ3IControl::GetUndoFailures(), 1);
  QZ3IControl::ResetErrorCount();
  EXPECT_EQ(QZ3IControl::GetUndoFailures(), 0);
  EXPECT_EQ(std::string(control.LastLine(QZ3IControl::exitFailed, 0)), "L_EXIT_FAILED L_EXIT_NO_LOG\n");
  // A failed run that keeps what another group did (a package, when the instance's group
  // failed) says so instead of claiming that it undid everything; a run that went on does not.
  QZ3IDefinition::SetTaskStatus(Task::FirstPackage, TaskStatus::Done);
  EXPECT_EQ(QZ3IControl::KeptTasks(), 1);
  EXPECT_EQ(std::string(control.LastLine(QZ3IControl::exitFailed, 0)), "L_EXIT_FAILED_KEPT L_EXIT_NO_LOG\n");
  EXPECT_EQ(std::string(control.LastLine(QZ3IControl::exitIncomplete, 0)), "L_EXIT_INCOMPLETE L_EXIT_NO_LOG\n");
  QZ3IDefinition::ResetTaskProperty();

  // The task ended from outside may not have begun its work: its undo failing is not counted.
  QZ3IControl::UndoEndedTask(1041);
  control.CleanupSystem();
  EXPECT_EQ(QZ3IDefinition::GetTaskStatus(1041), 10);
  EXPECT_EQ(QZ3IControl::GetUndoFailures(), 0);
  QZ3IDefinition::ResetTaskProperty();
}

// Summary and status reports, with keys standing for their texts.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QZ3IMessage::ClearStringTable();  // keys stand for their texts
    QZ3IDefinition::ResetTaskProperty();
    QZ3IDefinition::ClearPanelValue();
    for (TypeInstance type = 1; type <= 9; ++type) instance(type).Initialize(type);
  }
  void TearDown() override {
    for (TypeInstance type = 1; type <= 9; ++type) instance(type).Shutdown();
    QZ3IDefinition::ResetTaskProperty();
    QZ3IDefinition::ClearPanelValue();
  }
  static QZ3IInstance& instance(TypeInstance type) {
    QZ3IInstance* all[] = {&QZ3IControl::Instance, &QZ3IControl::InstanceUDF, &QZ3IControl::AdminServer,
                           &QZ3IControl::FileRef,  &QZ3IControl::TLV,         &QZ3IControl::GVAgent,
                           &QZ3IControl::GVServerUse, &QZ3IControl::GVServerNew, &QZ3IControl::GVServerUDF};
    return *all[type - 1];
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }
  static int indentOf(const std::vector<std::string>& all, const std::string& key) {
    for (const std::string& l : all)
      if (l.find(key) != std::string::npos && l.find_first_not_of(' ') == l.find(key)) return static_cast<int>(l.find(key));
    return -1;
  }
  QZ3IControl control;
};

TEST_F(ReportTest, NothingToDoGivesTheEmptySummary) { EXPECT_STREQ(control.PrepareSummary(), ""); }

TEST_F(ReportTest, RemoveOnlyRun) {
  QZ3IDefinition::SetTaskStatus(100, 4);
  std::vector<std::string> l = lines(control.PrepareSummary());
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], "L_SUMMARY_INSTALL");
  EXPECT_EQ(l[1], "L_SUMMARY_TO_BE_REMOVED");
  EXPECT_EQ(l[2].rfind("  ", 0), 0u);
  EXPECT_NE(l[2][2], ' ');
}

TEST_F(ReportTest, SettingsOnlyChange) {
  QZ3IDefinition::SetTaskStatus(2000, 2);
  QZ3IDefinition::SetApplyValue(QZ3IDefinition::GetReference(2000), "5");
  QZ3IDefinition::CommitValue();
  std::vector<std::string> l = lines(control.PrepareSummary());
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "L_SUMMARY_UPDATE_DBM");
  EXPECT_EQ(l[2], "");
  EXPECT_EQ(l[3].rfind("  AGENTPRI", 0), 0u) << l[3];
  EXPECT_EQ(l[3].size(), 66u);
  EXPECT_EQ(l[3].back(), '5');
}

TEST_F(ReportTest, FencedUserBeforeTheInstanceAtTheSameIndentation) {
  QZ3IControl::InstanceUDF.AssignName("qz3nofen", "qz3nogrp");
  QZ3IControl::Instance.AssignName("qz3noins", "qz3nogrp");
  std::vector<std::string> l = lines(control.PrepareSummary());
  int fenced = indentOf(l, "L_SUMMARY_CREATE_U"), created = indentOf(l, "L_SUMMARY_CREATE_I");
  ASSERT_GE(fenced, 0);
  EXPECT_EQ(fenced, created);
  EXPECT_EQ(l[0], "L_SUMMARY_CREATE");
  std::string text = control.PrepareSummary();
  EXPECT_LT(text.find("L_SUMMARY_CREATE_U"), text.find("L_SUMMARY_CREATE_I"));
  EXPECT_NE(text.find("qz3nofen"), std::string::npos);
  EXPECT_NE(text.find("/home/qz3noins"), std::string::npos);
}

// Languages that this platform has no locale or package for show as not available; a help
// language that goes with the library of its locale shows that task's outcome.
TEST_F(ReportTest, DocumentationNotAvailableAndInstalledWithItsLibrary) {
  QZ3IDefinition::SetPlatform(128);  // Linux: its package names
  for (TypePanelID id : {525, 539, 64}) QZ3IDefinition::SelectCommitValue(id);  // English, Korean; the control centre
  QZ3IProduct product;
  product.PrepareTasks();
  auto has = [](const std::vector<std::string>& all, const std::string& label, const std::string& value) {
    int n = 0;
    for (const std::string& l : all)
      if (l.find(label) != std::string::npos && l.size() >= value.size() &&
          l.compare(l.size() - value.size(), value.size(), value) == 0)
        ++n;
    return n;
  };
  std::vector<std::string> summary = lines(control.PrepareSummary());
  // The Korean package (no file here) and files (no locale here); the English ones, and the help.
  EXPECT_EQ(has(summary, "  P_DOCHTKO", "L_NOT_AVAILABLE"), 1) << control.PrepareSummary();
  EXPECT_EQ(has(summary, "  L_SUMMARY_DOCHTKO", "L_NOT_AVAILABLE"), 1);
  EXPECT_EQ(has(summary, "  P_DOCHTEN", "P_DOCHTEN"), 1);
  EXPECT_EQ(has(summary, "  L_SUMMARY_DOCHTEN", "L_SUMMARY_DOCHTEN"), 1);
  EXPECT_EQ(has(summary, "  L_SUMMARY_DOCWHEN", "L_SUMMARY_DOCWHEN"), 1);

  // Before the run reaches the library, the help line waits with it; then it has its outcome.
  std::vector<std::string> status = lines(control.PrepareStatus());
  EXPECT_EQ(has(status, "P_DOCHTKO", "L_NOT_AVAILABLE"), 1);
  EXPECT_EQ(has(status, "L_SUMMARY_DOCHTKO", "L_NOT_AVAILABLE"), 1);
  EXPECT_EQ(has(status, "L_SUMMARY_DOCWHEN", ""), 0);
  for (auto [outcome, text] : {std::pair{1, "L_STATUS_SUCCESS"}, std::pair{-1, "L_STATUS_FAILURE"}}) {
    QZ3IDefinition::SetTaskStatus(1050, outcome);
    status = lines(control.PrepareStatus());
    EXPECT_EQ(has(status, "L_SUMMARY_DOCWHEN", text), 1) << control.PrepareStatus();
    EXPECT_EQ(has(status, "L_SUMMARY_DOCHTEN", text), 1) << control.PrepareStatus();
  }
}

TEST_F(ReportTest, StatusOfAFailedInstanceCreation) {
  QZ3IMessage::SetStringCode("L_SUMMARY_LOG", "The log is %s.\n");
  QZ3IMessage::SetStringCode("L_STATUS_FAILURE", "failed");
  QZ3IMessage::SetStringCode("L_STATUS_CANCEL", "cancelled");
  QZ3IControl::Instance.AssignName("qz3noins", "qz3nogrp");
  QZ3IDefinition::SetTaskStatus(1031, 2);
  QZ3IDefinition::SetTaskStatus(1032, 2);
  QZ3IDefinition::CanProceedFailedTask(1031);
  std::vector<std::string> l = lines(control.PrepareStatus());
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0], "The log is /tmp/qz3setup.log.");
  EXPECT_EQ(l[1], "L_STATUS_CREATE");
  EXPECT_EQ(l[2], "L_SUMMARY_CREATE_I");
  bool failed = false, cancelled = false;
  for (const std::string& line : l) {
    failed = failed || (line.size() == 66 && line.rfind(" failed") == 59);
    cancelled = cancelled || (line.size() == 66 && line.rfind(" cancelled") == 56);
  }
  EXPECT_TRUE(failed) << control.PrepareStatus();
  EXPECT_TRUE(cancelled) << control.PrepareStatus();
  QZ3IMessage::ClearStringTable();
}

// The recorded file never holds an inter-node port line, which qz3rspsetup refuses: that
// service gets the instance's port plus 10000 there, and another port stands as a comment.
TEST(QZ3IControlRecord, InterNodePortIsNeverALineTheReaderRefuses) {
  QZ3IControl control;
  QZ3IInstance& instance = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_DATABASE);
  instance.Register("qz3inst1");
  instance.GetProtocol().SelectTCP();
  instance.GetProtocol().AssignPortNumber("50000");
  instance.GetSecondProtocol().SelectTCP();
  struct Row {
    const char* interNode;
    const char* recorded;  // the line about it; null: none
  };
  for (const Row& r : {Row{"60000", nullptr}, Row{"60010", "# QZ3.FCM_PORT_NUMBER = 60010   ## not taken"}}) {
    SCOPED_TRACE(r.interNode);
    instance.GetSecondProtocol().AssignPortNumber(r.interNode);
    std::string text = control.RecordResponses().Print();
    EXPECT_NE(text.find("QZ3.PORT_NUMBER = 50000\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nQZ3.FCM_PORT_NUMBER"), std::string::npos) << text;
    if (r.recorded) {
      EXPECT_NE(text.find(r.recorded), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("FCM_PORT_NUMBER"), std::string::npos) << text;
    }
  }
  instance.GetSecondProtocol().DeselectTCP();
  instance.GetProtocol().DeselectTCP();
  instance.Deregister();
}

// The recorded file holds no password and no password hash: each owner's password stands as
// a comment to fill in, and its hash keyword not at all.
TEST(QZ3IControlRecord, NeitherPasswordNorHashIsRecorded) {
  QZ3IControl control;
  QZ3IInstance& instance = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_DATABASE);
  instance.Register("qz3inst1");
  ASSERT_EQ(instance.GetOwner().IsNewUser(), 1);
  const char* hash = "$6$abcdefgh$OLMe92T3mY2y5nT/QzMPJUTtH966dybrn8SCc21F8ZZ7sANh4sDydjF.sBzJ.jcpbOiiF6IideVcelkRA/9Q..";
  instance.GetOwner().SetPassword("Inst1.pw9");
  instance.GetOwner().SetPasswordHash(hash);
  QZ3IDefinition::SetApplyValue(Item::InstanceOwner.password, "Inst1.pw9");
  std::string text = control.RecordResponses().Print();
  EXPECT_NE(text.find("# QZ3.PASSWORD =  "), std::string::npos) << text;
  EXPECT_EQ(text.find("PASSWORD_HASH"), std::string::npos) << text;
  EXPECT_EQ(text.find("OLMe92T3mY2y5nT"), std::string::npos) << text;
  EXPECT_EQ(text.find("Inst1.pw9"), std::string::npos) << text;
  QZ3IDefinition::SetApplyValue(Item::InstanceOwner.password, "");
  instance.Deregister();
}

// Every package that the run installs is in the recorded file: a COMP line for one whose box
// reads unticked (brought in by what needs it), and a comment for one that no keyword names.
TEST(QZ3IControlRecord, EveryInstalledPackageIsNamed) {
  QZ3IControl control;
  QZ3IDefinition::SetPlatform(Platform::Linux);
  QZ3IDefinition::ClearPanelValue();
  QZ3IDefinition::ResetTaskProperty();
  struct Row {
    TypeTaskID task;
    TypeStatus status;  // to be installed, or installed by the run that ends
    const char* recorded;
  } rows[] = {
      {QZ3IDefinition::GetPackageTask(Package::ControlCentre), TaskStatus::Done, "COMP = QZ3_CONTROL_CENTER\n"},
      {QZ3IDefinition::GetPackageTask(Package::ControlCentre), TaskStatus::Run, "COMP = QZ3_CONTROL_CENTER\n"},
      {QZ3IDefinition::GetPackageTask(Package::Client), TaskStatus::Done,
       "parts of the products that the PROD lines select: qz3cliv61\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.recorded);
    ASSERT_NE(r.task, 0);
    EXPECT_EQ(std::string(control.RecordResponses().Print()).find(r.recorded), std::string::npos);
    QZ3IDefinition::SetTaskStatus(r.task, r.status);
    std::string text = control.RecordResponses().Print();
    EXPECT_NE(text.find(r.recorded), std::string::npos) << text;
    QZ3IDefinition::SetTaskStatus(r.task, TaskStatus::Nothing);
  }
  QZ3IDefinition::ResetTaskProperty();
}

// Before any change, every program that a planned task starts must be runnable where the task
// names it: the installer's helpers beside it (a start by full path from elsewhere looks for
// them there, not in the current directory). The product's own tools come with its packages.
TEST(QZ3IControlSource, ProgramsThatTheTasksStartMustBeRunnable) {
  TempDir dir;
  const std::string install = dir.Path("install");
  std::filesystem::create_directories(install);
  const std::string helper = install + "/qz3iexec";
  const std::string savedInstaller = QZ3IInstance::GetInstallerDirectory();
  QZ3IInstance::SetInstallerDirectory(install.c_str());
  QZ3IMessage::SetStringCode("QZI1543E", "QZI1543E cannot start %s.");
  QZ3IDefinition::SetPlatform(Platform::Linux);
  struct Case {
    const char* what;
    int mode;     // of the helper; -1: none, 0: a directory in its place
    bool hidden;  // the helper's only tasks are hidden (nothing starts them)
    int passed;
  } cases[] = {
      {"an executable helper", 0755, false, 1},
      {"no helper", -1, false, 0},
      {"a helper without the right to run", 0644, false, 0},
      {"a directory in its place", 0, false, 0},
      {"no helper, but no task starts it", -1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(helper);
    if (c.mode == 0) std::filesystem::create_directory(helper);
    if (c.mode > 0) {
      dir.Write("install/qz3iexec", "#!/bin/sh\n");
      ::chmod(helper.c_str(), static_cast<mode_t>(c.mode));
    }
    QZ3IDefinition::ResetTaskProperty();
    // Two tasks start the helper, one the product's tool, which its package installs.
    for (TypeTaskID task : {Task::CreateInstance, Task::StartInstance, Task::SampleDatabase})
      QZ3IDefinition::SetTaskStatus(task, TaskStatus::Run);
    QZ3IDefinition::SetCommand(Task::CreateInstance, QZ3IInstance::GetReleaseDirectory(), "SERVER", "qz3inst1",
                               "qz3inst1");
    QZ3IDefinition::SetCommand(Task::StartInstance, install.c_str(), "qz3inst1");
    QZ3IDefinition::SetCommand(Task::SampleDatabase, install.c_str(), "qz3inst1");
    if (c.hidden) {
      QZ3IDefinition::HideTask(Task::StartInstance);
      QZ3IDefinition::SetTaskStatus(Task::SampleDatabase, TaskStatus::Nothing);
    }
    QZ3IControl control;
    EXPECT_EQ(control.VerifyHelperPrograms(), c.passed);
    // The missing helper named once, by its absolute path.
    EXPECT_EQ(std::string(control.GetSourceMessage()), c.passed ? "" : "QZI1543E cannot start " + helper + ".");
    QZ3IDefinition::UnhideTask(Task::StartInstance);
  }
  QZ3IDefinition::ResetTaskProperty();
  QZ3IInstance::SetInstallerDirectory(savedInstaller.c_str());
}
