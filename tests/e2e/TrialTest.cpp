// qz3rspcheck --trial from end to end. The trial runs here, in the sandbox that ctest runs in, which
// is the machine these cases compare before and after (the trial's own sandbox nests in it);
// ctest runs them alone, so that no other case writes to it meanwhile. A trial of the team
// server must list what a real run of the same file makes in a fresh sandbox; a trial of a
// removal, what the real installation before it added here.
#include <sys/utsname.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace {

const std::string buildDir = QZ3_BUILD_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::set<std::string> LineSet(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  return {lines.begin(), lines.end()};
}

// The trial's report: each heading (a line at column 0 ending in ":") with its lines, indented
// by two, without the indent; "(none)" is no line.
std::map<std::string, std::vector<std::string>> Groups(const std::string& output) {
  std::map<std::string, std::vector<std::string>> groups;
  std::vector<std::string>* current = nullptr;
  for (const std::string& line : Lines(output)) {
    if (!line.empty() && line[0] != ' ' && line.back() == ':') {
      current = &groups[line];
    } else if (current && line.rfind("  ", 0) == 0) {
      if (line != "  (none)") current->push_back(line.substr(2));
    } else if (!line.empty()) {
      current = nullptr;
    }
  }
  return groups;
}

// The first words of LINES (the names of the accounts and groups that a trial lists).
std::set<std::string> FirstWords(const std::vector<std::string>& lines) {
  std::set<std::string> words;
  for (const std::string& line : lines) words.insert(line.substr(0, line.find(' ')));
  return words;
}

// What the trial must leave as it found it: the account files and their backups, /etc/services,
// the receipts, the rpm database (listed first: every query refreshes its index file, to the
// same content), the product's and the instances' trees, and no product server left running.
const char* const machineState = R"sh(
for f in /etc/passwd* /etc/group* /etc/shadow* /etc/gshadow* /etc/services /var/lib/qz3/receipts/*; do
  [ ! -e "$f" ] || { stat -c '%n %s %a %u %g %Y' "$f"; sha256sum <"$f"; }
done
rpm -qa 2>/dev/null | LC_ALL=C sort
for f in /root/.rpmdb/*; do stat -c '%n %s %a' "$f"; sha256sum <"$f"; done
for t in /usr/ZALqz3 /var/qz3 /home; do
  if [ -e "$t" ]; then find "$t" -printf '%p %y %s %m %U\n' | LC_ALL=C sort; else echo "$t absent"; fi
done
echo "servers running: $(ps -eo args= | grep -c '[q]z3sysc')"
)sh";

std::string MachineState() { return RunTool(machineState).output; }

const char* const receipts = "/var/lib/qz3/receipts";

// The names of the receipts of this machine, oldest first.
std::vector<std::string> Receipts() {
  return Lines(RunTool(std::string("ls ") + receipts + " 2>/dev/null | LC_ALL=C sort").output);
}

class Trial : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the trial needs root";
    const char* sandboxed = std::getenv("QZ3_SANDBOX");
    if (!sandboxed || std::string(sandboxed) != "1")
      GTEST_SKIP() << "these cases compare the machine before and after: run them in tools/sandbox";
    utsname host{};
    if (uname(&host) != 0 || std::string(host.nodename) != "qz3sandbox")
      GTEST_SKIP() << "the trial's sandbox nests in one other sandbox only, not in " << host.nodename;
    medium = SharedMedium(E2E_MEDIUM, "qz3trial", buildDir);
  }
  void TearDown() override {
    if (installed) {
      // What the case installed here is taken back for real, newest first, with the receipts.
      ToolResult back = RunTool("cd " + Quoted(medium + "/install") + " && r=" + receipts + R"sh( &&
if [ -d "$r" ]; then
  chmod 0600 "$r"/*
  for name in $(ls -r "$r"); do ./qz3rspsetup --remove "$name" || exit; done
fi
rm -rf /var/lib/qz3 /tmp/.qz3inst.rsp)sh");
      EXPECT_EQ(back.status, 0) << back.output;
    }
    if (!dir.empty()) RunTool("rm -rf " + Quoted(dir));
    if (!homes.empty()) RunTool("rmdir " + Quoted(homes));
  }
  // Installs from the response file RSP here, for real, from the medium.
  ToolResult Install(const std::string& rsp) {
    installed = true;
    return RunTool("install -m 0600 " + Quoted(rsp) + " /tmp/.qz3inst.rsp && cd " + Quoted(medium + "/install") +
                   " && timeout 300 ./qz3rspsetup");
  }
  // Runs "qz3rspcheck --trial ARGS" from the medium, prefixed by RUNNER.
  ToolResult RunTrial(const std::string& args, const std::string& runner = "") {
    return RunTool("cd " + Quoted(medium + "/install") + " && timeout 300 " + runner + " ./qz3rspcheck --trial " +
                   args);
  }
  std::string medium;
  std::string dir;
  std::string homes;       // the directory that a case mounts its own file system on
  bool installed = false;  // the case installed here: its runs are taken back after it
};

// The values of the PASSWORD keywords of the response file RSP.
std::vector<std::string> Passwords(const std::string& rsp) {
  std::vector<std::string> passwords;
  for (const std::string& line : Lines(rsp)) {
    const size_t key = line.find("PASSWORD"), eq = line.find('=');
    if (key == std::string::npos || eq == std::string::npos || key > eq) continue;
    const size_t start = line.find_first_not_of(" \t", eq + 1);
    if (start != std::string::npos)
      passwords.push_back(line.substr(start, line.find_first_of(" \t", start) - start));
  }
  return passwords;
}

TEST_F(Trial, TeamServerListsWhatTheRealRunMakesAndLeavesTheMachineAsItWas) {
  // Seen outside the sandbox below, which writes the real run's results there.
  dir = ScratchDirectory("trial-team");
  const std::string rsp = dir + "/server-team.rsp";
  ASSERT_EQ(
      RunTool("install -m 0600 " + Quoted(QZ3_SOURCE_DIR "/samples/server-team.rsp") + " " + Quoted(rsp)).status,
      0);
  const std::string fileState = "stat -c '%s %a %u %Y' " + Quoted(rsp) + " && sha256sum <" + Quoted(rsp);
  const std::string fileBefore = RunTool(fileState).output;
  const std::string before = MachineState();

  ToolResult trial = RunTrial(Quoted(rsp));
  EXPECT_EQ(trial.status, 0) << trial.output;
  EXPECT_EQ(MachineState(), before) << "the trial changed the machine";
  EXPECT_EQ(RunTool(fileState).output, fileBefore) << "the trial changed the response file";
  const std::vector<std::string> passwords = Passwords(ReadFile(rsp));
  ASSERT_EQ(passwords.size(), 3u);
  for (const std::string& password : passwords)
    EXPECT_EQ(trial.output.find(password), std::string::npos) << password;
  EXPECT_NE(trial.output.find("\nExit status of the installation: 0 (completed)\n"), std::string::npos)
      << trial.output;

  // The same file installed for real in a fresh sandbox whose upper layers are kept: what it
  // made is what the layers hold beyond this machine.
  const std::string layers = dir + "/layers";
  const std::string real = "set -u; d=" + Quoted(dir) + "\n" + R"sh(
rpm -qa 2>/dev/null | LC_ALL=C sort >"$d/rpm.before"
ps -eo pid= | LC_ALL=C sort >"$d/pids.before"
install -m 0600 "$d/server-team.rsp" /tmp/.qz3inst.rsp
(cd "$1/install" && ./qz3rspsetup) >"$d/real.out" 2>&1; echo $? >"$d/real.status"
rpm -qa 2>/dev/null | LC_ALL=C sort >"$d/rpm.after"
ps -eo pid=,user=,args= >"$d/ps.after"
cp /tmp/qz3setup.log "$d/real.log"
)sh";
  Write(dir + "/real.sh", real);
  ToolResult made = RunTool(ToolPath("sandbox") + " --keep " + Quoted(layers) + " -- sh " +
                            Quoted(dir + "/real.sh") + " " + Quoted(medium));
  ASSERT_EQ(made.status, 0) << made.output;
  ASSERT_EQ(ReadFile(dir + "/real.status"), "0\n") << ReadFile(dir + "/real.out");

  const std::string d = Quoted(dir), l = Quoted(layers);
  // Names in the layer's copy of an account file that this machine's lacks.
  auto newNames = [&](const std::string& file) {
    return LineSet(RunTool("awk -F: 'NR == FNR { s[$1]; next } !($1 in s) { print $1 }' /etc/" + file + " " + l +
                           "/etc/" + file)
                       .output);
  };
  auto createdUnder = [&](const std::string& root) {
    return Lines(RunTool("cd " + l + " && find ." + root +
                         " | LC_ALL=C sort | while IFS= read -r p; do p=${p#.}; "
                         "[ -e \"$p\" ] || [ -L \"$p\" ] && continue; if [ -d \"" +
                         layers + "$p\" ]; then echo \"$p/\"; else echo \"$p\"; fi; done")
                     .output);
  };
  std::map<std::string, std::vector<std::string>> listed = Groups(trial.output);
  EXPECT_EQ(listed["Packages added:"],
            Lines(RunTool("LC_ALL=C comm -13 " + d + "/rpm.before " + d + "/rpm.after").output));
  EXPECT_EQ(FirstWords(listed["Accounts added:"]), newNames("passwd"));
  EXPECT_EQ(FirstWords(listed["Groups added:"]), newNames("group"));
  const std::vector<std::string>& shadow = listed["Entries added to /etc/shadow (names only):"];
  EXPECT_EQ(std::set<std::string>(shadow.begin(), shadow.end()), newNames("shadow"));
  EXPECT_EQ(
      listed["Lines added to /etc/services:"],
      Lines(RunTool("awk 'NR == FNR { s[$0]; next } !($0 in s)' /etc/services " + l + "/etc/services").output));
  // A run's receipt is named by the time it ended: the two runs' names differ by that alone.
  // ("20270103T234512Z-01.json": digits, "T", digits, "Z-", digits; std::regex trips gcc 12's
  // warnings under the sanitizers.)
  auto untimed = [](std::vector<std::string> lines) {
    constexpr std::size_t length = 19;  // the stamp before ".json"
    auto isStamp = [](const std::string& s) {
      for (std::size_t i = 0; i < length; ++i) {
        char want = i == 8 ? 'T' : i == 15 ? 'Z' : i == 16 ? '-' : '0';
        bool ok = want == '0' ? std::isdigit(static_cast<unsigned char>(s[i])) != 0 : s[i] == want;
        if (!ok) return false;
      }
      return true;
    };
    for (std::string& line : lines) {
      std::size_t at = line.find(".json");
      if (at != std::string::npos && at >= length && isStamp(line.substr(at - length, length)))
        line.replace(at - length, length, "TIME");
    }
    return lines;
  };
  for (const char* root : {"/usr/ZALqz3", "/var", "/home"})
    EXPECT_EQ(untimed(listed[std::string("Files and directories created under ") + root + ":"]),
              untimed(createdUnder(root)))
        << root;
  // The processes the run left: those that were not there before it (the ps that lists them aside).
  std::vector<std::string> left;
  for (const std::string& line : Lines(RunTool("awk 'NR == FNR { s[$1]; next } !($1 in s) && $3 != \"ps\" { $1 = "
                                               "\"\"; sub(/^ /, \"\"); print }' " +
                                               d + "/pids.before " + d + "/ps.after")
                                           .output))
    left.push_back(line);
  std::vector<std::string> trialLeft;
  for (const std::string& line : listed["Processes left running:"])
    trialLeft.push_back(line.substr(0, line.rfind(" (pid ")));
  EXPECT_EQ(trialLeft, left);
  // The status report, but for its empty lines and its last line, which holds the time.
  auto report = [](const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
      if (!line.empty() && line.rfind("QZ3 installation ", 0) != 0) kept.push_back(line);
    return kept;
  };
  std::vector<std::string> realLog = Lines(ReadFile(dir + "/real.log"));
  size_t start = 0;
  for (size_t i = 0; i < realLog.size(); ++i)
    if (realLog[i].rfind("The installation log is written to /tmp/qz3setup.log", 0) == 0) start = i;
  std::vector<std::string> realReport(realLog.begin() + static_cast<long>(start), realLog.end());
  EXPECT_EQ(untimed(report(listed["Status report:"])), untimed(report(realReport)));

  // What the team server makes, by name: a wrong comparison above cannot hide an empty trial.
  const std::vector<std::string>& packages = listed["Packages added:"];
  EXPECT_NE(std::find(packages.begin(), packages.end(), "qz3rte61-6.1.0-60.i386"), packages.end());
  EXPECT_EQ(FirstWords(listed["Accounts added:"]), (std::set<std::string>{"qz3as1", "qz3fenc1", "qz3inst1"}));
  EXPECT_EQ(FirstWords(listed["Groups added:"]), (std::set<std::string>{"qz3asgrp", "qz3fadm1", "qz3iadm1"}));
  ASSERT_EQ(listed["Lines added to /etc/services:"].size(), 1u);
  EXPECT_EQ(listed["Lines added to /etc/services:"][0].rfind("qz3c_inst1\t50010/tcp", 0), 0u);
  const std::vector<std::string>& home = listed["Files and directories created under /home:"];
  EXPECT_NE(std::find(home.begin(), home.end(), "/home/qz3inst1/sqllib/"), home.end());
  ASSERT_EQ(trialLeft.size(), 1u);
  EXPECT_EQ(trialLeft[0].rfind("qz3inst1 /usr/ZALqz3/V6.1/bin/qz3sysc -i qz3inst1", 0), 0u) << trialLeft[0];
}

// A client installed here for real; the trial of its removal lists what would go, which is what
// the installation added, and leaves the packages and the receipt as they are. Named, by a path
// relative to where the trial starts, or the newest: the same receipt. Once the client is taken
// back for real, a trial finds nothing left, which completes too.
TEST_F(Trial, RemovalOfAClientListsWhatItWouldTakeBackAndChangesNothing) {
  dir = FreshDirectory("trial-remove-client");
  const std::string d = Quoted(dir);
  Write(dir + "/rsp", "PROD = CLIENT_RUNTIME\n");
  ASSERT_EQ(RunTool("rpm -qa 2>/dev/null | LC_ALL=C sort >" + d + "/rpm.before").status, 0);
  ToolResult install = Install(dir + "/rsp");
  ASSERT_EQ(install.status, 0) << install.output;
  ASSERT_EQ(RunTool("rpm -qa 2>/dev/null | LC_ALL=C sort >" + d + "/rpm.after").status, 0);
  const std::vector<std::string> madeHere =
      Lines(RunTool("LC_ALL=C comm -13 " + d + "/rpm.before " + d + "/rpm.after").output);
  ASSERT_EQ(madeHere, std::vector<std::string>{"qz3cliv61-6.1.0-60.i386"});
  const std::vector<std::string> names = Receipts();
  ASSERT_EQ(names.size(), 1u);
  const std::string receipt = std::string(receipts) + "/" + names[0];
  const std::string before = MachineState();

  ToolResult trial = RunTrial("--remove");
  EXPECT_EQ(trial.status, 0) << trial.output;
  EXPECT_EQ(MachineState(), before) << "the trial changed the machine";
  EXPECT_EQ(RunTool("rpm -q qz3cliv61-6.1.0-60").status, 0) << "the client is no longer installed";
  EXPECT_EQ(RunTool("python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); "
                    "sys.exit(0 if r[\"removed\"] is None and r[\"left\"] else 1)' " +
                    Quoted(receipt))
                .status,
            0)
      << "the receipt is marked removed: " << ReadFile(receipt);
  std::map<std::string, std::vector<std::string>> listed = Groups(trial.output);
  EXPECT_EQ(listed["Packages removed:"], madeHere) << trial.output;
  const std::vector<std::string>& files = listed["Files and directories removed under /usr/ZALqz3:"];
  EXPECT_EQ(files, Lines(RunTool("find /usr/ZALqz3 \\( -type d -printf '%p/\\n' \\) -o -printf '%p\\n' | "
                                 "LC_ALL=C sort")
                             .output));
  EXPECT_EQ(files.empty() ? "" : files.front(), "/usr/ZALqz3/");
  for (const char* heading :
       {"Accounts removed:", "Groups removed:", "Entries removed from /etc/shadow (names only):",
        "Lines removed from /etc/services:", "Files and directories removed under /var:",
        "Files and directories removed under /home:", "Processes left running:"})
    EXPECT_EQ(listed[heading], std::vector<std::string>{}) << heading;
  // The plan and the last lines; the commands that succeeded only by their lines in the plan.
  const std::vector<std::string>& removal = listed["The removal's plan and last lines:"];
  for (const std::string& line :
       {"QZ3 removal of what the run of the receipt " + receipt + " made:",
        std::string("Taken back, newest first:"), std::string("  /bin/rpm -ev --nodeps qz3cliv61-6.1.0-60"),
        std::string("QZ3 removal completed: what the run made was taken back (exit status 0). The log is "
                    "/tmp/qz3setup.log.")})
    EXPECT_NE(std::find(removal.begin(), removal.end(), line), removal.end()) << line << "\n" << trial.output;
  EXPECT_EQ(std::find(removal.begin(), removal.end(), "Command:"), removal.end()) << trial.output;
  EXPECT_NE(trial.output.find("Trial of the removal of the newest receipt: qz3rspsetup --remove from "),
            std::string::npos)
      << trial.output;
  EXPECT_NE(trial.output.find("\nExit status of the removal: 0 (completed)\n"
                              "The copy is thrown away: this machine and its receipts are unchanged.\n"),
            std::string::npos)
      << trial.output;

  // The same receipt by its name, and by a path from the directory the trial starts in.
  for (const std::string& how :
       {"cd " + Quoted(medium + "/install") + " && ./qz3rspcheck --trial --remove " + Quoted(names[0]),
        "cd /var/lib/qz3 && " + Quoted(medium + "/install/qz3rspcheck") + " --remove --trial receipts/" +
            Quoted(names[0])}) {
    ToolResult named = RunTool("timeout 300 sh -c " + Quoted(how));
    EXPECT_EQ(named.status, 0) << how << "\n" << named.output;
    EXPECT_EQ(Groups(named.output)["Packages removed:"], madeHere) << how << "\n" << named.output;
    EXPECT_NE(named.output.find("QZ3 removal of what the run of the receipt " + receipt + " made:"),
              std::string::npos)
        << how << "\n"
        << named.output;
  }
  EXPECT_EQ(MachineState(), before) << "the trial changed the machine";

  ToolResult real = RunTool("cd " + Quoted(medium + "/install") + " && timeout 300 ./qz3rspsetup --remove");
  ASSERT_EQ(real.status, 0) << real.output;
  const std::string removed = MachineState();
  ToolResult again = RunTrial("--remove " + Quoted(names[0]));
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("there is nothing left to remove"), std::string::npos) << again.output;
  EXPECT_NE(again.output.find("\nExit status of the removal: 0 (completed)\n"), std::string::npos) << again.output;
  EXPECT_EQ(Groups(again.output)["Packages removed:"], std::vector<std::string>{}) << again.output;
  EXPECT_EQ(MachineState(), removed) << "the trial changed the machine";
}

// A step of the removal fails in the copy (the client's package refuses to be erased): the trial
// shows that step with its output and the removal's status, and the machine stays as it was.
TEST_F(Trial, RemovalWhoseStepFailsInTheCopyShowsTheStep) {
  dir = FreshDirectory("trial-remove-stuck");
  const std::string stuck = dir + "/medium";
  ToolResult made = RunTool(ToolPath("mkmedium") + " " + Quoted(stuck) + " --no-build --build " +
                            Quoted(buildDir) + " --stuck qz3cliv61");
  ASSERT_EQ(made.status, 0) << made.output;
  Write(dir + "/rsp", "PROD = CLIENT_RUNTIME\n");
  installed = true;
  ToolResult install = RunTool("install -m 0600 " + Quoted(dir + "/rsp") + " /tmp/.qz3inst.rsp && cd " +
                               Quoted(stuck + "/install") + " && timeout 300 ./qz3rspsetup");
  ASSERT_EQ(install.status, 0) << install.output;
  const std::string before = MachineState();

  ToolResult trial = RunTrial("--remove");
  EXPECT_EQ(trial.status, 1) << trial.output;
  EXPECT_EQ(MachineState(), before) << "the trial changed the machine";
  const std::vector<std::string> removal = Groups(trial.output)["The removal's plan and last lines:"];
  auto at = std::find(removal.begin(), removal.end(), "Command:");
  ASSERT_NE(at, removal.end()) << trial.output;
  EXPECT_NE(std::find(at, removal.end(), "/bin/rpm -ev --nodeps qz3cliv61-6.1.0-60"), removal.end())
      << trial.output;
  EXPECT_NE(
      std::find_if(at, removal.end(),
                   [](const std::string& line) { return line.rfind("Result: failed with exit status ", 0) == 0; }),
      removal.end())
      << trial.output;
  EXPECT_NE(std::find(removal.begin(), removal.end(),
                      "QZ3 removal stopped: a step failed or the removal was ended, and "
                      "what is left is recorded in the receipt (exit status 2). The "
                      "log is /tmp/qz3setup.log."),
            removal.end())
      << trial.output;
  EXPECT_NE(
      trial.output.find("\nExit status of the removal: 2 (stopped: a step failed, and the receipt records what "
                        "is left)\nThe removal did not complete in the copy; "),
      std::string::npos)
      << trial.output;
  // The package erased without its failing script, the receipt has nothing left to take back.
  EXPECT_EQ(RunTool("rpm -e --noscripts qz3cliv61-6.1.0-60").status, 0);
}

struct Case {
  const char* name;
  int status;                     // qz3rspcheck --trial's exit status
  const char* rsp;                // the response file, put at /tmp/.qz3inst.rsp
  const char* args;               // after --trial ("@FILE": a copy of rsp outside /tmp)
  const char* runner;             // the command that runs it
  std::vector<const char*> says;  // texts of its output
  bool nothingListed;             // every group of changes says "(none)"
  // Shell run first in the medium's directory with the case's response file as $1: what it
  // installs here is taken back after the case. "@FIRST" in args: the oldest receipt's name.
  const char* setup = "";
};

#define TEAM "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.PASSWORD = Inst1.pw9\n"
#define FENCED "UDF.USER_NAME = qz3fenc1\nUDF.GROUP_NAME = qz3fadm1\nUDF.PASSWORD = Fenc1.pw9\n"
#define INSTALL "install -m 0600 \"$1\" /tmp/.qz3inst.rsp && ./qz3rspsetup >/dev/null"

const Case cases[] = {
    {"NotRootIsRefused",
     1,
     TEAM FENCED,
     "",
     "setpriv --reuid=nobody --regid=nogroup --clear-groups",
     {"qz3rspcheck --trial: the trial must run as root (running as uid 65534); nothing was done"},
     false},
    // Root without the capability to make namespaces: the kernel itself refuses them.
    {"KernelRefusesTheNamespaces",
     1,
     TEAM FENCED,
     "",
     "setpriv --bounding-set -sys_admin --inh-caps -sys_admin",
     {"qz3rspcheck --trial: the kernel does not allow the namespaces that the trial needs",
      "Operation not permitted"},
     false},
    // In a sandbox inside this one the trial's overlays would stack three deep, which the kernel refuses.
    {"KernelRefusesOverlaysNestedTooDeep",
     1,
     TEAM FENCED,
     "@FILE",
     QZ3_SOURCE_DIR "/tools/sandbox --",
     {"nested too deep", "qz3rspcheck --trial: the trial could not be made in a copy of this machine"},
     false},
    {"MissingFileIsRefused",
     1,
     TEAM FENCED,
     "/nonexistent/qz3.rsp",
     "",
     {"qz3rspcheck --trial: cannot read the response file /nonexistent/qz3.rsp"},
     false},
    {"TwoFilesAreAUsageError",
     2,
     TEAM FENCED,
     "@FILE @FILE",
     "",
     {"unexpected argument", "usage: qz3rspcheck"},
     false},
    // The default file fails verification (the administration server's owner is the instance's):
    // nothing is listed, and the file stays as it was.
    {"FailingVerificationListsNothing",
     1,
     TEAM FENCED "ADMIN.USER_NAME = qz3inst1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.PASSWORD = Adm1.pw9\n",
     "",
     "",
     {"QZI1657E", "Exit status of the installation: 1 (refused before any change)",
      "The installation did not complete in the copy"},
     true},
    // qz3rspcheck started through PATH from elsewhere finds the trial, the sandbox and the
    // installer beside itself; the default file is the one read.
    {"StartedThroughPathFromElsewhere",
     1,
     TEAM FENCED "ADMIN.USER_NAME = qz3inst1\n",
     "",
     "sh -c 'PATH=$(pwd):$PATH; shift; cd / && exec qz3rspcheck \"$@\"' sh",
     {"Trial of /tmp/.qz3inst.rsp: qz3rspsetup from ", "QZI1657E", "Exit status of the installation: 1"},
     true},
    // A password that the run's files happen to show too is masked there as well.
    {"APasswordIsMaskedWhereverItShows",
     0,
     TEAM FENCED "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.PASSWORD = admin.cfg\n",
     "@FILE",
     "",
     {"/home/qz3as1/sqllib/********", "Exit status of the installation: 0 (completed)"},
     false},
    // Owners given by their password hashes: the accounts are made, and no hash shows (the
    // check below reads every PASSWORD keyword's value, the hashes' too).
    {"OwnersByTheirPasswordHashes",
     0,
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\n"
     "QZ3.PASSWORD_HASH = "
     "$6$abcdefgh$OLMe92T3mY2y5nT/QzMPJUTtH966dybrn8SCc21F8ZZ7sANh4sDydjF.sBzJ.jcpbOiiF6IideVcelkRA/9Q..\n"
     "UDF.USER_NAME = qz3fenc1\nUDF.GROUP_NAME = qz3fadm1\n"
     "UDF.PASSWORD_HASH = $y$j9T$F5Jx5fExrKuPp53xLKQ..1$9u1U4vxUEu76bTvRXa26VAYKuXaoBiSoWvojZVtpXG4\n",
     "@FILE",
     "",
     {"qz3inst1", "qz3fenc1", "Exit status of the installation: 0 (completed)"},
     false},
    // A home directory outside the copied trees, on a file system of its own (a tmpfs, in a mount
    // namespace of the case, over a directory of the case's own: @HOMES, never a tree that may
    // hold the checkout), cannot be made in the copy: the run fails instead of writing to the
    // machine.
    {"HomeOutsideTheCopyFailsTheRun",
     1,
     TEAM FENCED "QZ3.HOME_DIRECTORY = @HOMES/homes/qz3inst1\n",
     "@FILE",
     "unshare --mount --propagation private -- sh -c 'mount -t tmpfs qz3homes @HOMES && mkdir @HOMES/homes && "
     "\"$@\"; s=$?; echo \"written outside the copy: $(find @HOMES/homes -mindepth 1 | wc -l)\"; exit $s' sh",
     {"Exit status of the installation: 3 (completed, but tasks failed)", "written outside the copy: 0"},
     false},
    // A response file without a password (nor QZ3IDEFPWD): the report is there all the same.
    {"ClientWithoutAnyPasswordIsReported",
     0,
     "PROD = CLIENT_RUNTIME\n",
     "@FILE",
     "",
     {"\nPackages added:\n  qz3cliv61-6.1.0-60.i386\n", "\nStatus report:\n",
      "\nExit status of the installation: 0 (completed)\n"},
     false},
    // A removal refused in the copy, by what a later run here installed: the refusal is printed
    // and nothing is listed.
    {"RemovalRefusedWhileALaterRunUsesItsPackages",
     1,
     TEAM FENCED,
     "--remove @FIRST",
     "",
     {"The removal is refused before any change:\n    The package qz3cliv61 is used by the later run of the "
      "receipt ",
      "\nExit status of the removal: 1 (refused before any change)\n",
      "The removal did not complete in the copy; the copy is thrown away: this machine and its receipts are "
      "unchanged."},
     true,
     "printf 'PROD = CLIENT_RUNTIME\\n' >/tmp/.qz3inst.rsp && ./qz3rspsetup >/dev/null && sleep 1 && " INSTALL},
    {"RemovalWithoutAReceiptIsRefused",
     1,
     TEAM FENCED,
     "--remove",
     "",
     {"There is no receipt in /var/lib/qz3/receipts", "Exit status of the removal: 1 (refused before any change)"},
     true},
    // A receipt's name that begins with "-" stays a name, in the checker, the trial and the removal.
    {"ReceiptNamedLikeAnOptionStaysAName",
     1,
     TEAM FENCED,
     "--remove -- --json",
     "",
     {"Trial of the removal of the receipt --json: ",
      "The receipt cannot be used: /var/lib/qz3/receipts/--json: No such file or directory"},
     true,
     INSTALL},
    // The copy has a fresh /tmp: a receipt there would seem missing, so the trial says why instead.
    {"ReceiptUnderTmpIsRefused",
     1,
     TEAM FENCED,
     "--remove /tmp/.qz3inst.rsp",
     "",
     {"qz3rspcheck --trial: the receipt /tmp/.qz3inst.rsp lies under /tmp, which the copy of this machine does "
      "not "
      "hold; nothing was done"},
     false},
    {"RemovalWithJsonIsAUsageError",
     2,
     TEAM FENCED,
     "--json --remove",
     "",
     {"unexpected argument \"--json\"", "usage: qz3rspcheck"},
     false},
    {"RemovalOfTwoReceiptsIsAUsageError",
     2,
     TEAM FENCED,
     "--remove a.json b.json",
     "",
     {"unexpected argument \"b.json\"", "usage: qz3rspcheck"},
     false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TrialCase : public Trial, public testing::WithParamInterface<Case> {};

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

TEST_P(TrialCase, Case) {
  const Case& c = GetParam();
  dir = FreshDirectory(std::string("trial-") + c.name);
  // Outside every tree that a sandbox copies and every place a checkout may lie; short enough
  // for a home directory.
  homes = "/run/qz3homes.XXXXXX";
  ASSERT_NE(mkdtemp(homes.data()), nullptr) << homes;
  Write(dir + "/rsp", Replaced(c.rsp, "@HOMES", homes));
  std::string args = Replaced(c.args, "@FILE", Quoted(dir + "/rsp"));
  if (*c.setup) {
    installed = true;
    ToolResult setup = RunTool("cd " + Quoted(medium + "/install") + " && sh -c " + Quoted(c.setup) + " sh " +
                               Quoted(dir + "/rsp"));
    ASSERT_EQ(setup.status, 0) << setup.output;
    const std::vector<std::string> names = Receipts();
    ASSERT_FALSE(names.empty());
    args = Replaced(args, "@FIRST", Quoted(names.front()));
  }
  ASSERT_EQ(RunTool("install -m 0600 " + Quoted(dir + "/rsp") + " /tmp/.qz3inst.rsp").status, 0);
  const std::string fileState = "stat -c '%s %a %u %Y' /tmp/.qz3inst.rsp && sha256sum </tmp/.qz3inst.rsp";
  const std::string fileBefore = RunTool(fileState).output;
  const std::string before = MachineState();

  ToolResult trial = RunTrial(args, Replaced(c.runner, "@HOMES", homes));
  EXPECT_EQ(trial.status, c.status) << trial.output;
  for (const char* text : c.says)
    EXPECT_NE(trial.output.find(text), std::string::npos) << text << "\n" << trial.output;
  EXPECT_EQ(MachineState(), before) << "the trial changed the machine";
  EXPECT_EQ(RunTool(fileState).output, fileBefore) << "the trial changed /tmp/.qz3inst.rsp";
  for (const std::string& password : Passwords(c.rsp))
    EXPECT_EQ(trial.output.find(password), std::string::npos) << password;
  if (c.nothingListed) {
    std::map<std::string, std::vector<std::string>> listed = Groups(trial.output);
    int groups = 0;
    for (const auto& [heading, lines] : listed) {
      if (heading.find("added") == std::string::npos && heading.find("created") == std::string::npos &&
          heading.find("removed") == std::string::npos && heading != "Processes left running:")
        continue;
      ++groups;
      EXPECT_TRUE(lines.empty()) << heading << " " << lines.front();
    }
    EXPECT_EQ(groups, 9) << trial.output;
  }
  RunTool("rm -f /tmp/.qz3inst.rsp");
}

INSTANTIATE_TEST_SUITE_P(Runs, TrialCase, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
