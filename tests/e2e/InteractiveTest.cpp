// qz3setup from end to end: each case runs the full-screen installer from a medium in its own
// sandbox on a private tmux server, drives it by what the screen shows, and checks there what
// the system holds afterwards, with the checks of the unattended cases.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ToolRun.h"

namespace {

struct Case {
  const char* name;
  int status;          // the installer's exit status
  const char* keys;    // shell of tests/e2e/runscreen's helpers, run while qz3setup runs
  const char* checks;  // check functions of tests/e2e/checks.sh, run after it has ended
  const char* setup = "";    // shell run as root before the installer
  const char* as = "";       // the user who runs it; empty: root
  const char* medium = "";   // mkmedium fault options for a medium of the case's own
  const char* columns = "";  // of the pane; empty: 80
  const char* term = "";     // TERM; empty: tmux
  // For a run that records its response file: the passwords to fill in (lines "KEYWORD=VALUE"),
  // with which qz3rspsetup replays it in a fresh sandbox to the same machine state.
  const char* replay = nullptr;
};

// From the main menu after a run: Close, the warning that no instance was made, and the
// confirmation.
#define CLOSE                                                                                    \
  "wait_for '[ Install ]'; capture menu; press 'Close'; wait_for QZI1756W; press '   OK   ';\n" \
  "wait_for 'leave the QZ3 installer'; press '   OK   '\n"
// After a run that left nothing installed: the scan finds a first installation again, which
// opens the install window; its Cancel asks to leave.
#define CLOSE_FIRST                                                                          \
  "wait_for 'Install QZ3 products'; capture again; press 'Cancel';\n"                        \
  "wait_for 'leave the QZ3 installer'; press '   OK   '\n"
// Through the install window (the client ticked), the create window and the summary to the
// confirmed run.
#define CLIENT_RUN                                                                              \
  "wait_for 'Install QZ3 products'; capture install; keys Space; press '   OK   ';\n"          \
  "wait_for 'Create instances'; capture create; press '   OK   ';\n"                            \
  "wait_for QZI1756W; capture warning; press '   OK   ';\n"                                    \
  "wait_for 'The installation will make these changes'; capture summary; press 'Continue';\n" \
  "wait_for 'The installer is ready'; capture confirm; press '   OK   ';\n"
#define CLIENT_PACKAGES "qz3cliv61 qz3cucs61 qz3jdbc61"
#define NO_LOCK "check 'the lock is gone' test ! -e /tmp/.qz3inst.lck\n"
// A killed process that nobody has reaped yet is no longer running: only live ones count.
#define NOTHING_LEFT "check 'no process of a command is left' bash -c '! pgrep -r R,S,D,T,t -x sleep'\n"
#define COMPLETED "out_last 'QZ3 installation completed: every task succeeded (exit status 0). The log is /tmp/qz3setup.log.'\n"
// The recorded response file and the machine's state, kept in the case's directory.
#define RECORDED "recorded_response \"$case_dir/recorded.rsp\"; machine_state \"$case_dir/state.interactive\"\n"
#define FAILED "out_last 'QZ3 installation failed: what it had done was undone (exit status 2). The log is /tmp/qz3setup.log.'\n"

// Through the install window (the team server ticked) to the create window.
#define TEAM_CREATE                                                                                  \
  "wait_for 'Install QZ3 products'; press 'QZ3 Team Server'; capture install; press '   OK   ';\n" \
  "wait_for 'Create instances'; capture create;\n"
// The instance's dialog opened by its create radio, with the proposals shown, and the owner's
// password typed twice.
#define INSTANCE_OWNER(again)                                                                    \
  "press 'Create a database instance'; wait_for 'qz3inst1'; wait_for '/home/qz3inst1';\n"       \
  "capture instance; focus '/home/qz3inst1'; keys Tab; type_text Inst1.pw9; keys Tab; type_text " \
  again "; press '   OK   ';\n"
// The fenced user's dialog over it, its proposal replaced by USER when one is given.
#define FENCED_USER(user)                                                                             \
  "wait_for qz3fenc1; capture fenced; " user "focus '/home/qz3fenc1'; keys Tab; type_text Fenc1.pw9;\n" \
  "keys Tab; type_text Fenc1.pw9; press '   OK   ';\n"
// Backspace over the input's text (of up to 9 characters) and type NAME.
#define ERASE "keys End BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace; "
#define REPLACE_NAME(name) ERASE "type_text " name "; "
// Backspace over an input's text of up to 16 characters and type TEXT.
#define REPLACE_LONG(text) "keys End; for i in $(seq 16); do keys BSpace; done; type_text " text "; "

const Case cases[] = {
    // ---- Start-up refusals
    {"NotRoot", 1, "wait_for QZI1052E; capture refusal; keys Enter\n",
     NO_LOCK "unchanged; no_log\n", "", "nobody"},
    {"LockHeldByAnother", 1, "wait_for QZI1507E; capture refusal; keys Enter\n",
     "check 'the lock stays' test -e /tmp/.qz3inst.lck; unchanged; no_log\n", "echo 4711 >/tmp/.qz3inst.lck\n"},
    {"TerminalTooNarrow", 1, "",
     NO_LOCK "check 'QZI1520E on standard error' grep -q QZI1520E /tmp/e2e/stderr; unchanged; no_log\n", "", "", "",
     "79"},
    {"UnknownTerminal", 24, "",
     NO_LOCK "check 'the internal error QZI1521E is shown' grep -q QZI1521E /tmp/e2e/stdout /tmp/e2e/stderr; unchanged\n", "",
     "", "", "", "nosuchterm"},
    // ---- Runs
    {"ClientAlone", 0,
     CLIENT_RUN
     "wait_for 'The installation completed' 60; capture done; keys Enter;\n"
     "wait_for 'Installation status'; capture status; press 'View log';\n"
     "wait_for '(more)'; scroll_to_end Succeeded; capture log; keys F8;\n"
     "wait_for 'Installation status'; press '   OK   ';\n" CLOSE,
     "installed " CLIENT_PACKAGES "; not_installed qz3engn61; packages_match_log; log_count 'Command:' 3\n"
     "log_has \"/bin/rpm -ivh $medium/qz3cliv61-6.1.0-60.i386.rpm\"\n"
     "log_has \"/bin/rpm -ivh $medium/qz3cucs61-6.1.0-60.i386.rpm\"\n"
     "log_has \"/bin/rpm -ivh $medium/qz3jdbc61-6.1.0-60.i386.rpm\"\n"
     "report_line '.*' Succeeded; report_lacks Failed; unchanged passwd group shadow services; no_instance\n" NO_LOCK
         COMPLETED RECORDED,
     "", "", "", "", "", ""},
    {"CancelWhileAPackageInstalls", 2,
     CLIENT_RUN
     "wait_process sleep; wait_for Installing; capture progress; press 'Cancel';\n"
     "wait_for 'The installation was cancelled' 30; capture cancelled; keys Enter;\n"
     "wait_for 'Installation status'; capture status; press '   OK   ';\n" CLOSE_FIRST,
     "not_installed " CLIENT_PACKAGES "; log_has 'Result: cancelled by the user.'\n" NOTHING_LEFT NO_LOCK FAILED, "", "",
     "--slow qz3jdbc61"},
    {"DamagedPackage", 2,
     CLIENT_RUN
     "wait_for 'See the status report' 60; capture failure; keys Enter;\n"
     "wait_for 'Installation status'; capture status; wait_for Failed; press '   OK   ';\n" CLOSE_FIRST,
     "not_installed " CLIENT_PACKAGES "; report_line '.*' Failed\n" NO_LOCK FAILED, "", "", "--damage qz3jdbc61"},
    {"HangUpWhileAPackageInstalls", 2,
     CLIENT_RUN "wait_process sleep; wait_for Installing; capture progress; kill -HUP \"$(setup_pid)\"\n",
     "not_installed " CLIENT_PACKAGES "; log_has 'Result: cancelled by the user.'\n" NOTHING_LEFT NO_LOCK FAILED, "", "",
     "--slow qz3jdbc61"},
    // ---- The create window and the owner dialogs
    {"TeamServerThroughTheOwnerDialogs", 0,
     TEAM_CREATE INSTANCE_OWNER("Inst1.pw9") FENCED_USER("")
     "wait_for 'Create instances'; press 'Create the administration server'; wait_for qz3asgrp; capture admin;\n"
     "focus '/home/qz3as'; keys Tab; type_text Adm1.pw9; keys Tab; type_text Adm1.pw9; press '   OK   ';\n"
     "wait_for 'administer the system'; capture system; keys Enter;\n"
     "wait_for 'Create instances'; capture chosen; press '   OK   ';\n"
     "wait_for 'The installation will make these changes'; capture summary; press 'Continue';\n"
     "wait_for 'The installer is ready'; press '   OK   ';\n"
     "wait_for 'The installation completed' 120; capture done; keys Enter;\n"
     "wait_for 'Installation status'; capture status; press '   OK   ';\n"
     "wait_for '[ Install ]'; press 'Close'; wait_for 'leave the QZ3 installer'; press '   OK   '\n",
     "user qz3inst1 qz3iadm1 /home/qz3inst1; password qz3inst1 Inst1.pw9; instance qz3inst1\n"
     "user qz3fenc1 qz3fadm1 /home/qz3fenc1; password qz3fenc1 Fenc1.pw9\n"
     "check 'qz3fenc1 is the fenced user' grep -qx qz3fenc1 /home/qz3inst1/sqllib/fenced\n"
     "user qz3as qz3asgrp /home/qz3as; password qz3as Adm1.pw9\n"
     "setting /var/qz3/v61/default.env QZ3ADMINSERVER qz3as; service qz3c_qz3inst1 50000; listening 50000 qz3inst1\n"
     "installed qz3engn61; packages_match_log; accounts_consistent; report_lacks Failed\n"
     "log_lacks Inst1.pw9; log_lacks Fenc1.pw9; log_lacks Adm1.pw9\n"
     "check 'no typed password in the trace' bash -c '! grep -qaE \"(Inst1|Fenc1|Adm1)\\.pw9\" \"$1\"' _ \"$trace\"\n"
     NO_LOCK COMPLETED RECORDED,
     "", "", "", "", "", "QZ3.PASSWORD=Inst1.pw9\nUDF.PASSWORD=Fenc1.pw9\nADMIN.PASSWORD=Adm1.pw9\n"},
    // The instance's TCP/IP service chosen through its properties and TCP/IP dialogs: a port
    // that another service holds is refused, the one typed then taken.
    {"TeamServerWithItsServiceChosen", 0,
     TEAM_CREATE
     "press 'Create a database instance'; wait_for 'qz3inst1'; wait_for '/home/qz3inst1';\n"
     "press 'Properties'; wait_for 'Instance properties'; capture properties; press 'Properties';\n"
     "wait_for 'Inter-node port'; wait_for qz3c_qz3inst1; capture tcpip; focus 50000; " REPLACE_LONG("22") "\n"
     "press '   OK   '; wait_for QZI1702E; capture taken; keys Enter; wait_for 'Inter-node port';\n"
     "focus qz3c_qz3inst1; " REPLACE_LONG("qz3tcp1") "focus '[22 '; " REPLACE_LONG("50010") "\n"
     "wait_for '[50010 '; capture typed; press '   OK   '; wait_for 'Instance properties'; capture back; press '   OK   ';\n"
     "wait_for 'Database instance owner'; focus '/home/qz3inst1'; keys Tab; type_text Inst1.pw9; keys Tab;\n"
     "type_text Inst1.pw9; press '   OK   ';\n" FENCED_USER("")
     "wait_for 'Create instances'; capture chosen; press '   OK   '; wait_for QZI1755W; press '   OK   ';\n"
     "wait_for 'The installation will make these changes'; capture summary; press 'Continue';\n"
     "wait_for 'The installer is ready'; press '   OK   ';\n"
     "wait_for 'The installation completed' 120; capture done; keys Enter;\n"
     "wait_for 'Installation status'; capture status; press '   OK   ';\n"
     "wait_for '[ Install ]'; press 'Close'; wait_for QZI1755W; press '   OK   ';\n"
     "wait_for 'leave the QZ3 installer'; press '   OK   '\n",
     "user qz3inst1 qz3iadm1 /home/qz3inst1; password qz3inst1 Inst1.pw9; instance qz3inst1\n"
     "service qz3tcp1 50010; listening 50010 qz3inst1\n"
     "check 'the proposed service is not entered' bash -c '! grep -q qz3c_qz3inst1 /etc/services'\n"
     "installed qz3engn61; packages_match_log; accounts_consistent; report_lacks Failed\n"
     "log_lacks Inst1.pw9; log_lacks Fenc1.pw9\n" NO_LOCK COMPLETED RECORDED,
     "", "", "", "", "", "QZ3.PASSWORD=Inst1.pw9\nUDF.PASSWORD=Fenc1.pw9\n"},
    // The refusals, each leaving its dialog open with the input; then nothing is installed.
    {"OwnerDialogRefusals", 0,
     TEAM_CREATE INSTANCE_OWNER("Other.pw9")
     "wait_for QZI1655E; capture differ; keys Enter; wait_for 'Database instance owner';\n"
     "focus '/home/qz3inst1'; keys Tab; " REPLACE_NAME("Inst1.pw9") "keys Tab; " REPLACE_NAME("Inst1.pw9") "\n"
     "press '   OK   ';\n"
     // The fenced user equal to the owner: refused, then a character the input box refuses.
     FENCED_USER(REPLACE_NAME("qz3inst1")) "wait_for QZI1750W; capture shared; press 'Cancel';\n"
     "wait_for QZI1657E; capture refused; keys Enter; wait_for 'Fenced user'; capture kept;\n"
     "focus qz3inst1; keys End; type_text '\"'; sleep 0.2; capture ignored; press '   OK   ';\n"
     "wait_for QZI1750W; press '   OK   '; wait_for 'Create instances';\n"
     // The administration server's owner equal to the instance owner.
     "press 'Create the administration server'; wait_for qz3asgrp; focus qz3as; " REPLACE_NAME("qz3inst1") "\n"
     "press '   OK   '; wait_for QZI1657E; capture admin; keys Enter; wait_for 'Administration server owner';\n"
     "check 'the input is kept' bash -c 'tmux -L qz3e2e -f /dev/null capture-pane -p | grep -qF \"[qz3inst1 \"';\n"
     "press 'Cancel'; wait_for 'Create instances'; capture withdrawn;\n"
     // Cancel in the create window on a first installation: nothing is created.
     "press 'Cancel'; wait_for 'Install QZ3 products'; press 'Cancel'; wait_for 'leave the QZ3 installer';\n"
     "press '   OK   '\n",
     "unchanged; no_instance; not_installed qz3cliv61 qz3engn61; no_user qz3inst1 qz3fenc1 qz3as\n" NO_LOCK},
};

class Interactive : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the sandbox needs root";
  }
  void TearDown() override {
    for (const std::string& dir : made) RunTool("rm -rf " + Quoted(dir));
  }
  // The shared medium, made by the e2e_medium fixture (or here, when a case runs alone).
  std::string SharedMedium() {
    const std::string medium = E2E_MEDIUM;
    RunTool("flock " + Quoted(medium + ".lock") + " sh -c " +
            Quoted("test -x " + Quoted(medium + "/install/qz3setup") + " || " + ToolPath("mkmedium") + " " +
                   Quoted(medium) + " --no-build --build " + Quoted(QZ3_BUILD_DIR)));
    return medium;
  }
  std::vector<std::string> made;
};

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string Read(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The recorded file with each commented-out password keyword given its value from `fill`.
std::string FillPasswords(const std::string& recorded, const std::string& fill) {
  std::istringstream lines(recorded), values(fill);
  std::vector<std::pair<std::string, std::string>> given;
  for (std::string v; std::getline(values, v);)
    if (auto eq = v.find('='); eq != std::string::npos) given.emplace_back(v.substr(0, eq), v.substr(eq + 1));
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    for (const auto& [keyword, value] : given)
      if (line.rfind("# " + keyword + " =", 0) == 0) line = keyword + " = " + value;
    out += line + "\n";
  }
  return out;
}

TEST_P(Interactive, Case) {
  const Case& c = GetParam();
  std::string medium;
  if (*c.medium) {
    medium = FreshDirectory(std::string("medium-") + c.name);
    made.push_back(medium);
    ToolResult built = RunTool(ToolPath("mkmedium") + " " + Quoted(medium) + " --no-build --build " +
                               Quoted(QZ3_BUILD_DIR) + " " + c.medium);
    ASSERT_EQ(built.status, 0) << built.output;
  } else {
    medium = SharedMedium();
  }
  const std::string dir = FreshDirectory(std::string("screen-") + c.name);
  made.push_back(dir);
  Write(dir + "/keys", c.keys);
  Write(dir + "/checks", c.checks);
  Write(dir + "/setup", c.setup);
  Write(dir + "/as", c.as);
  Write(dir + "/columns", c.columns);
  Write(dir + "/term", c.term);
  Write(dir + "/status", std::to_string(c.status) + "\n");
  ToolResult run = RunTool(ToolPath("sandbox") + " -- " + Quoted(QZ3_SOURCE_DIR "/tests/e2e/runscreen") + " " +
                           Quoted(dir) + " " + Quoted(medium));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("checks: "), std::string::npos) << run.output;
  if (!c.replay || run.status != 0) return;

  // The recorded file, passwords filled in, replayed unattended in a fresh sandbox: the same
  // machine state. The file passes qz3rspcheck there first.
  const std::string recorded = Read(dir + "/recorded.rsp");
  ASSERT_FALSE(recorded.empty());
  const std::string again = FreshDirectory(std::string("replay-") + c.name);
  made.push_back(again);
  Write(again + "/rsp", FillPasswords(recorded, c.replay));
  Write(again + "/status", "0\n");
  Write(again + "/setup", "check 'qz3rspcheck finds no problem' bash -c 'cd \"$1/install\" && ./qz3rspcheck \"$2\"' _ \"$medium\" \"$case_dir/rsp\"\n");
  Write(again + "/checks", "machine_state \"$case_dir/state.replay\"\n");
  ToolResult replayed = RunTool(ToolPath("sandbox") + " -- " + Quoted(QZ3_SOURCE_DIR "/tests/e2e/runcase") + " " +
                                Quoted(again) + " " + Quoted(medium));
  EXPECT_EQ(replayed.status, 0) << replayed.output << "\n---- the file replayed\n" << Read(again + "/rsp");
  EXPECT_EQ(Read(again + "/state.replay"), Read(dir + "/state.interactive")) << Read(again + "/rsp");
}

INSTANTIATE_TEST_SUITE_P(Runs, Interactive, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
