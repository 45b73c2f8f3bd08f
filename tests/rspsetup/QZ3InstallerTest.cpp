// qz3rspsetup refuses, with its notice in the log, every run it must not carry out, and leaves
// the system as it found it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/ToolRun.h"

namespace {

// One refused run: how the sandbox is set up before it, how the program is started, and what
// the terminal and the log must and must not show afterwards.
struct Refusal {
  const char* name;
  const char* setup;   // shell lines run as root before the program
  const char* runner;  // put before the program's path
  std::vector<std::string> shown;
  std::vector<std::string> hidden;
  bool lockLeft;  // the lock file is there afterwards
  bool logged;    // the notice is also in /tmp/qz3setup.log (not before the log is spooled)
  std::vector<std::string> once = {};  // shown exactly once on the terminal
};

// A response file that would install a client if it were accepted.
#define CLIENT_RESPONSES "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nPROD=CLIENT_RUNTIME\\n' >/tmp/.qz3inst.rsp\n"

// clang-format off
const Refusal refusals[] = {
    {"NoResponseFile", "", "", {"QZI1260E", "No such file or directory"}, {"QZI1262E"}, false, true},
    {"ResponseFileIsALink",
     "ln -s /etc/shadow /tmp/.qz3inst.rsp\n",
     "",
     {"QZI1260E", "Too many levels of symbolic links"},
     {"root:"},
     false,
     true},
    {"ResponseFileWritableByOthers",
     "printf 'PROD=CLIENT_RUNTIME\\n' >/tmp/.qz3inst.rsp; chmod 0666 /tmp/.qz3inst.rsp\n",
     "",
     {"QZI1260E", "writable by others than root"},
     {},
     false,
     true},
    {"ResponseFileOwnedByAnother",
     "printf 'PROD=CLIENT_RUNTIME\\n' >/tmp/.qz3inst.rsp; chown 65534 /tmp/.qz3inst.rsp\n",
     "",
     {"QZI1260E", "not owned by root"},
     {},
     false,
     true},
    {"UnknownKeywordOnLine7",
     "printf '# unattended client\\n\\nINSTALL_SOURCE_PATH=/nowhere/\\n* comment\\nPROD=CLIENT_RUNTIME\\n\\n"
     "NO_SUCH_KEYWORD = 1 ** note\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1262E", "\n7: NO_SUCH_KEYWORD = 1 ** note\n"},
     {"QZI1261E", "QZI1260E"},
     false,
     true},
    {"InvalidValue",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nQZ3.DIAGLEVEL=9\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1261E", "\n2: QZ3.DIAGLEVEL=9\n"},
     {"QZI1262E"},
     false,
     true},
    {"InvalidPasswordStaysHidden",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nQZ3.USER_NAME=qzinst1\\nQZ3.PASSWORD=se;cret\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1261E", "\n3: QZ3.PASSWORD= ********\n"},
     {"se;cret"},
     false,
     true},
    {"LineTextIsNoFormat",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nX%%s%%n%%d = %%s\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1262E", "\n2: X%s%n%d = %s\n"},
     {},
     false,
     true},
    {"UnknownComponent",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nPROD=CLIENT_RUNTIME\\nCOMP=NO_SUCH_COMPONENT\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1261E", "\n3: COMP=NO_SUCH_COMPONENT\n"},
     {},
     false,
     true},
    // The installation source begins the package file names: a blank would add arguments.
    {"BlankInSourcePath",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/ --force\\nPROD=CLIENT_RUNTIME\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1261E", "\n1: INSTALL_SOURCE_PATH=/nowhere/ --force\n"},
     {"rpm -ivh"},
     false,
     true},
    // The fenced user is the existing instance owner: its password is ignored, and said so
    // once. (The administration server then collides with the owner, so nothing is installed.)
    {"FencedUserIsTheExistingOwner",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nPROD=SERVER_TEAM\\nQZ3.USER_NAME=nobody\\nQZ3.PASSWORD=Old1.pw9\\n"
     "UDF.USER_NAME=nobody\\nADMIN.USER_NAME=nobody\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1750W", "QZI1657E", "The owner's own account serves as the fenced user"},
     {"Old1.pw9", "Choose OK", "or Cancel"},  // the notice asks nothing: nobody is there to answer
     false,
     true,
     {"the password entered is ignored"}},
    // One new user named as the fenced user and as the administration server's owner: the
    // names collide, and nothing is created for either.
    {"FencedUserIsTheAdministrationOwner",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nPROD=SERVER_TEAM\\nQZ3.USER_NAME=qzcoli1\\nQZ3.GROUP_NAME=qzcolg1\\n"
     "UDF.USER_NAME=qzcols\\nUDF.GROUP_NAME=qzcolg2\\nADMIN.USER_NAME=qzcols\\nADMIN.GROUP_NAME=qzcolg3\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1657E"},
     {"useradd", "QZI1750W"},
     false,
     true},
    // IDs that the response file gives two groups or two users of the run.
    {"GroupIDGivenTwice",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nPROD=SERVER_TEAM\\nQZ3.USER_NAME=qzcoli1\\nQZ3.GROUP_NAME=qzcolg1\\n"
     "QZ3.GID=4700\\nADMIN.USER_NAME=qzcola\\nADMIN.GROUP_NAME=qzcolg3\\nADMIN.GID=4700\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1653E The group ID is taken"},
     {"groupadd"},
     false,
     true},
    {"UserIDGivenTwice",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nPROD=SERVER_TEAM\\nQZ3.USER_NAME=qzcoli1\\nQZ3.GROUP_NAME=qzcolg1\\n"
     "QZ3.UID=4800\\nUDF.USER_NAME=qzcols\\nUDF.GROUP_NAME=qzcolg2\\nUDF.UID=4800\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1651E"},
     {"useradd"},
     false,
     true},
    // An owner given its password and its hash is refused with both lines, neither shown.
    {"PasswordAndHashForOneOwner",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nPROD=SERVER_TEAM\\nQZ3.USER_NAME=qzhash1\\nQZ3.PASSWORD_HASH="
     "$6$abcdefgh$fQdbJVR1tm.1Ji9rpHtPouaYF/9p5MU0A8aAjkgemHtfBP1opSXTZjn0NJ8TiN3wud9a3X9ho6w.2RDoiAN4j.\\n"
     "QZ3.PASSWORD=Both1.pw9\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1261E", "\n4: QZ3.PASSWORD_HASH= ********\n5: QZ3.PASSWORD= ********\n",
      "Accepted: an owner's password or its password hash, not both."},
     {"Both1.pw9", "fQdbJVR1tm", "useradd"},
     false,
     true},
    // A hash of a legacy method is refused as any value its rule does not take, and not shown.
    {"LegacyHashIsRefusedUnshown",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nPROD=SERVER_TEAM\\nQZ3.USER_NAME=qzhash1\\n"
     "QZ3.PASSWORD_HASH=$1$abcdefgh$SCqFgJqDoEilAS6LPJLjL.\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1261E", "\n4: QZ3.PASSWORD_HASH= ********\n",
      "Accepted: a whole crypt(3) password hash of a method this system's libcrypt takes"},
     {"SCqFgJqDoEilAS6LPJLjL", "useradd"},
     false,
     true},
    // ... and when both passwords are given, still once.
    {"FencedUserIsTheExistingOwnerWithBothPasswords",
     "printf 'INSTALL_SOURCE_PATH=/nowhere/\\nPROD=SERVER_TEAM\\nQZ3.USER_NAME=nobody\\nQZ3.PASSWORD=Old1.pw9\\n"
     "UDF.USER_NAME=nobody\\nUDF.PASSWORD=Udf1.pw9\\nADMIN.USER_NAME=nobody\\n' >/tmp/.qz3inst.rsp\n",
     "",
     {"QZI1750W", "QZI1657E"},
     {"Old1.pw9", "Udf1.pw9", "Choose OK"},
     false,
     true,
     {"the password entered is ignored"}},
    {"NotRoot", CLIENT_RESPONSES, "setpriv --reuid=65534 --regid=65534 --clear-groups ", {"QZI1052E"}, {"QZI1260E"}, false, false},
    // Another installer holds the lock: the file, with the kernel lock on it.
    {"Locked", CLIENT_RESPONSES ": >/tmp/.qz3inst.lck\n", "flock /tmp/.qz3inst.lck ", {"QZI1507E"}, {"QZI1260E"}, true,
     false},
    // A log that cannot be written: its error and the file's name reach the terminal.
    {"LogIsADirectory",
     CLIENT_RESPONSES "mkdir /tmp/qz3setup.log\n",
     "",
     {"QZI1502E", "/tmp/qz3setup.log"},
     {"QZI1260E", "The installation log is written to"},
     false,
     false},
    // A user-level error during the run (the shell-run commands' output file vanishes under
    // the product scan, through a grep put first in the commands' PATH): its text reaches the
    // terminal and the log.
    {"UserLevelErrorDuringTheRun",
     CLIENT_RESPONSES "mkdir -p /usr/local/bin; printf '#!/bin/sh\\nrm -f /tmp/.qz3inst.swap\\nexec /bin/grep \"$@\"\\n' >/usr/local/bin/grep\n"
     "chmod 0755 /usr/local/bin/grep\n",
     "",
     {"QZI1502E", "/tmp/.qz3inst.swap"},
     {},
     false,
     true},
};
// clang-format on

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Runs the program once in a sandbox of its own (its /tmp, accounts and rpm database apart from
// every other test's) and reports what it left behind.
std::string RunRefused(const Refusal& r) {
  // clang-format off
  std::string script = std::string(R"SH(
    set -u
    cd ')SH") + QZ3_BIN_DIR + R"SH('
    # The work tree and the build, which may lie under /home and change as other tests run,
    # are not the system's.
    digest() {
      sha256sum /etc/passwd /etc/shadow /etc/group /etc/services
      rpm -qa 2>/dev/null | sort
      find /usr/ZALqz3 /var/qz3 /home \( -path "$source" -o -path "$build" \) -prune -o \
        -printf '%p %M %n %u %g %s %TY-%Tm-%Td %TH:%TM %l\n' 2>&1 | sort
    }
    source=')SH" + QZ3_SOURCE_DIR + R"SH(' build=$(dirname "$PWD")
    before=$(digest)
    )SH" + r.setup + r.runner + R"SH(./qz3rspsetup >/tmp/terminal.out 2>&1; echo "status $?"
    [ "$before" = "$(digest)" ] && echo "system unchanged" || echo "system changed"
    [ -e /tmp/.qz3inst.lck ] && echo "lock present" || echo "lock absent"
    echo "== terminal"; cat /tmp/terminal.out
    echo "== log"; cat /tmp/qz3setup.log 2>/dev/null
    echo "== end"
  )SH";
  std::string quoted;
  for (char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  // clang-format on
  return RunTool(ToolPath("sandbox") + " -- /bin/sh -c '" + quoted + "'").output;
}

std::string Section(const std::string& output, const std::string& from, const std::string& to) {
  size_t begin = output.find(from);
  size_t end = output.find(to);
  if (begin == std::string::npos || end == std::string::npos || end < begin) return "";
  return output.substr(begin + from.size(), end - begin - from.size());
}

class Refused : public testing::TestWithParam<Refusal> {
 protected:
  void SetUp() override {
    const char* sandbox = std::getenv("QZ3_SANDBOX");
    if (!sandbox || std::string(sandbox) != "1") GTEST_SKIP() << "runs the installer: sandbox only (QZ3_SANDBOX=1)";
  }
};

TEST_P(Refused, NoticeAndNothingChanged) {
  const Refusal& r = GetParam();
  std::string output = RunRefused(r);
  std::string terminal = Section(output, "== terminal\n", "== log\n");
  std::string log = Section(output, "== log\n", "== end\n");
  EXPECT_NE(output.find("status 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("system unchanged\n"), std::string::npos) << output;
  EXPECT_NE(output.find(r.lockLeft ? "lock present\n" : "lock absent\n"), std::string::npos) << output;
  for (const std::string& text : r.shown) {
    EXPECT_NE(terminal.find(text), std::string::npos) << "terminal lacks \"" << text << "\"\n" << output;
    if (r.logged) {
      EXPECT_NE(log.find(text), std::string::npos) << "log lacks \"" << text << "\"\n" << output;
    }
  }
  for (const std::string& text : r.hidden) EXPECT_EQ(output.find(text), std::string::npos) << text << "\n" << output;
  for (const std::string& text : r.once) {
    size_t first = terminal.find(text);
    EXPECT_NE(first, std::string::npos) << "terminal lacks \"" << text << "\"\n" << output;
    EXPECT_EQ(terminal.find(text, first + 1), std::string::npos) << "shown twice: \"" << text << "\"\n" << output;
  }
  // Every notice is a block of its own closed by a rule.
  EXPECT_NE(terminal.find("\n" + std::string(79, '=') + "\n"), std::string::npos) << output;
  // The last line says the outcome and where the log is; the log holds everything before it,
  // and ends with the outcome and the time.
  size_t last = terminal.rfind('\n', terminal.size() - 2) + 1;
  EXPECT_EQ(terminal.substr(last), std::string("QZ3 installation refused: nothing was changed (exit status 1). ") +
                                       (r.logged ? "The log is /tmp/qz3setup.log.\n" : "No log was written.\n"))
      << output;
  if (r.logged) {
    EXPECT_EQ(terminal.substr(0, last), log.substr(0, last));
    EXPECT_EQ(log.substr(last).rfind("QZ3 installation refused: nothing was changed (exit status 1). Ended ", 0), 0u)
        << output;
    EXPECT_EQ(log.back(), '\n') << output;
  } else {
    EXPECT_EQ(log, "");
  }
}

// Runs a script as root in a sandbox of its own, from the build's program directory.
std::string RunInSandbox(const std::string& body) {
  std::string script = std::string("set -u\ncd '") + QZ3_BIN_DIR + "'\n" + body;
  std::string quoted;
  for (char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return RunTool(ToolPath("sandbox") + " -- /bin/sh -c '" + quoted + "'").output;
}

// The files of the installer that holds the lock, with their inode, size, time and content.
#define RUNNING_FILES "/tmp/.qz3inst.lck /tmp/.qz3inst.swap /tmp/qz3setup.log /tmp/qz3setup.trc /tmp/.qz3inst.rsp"
#define DIGEST "stat -c '%n %i %s %Y' " RUNNING_FILES "; sha256sum " RUNNING_FILES

// An installer refused because another runs creates, empties and removes none of that one's
// files, traced or not.
// Under QZ3ICPU the program's own CPU time, with its parts spent hashing and looking accounts
// up, is the last line on standard error, apart from the terminal's lines; without the setting
// there is no such line.
TEST(OwnCpu, ReportedOnStandardErrorUnderTheSetting) {
  const char* sandbox = std::getenv("QZ3_SANDBOX");
  if (!sandbox || std::string(sandbox) != "1") GTEST_SKIP() << "runs the installer: sandbox only (QZ3_SANDBOX=1)";
  std::string output = RunInSandbox(
      ": >/tmp/.qz3inst.lck\n"
      "QZ3ICPU=1 ./qz3rspsetup >/tmp/terminal.out 2>/tmp/errors.out; echo \"status $?\"\n"
      "./qz3rspsetup >/dev/null 2>>/tmp/errors.out\n"
      "echo '== errors'; cat /tmp/errors.out; echo '== end'\n");
  EXPECT_NE(output.find("status 1\n"), std::string::npos) << output;
  std::string errors = Section(output, "== errors\n", "== end");
  const std::string start = "qz3rspsetup: own CPU ";
  ASSERT_EQ(errors.rfind(start, 0), 0u) << output;
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << output;  // one line, from the run with the setting
  EXPECT_NE(errors.find(" ms (user "), std::string::npos) << output;
  EXPECT_NE(errors.find(" ms, system "), std::string::npos) << output;
  // A refused run hashes nothing and looks no account up.
  EXPECT_NE(errors.find(" ms; hashing 0.0 ms for 0 passwords, account look-ups 0.0 ms for 0)\n"),
            std::string::npos)
      << output;
}

TEST(Refusal, AnotherInstallersFilesStayAsTheyAre) {
  const char* sandbox = std::getenv("QZ3_SANDBOX");
  if (!sandbox || std::string(sandbox) != "1") GTEST_SKIP() << "runs the installer: sandbox only (QZ3_SANDBOX=1)";
  // clang-format off
  std::string output = RunInSandbox(
      "for f in " RUNNING_FILES "; do echo \"the running installer's $f\" >$f; chmod 0600 $f; done\n"
      "before=$(" DIGEST ")\n"
      "QZ3ITRC=1 flock /tmp/.qz3inst.lck ./qz3rspsetup >/tmp/terminal.out 2>&1; echo \"status $?\"\n"
      "[ \"$before\" = \"$(" DIGEST ")\" ] && echo 'files kept' || { echo 'files changed'; " DIGEST "; }\n"
      "cat /tmp/terminal.out\n");
  // clang-format on
  EXPECT_NE(output.find("status 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("files kept\n"), std::string::npos) << output;
  EXPECT_NE(output.find("QZI1507E"), std::string::npos) << output;
  EXPECT_NE(output.find("No log was written."), std::string::npos) << output;
}

// Both programs answer --help, --version and any argument they do not take with the usage or the
// version and touch nothing, even with
// a response file in place.
TEST(Arguments, AreAnsweredWithoutTouchingAnything) {
  const char* sandbox = std::getenv("QZ3_SANDBOX");
  if (!sandbox || std::string(sandbox) != "1") GTEST_SKIP() << "runs the installer: sandbox only (QZ3_SANDBOX=1)";
  // clang-format off
  std::string output = RunInSandbox(
      CLIENT_RESPONSES "before=$(ls -lA --time-style=full-iso /tmp; rpm -qa | sort)\n"
      "for program in qz3rspsetup qz3setup; do\n"
      "  for args in --help --version -x '--help --version' 'install now'; do\n"
      "    QZ3ITRC=1 ./$program $args >/tmp/out 2>/tmp/err </dev/null\n"
      "    echo \"$program $args: $? out $(head -c 60 /tmp/out | head -n 1) err $(head -n 1 /tmp/err)\"\n"
      "    rm /tmp/out /tmp/err\n"
      "  done\n"
      "done\n"
      "[ \"$before\" = \"$(ls -lA --time-style=full-iso /tmp; rpm -qa | sort)\" ] && echo 'nothing touched'\n");
  // clang-format on
  // qz3rspsetup takes one response file, qz3setup none: the first argument not taken is named.
  const struct {
    const char* program;
    const char* synopsis;
    const char* named;
  } programs[] = {{"qz3rspsetup", "[FILE]", "now"}, {"qz3setup", "[--help | --version]", "install"}};
  for (const auto& [program, synopsis, named] : programs) {
    const std::string p = program;
    EXPECT_NE(output.find(p + " --help: 0 out usage: " + p + " " + synopsis + " err \n"), std::string::npos) << output;
    EXPECT_NE(output.find(p + " --version: 0 out " + p + ": QZ3 release 6.1, installer version 6.1.0.60 err \n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(p + " -x: 2 out  err " + p + ": unexpected argument \"-x\"\n"), std::string::npos) << output;
    EXPECT_NE(output.find(p + " --help --version: 2 out  err " + p + ": unexpected argument \"--version\"\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(p + " install now: 2 out  err " + p + ": unexpected argument \"" + named + "\"\n"),
              std::string::npos)
        << output;
  }
  EXPECT_NE(output.find("nothing touched\n"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Runs, Refused, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<Refusal>& test) { return std::string(test.param.name); });

}  // namespace
