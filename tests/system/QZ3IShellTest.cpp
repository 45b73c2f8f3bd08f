// Outside commands run as real children: arguments, input, output, outcomes, the swap file.
#include "system/QZ3IShell.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "support/CallerEnvironment.h"
#include "support/TempDir.h"
#include <sys/resource.h>

#include <cerrno>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/QZ3ITrace.h"
#include "system/QZ3ICommandEnvironment.h"

namespace fs = std::filesystem;

namespace {


void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Runs `body` in a forked child; answers its exit status and what it wrote to stdout.
template <typename F>
std::pair<int, std::string> inChild(F body) {
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[0]);
    body();
    std::fflush(stdout);
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string text;
  char piece[4096];
  ssize_t n;
  while ((n = ::read(ends[0], piece, sizeof piece)) > 0) text.append(piece, static_cast<size_t>(n));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// Running: there, and not a zombie that nobody here reaps.
bool isRunning(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  return !text.empty() && text.substr(text.rfind(')') + 2, 1) != "Z";
}

// Waits up to five seconds for `path` to hold `count` lines.
bool waitForLines(const std::string& path, size_t count) {
  for (int i = 0; i < 500; ++i) {
    std::string text = TempDir::Read(path);
    if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= count) return true;
    ::usleep(10000);
  }
  return false;
}

// Each test gets a private directory, the swap file inside it, and a time limit: a hang
// ends the test program instead of stalling the run.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qz3shelltestXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    swap = dir / "swap";
    QZ3IShell::SetSwapFile(swap.c_str());
    QZ3IMessage::ClearMessage();
    ::alarm(60);
  }
  void TearDown() override {
    ::alarm(0);
    QZ3IShell::SetSwapFile("/tmp/.qz3inst.swap");
    QZ3IMessage::ClearMessage();
    fs::remove_all(dir);
  }
  std::string script(const char* name, const std::string& body) {
    fs::path p = dir / name;
    writeFile(p, body);
    return p.string();
  }

  fs::path dir;
  fs::path swap;
};

TEST_F(ShellTest, DirectCommandsSplitAtEverySpace) {
  std::string exit3 = script("exit3.sh", "echo leaving\nexit 3\n");
  struct Case {
    std::string command;
    std::string output;
    TypeMessageCode outcome;
    int shellStatus;
  } cases[] = {
      {"/bin/ls -d " + dir.string(), dir.string() + "\n", 2001, 0},
      {"/usr/bin/printf [%s]  x", "[][x]", 2001, 0},      // two spaces: an empty argument
      {"/usr/bin/printf [%s] ", "[]", 2001, 0},            // a trailing space: one more
      {"printf found-in-PATH", "found-in-PATH", 2001, 0},  // the program from PATH
      {"/bin/sh " + exit3, "leaving\n", 2002, 3},
      {"/bin/ls -d " + dir.string() + "/missing", "", 2002, 2},  // output: ls's complaint
  };
  for (const Case& c : cases) {
    QZ3IShell shell;
    shell.Prepare(c.command.c_str());
    shell.Execute(2);
    std::string out = shell.GetExecuteOutput();
    if (!c.output.empty()) {
      EXPECT_EQ(out, c.output) << c.command;
    }
    EXPECT_EQ(shell.GetExecuteStatus(), c.outcome) << c.command;
    EXPECT_EQ(shell.IsSuccessful(), c.outcome == 2001 ? 1 : 0) << c.command;
    EXPECT_EQ(shell.GetShellStatus(), c.shellStatus) << c.command;
    EXPECT_STREQ(shell.GetExecuteCommand(), c.command.c_str());
  }
}

// Arguments prepared one by one reach the program whole: blanks, patterns and all, with no
// shell between; the line stays what the log shows.
TEST_F(ShellTest, PreparedArgumentsStayWhole) {
  QZ3IShell shell;
  shell.Prepare("/usr/bin/printf [%s] a b * ~", {"/usr/bin/printf", "[%s]", "a b", "*", "~", ""});
  shell.Execute(2);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "[a b][*][~][]");
  EXPECT_EQ(shell.IsSuccessful(), 1);
  EXPECT_STREQ(shell.GetExecuteCommand(), "/usr/bin/printf [%s] a b * ~");
  // A line prepared on its own is split at its blanks again.
  shell.Prepare("/usr/bin/printf [%s] a b");
  shell.Execute(2);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "[a][b]");
}

TEST_F(ShellTest, ErrorOutputJoinsTheSameStream) {
  QZ3IShell shell;
  shell.Prepare(("/bin/sh " + script("both.sh", "echo out\necho err >&2\n")).c_str());
  shell.Execute(2);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "out\nerr\n");
}

// A program that cannot be started reads as a child that could not execute it: a failed
// command with exit status 2 whose output is the internal error's text, waited for or in the
// background (where Peek tells its end once); the installer goes on untouched.
TEST_F(ShellTest, AProgramThatCannotStartIsAFailedCommand) {
  QZ3IMessage::SetStringCode("QZI1517E", "QZI1517E A subprocess could not be started.");
  const std::string report = std::string(16, '\n') + "Internal error: QZI1517E A subprocess could not be started.\n";
  fs::create_directory(dir / "directory");
  std::string unexecutable = script("unexecutable", "echo never\n");
  struct Case {
    std::string command;
    TypeExecution type;
  } cases[] = {
      {dir.string() + "/no-such-program -x", 2},
      {dir.string() + "/no-such-program -x", 1},
      {"qz3-no-such-program-in-path", 2},  // looked up in PATH and not found
      {"qz3-no-such-program-in-path", 1},
      {(dir / "directory").string(), 2},
      {unexecutable, 2},  // no execute right
      {unexecutable + " x", 1},
      {"", 2},  // an empty line: an empty program name
  };
  for (const Case& c : cases) {
    QZ3IShell shell;
    shell.Prepare(c.command.c_str());
    shell.Execute(c.type);
    if (c.type == 1) {
      for (int i = 0; i < 5000 && QZ3IMessage::PeekMessage() == 0; ++i) {
        shell.Peek();
        ::usleep(1000);
      }
      EXPECT_EQ(QZ3IMessage::GetMessage(), 13465005) << c.command;
      shell.Peek();  // told once
    }
    EXPECT_EQ(std::string(shell.GetExecuteOutput()), report) << c.command;
    EXPECT_EQ(shell.GetExecuteStatus(), 2002) << c.command;
    EXPECT_EQ(shell.GetShellStatus(), 2) << c.command;
    EXPECT_EQ(QZ3IMessage::PeekMessage(), 0) << c.command;  // the parent goes on untouched
    shell.Kill();  // nothing to end: the failure stays
    EXPECT_EQ(shell.GetExecuteStatus(), 2002) << c.command;
    // The next command of the same object runs as usual.
    shell.Prepare("echo next");
    shell.Execute(2);
    EXPECT_EQ(std::string(shell.GetExecuteOutput()), "next\n") << c.command;
    EXPECT_EQ(shell.GetExecuteStatus(), 2001) << c.command;
  }
  QZ3IMessage::ClearStringTable();
}

// A file without "#!" that the system will not run is run by /bin/sh with its path, by path
// and through the commands' PATH, as execvp does; the caller's PATH finds nothing.
TEST_F(ShellTest, AScriptWithoutInterpreterLineRunsInTheShell) {
  std::string plain = script("plain-script", "echo \"run as $0 with [$1] [$2]\"\n");
  fs::permissions(plain, fs::perms::owner_all);
  CallerEnvironment caller;
  caller.Set("PATH", ("/qz3-no-such-dir:" + dir.string() + ":/usr/bin:/bin").c_str());
  struct Case {
    std::string command;
    TypeExecution type;
    std::string runAs;  // empty: not found
  } cases[] = {{plain + " a b", 2, plain}, {"plain-script a b", 2, ""}, {"plain-script a b", 1, ""}};
  for (const Case& c : cases) {
    QZ3IShell shell;
    shell.Prepare(c.command.c_str());
    shell.Execute(c.type);
    while (c.type == 1 && QZ3IMessage::PeekMessage() == 0) {
      shell.Peek();
      ::usleep(1000);
    }
    QZ3IMessage::ClearMessage();
    std::string out = shell.GetExecuteOutput();
    if (c.runAs.empty()) {
      EXPECT_EQ(out.find("run as"), std::string::npos) << c.command;
      EXPECT_EQ(shell.GetExecuteStatus(), 2002) << c.command;
    } else {
      EXPECT_EQ(out, "run as " + c.runAs + " with [a] [b]\n") << c.command;
      EXPECT_EQ(shell.GetExecuteStatus(), 2001) << c.command;
    }
  }
}

// In the sandbox, where /usr may change: the same script put in the commands' PATH is found
// there and run by /bin/sh with the path it was found at.
TEST(ShellSandbox, AScriptWithoutInterpreterLineIsFoundInTheCommandsPath) {
  const char* sandbox = std::getenv("QZ3_SANDBOX");
  if (!sandbox || std::string(sandbox) != "1") GTEST_SKIP() << "needs the sandbox (QZ3_SANDBOX=1)";
  fs::create_directories("/usr/local/bin");
  const std::string plain = "/usr/local/bin/qz3-plain-script";
  writeFile(plain, "echo \"run as $0 with [$1] [$2]\"\n");
  fs::permissions(plain, fs::perms::owner_all);
  for (TypeExecution type : {2, 1}) {
    QZ3IShell shell;
    shell.Prepare("qz3-plain-script a b");
    shell.Execute(type);
    while (type == 1 && QZ3IMessage::PeekMessage() == 0) {
      shell.Peek();
      ::usleep(1000);
    }
    QZ3IMessage::ClearMessage();
    EXPECT_EQ(std::string(shell.GetExecuteOutput()), "run as " + plain + " with [a] [b]\n") << type;
    EXPECT_EQ(shell.GetExecuteStatus(), 2001) << type;
  }
  fs::remove(plain);
}

// Every command starts with the table's environment and nothing else, whichever way it runs:
// the caller's start-up files never run, its PATH finds nothing, its preloaded library and its
// remote-login marks never reach a command. The shells add only what they set themselves.
TEST_F(ShellTest, EveryCommandGetsTheFixedEnvironmentWhateverTheCaller) {
  CallerEnvironment caller;
  QZ3ICommandEnvironment table;
  std::set<std::string> expected;
  for (char* const* e = table.Entries(); *e; ++e) expected.insert(*e);
  const std::set<std::string> shellsOwn = {"_", "PWD", "SHLVL", "A__z", "OLDPWD"};
  auto lines = [&](const std::string& text) {
    std::set<std::string> found;
    size_t from = 0;
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
      std::string line = text.substr(from, end - from);
      if (!shellsOwn.count(line.substr(0, line.find('=')))) found.insert(line);
    }
    return found;
  };
  for (TypeExecution type : {2, 1, 3}) {
    QZ3IShell shell;
    shell.Prepare("env");
    shell.Execute(type);
    while (type == 1 && QZ3IMessage::PeekMessage() == 0) {
      shell.Peek();
      ::usleep(1000);
    }
    QZ3IMessage::ClearMessage();
    EXPECT_EQ(lines(shell.GetExecuteOutput()), expected) << type;
    EXPECT_EQ(shell.GetExecuteStatus(), 2001) << type;
  }
  struct Case {
    const char* command;
    TypeExecution type;
    TypeMessageCode outcome;
  } cases[] = {
      {"bash -c true", 2, 2001},  // BASH_ENV
      {"bash -c true", 3, 2001},
      {"sh -i -c true", 2, 2001},  // ENV, read by an interactive sh
      {"rpm --version", 2, 0},     // the planted rpm first in the caller's PATH
      {"rpm --version", 3, 0},
      {"qz3-planted-by-caller", 2, 2002},  // found only in the caller's PATH
      {"qz3-planted-by-caller", 3, 2002},
  };
  for (const Case& c : cases) {
    QZ3IShell shell;
    shell.Prepare(c.command);
    shell.Execute(c.type);
    std::string out = shell.GetExecuteOutput();
    EXPECT_EQ(out.find("caller-program-ran"), std::string::npos) << c.command << " " << c.type << ": " << out;
    EXPECT_EQ(out.find("LD_PRELOAD"), std::string::npos) << c.command << " " << c.type << ": " << out;
    if (c.outcome) {
      EXPECT_EQ(shell.GetExecuteStatus(), c.outcome) << c.command << " " << c.type << ": " << out;
    }
    EXPECT_FALSE(caller.StartupRan()) << c.command << " " << c.type;
  }
  QZ3IMessage::ClearMessage();
}

TEST_F(ShellTest, MoreThanAPipeHoldsIsReadWhileWaiting) {
  fs::path big = dir / "big";
  writeFile(big, std::string(1048576, 'a'));
  QZ3IShell shell;
  auto start = std::chrono::steady_clock::now();
  shell.Prepare(("/bin/cat " + big.string()).c_str());
  shell.Execute(2);
  std::string out = shell.GetExecuteOutput();
  EXPECT_EQ(out.size(), 1048576u);
  EXPECT_EQ(out.find_first_not_of('a'), std::string::npos);
  EXPECT_EQ(shell.GetExecuteStatus(), 2001);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  // A megabyte of NUL bytes: waited for all the same, and every piece cut at its first NUL.
  shell.Prepare("head -c 1048576 /dev/zero");
  shell.Execute(2);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "");
  EXPECT_EQ(shell.GetExecuteStatus(), 2001);
}

// A waited-for command ends with its child, whatever its output: pieces between pauses, more
// than the pipe holds after a quiet spell, or a descendant that keeps the pipe open.
TEST_F(ShellTest, AWaitedCommandEndsWithItsChildWhateverItsOutput) {
  struct Case {
    const char* line;
    std::string output;
    std::chrono::milliseconds within;
  };
  // clang-format off
  const Case cases[] = {
      {"for i in 1 2 3 4 5; do printf $i; sleep 0.03; done", "12345", std::chrono::milliseconds(2000)},
      {"sleep 0.15; head -c 3000000 /dev/zero | tr '\\0' b", std::string(3000000, 'b'), std::chrono::milliseconds(5000)},
      {"(sleep 3; echo late) & echo early", "early\n", std::chrono::milliseconds(2000)},
  };
  // clang-format on
  for (const Case& c : cases) {
    QZ3IShell shell;
    auto start = std::chrono::steady_clock::now();
    shell.Prepare("sh", {"sh", "-c", c.line});
    shell.Execute(2);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(std::string(shell.GetExecuteOutput()) == c.output) << c.line;
    EXPECT_EQ(shell.GetExecuteStatus(), 2001) << c.line;
    EXPECT_LT(took, c.within) << c.line;
  }
}

// A shell-run command that writes many short lines: the swap file is read back whole, in time.
TEST_F(ShellTest, ManyLinesThroughTheShellAreReadBackInTime) {
  QZ3IShell shell;
  auto start = std::chrono::steady_clock::now();
  shell.Prepare("seq 1 300000");
  shell.Execute(3);
  std::string out = shell.GetExecuteOutput();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(out.size(), 1988895u);
  EXPECT_EQ(out.rfind("1\n2\n3\n", 0), 0u);
  EXPECT_EQ(out.substr(out.size() - 7), "300000\n");
  EXPECT_EQ(shell.GetExecuteStatus(), 2001);
}

TEST_F(ShellTest, OutputIsCutAtTheFirstNulOfAPiece) {
  fs::path withNul = dir / "nul";
  writeFile(withNul, std::string("ab\0cd\n", 6));
  QZ3IShell shell;
  shell.Prepare(("/bin/cat " + withNul.string()).c_str());
  shell.Execute(2);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "ab");
}

TEST_F(ShellTest, TheInputTextReachesStandardInputOnce) {
  std::string reader = "/bin/sh " + script("read.sh", "read x\necho \"got:$x\"\n");
  QZ3IShell shell;
  shell.SetExecuteInput("secret word\n");
  shell.Prepare(reader.c_str());
  shell.Execute(2);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "got:secret word\n");
  shell.Execute(2);  // the input was used up
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "got:\n");
}

// A command that ends without reading all of its input breaks the input pipe: that write
// fails quietly, and raises no SIGPIPE, which the installers catch as their own standard
// output closed (and which by default would end them). A broken pipe of the installer's own
// still raises it afterwards.
static volatile sig_atomic_t brokenPipes = 0;

TEST_F(ShellTest, InputLeftUnreadRaisesNoSignal) {
  struct sigaction counting {}, before {};
  counting.sa_handler = [](int) { brokenPipes = brokenPipes + 1; };
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(::sigaction(SIGPIPE, &counting, &before), 0);
  const std::string big(1 << 20, 'x');  // far more than the pipe holds before the command starts
  const struct {
    std::string command;
    const char* output;
  } cases[] = {{"true", ""}, {"/bin/sh " + script("head.sh", "head -c 3; echo\n"), "xxx\n"}};
  for (const auto& c : cases) {
    QZ3IShell shell;
    shell.SetExecuteInput(big.c_str());
    shell.Prepare(c.command.c_str());
    shell.Execute(2);
    EXPECT_EQ(std::string(shell.GetExecuteOutput()), c.output) << c.command;
    EXPECT_EQ(brokenPipes, 0) << c.command;
  }
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  EXPECT_LT(::write(ends[1], "x", 1), 0);
  ::close(ends[1]);
  EXPECT_EQ(brokenPipes, 1);
  ::sigaction(SIGPIPE, &before, nullptr);
}

TEST_F(ShellTest, BackgroundOutputIsDrainedWhileTheChildRuns) {
  fs::path go = dir / "go";
  std::string waiter = "/bin/sh " + script("wait.sh", "echo first\nwhile [ ! -e " + go.string() +
                                                          " ]; do sleep 0.01; done\necho second\nexit 4\n");
  QZ3IShell shell;
  shell.Prepare(waiter.c_str());
  shell.Execute(1);
  std::string out;
  while (out.empty()) {
    out += shell.GetExecuteOutput();
    shell.Peek();
    ::usleep(1000);
  }
  EXPECT_EQ(out, "first\n");
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);  // still running: Peek posted nothing
  writeFile(go, "");
  while (QZ3IMessage::PeekMessage() == 0) {
    shell.Peek();
    ::usleep(1000);
  }
  EXPECT_EQ(QZ3IMessage::GetMessage(), 13465005);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "second\n");
  EXPECT_EQ(shell.GetExecuteStatus(), 2002);
  EXPECT_EQ(shell.GetShellStatus(), 4);
  shell.Peek();  // the child is reaped: nothing more is posted
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);
}

TEST_F(ShellTest, AKilledChildEndsByASignal) {
  QZ3IShell shell;
  shell.Prepare("sleep 30");
  shell.Execute(1);
  shell.Kill();
  EXPECT_EQ(shell.GetExecuteStatus(), 2003);
  EXPECT_EQ(shell.IsSuccessful(), 0);
  shell.Kill();  // reaped already: nothing is signalled, nothing changes
  EXPECT_EQ(shell.GetExecuteStatus(), 2003);
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);
}

// Cancel ends the whole command: what the child started, in its group or in a session of its
// own (as su runs the tool, here through the Korn shell as the account commands run), ends
// with it.
TEST_F(ShellTest, KillEndsTheCommandsGroupAndWhatLeftIt) {
  TempDir scratch;
  const std::string pids = scratch.Path("pids");
  struct Case {
    std::vector<std::string> arguments;
    bool needsRoot;
  } cases[] = {
      {{"sh", "-c", "sleep 30 & echo $! >" + pids + "; setsid sleep 30 & echo $! >>" + pids + "; wait"}, false},
      {{"ksh", "-c", "su -s /bin/ksh root -c 'sleep 30 & echo $! >" + pids + "; echo $$ >>" + pids + "; wait'"},
       true},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;
    fs::remove(pids);
    QZ3IShell shell;
    shell.Prepare(c.arguments.front().c_str(), c.arguments);
    shell.Execute(1);
    std::vector<pid_t> started;
    for (int i = 0; i < 200 && started.size() < 2; ++i) {
      ::usleep(10000);
      started.clear();
      std::ifstream in(pids);
      for (pid_t pid; in >> pid;) started.push_back(pid);
    }
    ASSERT_EQ(started.size(), 2u) << c.arguments.back();
    ::usleep(50000);  // setsid has become the sleep
    shell.Kill();
    EXPECT_EQ(shell.GetExecuteStatus(), 2003);
    for (pid_t pid : started) EXPECT_FALSE(isRunning(pid)) << c.arguments.back() << ": " << pid;
  }
}

// Cancel asks first: the command's processes, down to a tool that su runs in a session of its
// own, get SIGTERM and end as they see fit (rpm finishes the package it unpacks), here each
// leaving a mark as it goes.
TEST_F(ShellTest, KillAsksEveryProcessToEndBeforeItKills) {
  TempDir scratch;
  const std::string ready = scratch.Path("ready");
  const std::string marks = scratch.Path("marks");
  // Leaves a mark on SIGTERM; the shell runs the trap once its short sleep, also asked, ends.
  const std::string trapper = scratch.Write("trapper", "trap 'echo $1 >>" + marks + "; exit 0' TERM\necho >>" + ready +
                                                       "\nwhile :; do sleep 0.05; done\n");
  struct Case {
    std::vector<std::string> arguments;
    size_t processes;  // that leave a mark
    const char* marks;
    bool needsRoot;
  } cases[] = {
      {{"ksh", trapper, "child"}, 1, "child\n", false},
      {{"ksh", "-c", "ksh " + trapper + " below & ksh " + trapper + " child"}, 2, "below\nchild\n", false},
      {{"ksh", "-c", "su -s /bin/ksh root -c '. " + trapper + " grandchild'"}, 1, "grandchild\n", true},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;
    fs::remove(ready);
    fs::remove(marks);
    QZ3IShell shell;
    shell.Prepare(c.arguments.front().c_str(), c.arguments);
    shell.Execute(1);
    ASSERT_TRUE(waitForLines(ready, c.processes)) << c.arguments.back();
    auto start = std::chrono::steady_clock::now();
    shell.Kill();
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(shell.GetExecuteStatus(), 2003) << c.arguments.back();
    std::string got = TempDir::Read(marks);
    std::vector<std::string> lines;  // the processes may end in either order
    for (size_t at = 0, end; (end = got.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(got.substr(at, end - at + 1));
    std::sort(lines.begin(), lines.end());
    got.clear();
    for (const std::string& line : lines) got += line;
    EXPECT_EQ(got, c.marks) << c.arguments.back();
    EXPECT_LT(took, std::chrono::seconds(QZ3IShell::endGraceSeconds)) << c.arguments.back();
  }
}

// A process that ignores SIGTERM is killed once the grace has passed, the child or a process
// that left its group; the command reads as ended by a signal.
TEST_F(ShellTest, WhatIgnoresTerminationIsKilledAfterTheGrace) {
  TempDir scratch;
  const std::string pids = scratch.Path("pids");
  const std::string deaf = "trap '' TERM; echo $$ >>" + pids + "; while :; do sleep 0.05; done";
  const std::vector<std::string> cases[] = {
      {"ksh", "-c", deaf},
      {"ksh", "-c", "setsid ksh -c \"" + deaf + "\" & wait"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    fs::remove(pids);
    QZ3IShell shell;
    shell.Prepare(arguments.front().c_str(), arguments);
    shell.Execute(1);
    ASSERT_TRUE(waitForLines(pids, 1)) << arguments.back();
    pid_t deafPid = static_cast<pid_t>(std::stol(TempDir::Read(pids)));
    auto start = std::chrono::steady_clock::now();
    shell.Kill();
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(shell.GetExecuteStatus(), 2003) << arguments.back();
    EXPECT_FALSE(isRunning(deafPid)) << arguments.back();
    EXPECT_GE(took, std::chrono::seconds(QZ3IShell::endGraceSeconds)) << arguments.back();
    EXPECT_LT(took, std::chrono::seconds(QZ3IShell::endGraceSeconds + 2)) << arguments.back();
  }
}

// A stopped child has not ended: Peek posts nothing for it, and it is still there to cancel.
TEST_F(ShellTest, AStoppedChildIsNotAnEndedOne) {
  QZ3IShell shell;
  shell.Prepare("sh", {"sh", "-c", "kill -STOP $$; exit 0"});
  shell.Execute(1);
  ::usleep(200000);
  shell.Peek();
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);
  shell.Kill();
  EXPECT_EQ(shell.GetExecuteStatus(), 2003);
}

TEST_F(ShellTest, ChildrenInheritTheIgnoredInterruptAndTheRaisedPriority) {
  auto previous = ::signal(SIGINT, SIG_IGN);
  QZ3IShell shell;
  shell.Prepare("grep SigIgn /proc/self/status");
  shell.Execute(2);
  std::string line = shell.GetExecuteOutput();
  ::signal(SIGINT, previous);
  ASSERT_NE(line.find(':'), std::string::npos) << line;
  unsigned long long ignored = std::strtoull(line.substr(line.find(':') + 1).c_str(), nullptr, 16);
  EXPECT_TRUE(ignored & (1ull << (SIGINT - 1))) << line;

  if (::geteuid() == 0) {
    // The command runs raised from its start: a child that runs before its parent does must not
    // begin at the normal priority (many runs, so that such a schedule comes up).
    int unraised = 0;
    for (int run = 0; run < 200; run++) {
      shell.Prepare("nice");
      shell.Execute(2);
      if (std::string(shell.GetExecuteOutput()) != "-20\n") unraised++;
    }
    EXPECT_EQ(unraised, 0) << "of 200 runs";
  }
}

// Each command leads a process group of its own, in the installer's session, from its start:
// the group Kill ends, and the terminal's keys reach the installer only.
TEST_F(ShellTest, TheChildLeadsAProcessGroupOfItsOwn) {
  for (TypeExecution type : {1, 2}) {
    QZ3IShell shell;
    shell.Prepare("cat /proc/self/stat");
    shell.Execute(type);
    std::string line;
    for (int i = 0; i < 5000 && (line.empty() || line.back() != '\n'); ++i) {
      line += shell.GetExecuteOutput();
      ::usleep(1000);
    }
    // "pid (name) state ppid pgrp session ..."
    long pid = std::strtol(line.c_str(), nullptr, 10);
    long ppid = 0, group = 0, session = 0;
    char state = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %ld %ld %ld", &state, &ppid, &group, &session), 4)
        << line;
    EXPECT_EQ(ppid, ::getpid()) << type;
    EXPECT_EQ(group, pid) << type;
    EXPECT_NE(group, ::getpgrp()) << type;
    EXPECT_EQ(session, ::getsid(0)) << type;
    if (type == 1) shell.Kill();
  }
}

// What a command finds of the installer's signals is what exec leaves: an ignored signal stays
// ignored (the interrupt, which the installer ignores), a caught one is the default again (the
// hang-up and termination that the installer catches), the blocked ones stay blocked. The same
// through the Korn shell.
TEST_F(ShellTest, SignalDispositionsAreWhatExecLeaves) {
  struct Case {
    int signal;
    void (*handler)(int);
    bool ignored;
  } cases[] = {
      {SIGINT, SIG_IGN, true},  {SIGTERM, [](int) {}, false}, {SIGHUP, [](int) {}, false},
      {SIGTERM, SIG_IGN, true}, {SIGINT, SIG_DFL, false},
  };
  auto mask = [](const std::string& status, const char* field) {
    size_t at = status.find(field);
    return at == std::string::npos ? ~0ull : std::strtoull(status.c_str() + at + std::strlen(field), nullptr, 16);
  };
  for (const Case& c : cases) {
    struct sigaction action {}, previous {};
    action.sa_handler = c.handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(c.signal, &action, &previous);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR2);
    ::sigprocmask(SIG_BLOCK, &blocked, &before);
    for (TypeExecution type : {2, 3}) {
      QZ3IShell shell;
      shell.Prepare("grep ^Sig /proc/self/status");
      shell.Execute(type);
      std::string status = shell.GetExecuteOutput();
      const unsigned long long bit = 1ull << (c.signal - 1);
      EXPECT_EQ((mask(status, "SigIgn:") & bit) != 0, c.ignored) << c.signal << " type " << type << status;
      EXPECT_EQ(mask(status, "SigCgt:") & bit, 0u) << c.signal << " type " << type << status;
      // (The shells between a shell-run command and the installer set a mask of their own.)
      if (type == 2) {
        EXPECT_NE(mask(status, "SigBlk:") & (1ull << (SIGUSR2 - 1)), 0u) << status;
      }
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(c.signal, &previous, nullptr);
  }
}

TEST_F(ShellTest, ShellRunsAppendBothStreamsToAFreshSwapFile) {
  writeFile(swap, "left over from the last run\n");
  for (TypeExecution type : {3, 4}) {
    QZ3IShell shell;
    shell.Prepare(("echo one; /bin/ls -d " + dir.string() + " /no/such/dir").c_str());
    shell.Execute(type);
    std::string out = shell.GetExecuteOutput();
    EXPECT_EQ(out.find("left over"), std::string::npos);
    EXPECT_EQ(out.rfind("one\n", 0), 0u) << out;
    EXPECT_NE(out.find(dir.string() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("/no/such/dir"), std::string::npos) << out;  // ls's complaint
    EXPECT_EQ(shell.GetExecuteStatus(), 2002);
    EXPECT_EQ(shell.GetShellStatus(), 2);
    struct stat st {};
    ASSERT_EQ(::lstat(swap.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
  }
  EXPECT_FALSE(fs::exists(swap));  // destruction removes it
}

// The swap file belongs to the installer that holds the lock: a shell object that ran no
// shell command (an installer refused because another runs) leaves it as it is.
TEST_F(ShellTest, OnlyTheShellThatMadeTheSwapFileRemovesIt) {
  writeFile(swap, "output of the running installer's command\n");
  {
    QZ3IShell idle;
  }
  {
    QZ3IShell direct;
    direct.Prepare("true");
    direct.Execute(2);
    EXPECT_EQ(direct.GetExecuteStatus(), 2001);
  }
  EXPECT_EQ(TempDir::Read(swap), "output of the running installer's command\n");
  {
    QZ3IShell shellRun;
    shellRun.Prepare("true");
    shellRun.Execute(3);
  }
  EXPECT_FALSE(fs::exists(swap));
}

TEST_F(ShellTest, ALinkPlantedAtTheSwapPathIsNotFollowed) {
  fs::path victim = dir / "victim";
  writeFile(victim, "precious\n");
  fs::create_symlink(victim, swap);
  QZ3IShell shell;
  shell.Prepare("echo hello");
  shell.Execute(3);
  EXPECT_EQ(TempDir::Read(victim), "precious\n");
  EXPECT_FALSE(fs::is_symlink(swap));
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "hello\n");
  EXPECT_EQ(shell.GetExecuteStatus(), 2001);

  // A link planted after the run is not read through either.
  fs::remove(swap);
  fs::create_symlink(victim, swap);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "");
  EXPECT_EQ(QZ3IMessage::GetMessage(), 7);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 6);
}

TEST_F(ShellTest, AMissingSwapFileIsAUserLevelError) {
  QZ3IMessage::SetStringCode("QZI1502E", "QZI1502E Cannot open %s.");
  QZ3IShell shell;
  shell.Prepare("true");
  shell.Execute(3);
  fs::remove(swap);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "");
  EXPECT_EQ(QZ3IMessage::GetMessage(), 7);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 6);
  EXPECT_EQ(std::string(QZ3IMessage::GetErrorString()), "QZI1502E Cannot open " + swap.string() + ".");
  QZ3IMessage::ClearStringTable();
}

// Something at the swap path that is no file of ours (a directory, made before the run): the
// command does not run, and the file's error ends the run instead of an empty output that
// would read as "nothing found".
TEST_F(ShellTest, ASwapFileThatCannotBeMadeIsAUserLevelError) {
  QZ3IMessage::SetStringCode("QZI1502E", "QZI1502E Cannot open %s.");
  fs::create_directory(swap);
  fs::path marker = dir / "ran";
  QZ3IShell shell;
  shell.Prepare(("echo ran >" + marker.string()).c_str());
  shell.Execute(3);
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_EQ(shell.GetExecuteStatus(), 2002);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 7);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 6);
  EXPECT_EQ(std::string(QZ3IMessage::GetErrorString()), "QZI1502E Cannot open " + swap.string() + ".");
  QZ3IMessage::ClearErrorString();
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "");
  EXPECT_EQ(QZ3IMessage::GetMessage(), 0);  // posted once, by the run that could not be made
  EXPECT_TRUE(fs::is_directory(swap));

  // A directory put there after the run is no output either.
  fs::remove(swap);
  shell.Execute(3);
  ASSERT_EQ(QZ3IMessage::GetMessage(), 0);
  fs::remove(swap);
  fs::create_directory(swap);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "");
  EXPECT_EQ(QZ3IMessage::GetMessage(), 7);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 6);
  QZ3IMessage::ClearErrorString();
  QZ3IMessage::ClearMessage();
  fs::remove(swap);
  QZ3IMessage::ClearStringTable();
}

TEST_F(ShellTest, OutputOfAnUnknownExecutionTypeEndsTheProcess) {
  for (TypeExecution type : {0, -1, 5}) {
    auto [status, out] = inChild([type] {
      QZ3IShell shell;
      shell.Prepare("echo never");
      shell.Execute(type);
      shell.GetExecuteOutput();
    });
    EXPECT_EQ(status, -1026 & 0xff) << type;
    EXPECT_NE(out.find("Internal error: QZI1501E Unknown execution code, " + std::to_string(type) + "."),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("never"), std::string::npos);
  }
}

TEST_F(ShellTest, PathsAndEnvironment) {
  QZ3IShell shell;
  EXPECT_STREQ(shell.GetParentPath("/a/b/c"), "/a/b/");
  EXPECT_STREQ(shell.GetParentPath("/cdrom/linux"), "/cdrom/");
  EXPECT_STREQ(shell.GetParentPath("/"), "/");
  EXPECT_EQ(std::string(shell.GetCurrentPath()), fs::current_path().string());

  EXPECT_STREQ(shell.GetEnvVariable("QZ3_SHELL_TEST_UNSET"), "");
  std::string assignment = "QZ3_SHELL_TEST=a=b c";
  shell.SetEnvVariable(assignment.c_str());
  assignment.assign(assignment.size(), 'x');  // the environment keeps its own copy
  EXPECT_STREQ(shell.GetEnvVariable("QZ3_SHELL_TEST"), "a=b c");
  // The installer's own environment is not the commands': they start with theirs alone.
  shell.Prepare("printenv QZ3_SHELL_TEST");
  shell.Execute(2);
  EXPECT_EQ(std::string(shell.GetExecuteOutput()), "");
  EXPECT_EQ(shell.GetExecuteStatus(), 2002);
  shell.SetEnvVariable("QZ3_SHELL_TEST");
  EXPECT_STREQ(shell.GetEnvVariable("QZ3_SHELL_TEST"), "");
}

TEST_F(ShellTest, PasswordsNeverReachTheTrace) {
  fs::path trace = dir / "trace";
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(trace.c_str());
  {
    QZ3IShell shell;
    shell.Prepare("echo user 'u' password \\'sekret\\'; echo done");
    shell.Execute(3);
    shell.SetExecuteInput("clear-text\n");
    shell.Prepare(("/bin/sh " + script("read.sh", "read x\n")).c_str());
    shell.Execute(2);
  }
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");
  std::string text = TempDir::Read(trace);
  EXPECT_NE(text.find("password \\'********\\'"), std::string::npos) << text;
  EXPECT_EQ(text.find("sekret"), std::string::npos);
  EXPECT_EQ(text.find("clear-text"), std::string::npos);
}

// The fixed path itself, where only the sandbox's /tmp may be touched; a /tmp of the test's
// own inside it, so that other tests' shell runs there cannot meet this one.
TEST(ShellSandbox, TheFixedSwapFileIsRecreatedPrivately) {
  const char* sandbox = std::getenv("QZ3_SANDBOX");
  if (!sandbox || std::string(sandbox) != "1") GTEST_SKIP() << "needs the sandbox (QZ3_SANDBOX=1)";
  auto [status, report] = inChild([] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) {
      std::printf("no private /tmp\n");
      return;
    }
    fs::path swap = "/tmp/.qz3inst.swap";
    fs::path victim = "/tmp/victim";
    writeFile(victim, "precious\n");
    fs::create_symlink(victim, swap);
    {
      QZ3IShell shell;
      std::printf("path %s\n", QZ3IShell::GetSwapFile());
      shell.Prepare("echo out; echo err >&2");
      shell.Execute(4);
      std::string out = shell.GetExecuteOutput();
      std::printf("output %s\n", out == "out\nerr\n" ? "both" : out.c_str());
      struct stat st {};
      int regular = ::lstat(swap.c_str(), &st) == 0 && S_ISREG(st.st_mode);
      std::printf("swap %d %o\n", regular, static_cast<unsigned>(st.st_mode & 07777));
    }
    std::printf("victim %s",TempDir::Read(victim).c_str());
    std::printf("removed %d\n", fs::exists(swap) ? 0 : 1);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(report, "path /tmp/.qz3inst.swap\noutput both\nswap 1 600\nvictim precious\nremoved 1\n");
}

}  // namespace

// The installer raises its priority for a step and lowers it again: afterwards it is where it
// was, not at the bottom (60 steps down from the clamped top).
TEST(ShellPriority, LoweringAfterARaiseRestoresThePriority) {
  if (::geteuid() != 0) GTEST_SKIP() << "raising the priority needs root";
  errno = 0;
  int before = ::getpriority(PRIO_PROCESS, 0);
  QZ3IShell shell;
  shell.IncreasePriority();
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), -20);
  shell.IncreasePriority();  // a second raise changes nothing further
  QZ3IShell other;
  other.DecreasePriority();
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), before);
}
