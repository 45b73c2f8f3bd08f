// qz3setup from end to end: each case runs the full-screen installer from a medium in its own
// sandbox, on the terminal of a tmux pane (tests/support/Tmux.h) that it drives by what the
// screen shows, and checks there what the system holds afterwards, with the checks of the
// unattended cases (tests/e2e/runscreen is the sandbox's side).
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/Tmux.h"
#include "support/ToolRun.h"

namespace {

using std::chrono::seconds;

// Drives one pane as a person would; after the first step that fails (dumped by the pane) the
// later ones do nothing, and the case fails.
class Driver {
 public:
  // DIR: the case's directory, where its setup may note values that the keys type.
  Driver(TmuxPane& on, std::string caseDir) : pane(on), dir(std::move(caseDir)) {}

  bool Ok() const { return ok; }
  Driver& WaitFor(const std::string& text, seconds limit = seconds(20)) {
    return Step(!ok || pane.WaitFor(text, limit), "the screen never showed \"" + text + "\"");
  }
  // Keeps the screen as NAME.txt beside every other screen the case saw.
  Driver& Keep(const std::string& name) {
    if (ok) pane.Keep(name);
    return *this;
  }
  Driver& Keys(std::initializer_list<std::string> names) {
    if (ok) pane.Keys(names);
    return *this;
  }
  // Tab until LABEL is the highlighted control, then Enter.
  Driver& Press(const std::string& label) {
    Step(!ok || pane.FocusOn(label), "no Tab reaches \"" + label + "\"");
    return Keys({"Enter"});
  }
  // Tab until LABEL is the highlighted control.
  Driver& Focus(const std::string& label) {
    return Step(!ok || pane.FocusOn(label), "no Tab reaches \"" + label + "\"");
  }
  // Types TEXT literally into the focused input box.
  Driver& Type(const std::string& text) {
    if (ok) pane.Type(text);
    return *this;
  }
  // Types the first line of the case directory's file NAME (noted by the setup in the sandbox).
  Driver& TypeNoted(const std::string& name) {
    std::ifstream in(dir + "/" + name);
    std::string line;
    Step(static_cast<bool>(std::getline(in, line)) && !line.empty(), "the setup noted no " + name);
    return Type(line);
  }
  // Backspace over the focused input's text (of up to 16 characters), then TEXT typed.
  Driver& Replace(const std::string& text) {
    Keys({"End"});
    for (int i = 0; i < 16; ++i) Keys({"BSpace"});
    return Type(text);
  }
  // End on each control in turn until TEXT shows (the text box has the focus then).
  Driver& ScrollToEnd(const std::string& text) {
    for (int i = 0; ok && i < 4; ++i) {
      pane.Keys({"End"});
      for (auto end = TmuxPane::Clock::now() + std::chrono::milliseconds(300); TmuxPane::Clock::now() < end;) {
        if (pane.Capture().find(text) != std::string::npos) return *this;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      pane.Keys({"Tab"});
    }
    return WaitFor(text, seconds(1));
  }
  // Until a process named NAME runs in the pane (a command of the run, below qz3setup).
  Driver& WaitProcess(const std::string& name, seconds limit = seconds(60)) {
    return Step(
        pane.WaitUntil(
            "a process " + name, [&](const std::string&) { return pane.FindProcess(name) != 0; }, false, limit),
        "no process " + name + " ever ran");
  }
  // While a process named NAME runs in the pane, the sandbox's FILE (as that process sees it)
  // holds TEXT.
  Driver& SandboxFileHas(const std::string& name, const std::string& file, const std::string& text) {
    pid_t pid = ok ? pane.FindProcess(name) : 0;
    std::ostringstream seen;
    if (pid != 0) seen << std::ifstream("/proc/" + std::to_string(pid) + "/root" + file).rdbuf();
    return Step(pid != 0 && seen.str().find(text) != std::string::npos,
                "while " + name + " runs, " + file + " lacks \"" + text + "\":\n" + seen.str());
  }
  // The terminal dragged to COLUMNS x LINES.
  Driver& Resize(int columns, int lines) {
    if (ok) pane.Resize(columns, lines);
    return *this;
  }
  // Until the highlighted control shows TEXT (the focus is on it).
  Driver& Focused(const std::string& text) {
    return Step(!ok || pane.WaitUntil(
                           "the focus on \"" + text + "\"",
                           [&](const std::string& s) {
                             return TmuxPane::FindHighlight(s).text.find(text) != std::string::npos;
                           },
                           true),
                "the focus never came to \"" + text + "\"");
  }
  // The log window, its text box focused: from its top down, row by row, the box shows the
  // longest line of the installer's log and its last one whole, each row that goes on ended by
  // "\" and continued on the row below.
  Driver& LogLinesReadWhole() {
    pid_t pid = ok ? pane.FindProcess("qz3setup") : 0;
    std::ostringstream log;
    if (pid != 0) log << std::ifstream("/proc/" + std::to_string(pid) + "/root/tmp/qz3setup.log").rdbuf();
    std::istringstream lines(log.str());
    std::string longest, last;
    for (std::string line; std::getline(lines, line);) {
      if (line.size() > longest.size()) longest = line;
      if (line.find_first_not_of(' ') != std::string::npos) last = line;
    }
    Step(longest.size() > 68, "no log line longer than the box: \"" + longest + "\"");
    // The box's columns from its frame, "+-- /tmp/qz3setup.log ---+", its text rows between.
    auto rowsOf = [](const std::string& screen) {
      std::vector<std::string> rows;
      std::istringstream in(screen);
      for (std::string row; std::getline(in, row);) rows.push_back(row + std::string(80, ' '));
      return rows;
    };
    std::vector<std::string> rows = rowsOf(pane.Capture());
    int top = -1, bottom = -1;
    size_t left = 0, right = 0;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
      size_t at = rows[y].find("+-- /tmp/qz3setup.log");
      if (at != std::string::npos)
        top = y, left = at, right = rows[y].find_last_of('+');
      else if (top >= 0 && bottom < 0 && rows[y][left] == '+')
        bottom = y;
    }
    Step(top >= 0 && bottom > top + 3, "no log box on the screen");
    if (!ok) return *this;
    auto text = [&](const std::vector<std::string>& r, int y) { return r[y].substr(left + 3, right - left - 5); };
    pane.Keys({"Home"});
    pane.Settle();
    rows = rowsOf(pane.Capture());
    std::vector<std::string> shown;
    for (int y = top + 2; y <= bottom - 2; ++y) shown.push_back(text(rows, y));
    for (int step = 0; step < 2000; ++step) {
      std::string before = pane.Capture();
      pane.Keys({"Down"});
      if (!pane.WaitUntil(
              "the box to scroll", [&](const std::string& now) { return now != before; }, false,
              std::chrono::milliseconds(300)))
        break;
      rows = rowsOf(pane.Capture());
      shown.push_back(text(rows, bottom - 2));
    }
    std::string joined;
    for (std::string row : shown) {
      size_t end = row.find_last_not_of(' ');
      bool continued = end != std::string::npos && row[end] == '\\' && end + 1 == row.size();
      if (continued)
        row.pop_back();
      else
        row.erase(end == std::string::npos ? 0 : end + 1);
      joined += row + (continued ? "" : "\n");
    }
    auto strip = [](std::string t) {
      t.erase(t.find_last_not_of(' ') + 1);
      return t;
    };
    Step(joined.find(strip(longest)) != std::string::npos, "the longest log line never reads whole:\n" + longest);
    return Step(joined.find(strip(last)) != std::string::npos, "the last log line never reads whole:\n" + last);
  }
  // SIGNAL to the pane's process named NAME.
  Driver& Signal(const std::string& name, int signal) {
    pid_t pid = ok ? pane.FindProcess(name) : 0;
    return Step(pid != 0 && ::kill(pid, signal) == 0, "no process " + name + " to signal");
  }

 private:
  Driver& Step(bool held, const std::string& what) {
    if (ok && !held) {
      ADD_FAILURE() << what;
      ok = false;
    }
    return *this;
  }
  TmuxPane& pane;
  std::string dir;
  bool ok = true;
};

// From the main menu after a run: Close, the warning that no instance was made, and the
// confirmation.
void Close(Driver& d) {
  d.WaitFor("[ Install ]").Keep("menu").Press("Close").WaitFor("QZI1756W").Press("   OK   ");
  d.WaitFor("leave the QZ3 installer").Press("   OK   ");
}
// After a run that left nothing installed: the scan finds a first installation again, which
// opens the install window; its Cancel asks to leave.
void CloseFirst(Driver& d) {
  d.WaitFor("Install QZ3 products").Keep("again").Press("Cancel");
  d.WaitFor("leave the QZ3 installer").Press("   OK   ");
}
// Through the install window (the client ticked) and the create window to the summary.
void ClientSummary(Driver& d) {
  d.WaitFor("Install QZ3 products").Keep("install").Keys({"Space"}).Press("   OK   ");
  d.WaitFor("Create instances").Keep("create").Press("   OK   ");
  d.WaitFor("QZI1756W").Keep("warning").Press("   OK   ");
  d.WaitFor("The installation will make these changes").Keep("summary");
}
// From the summary to the confirmed run.
void ClientConfirm(Driver& d) {
  d.Press("Continue");
  d.WaitFor("The installer is ready").Keep("confirm").Press("   OK   ");
}
void ClientRun(Driver& d) {
  ClientSummary(d);
  ClientConfirm(d);
}
// The client installed, then the remove window with its run; Remove there and its confirmation.
void ClientToTheRemoveWindow(Driver& d) {
  ClientRun(d);
  d.WaitFor("The installation completed", seconds(60)).Keys({"Enter"});
  d.WaitFor("Installation status").Press("   OK   ");
  d.WaitFor("[ Remove ]").Keep("menu").Press("Remove");
  d.WaitFor("Runs recorded on this machine").WaitFor("Packages: qz3cliv61").Keep("remove");
}
void RemoveConfirmed(Driver& d) {
  d.Press("Remove").WaitFor("Remove takes back what the run of").Keep("confirm").Press("   OK   ");
}
// F1 on the open window shows the help that SAYS, kept as NAME; F3 closes it and the window
// under it shows BACK again.
void HelpAndBack(Driver& d, const std::string& says, const std::string& name, const std::string& back) {
  d.Keys({"F1"}).WaitFor(says).Keep(name).Keys({"F3"}).WaitFor(back);
}

struct Case {
  const char* name;
  int status;                // the installer's exit status
  void (*drive)(Driver& d);  // the keys, while qz3setup runs
  const char* checks;        // check functions of tests/e2e/checks.sh, run after it has ended
  const char* setup = "";    // shell run as root before the installer
  const char* as = "";       // the user who runs it; empty: root
  const char* medium = "";   // mkmedium fault options for a medium of the case's own
  int columns = 80;          // of the pane
  const char* term = "";     // TERM; empty: tmux
  // Two installers started together in the sandbox: exactly one runs (and is driven), the other
  // is refused as "QZI1507E" with status 1.
  bool together = false;
  // For a run that records its response file: the passwords to fill in (lines "KEYWORD=VALUE"),
  // with which qz3rspsetup replays it in a fresh sandbox to the same machine state.
  const char* replay = nullptr;
  // The same choice as a response file for qz3rspsetup, run in a fresh sandbox: the same
  // packages installed by the same rpm commands (PACKAGES_RUN in the checks keeps them).
  const char* rsp = nullptr;
  // The sections of machine_state ("rpm", "passwd" ...) that the replay must give alike; empty: all.
  // qz3rspsetup sets up no query governor on Linux, so a governor run's replay gives its packages.
  const char* replayCompares = "";
  const char* from = "";  // start it by its full path from this directory; empty: ./qz3setup
};

// clang-format off
#define CLIENT_PACKAGES "qz3cliv61 qz3cucs61 qz3jdbc61"
// Refused before anything is touched, with the one line on standard error that says WHY.
#define REFUSED_TERMINAL(why)                                                                                  \
  NO_LOCK "unchanged; no_log\n"                                                                                 \
  "check 'one line on standard error' test \"$(cat /tmp/e2e/stderr)\" = 'qz3setup: needs a terminal that can " \
  "address the cursor, and " why ".'\n"                                                                        \
  "check 'nothing on the terminal' test ! -s /tmp/e2e/stdout\n"
#define NO_LOCK "check 'the lock is gone' test ! -e /tmp/.qz3inst.lck\n"
// The machine holds one receipt, WHAT: the Python expression HOLDS of it (r).
#define ONE_RECEIPT(what, holds)                                                                        \
  "check 'one receipt, " what "' python3 -c 'import glob, json, sys; "                                  \
  "rs = [json.load(open(f)) for f in glob.glob(\"/var/lib/qz3/receipts/*.json\")]; r = rs[0] if rs else {}; " \
  "sys.exit(0 if len(rs) == 1 and " holds " else 1)'\n"
// A killed process that nobody has reaped yet is no longer running: only live ones count.
#define NOTHING_LEFT "check 'no process of a command is left' bash -c '! pgrep -r R,S,D,T,t -x sleep'\n"
#define COMPLETED "out_last 'QZ3 installation completed: every task succeeded (exit status 0). The log is /tmp/qz3setup.log.'\n"
// The recorded response file and the machine's state, kept in the case's directory.
#define RECORDED "recorded_response \"$case_dir/recorded.rsp\"; machine_state \"$case_dir/state.interactive\"\n"
// The installed packages and the logged rpm commands, kept in the case's directory.
#define PACKAGES_RUN "rpm -qa | sort >\"$case_dir/packages\"; grep -oE '/bin/rpm .*' \"$log\" >>\"$case_dir/packages\"\n"
#define FAILED "out_last 'QZ3 installation failed: what it had done was undone (exit status 2). The log is /tmp/qz3setup.log.'\n"
// A failed run whose failure undid its own group alone: the packages and accounts stay.
#define FAILED_KEPT                                                                                              \
  "out_last 'QZ3 installation failed: the part that failed was undone, what the other parts did stays; the status " \
  "report names both (exit status 2). The log is /tmp/qz3setup.log.'\n"                                          \
  "log_line '^QZ3 installation failed: the part that failed was undone, .* Ended '\n"

// A medium of the query governor alone: no client package, no other product's mark.
#define GOVERNOR_MEDIUM \
  "--without-package qz3cliv61 --without-product SERVER_SITE --without-product SERVER_CLUSTER " \
  "--without-product LINK_FILE_MANAGER"
#define GOVERNOR_AGENT_PACKAGES "qz3cucs61 qz3rte61 qz3engn61 qz3crte61 qz3mgs61 qz3conn61 qz3pext61 qz3xgva61 qz3smpl61"

// What the agent's set-up leaves: the workload account, the governor's service, the agent of
// qz3gva, and the governor's values only as comments in the recorded file.
#define GOVERNOR_AGENT_SET \
  "user tlv tlvgrp /home/tlv; group tlvgrp; service xgv1 55000; accounts_consistent\n" \
  "check 'the agent of qz3gva on xgv1' grep -qx 'qz3gva agent xgv1' /var/qz3/v61/xgv.reg\n" \
  "log_has '/usr/ZALqz3/V6.1/instance/xgvcrt -a -p xgv1 qz3gva'; no_instance; report_lacks Failed\n" \
  "check 'the governor values recorded as comments' grep -qx '# XGV.USER_NAME = qz3gva' /root/qz3setup.rsp\n" \
  "check 'no governor keyword recorded' bash -c '! grep -q ^XGV /root/qz3setup.rsp'\n"

// clang-format on
// From the summary of a governor's set-up through its run to the main menu, and Close.
void GovernorRunToTheEnd(Driver& d) {
  d.WaitFor("The installation will make these changes").WaitFor("Query-governor workload user").Keep("summary");
  d.Press("Continue").WaitFor("The installer is ready").Press("   OK   ");
  d.WaitFor("The installation completed", seconds(120)).Keep("done").Keys({"Enter"});
  d.WaitFor("Installation status").Keep("status").Press("   OK   ");
  d.WaitFor("[ Install ]").Keep("after").Press("Close").WaitFor("leave the QZ3 installer").Press("   OK   ");
}

// The agent alone ticked in the install window (with no governor on the machine, a first
// installation of the medium: the window opens at once), its set-up asked for and the agent's
// user refused once (no such user), then the run.
void GovernorAgentRun(Driver& d) {
  d.WaitFor("Install QZ3 products").WaitFor("QZ3 Query-Governor Server").Keep("install");
  d.Focus("QZ3 Query-Governor Agent").Keys({"Space"}).WaitFor("[*] QZ3 Query-Governor Agent").Press("   OK   ");
  d.WaitFor("Set up the query-governor agent now").Keep("agent-now").Press("   OK   ");
  d.WaitFor("Enter the existing user").WaitFor("[55000 ").Keep("agent").Type("nosuch");
  d.Press("   OK   ").WaitFor("QZI1101E").Keep("no-user").Keys({"Enter"}).WaitFor("Enter the existing user");
  d.Focus("nosuch").Replace("qz3gva").Press("   OK   ");
  GovernorRunToTheEnd(d);
}

// A team server's instance qz3inst1 with its SAMPLE database, made by qz3rspsetup from the
// shared medium before the governor's medium is used; its log is kept aside.
// clang-format off
#define TEAM_INSTANCE_FIRST \
  "install -m 0600 -o root -g root " QZ3_SOURCE_DIR "/samples/server-team.rsp /tmp/.qz3inst.rsp\n" \
  "(cd " E2E_MEDIUM "/install && ./qz3rspsetup >/tmp/e2e/team.out 2>&1)\nmv /tmp/qz3setup.log /tmp/e2e/team.log\n"
// The workload tables planted in its SAMPLE database, as an earlier governor server left them.
#define TLV_PLANTED "echo TLV.QUERIES >>/home/qz3inst1/sqllib/db/SAMPLE/tables\n"
// A governor server made before in a second instance qz3inst2 by the product's tools, as they
// leave it: the package that carries them, the workload account, the service xgv1 and the
// server's line in the registry.
#define EXISTING_SERVER \
  "/bin/rpm -ivh \"$medium\"/qz3xgva61-6.1.0-60.i386.rpm\ngroupadd tlvgrp; useradd -m -g tlvgrp tlv\n" \
  "printf 'xgv1\\t\\t55000/tcp\\n' >>/etc/services; useradd -m qz3inst2\n" \
  "/usr/ZALqz3/V6.1/instance/qz3icrt -a SERVER -u qz3fenc1 qz3inst2\n" \
  "/usr/ZALqz3/V6.1/instance/xgvcrt -s -p xgv1 qz3inst2\n"
// The governor's server in qz3inst1: its packages, the workload account and service, the server
// of qz3inst1 and its tables in SAMPLE (the path and DMS size typed).
#define GOVERNOR_SERVER_SET \
  "installed qz3xgva61 qz3xgvs61; instance qz3inst1; user tlv tlvgrp /home/tlv; service xgv1 55000\n" \
  "accounts_consistent; report_lacks Failed\n" \
  "check 'the server of qz3inst1 on xgv1' grep -qx 'qz3inst1 server xgv1' /var/qz3/v61/xgv.reg\n" \
  "log_has '/usr/ZALqz3/V6.1/instance/xgvcrt -s -p xgv1 qz3inst1'\n" \
  "setting /home/qz3inst1/sqllib/xgv.cfg DATABASE SAMPLE; setting /home/qz3inst1/sqllib/xgv.cfg SIZE 2000\n" \
  "setting /home/qz3inst1/sqllib/xgv.cfg PATH /home/qz3inst1/xgv\n" \
  "check 'the workload tables once each' test \"$(grep -c '^TLV\\.' /home/qz3inst1/sqllib/db/SAMPLE/tables)\" = 3\n" \
  "check 'the governor values recorded as comments' grep -qx '# XGV.DATABASE = SAMPLE' /root/qz3setup.rsp\n" \
  "check 'no governor keyword recorded' bash -c '! grep -q ^XGV /root/qz3setup.rsp'\n"

// The server alone ticked, in the existing instance: its values typed (a missing one refused
// first), the scan, the question on workload tables that exist (Yes cleans them), the service.
// BESIDE: a server exists already on the machine, with the governor's package that carries the
// tools: the main menu opens first (its buttons show once the scan is done), and no service is
// clang-format on
// asked for.
void GovernorServerRun(Driver& d, bool planted, bool beside = false) {
  if (beside) d.WaitFor("[ Set up ]").Keep("menu").Press("Install");
  d.WaitFor("Install QZ3 products").WaitFor("QZ3 Query-Governor Server");
  d.Focus("QZ3 Query-Governor Server").Keys({"Space"}).WaitFor("[*] QZ3 Query-Governor Server").Press("   OK   ");
  d.WaitFor("Use an existing database instance").Keep("server").Press("   OK   ");
  d.WaitFor("Result table space").Keep("existing");
  for (const char* value :
       {"qz3inst1", "SAMPLE", "IBMDEFAULTGROUP", "", "xgvspace", "/home/qz3inst1/xgv", "xgvresult", "2000"})
    d.Type(value).Keys({"Tab"});
  d.Press("   OK   ").WaitFor("The field 'Node number' must not be").Keep("missing").Keys({"Enter"});
  d.WaitFor("Result table space")
      .Focus("IBMDEFAULTGROUP")
      .Keys({"Tab"})
      .Type("0")
      .Keep("values")
      .Press("   OK   ");
  if (planted) d.WaitFor("workload objects already exist").Keep("clean").Press("Yes");
  if (!beside)
    d.WaitFor("query-governor agents reach the server").WaitFor("[55000 ").Keep("service").Press("   OK   ");
  GovernorRunToTheEnd(d);
}

// Through the install window (PRODUCT ticked) to the create window.
void ServerCreate(Driver& d, const char* product = "QZ3 Team Server") {
  d.WaitFor("Install QZ3 products").Press(product).Keep("install").Press("   OK   ");
  d.WaitFor("Create instances").Keep("create");
}
// What an owner dialog is given beyond its proposals: each null keeps the proposal.
struct Owner {
  const char* user = nullptr;
  const char* group = nullptr;
  const char* uid = nullptr;  // typed once its use-the-default box is cleared; "@NAME": the noted NAME
  const char* gid = nullptr;
  const char* home = nullptr;      // "": emptied
  const char* password = nullptr;  // typed into both password inputs; null: none
  const char* again = nullptr;     // typed into the second one instead
  const char* notice = nullptr;    // shown by OK before it goes on
};
// The open owner dialog filled in as O says, then OK (and its notice, when one is expected).
void OwnerDialog(Driver& d, const Owner& o) {
  auto type = [&](const char* text) { *text == '@' ? d.TypeNoted(text + 1) : d.Type(text); };
  if (o.user) d.Focus("User name [").Replace(o.user);
  if (o.uid) {
    d.Focus("Use the default user ID").Keys({"Space"}).Focus("User ID [").Replace("");
    type(o.uid);
  }
  if (o.group) d.Focus("Group name [").Replace(o.group);
  if (o.gid) {
    d.Focus("Use the default group ID").Keys({"Space"}).Focus("Group ID [").Replace("");
    type(o.gid);
  }
  if (o.home) d.Focus("Home directory [").Replace(o.home);
  if (o.password)
    d.Focus("Password [").Type(o.password).Focus("Verify password [").Type(o.again ? o.again : o.password);
  d.Keep("owner").Press("   OK   ");
  if (o.notice) d.WaitFor(o.notice).Keep("notice").Keys({"Enter"});
}
// The instance's dialog opened by its create radio, with the proposals shown, then filled in.
void InstanceOwner(Driver& d, const Owner& o = {.password = "Inst1.pw9"}) {
  d.Press("Create a database instance").WaitFor("qz3inst1").WaitFor("/home/qz3inst1").Keep("instance");
  OwnerDialog(d, o);
}
// The instance's owner renamed in its dialog, the TCP/IP dialog then proposing the name typed;
// the service typed there and the home that followed the name; the fenced user's home typed
// before its name is changed, which stays. The run is cancelled while the instance is set up:
// its service entry comes after the creation tool, so during its TCP/IP configuration (mkmedium
// --slow-tool qz3set), once the accounts and the entry under the name typed are seen in the
// sandbox. The packages stay: no first installation, so Close.
void RenamedOwnerCancelledWhileItsInstanceIsSetUp(Driver& d) {
  ServerCreate(d);
  d.Press("Create a database instance").WaitFor("qz3inst1").WaitFor("/home/qz3inst1").Keep("instance");
  d.Focus("User name [").Replace("dbown7").Press("Properties").WaitFor("Instance properties").Press("Properties");
  d.WaitFor("Inter-node port").WaitFor("[qz3c_dbown7 ").Keep("proposed").Focus("qz3c_dbown7").Replace("qzsvc77");
  d.Focus("[50000 ").Replace("51234").WaitFor("[51234 ").Keep("typed").Press("   OK   ");
  d.WaitFor("Instance properties").Press("   OK   ").WaitFor("Database instance owner").WaitFor("[/home/dbown7 ");
  d.Keep("followed").Focus("Password [").Type("Inst1.pw9").Focus("Verify password [").Type("Inst1.pw9");
  d.Press("   OK   ");
  d.WaitFor("qz3fenc1").Focus("Home directory [").Replace("/home/fenced7").Focus("User name [").Replace("dbfenc7");
  d.Focus("Password [").Type("Fenc1.pw9").Focus("Verify password [").Type("Fenc1.pw9");
  d.WaitFor("Verify password [*********").Keep("fenced").Press("   OK   ");
  d.WaitFor("Create instances").Keep("chosen").Press("   OK   ").WaitFor("QZI1755W").Press("   OK   ");
  d.WaitFor("The installation will make these changes").Keep("summary").Press("Continue");
  d.WaitFor("The installer is ready").Press("   OK   ");
  d.WaitProcess("qz3set").Keep("configuring");
  d.SandboxFileHas("qz3setup", "/etc/services", "\nqzsvc77\t51234/tcp\t\t\t# QZ3 instance dbown7\n");
  for (const char* home : {":/home/dbown7:", ":/home/fenced7:"}) d.SandboxFileHas("qz3setup", "/etc/passwd", home);
  d.Press("Cancel").WaitFor("The installation was cancelled", seconds(30)).Keep("cancelled").Keys({"Enter"});
  d.WaitFor("Installation status").Keep("status").Press("   OK   ");
  d.WaitFor("[ Install ]").Keep("menu").Press("Close").WaitFor("QZI1755W").Press("   OK   ");
  d.WaitFor("leave the QZ3 installer").Press("   OK   ");
}
// The fenced user's dialog over it.
void FencedUser(Driver& d, const Owner& o = {.password = "Fenc1.pw9"}) {
  d.WaitFor("qz3fenc1").Keep("fenced");
  OwnerDialog(d, o);
}
// The server alone ticked, on a new instance: its owner and its fenced user with the proposed
// names (the passwords typed), then the service.
void GovernorNewInstanceRun(Driver& d) {
  d.WaitFor("Install QZ3 products").WaitFor("QZ3 Query-Governor Server");
  d.Focus("QZ3 Query-Governor Server").Keys({"Space"}).WaitFor("[*] QZ3 Query-Governor Server").Press("   OK   ");
  d.WaitFor("Use an existing database instance").Press("Create a new database instance").Keep("server");
  d.Press("   OK   ").WaitFor("Query-governor server instance owner").WaitFor("/home/xgvinst1").Keep("owner");
  OwnerDialog(d, {.password = "Xgvi1.pw9"});
  d.WaitFor("Fenced user of the server instance").WaitFor("xgvfenc1").Keep("fenced");
  OwnerDialog(d, {.password = "Xgvf1.pw9"});
  d.WaitFor("query-governor agents reach the server").WaitFor("[55000 ").Keep("service").Press("   OK   ");
  GovernorRunToTheEnd(d);
}

// From the summary to the main menu after the run, and Close with the WARNINGS it gives.
void RunAndClose(Driver& d, std::initializer_list<const char*> warnings = {}) {
  d.WaitFor("The installation will make these changes").Keep("summary").Press("Continue");
  d.WaitFor("The installer is ready").Press("   OK   ");
  d.WaitFor("The installation completed", seconds(120)).Keep("done").Keys({"Enter"});
  d.WaitFor("Installation status").Keep("status").Press("   OK   ");
  d.WaitFor("[ Install ]").Press("Close");
  for (const char* warning : warnings) d.WaitFor(warning).Press("   OK   ");
  d.WaitFor("leave the QZ3 installer").Press("   OK   ");
}

// A server's instance with its fenced user (FENCED given) chosen in the create window.
void ServerInstance(Driver& d, const char* product, const Owner& fenced = {.password = "Fenc1.pw9"}) {
  ServerCreate(d, product);
  InstanceOwner(d);
  FencedUser(d, fenced);
  if (fenced.user) d.WaitFor("QZI1750W").Keep("shared").Press("   OK   ");
  d.WaitFor("Create instances").Keep("chosen");
}
// The create window's OK with the administration server left out (its warning answered OK),
// the run, and Close with the WARNINGS it gives.
void WithoutAdminRunAndClose(Driver& d, std::initializer_list<const char*> warnings = {"QZI1755W"}) {
  d.WaitFor("Create instances").Press("   OK   ").WaitFor("QZI1755W").Press("   OK   ");
  RunAndClose(d, warnings);
}
// A team server's instance, fenced user (FENCED given) and administration server (ADMIN given),
// run; Close gives the WARNINGS.
void TeamWithAdmin(Driver& d, const Owner& admin, const Owner& fenced = {.password = "Fenc1.pw9"},
                   std::initializer_list<const char*> warnings = {}) {
  ServerInstance(d, "QZ3 Team Server", fenced);
  d.Press("Create the administration server").WaitFor("qz3asgrp").Keep("admin");
  OwnerDialog(d, admin);
  d.WaitFor("administer the system").Keep("system").Keys({"Enter"});
  d.WaitFor("Create instances").Keep("chosen").Press("   OK   ");
  RunAndClose(d, warnings);
}
// The client alone, run, and Close.
void ClientRunAndClose(Driver& d) {
  ClientRun(d);
  d.WaitFor("The installation completed", seconds(60)).Keep("done").Keys({"Enter"});
  d.WaitFor("Installation status").Keep("status").Press("   OK   ");
  Close(d);
}
// Off its medium: Continue asks for the directory of the package files (its help, an empty one
// refused, the copy's typed), then the client's run, and Close.
void ClientFromADirectoryTyped(Driver& d) {
  ClientSummary(d);
  d.Press("Continue").WaitFor("Directory of the installation packages").WaitFor("[/root/copy/ ").Keep("source");
  HelpAndBack(d, "does not run from the installation medium", "source-help",
              "Directory of the installation packages");
  d.Focus("/root/copy/").Replace("").Press("   OK   ").WaitFor("must not be empty").Keep("empty").Keys({"Enter"});
  d.WaitFor("Directory of the installation packages").Keys({"BTab"}).Type("/root/copy").Press("   OK   ");
  d.WaitFor("The installer is ready").Keep("confirm").Press("   OK   ");
  d.WaitFor("The installation completed", seconds(60)).Keep("done").Keys({"Enter"});
  d.WaitFor("Installation status").Keep("status").Press("   OK   ");
  Close(d);
}
// The client's run ended by SIGNAL while a package installs.
template <int signal>
void EndedWhileAPackageInstalls(Driver& d) {
  ClientRun(d);
  d.WaitProcess("sleep").WaitFor("Installing").Keep("progress").Signal("qz3setup", signal);
}

// clang-format off
#define INCOMPLETE                                                                                               \
  "out_last 'QZ3 installation completed, but tasks failed; the status report names them (exit status 3). The log " \
  "is /tmp/qz3setup.log.'\n"
// The passwords of the instance owner and the fenced user, filled into a recorded file.
#define TEAM_PASSWORDS "QZ3.PASSWORD=Inst1.pw9\nUDF.PASSWORD=Fenc1.pw9\n"
// The instance that the owner dialogs propose, with its password, and a completed run.
#define TWIN_INSTANCE                                                                                           \
  "user qz3inst1 qz3iadm1 /home/qz3inst1; password qz3inst1 Inst1.pw9; instance qz3inst1; installed qz3engn61\n" \
  "accounts_consistent; packages_match_log; report_lacks Failed; report_lacks Cancelled\n" NO_LOCK COMPLETED
// clang-format on

const Case cases[] = {
    // ---- Start-up refusals
    {"NotRoot", 1, [](Driver& d) { d.WaitFor("QZI1052E").Keep("refusal").Keys({"Enter"}); },
     NO_LOCK "unchanged; no_log\n", "", "nobody"},
    {"LockHeldByAnother", 1, [](Driver& d) { d.WaitFor("QZI1507E").Keep("refusal").Keys({"Enter"}); },
     "check 'the lock stays' test -e /tmp/.qz3inst.lck; unchanged; no_log\n",
     // Held as a running installer holds it: the file, with the kernel lock on it.
     "echo 4711 >/tmp/.qz3inst.lck; exec 9</tmp/.qz3inst.lck; flock -n 9\n"},
    {"TwoStartedTogether", 0, CloseFirst, NO_LOCK "unchanged; no_log\n", "", "", "", 80, "", true},
    // Left without a run: a response file that waits for qz3rspsetup stays as it was.
    {"ResponseFileStaysWhenNothingRuns", 0, CloseFirst,
     NO_LOCK "unchanged; no_log; check 'the response file stays as it was' cmp -s " QZ3_SOURCE_DIR
     "/samples/client.rsp /tmp/.qz3inst.rsp\n",
     "install -m 0600 -o root -g root " QZ3_SOURCE_DIR "/samples/client.rsp /tmp/.qz3inst.rsp\n"},
    // The start-up scans the medium and the package database once; the menu is fitted to it.
    {"StartUpScansTheMachineOnce", 0, CloseFirst,
     NO_LOCK "unchanged; no_log\n"
     "check 'one scan of the medium and the package database' "
     "test \"$(grep -c 'ENTRY into <QZ3IProduct::Initialize()>' \"$trace\")\" = 1\n"},
    {"TerminalTooNarrow", 1, [](Driver&) {},
     NO_LOCK "check 'QZI1520E on standard error' grep -q QZI1520E /tmp/e2e/stderr; unchanged; no_log\n", "", "", "",
     79},
    // A terminal that cannot be driven: one line on standard error naming the TERM found, no
    // lock, nothing on the terminal, its modes as they were (runscreen checks them always).
    {"UnknownTerminal", 1, [](Driver&) {}, REFUSED_TERMINAL("TERM=nosuchterm is not known to terminfo"), "", "", "",
     80, "nosuchterm"},
    {"DumbTerminal", 1, [](Driver&) {}, REFUSED_TERMINAL("TERM=dumb names one that cannot"), "", "", "", 80, "dumb"},
    // ---- Runs
    {"ClientAlone", 0,
     [](Driver& d) {
       ClientSummary(d);
       // The summary's help, and help on help over it: each closes back to the window under it.
       d.Keys({"F1"}).WaitFor("Continue (or F4, F8) asks for confirmation").Keep("summary-help");
       d.Keys({"F1"}).WaitFor("Help explains the window").Keep("help-on-help").Keys({"F4"});
       d.WaitFor("Continue (or F4, F8) asks for confirmation").Press("   OK   ");
       d.WaitFor("The installation will make these changes").Keep("summary-again");
       HelpAndBack(d, "F3 or F10 closes the summary", "summary-help-f3", "The installation will make these changes");
       ClientConfirm(d);
       d.WaitFor("The installation completed", seconds(60)).Keep("done").Keys({"Enter"});
       d.WaitFor("Installation status").Keep("status");
       HelpAndBack(d, "View log shows the installation log", "status-help", "Outcome of the installation");
       d.Press("View log");
       d.WaitFor("(more)");
       HelpAndBack(d, "closes the log and returns to the status window", "log-help", "QZ3 installation log, started");
       d.ScrollToEnd("Succeeded").Keep("log").LogLinesReadWhole().Keys({"F8"});
       d.WaitFor("Installation status").Press("   OK   ");
       Close(d);
     },
     "installed " CLIENT_PACKAGES "; not_installed qz3engn61; packages_match_log; log_count 'Command:' 3\n"
     "outcome 0 qz3setup 'Client application enabler=succeeded'\n"
     "log_has \"/bin/rpm -ivh $medium/qz3cliv61-6.1.0-60.i386.rpm\"\n"
     "log_has \"/bin/rpm -ivh $medium/qz3cucs61-6.1.0-60.i386.rpm\"\n"
     "log_has \"/bin/rpm -ivh $medium/qz3jdbc61-6.1.0-60.i386.rpm\"\n"
     "report_line '.*' Succeeded; report_lacks Failed; unchanged passwd group shadow services; no_instance\n" NO_LOCK
         COMPLETED RECORDED
     // Its receipt, through which qz3rspsetup takes the run back whole.
     "check 'qz3setup wrote the receipt of its run' bash -c 'grep -qF \"\\\"program\\\": \\\"qz3setup\\\"\" /var/lib/qz3/receipts/*.json'\n"
     "check 'the removal of the run completes' bash -c 'cd \"$1/install\" && ./qz3rspsetup --remove' _ \"$medium\"\n"
     "unchanged rpm passwd group shadow services\n",
     "", "", "", 80, "", false, ""},
    // A client installed through the windows, then taken back through the main menu's Remove:
    // the machine is as before the installation, the receipt is marked removed, and the outcome
    // and the last line are the removal's.
    {"ClientInstalledThenRemoved", 0,
     [](Driver& d) {
       ClientToTheRemoveWindow(d);
       HelpAndBack(d, "Remove first checks", "remove-help", "Runs recorded on this machine");
       RemoveConfirmed(d);
       d.WaitFor("QZ3 removal completed", seconds(60)).Keep("done").Keys({"Enter"});
       d.WaitFor("Removal status").WaitFor("is marked removed").Keep("status");
       HelpAndBack(d, "whether the receipt is marked removed", "status-help", "Outcome of the removal");
       d.Press("   OK   ").WaitFor("[ Remove ]").Keep("after").Press("Remove");
       d.WaitFor("Taken back 2").Keep("removed").Press("Remove");
       d.WaitFor("nothing left to remove").Keep("nothing-left").Keys({"Enter"});
       d.WaitFor("Runs recorded on this machine").Press("Cancel");
       d.WaitFor("[ Install ]").Press("Close").WaitFor("leave the QZ3 installer").Press("   OK   ");
     },
     "not_installed " CLIENT_PACKAGES "; unchanged\n"
     "log_has '/bin/rpm -ev --nodeps qz3jdbc61-6.1.0-60'; log_has 'QZ3 removal of what the run of the receipt'\n"
     "log_line '^The receipt [0-9TZ-]*\\.json is marked removed\\.$'\n"
     ONE_RECEIPT("marked removed with nothing left", "r[\"removed\"] and r[\"left\"] == []")
     "check 'the outcome names the removal' python3 -c 'import json, sys; d = json.load(open(\"/tmp/qz3setup.json\")); "
     "sys.exit(0 if d[\"program\"] == \"qz3setup\" and d[\"exit_status\"] == 0 and "
     "d[\"outcome\"].startswith(\"QZ3 removal completed\") and d[\"tasks\"] and all(t[\"status\"] == \"undone\" "
     "and t[\"seconds\"] is not None for t in d[\"tasks\"]) else 1)'\n"
     "out_last 'QZ3 removal completed: what the run made was taken back (exit status 0). The log is /tmp/qz3setup.log.'\n"
     NO_LOCK},
    // Cancel while a removal's step runs: the step is not cut off (its package is erased whole),
    // the removal stops after it, the receipt keeps what is left, and a second Remove takes back
    // the rest.
    {"RemovalCancelledStopsAfterItsStep", 0,
     [](Driver& d) {
       ClientToTheRemoveWindow(d);
       RemoveConfirmed(d);
       d.WaitProcess("sleep").WaitFor("Removing").Keep("progress").Press("Cancel");
       d.WaitFor("the removal stops once this step has ended").Keep("stopping");
       d.WaitFor("QZ3 removal stopped", seconds(30)).Keep("stopped").Keys({"Enter"});
       d.WaitFor("Removal status").WaitFor("asked to end by Cancel").WaitFor("Left to take back, newest first:");
       d.Keep("status").Press("   OK   ");
       d.WaitFor("[ Remove ]").Press("Remove").WaitFor("Packages: qz3cliv61").Keep("left");
       RemoveConfirmed(d);
       d.WaitFor("QZ3 removal completed", seconds(60)).Keys({"Enter"});
       d.WaitFor("Removal status").WaitFor("is marked removed").Press("   OK   ");
       d.WaitFor("[ Install ]").Press("Close").WaitFor("leave the QZ3 installer").Press("   OK   ");
     },
     "not_installed " CLIENT_PACKAGES "; unchanged\n"
     "check 'the first removal stopped after its step' grep -qF 'The removal was asked to end by Cancel: it stops "
     "after the step that ran' /tmp/qz3setup.log.old\n"
     "check 'its step ran whole' grep -qx 'Result: completed successfully.' /tmp/qz3setup.log.old\n"
     "check 'it ran that step alone' test \"$(grep -c '^/bin/rpm -ev' /tmp/qz3setup.log.old)\" = 1\n"
     "log_lacks qz3jdbc61; log_has '/bin/rpm -ev --nodeps qz3cliv61-6.1.0-60'\n"
     "out_last 'QZ3 removal completed: what the run made was taken back (exit status 0). The log is /tmp/qz3setup.log.'\n"
     NO_LOCK,
     "", "", "--slow-erase qz3jdbc61"},
    // SIGTERM while a removal's step runs: the step finishes, the removal stops after it, and the
    // program ends without a dialog, the receipt keeping what is left for a later removal.
    {"SigtermDuringARemovalStepStopsAfterIt", 2,
     [](Driver& d) {
       ClientToTheRemoveWindow(d);
       RemoveConfirmed(d);
       d.WaitProcess("sleep").WaitFor("Removing").Keep("progress").Signal("qz3setup", SIGTERM);
     },
     "not_installed qz3jdbc61; installed qz3cucs61 qz3cliv61; log_has 'Result: completed successfully.'\n"
     "log_has 'The removal was asked to end by SIGTERM: it stops after the step that ran'\n"
     ONE_RECEIPT("not marked, with what is left", "r[\"removed\"] is None and r[\"left\"]")
     "out_last 'QZ3 removal stopped: a step failed or the removal was ended, and what is left is recorded in the "
     "receipt (exit status 2). The log is /tmp/qz3setup.log.'\n" NO_LOCK
     "check 'a later removal takes back the rest' bash -c 'cd \"$1/install\" && ./qz3rspsetup --remove' _ \"$medium\"\n"
     "not_installed " CLIENT_PACKAGES "; unchanged rpm passwd group shadow services\n",
     "", "", "--slow-erase qz3jdbc61"},
    // A removal that the plan refuses (a group of the run is another user's primary group now):
    // the notice names why, and nothing changes.
    {"RemovalRefusedThroughTheWindows", 0,
     [](Driver& d) {
       d.WaitFor("[ Remove ]").Press("Remove");
       d.WaitFor("Runs recorded on this machine").WaitFor("Users: qz3inst1").Press("Remove");
       d.WaitFor("The removal is refused before any change").Keep("refused").Keys({"Enter"});
       d.WaitFor("[ Install ]").Press("Close").WaitFor("leave the QZ3 installer").Press("   OK   ");
     },
     "unchanged; no_log\n"
     ONE_RECEIPT("not marked, with what is left", "r[\"removed\"] is None and r[\"left\"]") NO_LOCK,
     "printf '%s' 'PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\n"
     "QZ3.HOME_DIRECTORY = /home/qz3inst1\nQZ3.PASSWORD = Inst1.pw9\nQZ3.SVCENAME = qz3c_inst1\nQZ3.PORT_NUMBER = 50010\n"
     "UDF.USER_NAME = qz3fenc1\nUDF.GROUP_NAME = qz3fadm1\nUDF.HOME_DIRECTORY = /home/qz3fenc1\nUDF.PASSWORD = Fenc1.pw9\n"
     "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.HOME_DIRECTORY = /home/qz3as1\nADMIN.PASSWORD = Adm1.pw9\n' "
     ">/tmp/.qz3inst.rsp; chmod 0600 /tmp/.qz3inst.rsp\n"
     "(cd \"$medium/install\" && ./qz3rspsetup) >/tmp/e2e/setup.out 2>&1; useradd -g qz3iadm1 qz3other\n"
     "rm -f /tmp/qz3setup.log /tmp/qz3setup.log.old\n"},
    // No run is recorded on the machine (the client was installed before receipts were kept):
    // the remove window says so, and so does its Remove.
    {"RemoveWithoutAReceipt", 0,
     [](Driver& d) {
       d.WaitFor("[ Remove ]").Press("Remove");
       d.WaitFor("No run of this installer is recorded on this machine").Keep("none").Press("Remove");
       d.WaitFor("nothing to remove").Keys({"Enter"});
       d.WaitFor("Remove an installation").Press("Cancel");
       Close(d);
     },
     "installed qz3cliv61; unchanged; no_log\n" NO_LOCK,
     "printf 'PROD = CLIENT_RUNTIME\\n' >/tmp/.qz3inst.rsp; chmod 0600 /tmp/.qz3inst.rsp\n"
     "(cd \"$medium/install\" && ./qz3rspsetup) >/tmp/e2e/setup.out 2>&1\n"
     "rm -rf /var/lib/qz3/receipts /tmp/qz3setup.log /tmp/qz3setup.log.old /tmp/qz3setup.json\n"},
    // The terminal shrunk below 80 x 24 and enlarged again, with a component dialog open and while
    // a package installs: one line asks for a larger terminal, then every window is whole again,
    // its buttons included, and the command runs on meanwhile.
    {"ResizedDuringADialogAndThePackages", 2,
     [](Driver& d) {
       d.WaitFor("Install QZ3 products").Keys({"Space"}).Focus("Customize").Keys({"Enter"});
       d.WaitFor("Client components").Keep("components").Resize(60, 20);
       d.WaitFor("Enlarge the terminal to 80 x 24 to go on (now 60 x 20).").Keep("small").Resize(80, 24);
       d.WaitFor("[ Select all ]").WaitFor("[  Help  ]").WaitFor("Client components").Keep("again");
       d.Press("   OK   ").WaitFor("Install QZ3 products").Press("   OK   ");
       d.WaitFor("Create instances").Press("   OK   ").WaitFor("QZI1756W").Press("   OK   ");
       d.WaitFor("The installation will make these changes");
       ClientConfirm(d);
       d.WaitProcess("sleep").WaitFor("Installing").Keep("progress").Resize(60, 20);
       d.WaitFor("Enlarge the terminal to 80 x 24 to go on").Keep("progress-small").Resize(80, 24);
       d.WaitFor("Installing").WaitFor("[ Cancel ]").WaitProcess("sleep").Keep("progress-again").Press("Cancel");
       d.WaitFor("The installation was cancelled", seconds(30)).Keep("cancelled").Keys({"Enter"});
       d.WaitFor("Installation status").Keep("status").Press("   OK   ");
       CloseFirst(d);
     },
     "not_installed " CLIENT_PACKAGES "; log_has 'Result: cancelled by the user.'\n"
     "log_has 'qz3jdbc61-6.1.0-60.i386.rpm'\n" NOTHING_LEFT NO_LOCK FAILED, "", "", "--slow qz3jdbc61"},
    // In the owner dialog the box that opens the user-ID input comes before it: cleared, Tab goes
    // into the input it opened (and the same for the group ID).
    {"OwnerDialogTabGoesFromTheBoxIntoItsInput", 0,
     [](Driver& d) {
       ServerCreate(d);
       d.Press("Create a database instance").WaitFor("qz3inst1").WaitFor("[*] Use the default user ID");
       d.Focus("Use the default user ID").Keys({"Space"}).WaitFor("[ ] Use the default user ID");
       d.Keys({"Tab"}).Focused("User ID [").Type("4711").WaitFor("User ID [4711");
       d.Focus("Use the default group ID").Keys({"Space"}).WaitFor("[ ] Use the default group ID");
       d.Keys({"Tab"}).Focused("Group ID [").Type("4712").WaitFor("Group ID [4712").Keep("typed");
       d.Press("Cancel").WaitFor("Create instances").Press("Cancel");
       CloseFirst(d);
     },
     NO_LOCK "unchanged; no_log\n"},
    {"CancelWhileAPackageInstalls", 2,
     [](Driver& d) {
       ClientRun(d);
       d.WaitProcess("sleep").WaitFor("Installing").Keep("progress").Press("Cancel");
       d.WaitFor("The installation was cancelled", seconds(30)).Keep("cancelled").Keys({"Enter"});
       d.WaitFor("Installation status").Keep("status").Press("   OK   ");
       CloseFirst(d);
     },
     "not_installed " CLIENT_PACKAGES "; log_has 'Result: cancelled by the user.'\n" NOTHING_LEFT NO_LOCK FAILED, "", "",
     "--slow qz3jdbc61"},
    {"DamagedPackage", 2,
     [](Driver& d) {
       ClientRun(d);
       d.WaitFor("See the status report", seconds(60)).Keep("failure").Keys({"Enter"});
       d.WaitFor("Installation status").Keep("status").WaitFor("Failed").Press("   OK   ");
       CloseFirst(d);
     },
     // The statuses of UnattendedTest's DamagedJdbcPackageAsInTheInteractiveRun.
     "not_installed " CLIENT_PACKAGES "; report_line '.*' Failed; damaged_jdbc_report\n"
     // Written as the run ends, and again once the status window's OK has undone what it marked.
     "outcome 2 qz3setup 'JDBC support=failed' 'Client application enabler=undone'\n" NO_LOCK FAILED, "", "",
     "--damage qz3jdbc61"},
    // The same with a first package whose erase fails: it stays installed, and the last line
    // says that not everything could be undone.
    {"FailedUndo", 2,
     [](Driver& d) {
       ClientRun(d);
       d.WaitFor("See the status report", seconds(60)).Keep("failure").Keys({"Enter"});
       d.WaitFor("Installation status").Keep("status").WaitFor("Failed").Press("   OK   ");
       Close(d);  // the package left installed: no first installation any more
     },
     "installed qz3cliv61; not_installed qz3cucs61 qz3jdbc61; report_line '.*' Failed\n" NO_LOCK
     "outcome 2 qz3setup 'JDBC support=failed' 'Client application enabler=to be undone'\n"
     "check 'the outcome says an undo step failed' grep -q 'an undo step failed' /tmp/qz3setup.json\n"
     "out_last 'QZ3 installation failed, and some of what it had done could not be undone: an undo step failed "
     "(exit status 2). The log is /tmp/qz3setup.log.'\n",
     "", "", "--damage qz3jdbc61 --stuck qz3cliv61"},
    {"HangUpWhileAPackageInstalls", 2,
     [](Driver& d) {
       ClientRun(d);
       d.WaitProcess("sleep").WaitFor("Installing").Keep("progress").Signal("qz3setup", SIGHUP);
     },
     "not_installed " CLIENT_PACKAGES "; log_has 'Result: cancelled by the user.'; log_has 'asked to end by SIGHUP'\n"
     "outcome 2 qz3setup 'Client application enabler=undone'\n" NOTHING_LEFT NO_LOCK FAILED, "", "",
     "--slow qz3jdbc61"},
    // ---- The create window and the owner dialogs
    {"TeamServerThroughTheOwnerDialogs", 0,
     [](Driver& d) {
       ServerCreate(d);
       InstanceOwner(d);
       FencedUser(d);
       d.WaitFor("Create instances").Press("Create the administration server").WaitFor("qz3asgrp").Keep("admin");
       d.Focus("/home/qz3as").Keys({"Tab"}).Type("Adm1.pw9").Keys({"Tab"}).Type("Adm1.pw9").Press("   OK   ");
       d.WaitFor("administer the system").Keep("system").Keys({"Enter"});
       d.WaitFor("Create instances").Keep("chosen").Press("   OK   ");
       RunAndClose(d);
     },
     "user qz3inst1 qz3iadm1 /home/qz3inst1; password qz3inst1 Inst1.pw9; instance qz3inst1\n"
     "user qz3fenc1 qz3fadm1 /home/qz3fenc1; password qz3fenc1 Fenc1.pw9\n"
     "check 'qz3fenc1 is the fenced user' grep -qx qz3fenc1 /home/qz3inst1/sqllib/fenced\n"
     "user qz3as qz3asgrp /home/qz3as; password qz3as Adm1.pw9\n"
     "setting /var/qz3/v61/default.env QZ3ADMINSERVER qz3as; service qz3c_qz3inst1 50000; listening 50000 qz3inst1\n"
     "installed qz3engn61; packages_match_log; accounts_consistent; report_lacks Failed\n"
     "log_lacks Inst1.pw9; log_lacks Fenc1.pw9; log_lacks Adm1.pw9\n"
     "check 'no typed password in the trace' bash -c '! grep -qaE \"(Inst1|Fenc1|Adm1)\\.pw9\" \"$1\"' _ \"$trace\"\n"
     NO_LOCK COMPLETED RECORDED,
     "", "", "", 80, "", false, TEAM_PASSWORDS "ADMIN.PASSWORD=Adm1.pw9\n"},
    // The instance's TCP/IP service chosen through its properties and TCP/IP dialogs: a port
    // that another service holds (postgresql's, in the range the rule allows) is refused, the
    // one typed then taken.
    {"TeamServerWithItsServiceChosen", 0,
     [](Driver& d) {
       ServerCreate(d);
       d.Press("Create a database instance").WaitFor("qz3inst1").WaitFor("/home/qz3inst1");
       d.Press("Properties").WaitFor("Instance properties").Keep("properties").Press("Properties");
       d.WaitFor("Inter-node port").WaitFor("qz3c_qz3inst1").Keep("tcpip").Focus("50000").Replace("5432");
       d.Press("   OK   ").WaitFor("QZI1702E").Keep("taken").Keys({"Enter"}).WaitFor("Inter-node port");
       d.Focus("qz3c_qz3inst1").Replace("qz3tcp1").Focus("[5432 ").Replace("50010");
       d.WaitFor("[50010 ").Keep("typed").Press("   OK   ").WaitFor("Instance properties").Keep("back");
       d.Press("   OK   ").WaitFor("Database instance owner");
       d.Focus("/home/qz3inst1").Keys({"Tab"}).Type("Inst1.pw9").Keys({"Tab"}).Type("Inst1.pw9").Press("   OK   ");
       FencedUser(d);
       d.WaitFor("Create instances").Keep("chosen").Press("   OK   ").WaitFor("QZI1755W").Press("   OK   ");
       RunAndClose(d, {"QZI1755W"});
     },
     "user qz3inst1 qz3iadm1 /home/qz3inst1; password qz3inst1 Inst1.pw9; instance qz3inst1\n"
     "service qz3tcp1 50010; listening 50010 qz3inst1\n"
     "check 'the proposed service is not entered' bash -c '! grep -q qz3c_qz3inst1 /etc/services'\n"
     "installed qz3engn61; packages_match_log; accounts_consistent; report_lacks Failed\n"
     "log_lacks Inst1.pw9; log_lacks Fenc1.pw9\n" NO_LOCK COMPLETED RECORDED,
     "", "", "", 80, "", false, TEAM_PASSWORDS},
    // A renamed owner: its accounts with the home that followed the name and the one typed
    // (the Cancel leaves them, as a failure of the instance's group does); its service entry,
    // seen while the instance was set up, undone by the Cancel: the services file as before.
    {"RenamedOwnerCancelledWhileItsInstanceIsSetUp", 2, RenamedOwnerCancelledWhileItsInstanceIsSetUp,
     "user dbown7 qz3iadm1 /home/dbown7; user dbfenc7 qz3fadm1 /home/fenced7; no_user qz3inst1 qz3fenc1\n"
     "log_has '/usr/ZALqz3/V6.1/instance/qz3icrt -a SERVER -u dbfenc7 dbown7'\n"
     "log_has 'qz3 update dbm cfg using svcename qzsvc77; qz3set -i dbown7'\n"
     "log_has 'Result: cancelled by the user.'\n"
     "log_lacks qz3inst1; no_service qzsvc77; unchanged services\n" NOTHING_LEFT NO_LOCK FAILED_KEPT,
     "", "", "--slow-tool qz3set"},
    // What the response file refuses, the dialogs refuse: a user name takes no ':' or ',' (the
    // account files' separators) and no name that useradd refuses; the service name no more
    // than 14 characters (the services entry and the instance then name the same service); the
    // port nothing outside 1024 to 65535, at OK, which names the field and the range and keeps
    // the dialog open with its values. The run then completes with the values taken.
    {"DialogsRefuseWhatTheResponseFileRefuses", 0,
     [](Driver& d) {
       ServerCreate(d);
       d.Press("Create a database instance").WaitFor("qz3inst1").WaitFor("/home/qz3inst1");
       d.Focus("User name [").Replace("qz3:in,").WaitFor("[qz3in ").Keep("separators");
       d.Replace("+qz3in").Focus("Password [").Type("Inst1.pw9").Focus("Verify password [").Type("Inst1.pw9");
       d.Press("   OK   ").WaitFor("QZI1652E").Keep("useradd-name").Keys({"Enter"}).WaitFor("Database instance owner");
       d.Focus("[+qz3in ").Replace("qz3inst1").WaitFor("[qz3inst1 ");
       d.Press("Properties").WaitFor("Instance properties").Press("Properties").WaitFor("Inter-node port");
       d.Focus("qz3c_qz3inst1").Replace("qz3svcname20charsxyz").WaitFor("[qz3svcname20ch ").Keep("fourteen");
       d.Focus("[50000 ").Replace("1000").Press("   OK   ");
       d.WaitFor("The value of the field 'Port number' is not accepted").WaitFor("from 1024 to 65535").Keep("port");
       d.Keys({"Enter"}).WaitFor("Inter-node port").WaitFor("[qz3svcname20ch ").WaitFor("[1000 ").Keep("kept");
       d.Focus("[1000 ").Replace("50010").Press("   OK   ").WaitFor("Instance properties").Press("   OK   ");
       d.WaitFor("Database instance owner").Press("   OK   ");
       FencedUser(d);
       WithoutAdminRunAndClose(d);
     },
     TWIN_INSTANCE "service qz3svcname20ch 50010; listening 50010 qz3inst1\n"
     "check 'no longer service name anywhere' bash -c '! grep -rqs qz3svcname20ch[a-z] /etc/services /home/qz3inst1/sqllib'\n"
     "log_lacks Inst1.pw9\n"},
    // The fenced user equal to the instance owner, confirmed: the one account serves both and
    // is created once; the fenced user's password typed is not applied to it.
    {"FencedUserSharedWithTheOwner", 0,
     [](Driver& d) {
       ServerCreate(d);
       InstanceOwner(d);
       FencedUser(d, {.user = "qz3inst1", .password = "Fenc1.pw9"});
       d.WaitFor("QZI1750W").Keep("shared").Press("   OK   ").WaitFor("Create instances").Keep("chosen");
       d.Press("   OK   ").WaitFor("QZI1755W").Keep("warning").Press("   OK   ");
       RunAndClose(d, {"QZI1755W"});
     },
     "user qz3inst1 qz3iadm1 /home/qz3inst1; password qz3inst1 Inst1.pw9; instance qz3inst1\n"
     "check 'qz3inst1 is the fenced user' grep -qx qz3inst1 /home/qz3inst1/sqllib/fenced\n"
     "check 'one account qz3inst1' test \"$(grep -c '^qz3inst1:' /etc/passwd)\" = 1\n"
     "no_user qz3fenc1; listening 50000 qz3inst1; installed qz3engn61; packages_match_log; accounts_consistent\n"
     "report_lacks Failed; log_lacks Inst1.pw9; log_lacks Fenc1.pw9\n" NO_LOCK COMPLETED},
    // The refusals, each leaving its dialog open with the input; then nothing is installed.
    {"OwnerDialogRefusals", 0,
     [](Driver& d) {
       ServerCreate(d);
       InstanceOwner(d, {.password = "Inst1.pw9", .again = "Other.pw9"});
       d.WaitFor("QZI1655E").Keep("differ").Keys({"Enter"}).WaitFor("Database instance owner");
       d.Focus("/home/qz3inst1").Keys({"Tab"}).Replace("Inst1.pw9").Keys({"Tab"}).Replace("Inst1.pw9");
       d.Press("   OK   ");
       // The fenced user equal to the owner: refused, then a character the input box refuses.
       FencedUser(d, {.user = "qz3inst1", .password = "Fenc1.pw9"});
       d.WaitFor("QZI1750W").Keep("shared").Press("Cancel");
       d.WaitFor("QZI1657E").Keep("refused").Keys({"Enter"}).WaitFor("Fenced user").Keep("kept");
       d.Focus("qz3inst1").Keys({"End"}).Type("\"").WaitFor("[qz3inst1 ").Keep("ignored").Press("   OK   ");
       d.WaitFor("QZI1750W").Press("   OK   ").WaitFor("Create instances");
       // The administration server's owner equal to the instance owner: refused, the input kept.
       d.Press("Create the administration server").WaitFor("qz3asgrp").Focus("qz3as").Replace("qz3inst1");
       d.Press("   OK   ").WaitFor("QZI1657E").Keep("admin").Keys({"Enter"}).WaitFor("Administration server owner");
       d.WaitFor("[qz3inst1 ").Press("Cancel").WaitFor("Create instances").Keep("withdrawn");
       // Cancel in the create window on a first installation: nothing is created.
       d.Press("Cancel").WaitFor("Install QZ3 products").Press("Cancel").WaitFor("leave the QZ3 installer");
       d.Press("   OK   ");
     },
     "unchanged; no_instance; not_installed qz3cliv61 qz3engn61; no_user qz3inst1 qz3fenc1 qz3as\n" NO_LOCK},
    // Components and documentation languages chosen in the Customize dialogs: the packages
    // installed are those of qz3rspsetup for the same choice written as COMP keywords.
    {"ComponentsChosenInTheCustomizeDialogs", 0,
     [](Driver& d) {
       d.WaitFor("Install QZ3 products").Keys({"Space"}).Focus("Customize").Keys({"Enter"});
       d.WaitFor("Client components").WaitFor("[*] JDBC support").Keep("client");
       d.Press("Select all").WaitFor("[*] Control centre").Keep("all");
       d.Press("Default").WaitFor("[ ] Control centre").WaitFor("[*] JDBC support").Keep("default");
       d.Press("Deselect all").WaitFor("[ ] JDBC support").Keep("none").Press("   OK   ");
       d.WaitFor("Install QZ3 products").Focus("Development Kit").Focus("Customize").Keys({"Tab"});
       d.Keys({"Enter"}).WaitFor("fr_FR").Keep("documentation").Focus("fr_FR").Keys({"Space"});
       d.Keep("french").Press("   OK   ").WaitFor("QZI1763W").Keep("english").Keys({"Enter"});
       d.WaitFor("Install QZ3 products").Keep("chosen").Press("   OK   ");
       d.WaitFor("Create instances").Press("   OK   ").WaitFor("QZI1756W").Press("   OK   ");
       d.WaitFor("The installation will make these changes").Keep("summary").Press("Continue");
       d.WaitFor("The installer is ready").Press("   OK   ");
       d.WaitFor("The installation completed", seconds(60)).Keys({"Enter"});
       d.WaitFor("Installation status").Press("   OK   ");
       Close(d);
     },
     "installed qz3cliv61 qz3hten61 qz3htfr61; not_installed qz3jdbc61 qz3cucs61\n"
     "packages_match_log; report_lacks Failed\n" NO_LOCK COMPLETED RECORDED PACKAGES_RUN,
     "", "", "", 80, "", false, "",
     "PROD = CLIENT_ADMIN\nCOMP = QZ3_PRODUCT_LIBRARY_ENGLISH\nCOMP = QZ3_PRODUCT_LIBRARY_FRENCH\n"},
    // ---- The query governor
    // The agent on a medium of the governor alone, on a machine without the client package:
    // the agent's packages, the workload account, the governor's service and the agent of the
    // existing user (the tools run without the client's package). qz3rspsetup refuses the
    // recorded file there (the products need the client package, which the medium lacks), so
    // the twin below, with the client installed before, replays it.
    {"GovernorAgentOnAGovernorMedium", 0, GovernorAgentRun,
     "installed " GOVERNOR_AGENT_PACKAGES "; not_installed qz3cliv61 qz3xgvs61; packages_match_log\n" GOVERNOR_AGENT_SET
         NO_LOCK COMPLETED RECORDED,
     "useradd -m qz3gva\n", "", GOVERNOR_MEDIUM},
    {"GovernorAgentBesideAnInstalledClient", 0, GovernorAgentRun,
     "installed qz3cliv61 " GOVERNOR_AGENT_PACKAGES "; not_installed qz3xgvs61\n"
     "log_lacks qz3cliv61-6.1.0-60.i386.rpm\n" GOVERNOR_AGENT_SET NO_LOCK COMPLETED RECORDED,
     "useradd -m qz3gva\n/bin/rpm -ivh " E2E_MEDIUM "/qz3cliv61-6.1.0-60.i386.rpm >/dev/null 2>&1\n", "",
     GOVERNOR_MEDIUM, 80, "", false, "", nullptr, "rpm"},
    // The server in an instance that qz3rspsetup made first, without the workload tables: no
    // question on them, and the set-up runs without -o.
    {"GovernorServerInAnExistingInstance", 0, [](Driver& d) { GovernorServerRun(d, false); },
     GOVERNOR_SERVER_SET "log_line 'xgvsetup -D SAMPLE -g IBMDEFAULTGROUP -n 0 -t xgvspace -r xgvresult -l /home/qz3inst1/xgv -s 2000$'\n"
     NO_LOCK COMPLETED RECORDED,
     TEAM_INSTANCE_FIRST, "", GOVERNOR_MEDIUM, 80, "", false, "", nullptr, "rpm"},
    // The same with the workload tables there: Yes to the question cleans them (-o), and the
    // set-up makes them afresh.
    {"GovernorServerCleansTheWorkloadTables", 0, [](Driver& d) { GovernorServerRun(d, true); },
     GOVERNOR_SERVER_SET "log_line 'xgvsetup -D SAMPLE .* -l /home/qz3inst1/xgv -s 2000 -o$'\n"
     "check 'TLV.WORKLOAD made afresh' grep -qx TLV.WORKLOAD /home/qz3inst1/sqllib/db/SAMPLE/tables\n"
     NO_LOCK COMPLETED RECORDED,
     TEAM_INSTANCE_FIRST TLV_PLANTED, "", GOVERNOR_MEDIUM, 80, "", false, "", nullptr, "rpm"},
    // ---- A governor server on a new instance
    // Its owner and fenced user made with their passwords, the instance with its services, the
    // workload account and service, and the server of the new instance on xgv1. The client is
    // installed first, so that qz3rspsetup takes the recorded file (it gives the packages).
    {"GovernorServerOnANewInstance", 0, GovernorNewInstanceRun,
     "installed qz3cliv61 qz3engn61 qz3xgva61 qz3xgvs61; instance xgvinst1\n"
     "user xgvinst1 xgvigrp1 /home/xgvinst1; password xgvinst1 Xgvi1.pw9\n"
     "user xgvfenc1 xgvfgrp1 /home/xgvfenc1; password xgvfenc1 Xgvf1.pw9\n"
     "check 'xgvfenc1 is the fenced user' grep -qx xgvfenc1 /home/xgvinst1/sqllib/fenced\n"
     "service qz3c_xgvinst1 50000; service QZ3_xgvinst1 60000\n"
     "user tlv tlvgrp /home/tlv; service xgv1 55000; accounts_consistent; report_lacks Failed\n"
     "check 'the server of xgvinst1 on xgv1' grep -qx 'xgvinst1 server xgv1' /var/qz3/v61/xgv.reg\n"
     "log_has '/usr/ZALqz3/V6.1/instance/xgvcrt -s -p xgv1 xgvinst1'; log_lacks xgvsetup\n"
     "check 'no governor keyword recorded' bash -c '! grep -q ^XGV /root/qz3setup.rsp'\n"
     "log_lacks Xgvi1.pw9; log_lacks Xgvf1.pw9\n" NO_LOCK COMPLETED RECORDED,
     "/bin/rpm -ivh " E2E_MEDIUM "/qz3cliv61-6.1.0-60.i386.rpm >/dev/null 2>&1\n", "", GOVERNOR_MEDIUM, 80, "", false,
     "", nullptr, "rpm"},
    // ---- A governor server beside one that exists already
    // The server of a second instance made first by the product's tools, on xgv1 under the
    // workload account: no service is asked for, and the new server is created on that service
    // without a second services entry or a new account.
    {"GovernorServerBesideAnExistingServer", 0, [](Driver& d) { GovernorServerRun(d, false, true); },
     GOVERNOR_SERVER_SET "check 'the earlier server stays' grep -qx 'qz3inst2 server xgv1' /var/qz3/v61/xgv.reg\n"
     "check 'one services entry of xgv1' test \"$(grep -c '^xgv1[[:space:]]' /etc/services)\" = 1\n"
     "log_lacks 'useradd'; log_lacks 'groupadd';\n"
     "check 'the service recorded as a comment' grep -qx '# XGV.SVCENAME = xgv1' /root/qz3setup.rsp\n"
     NO_LOCK COMPLETED RECORDED,
     TEAM_INSTANCE_FIRST EXISTING_SERVER, "", GOVERNOR_MEDIUM, 80, "", false, "", nullptr, "rpm"},
    // ---- Twins of the unattended cases
    // The same choices made through the windows, checked as the unattended case is.
    // Started by its full path from /, as remote-execution tools do: the instance commands start
    // the medium's qz3iexec by its path.
    {"TeamServerStartedByFullPathFromRoot", 0,
     [](Driver& d) { TeamWithAdmin(d, {.password = "Adm1.pw9"}); },
     TWIN_INSTANCE "user qz3fenc1 qz3fadm1 /home/qz3fenc1; user qz3as qz3asgrp /home/qz3as; listening 50000 qz3inst1\n"
     "log_has \"$medium/install/qz3iexec qz3inst1 . sqllib/qz3profile; qz3 update dbm cfg using svcename qz3c_qz3inst1\"\n"
     "log_has \"$medium/install/qz3iexec qz3as . sqllib/qz3profile; qz3admin start\"; log_lacks ./qz3iexec\n"
     "setting /var/qz3/v61/default.env QZ3ADMINSERVER qz3as\n" RECORDED,
     "", "", "", 80, "", false, TEAM_PASSWORDS "ADMIN.PASSWORD=Adm1.pw9\n", nullptr, "", "/"},
    {"SiteServerWithTheOwnerAsFencedUser", 0,
     [](Driver& d) {
       ServerInstance(d, "QZ3 Site Server", {.user = "qz3inst1", .password = "Fenc1.pw9"});
       WithoutAdminRunAndClose(d);
     },
     TWIN_INSTANCE "service qz3c_qz3inst1 50000; listening 50000 qz3inst1; no_user qz3fenc1\n"
     "check 'one account more' test \"$(($(wc -l </etc/passwd) - $(wc -l <$state/before/passwd)))\" = 1\n"
     "check 'the owner runs its own routines' grep -qx qz3inst1 /home/qz3inst1/sqllib/fenced\n" RECORDED,
     "", "", "", 80, "", false, "QZ3.PASSWORD=Inst1.pw9\n"},
    {"ClientWithEveryDocumentationLanguage", 0,
     [](Driver& d) {
       d.WaitFor("Install QZ3 products").Keys({"Space"}).Focus("Development Kit").Focus("Customize").Keys({"Tab"});
       d.Keys({"Enter"}).WaitFor("fr_FR").Press("Select all").Keep("every").Press("   OK   ");
       d.WaitFor("Install QZ3 products").Press("   OK   ");
       d.WaitFor("Create instances").Press("   OK   ").WaitFor("QZI1756W").Press("   OK   ");
       RunAndClose(d, {"QZI1756W"});
     },
     "check 'no command without a locale' bash -c '! grep -qE \"qz3insthtml *$\" \"$1\"' _ \"$log\"\n"
     "for l in en_US fr_FR de_DE es_ES it_IT pt_BR ja_JP.ujis; do check \"$l files\" test -s /usr/ZALqz3/V6.1/doc/$l/html/index.html; done\n"
     "check 'no files without a locale' test ! -e /usr/ZALqz3/V6.1/doc/html; log_count /doc/qz3insthtml 7\n"
     "report_line 'Control-centre help, English' Succeeded; report_line 'HTML library, Japanese' Succeeded\n"
     "report_lacks Failed; installed qz3hten61 qz3htja61 qz3kpq61; packages_match_log\n"
     "check 'the control centre recorded' grep -qx 'COMP = QZ3_CONTROL_CENTER' /root/qz3setup.rsp\n"
     "check 'the client named in a comment' grep -qE '^# parts of the products .*: .*qz3cliv61' /root/qz3setup.rsp\n"
     NO_LOCK COMPLETED RECORDED,
     "", "", "", 80, "", false, ""},
    {"LinkFileManagerAlone", 0,
     [](Driver& d) {
       d.WaitFor("Install QZ3 products").Press("QZ3 Link-File Manager").Keep("install").Press("   OK   ");
       d.WaitFor("Create the link-file manager").Keep("create").Press("   OK   ").WaitFor("QZI1754W").Press("   OK   ");
       RunAndClose(d, {"QZI1756W", "QZI1755W"});
     },
     "installed qz3fref61; packages_match_log; unchanged passwd group shadow services; report_lacks Failed\n" NO_LOCK
     COMPLETED RECORDED,
     "", "", "", 80, "", false, ""},
    {"ClusteredServerWithItsInterNodeService", 0,
     [](Driver& d) {
       ServerInstance(d, "QZ3 Clustered Server");
       WithoutAdminRunAndClose(d);
     },
     TWIN_INSTANCE "service qz3c_qz3inst1 50000; service QZ3_qz3inst1 60000; user qz3fenc1 qz3fadm1 /home/qz3fenc1\n"
     "installed qz3pext61\n" RECORDED,
     "", "", "", 80, "", false, TEAM_PASSWORDS},
    {"SampleDatabaseAndAutostartChosenInTheProperties", 0,
     [](Driver& d) {
       ServerCreate(d);
       d.Press("Create a database instance").WaitFor("qz3inst1").WaitFor("/home/qz3inst1");
       d.Press("Properties").WaitFor("Instance properties").WaitFor("[*] Start the instance");
       d.Press("Create the sample database").WaitFor("[*] Create the sample").Keep("properties").Press("   OK   ");
       d.WaitFor("Database instance owner");
       OwnerDialog(d, {.password = "Inst1.pw9"});
       FencedUser(d);
       WithoutAdminRunAndClose(d);
     },
     TWIN_INSTANCE "check 'the sample database' test -d /home/qz3inst1/sqllib/db/SAMPLE; log_has qz3sampl\n"
     "log_has '/usr/ZALqz3/V6.1/instance/qz3iset QZ3AUTOSTART=TRUE -i qz3inst1'; listening 50000 qz3inst1\n" RECORDED,
     "", "", "", 80, "", false, TEAM_PASSWORDS},
    // An existing user as the administration server's owner keeps its password, although one
    // is typed: the notice says it is ignored.
    {"ExistingAdministrationOwnerKeepsItsPassword", 0,
     [](Driver& d) {
       TeamWithAdmin(d, {.user = "qz3old1", .group = "qz3old1", .home = "/home/qz3old1", .password = "New1.pw9", .notice = "the password entered is ignored"});
     },
     TWIN_INSTANCE "password qz3old1 Old1.pw9; no_empty_password qz3old1\n"
     "report_count \"Set the user's password\" 2\n"
     "setting /var/qz3/v61/default.env QZ3ADMINSERVER qz3old1\n" RECORDED,
     "useradd -m qz3old1 && echo qz3old1:Old1.pw9 | chpasswd\n", "", "", 80, "", false,
     TEAM_PASSWORDS "ADMIN.PASSWORD=New1.pw9\n"},
    // No password typed for a new owner: the installer's default one, which is never shown.
    {"NewAdministrationOwnerWithoutPasswordGetsTheDefault", 0,
     [](Driver& d) {
       TeamWithAdmin(d, {.user = "qz3as2", .home = "/home/qz3as2", .notice = "the installer's default password"});
     },
     TWIN_INSTANCE "user qz3as2 qz3asgrp /home/qz3as2; password qz3as2 Dflt.pw9x\n"
     "log_lacks Dflt.pw9x\n"
     "report_count \"Set the user's password +Succeeded\" 3\n" RECORDED,
     "export QZ3IDEFPWD=Dflt.pw9x\n", "", "", 80, "", false, TEAM_PASSWORDS},
    // Without the setting, a new owner without a password gets a random one: the notice names
    // the user it is for, and the password never shows.
    {"NewAdministrationOwnerWithoutPasswordGetsARandomOne", 0,
     [](Driver& d) {
       TeamWithAdmin(d, {.user = "qz3as4", .home = "/home/qz3as4", .notice = "The new user qz3as4 gets a random"});
     },
     TWIN_INSTANCE "user qz3as4 qz3asgrp /home/qz3as4; no_empty_password qz3as4\n"
     "log_lacks \"installer's default\"\n"},
    {"UserIDWithoutHomeGetsTheDefaultHome", 0,
     [](Driver& d) {
       TeamWithAdmin(d, {.user = "qz3as3", .uid = "4800", .home = "", .notice = "the installer's default password"});
     },
     TWIN_INSTANCE "user qz3as3 qz3asgrp /home/qz3as3 4800; password qz3as3 Dflt.pw9x\n"
     "log_has 'useradd -g qz3asgrp -m -u 4800 qz3as3'\n" RECORDED,
     "export QZ3IDEFPWD=Dflt.pw9x\n", "", "", 80, "", false, TEAM_PASSWORDS},
    // The instance owner is given the user ID that useradd would choose for the fenced user.
    {"ProposedUserIDPassesOverOneGiven", 0,
     [](Driver& d) {
       ServerCreate(d);
       InstanceOwner(d, {.uid = "@next", .password = "Inst1.pw9"});
       FencedUser(d);
       WithoutAdminRunAndClose(d);
     },
     TWIN_INSTANCE "user qz3inst1 qz3iadm1 /home/qz3inst1 $next; user qz3fenc1 qz3fadm1 /home/qz3fenc1\n"
     "check 'the fenced user has another ID' test \"$(id -u qz3fenc1)\" != \"$next\"\n" RECORDED,
     "next=$(awk -F: '$3 >= 1000 && $3 < 60000 && $3 > m { m = $3 } END { print (m ? m + 1 : 1000) }' /etc/passwd)\n"
     "echo $next >\"$case_dir/next\"\n",
     "", "", 80, "", false, TEAM_PASSWORDS},
    // The administration server's owner renamed, its home left as proposed: the home follows
    // the name at OK, and the recorded file gives it to qz3rspsetup.
    {"RenamedAdministrationOwnerTakesItsHomeAlong", 0,
     [](Driver& d) { TeamWithAdmin(d, {.user = "qz3adm9", .password = "Adm1.pw9"}); },
     TWIN_INSTANCE "user qz3adm9 qz3asgrp /home/qz3adm9; password qz3adm9 Adm1.pw9; no_user qz3as\n"
     "check 'no home /home/qz3as' test ! -e /home/qz3as\n"
     "check 'the home recorded' grep -qx 'ADMIN.HOME_DIRECTORY = /home/qz3adm9' /root/qz3setup.rsp\n" RECORDED,
     "", "", "", 80, "", false, TEAM_PASSWORDS "ADMIN.PASSWORD=Adm1.pw9\n"},
    {"GroupOfTheInstanceOwnerNamedAgain", 0,
     [](Driver& d) {
       TeamWithAdmin(d, {.user = "qz3as1", .group = "qz3iadm1", .home = "/home/qz3as1", .password = "Adm1.pw9"});
     },
     TWIN_INSTANCE "user qz3as1 qz3iadm1 /home/qz3as1; log_count 'groupadd' 2\n"
     "check 'one group qz3iadm1' test \"$(grep -c '^qz3iadm1:' /etc/group)\" = 1\n" RECORDED,
     "", "", "", 80, "", false, TEAM_PASSWORDS "ADMIN.PASSWORD=Adm1.pw9\n"},
    // The instance's tool fails: the rest of its group is cancelled, the accounts and the
    // packages stay, and the run ends with status 3.
    {"FailingInstanceToolCancelsItsGroup", 3,
     [](Driver& d) {
       ServerInstance(d, "QZ3 Team Server");
       WithoutAdminRunAndClose(d, {"QZI1756W", "QZI1755W"});
     },
     "report_line '.*' Failed; report_line '.*' Cancelled; log_has qz3icrt; log_has 'Result: failed with exit status'\n"
     "user qz3inst1 qz3iadm1 /home/qz3inst1; password qz3inst1 Inst1.pw9; user qz3fenc1 qz3fadm1 /home/qz3fenc1\n"
     "no_service qz3c_qz3inst1; installed qz3engn61; packages_match_log\n" NO_LOCK INCOMPLETE,
     "printf 'not a directory\\n' >/var/qz3\n"},
    {"SigtermWhileAPackageInstalls", 2, EndedWhileAPackageInstalls<SIGTERM>,
     "not_installed " CLIENT_PACKAGES "; log_has 'Result: cancelled by the user.'; log_has 'asked to end by SIGTERM'\n"
     "unchanged rpm passwd group shadow services; no_files_under /usr/ZALqz3\n" NOTHING_LEFT NO_LOCK FAILED,
     "", "", "--slow qz3jdbc61"},
    // The installer run from a copy of the medium that lacks the medium's mark: the packages come
    // from the directory typed. The setup makes the copy in the sandbox and runs the case from it.
    {"OffTheMediumTheDirectoryIsAskedFor", 0, ClientFromADirectoryTyped,
     "installed " CLIENT_PACKAGES "; packages_match_log; report_lacks Failed\n"
     "log_has '/bin/rpm -ivh /root/copy/qz3cliv61-6.1.0-60.i386.rpm'\n"
     "check 'the directory typed recorded' grep -qx 'INSTALL_SOURCE_PATH = /root/copy/' /root/qz3setup.rsp\n" NO_LOCK
         COMPLETED,
     "cp -a \"$medium\" /root/copy && rm -rf /root/copy/qz3medium && medium=/root/copy\n"},
    // A lock file that no running installer holds (one was killed outright) is taken over.
    {"LockLeftByAKilledInstallerIsTakenOver", 0, ClientRunAndClose,
     "installed qz3cliv61; log_has 'left by an installer that is no longer running'\n" NO_LOCK COMPLETED,
     "echo 999999 >/tmp/.qz3inst.lck\n"},
    // The previous log is kept, never through a link planted at the old log's name.
    {"PreviousLogIsKept", 0, ClientRunAndClose,
     "installed qz3cliv61; check 'the previous log is kept' grep -qx 'the previous run' /tmp/qz3setup.log.old\n"
     "check 'no link followed' test ! -L /tmp/qz3setup.log.old; check 'the link target is unchanged' cmp /etc/hostname $state/hostname\n"
     "log_line '^QZ3 installation completed: every task succeeded \\(exit status 0\\)\\. Ended '\n"
     "check 'the previous log is not the new one' bash -c '! grep -qF \"rpm -ivh\" /tmp/qz3setup.log.old'\n" COMPLETED,
     "echo 'the previous run' >/tmp/qz3setup.log; ln -s /etc/hostname /tmp/qz3setup.log.old; cp /etc/hostname $state/hostname\n"},
    // ---- Group IDs typed in a later owner's dialog
    // The administration server's group is given the ID that the fenced user's group was proposed
    // (the second free one above 100; the instance owner's group has the first): the proposal
    // gives way, and the recorded file gives the fenced group the ID it got.
    {"ProposedGroupIDPassesOverOneGiven", 0,
     [](Driver& d) { TeamWithAdmin(d, {.user = "qz3as1", .gid = "@free", .home = "/home/qz3as1", .password = "Adm1.pw9"}); },
     TWIN_INSTANCE "group qz3asgrp $free; user qz3as1 qz3asgrp /home/qz3as1; user qz3fenc1 qz3fadm1 /home/qz3fenc1\n"
     "check 'the fenced group has another ID' test \"$(getent group qz3fadm1 | cut -d: -f3)\" != \"$free\"\n"
     "check 'the fenced group ID recorded as made' grep -qx \"UDF.GID = $(getent group qz3fadm1 | cut -d: -f3)\" /root/qz3setup.rsp\n"
     RECORDED,
     "free=101; while getent group $free >/dev/null; do free=$((free + 1)); done\n"
     "free=$((free + 1)); while getent group $free >/dev/null; do free=$((free + 1)); done\n"
     "echo $free >\"$case_dir/free\"\n",
     "", "", 80, "", false, TEAM_PASSWORDS "ADMIN.PASSWORD=Adm1.pw9\n"},
    // The same for a user: the administration server's owner is given the user ID proposed for
    // the fenced user in the dialog before, which the fenced user gives up for another.
    {"ProposedUserIDGivenLaterToAnother", 0,
     [](Driver& d) { TeamWithAdmin(d, {.user = "qz3as1", .uid = "@fenced", .home = "/home/qz3as1", .password = "Adm1.pw9"}); },
     TWIN_INSTANCE "user qz3as1 qz3asgrp /home/qz3as1 $fenced; user qz3fenc1 qz3fadm1 /home/qz3fenc1\n"
     "check 'the fenced user has another ID' test \"$(id -u qz3fenc1)\" != \"$fenced\"\n"
     "check 'the fenced user ID recorded as made' grep -qx \"UDF.UID = $(id -u qz3fenc1)\" /root/qz3setup.rsp\n"
     RECORDED,
     // The instance owner is proposed the first free ID from 1000 on, the fenced user the next.
     "fenced=1000; while getent passwd $fenced >/dev/null; do fenced=$((fenced + 1)); done\n"
     "fenced=$((fenced + 1)); while getent passwd $fenced >/dev/null; do fenced=$((fenced + 1)); done\n"
     "echo $fenced >\"$case_dir/fenced\"\n",
     "", "", 80, "", false, TEAM_PASSWORDS "ADMIN.PASSWORD=Adm1.pw9\n"},
    // The fenced user names the group without an ID, the administration server's owner names it
    // with one: one group, with that ID, created once.
    {"GroupNamedByTwoOwnersIsCreatedOnce", 0,
     [](Driver& d) {
       TeamWithAdmin(d, {.user = "qz3as1", .group = "qz3shrd", .gid = "4702", .home = "/home/qz3as1", .password = "Adm1.pw9"},
                     {.group = "qz3shrd", .password = "Fenc1.pw9"});
     },
     TWIN_INSTANCE "group qz3shrd 4702; user qz3fenc1 qz3shrd /home/qz3fenc1; user qz3as1 qz3shrd /home/qz3as1\n"
     "log_count 'groupadd -g 4702 qz3shrd' 1; log_count 'groupadd' 2\n" RECORDED,
     "", "", "", 80, "", false, TEAM_PASSWORDS "ADMIN.PASSWORD=Adm1.pw9\n"},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path + ".new") << text;
  std::filesystem::rename(path + ".new", path);
}

// Until FILE exists (written by the sandbox's side); false after LIMIT.
bool WaitFile(const std::string& file, seconds limit) {
  auto end = TmuxPane::Clock::now() + limit;
  while (!std::filesystem::exists(file)) {
    if (TmuxPane::Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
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

// The sections of a machine state ("== NAME" and its lines) that NAMES lists; empty: all.
std::string Sections(const std::string& state, const std::string& names) {
  if (names.empty()) return state;
  std::istringstream lines(state);
  std::string kept;
  bool keep = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("== ", 0) == 0)
      keep = (" " + names + " ").find(" " + line.substr(3) + " ") != std::string::npos;
    if (keep) kept += line + "\n";
  }
  return kept;
}

// A typed password on a screen: the cases' "pw9", or "password" or "passwd" followed by ":" or
// "=" and a character other than a blank or an asterisk, in any letter case. (No std::regex: it
// warns under the sanitizer build.)
bool ShowsPassword(std::string screen) {
  for (char& ch : screen) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (screen.find("pw9") != std::string::npos) return true;
  for (const char* word : {"password", "passwd"})
    for (size_t at = screen.find(word); at != std::string::npos; at = screen.find(word, at + 1)) {
      size_t i = screen.find_first_not_of(' ', at + std::strlen(word));
      if (i == std::string::npos || (screen[i] != ':' && screen[i] != '=')) continue;
      i = screen.find_first_not_of(' ', i + 1);
      if (i != std::string::npos && screen[i] != '*') return true;
    }
  return false;
}

class Interactive : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the sandbox needs root";
  }
  void TearDown() override {
    for (const std::string& dir : made) RunTool("rm -rf " + Quoted(dir));
  }
  std::vector<std::string> made;
};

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
    medium = SharedMedium(E2E_MEDIUM, "qz3setup", QZ3_BUILD_DIR);
  }
  // The case's directories are written in sandboxes and read here: where no sandbox overlays.
  const std::string dir = ScratchDirectory(std::string("screen-") + c.name);
  made.push_back(dir);
  Write(dir + "/checks", c.checks);
  Write(dir + "/setup", c.setup);
  Write(dir + "/as", c.as);
  Write(dir + "/term", c.term);
  Write(dir + "/from", c.from);
  if (c.together) Write(dir + "/together", "");

  TmuxPane::Options options;
  options.columns = c.columns;
  options.timeout = seconds(20);
  TmuxPane pane(c.name,
                {QZ3_SOURCE_DIR "/tools/sandbox", "--", QZ3_SOURCE_DIR "/tests/e2e/runscreen", dir, medium},
                dir + "/screens", options);
  ASSERT_TRUE(pane.Started());
  TmuxPane* driven = &pane;
  std::unique_ptr<TmuxPane> other;
  if (c.together) {
    // The second installer joins the sandbox of the first; both start once "go" is written.
    ASSERT_TRUE(WaitFile(dir + "/ready", seconds(30))) << Read(dir + "/report");
    pid_t sandboxed = pane.FindProcess("runscreen");
    ASSERT_NE(sandboxed, 0);
    std::string start = "while [ ! -e " + TmuxPane::Quote(dir + "/go") + " ]; do sleep 0.01; done; cd " +
                        TmuxPane::Quote(medium + "/install") + " && exec env TERM=tmux QZ3ITRC=1 ./qz3setup";
    other = std::make_unique<TmuxPane>(
        std::string(c.name) + "-2",
        std::vector<std::string>{"nsenter", "--target", std::to_string(sandboxed), "--mount", "--pid", "--uts",
                                 "--net", "sh", "-c", start},
        dir + "/screens-2", options);
    ASSERT_TRUE(other->Started());
    Write(dir + "/go", "");
    // Exactly one runs: the scan of a first installation opens its install window; the other
    // is refused and ends at Enter, the lock of the one that runs left alone.
    auto outcome = [](TmuxPane& p) {
      std::string shown;
      p.WaitUntil(
          "the refusal or the install window",
          [&](const std::string& s) {
            if (s.find("QZI1507E") != s.npos) shown = "refused";
            if (s.find("Install QZ3 products") != s.npos) shown = "runs";
            return !shown.empty();
          },
          false, std::chrono::milliseconds(seconds(30)));
      return shown;
    };
    std::string first = outcome(pane), second = outcome(*other);
    ASSERT_TRUE((first == "runs" && second == "refused") || (first == "refused" && second == "runs"))
        << "the first " << first << ", the second " << second;
    TmuxPane& refused = first == "refused" ? pane : *other;
    driven = first == "runs" ? &pane : other.get();
    refused.Keep("refusal");
    refused.Keys({"Enter"});
    if (&refused == other.get()) {
      EXPECT_EQ(refused.ExitStatus(), 1);
    } else {
      EXPECT_TRUE(WaitFile(dir + "/ended", seconds(10)));
      EXPECT_EQ(Read(dir + "/ended"), "1\n");
    }
    pid_t running = driven->FindProcess("qz3setup");
    EXPECT_TRUE(running != 0 &&
                std::filesystem::exists("/proc/" + std::to_string(running) + "/root/tmp/.qz3inst.lck"))
        << "the refused installer took the lock of the one that runs";
  }

  Driver driver(*driven, dir);
  c.drive(driver);
  EXPECT_TRUE(driver.Ok());
  if (!driver.Ok()) return;  // the pane's end kills the sandbox and its installer
  // Every installer of the case has ended: the sandbox's side reads the screen, then checks.
  if (other && driven == other.get()) {
    EXPECT_EQ(other->ExitStatus(), c.status);
  }
  ASSERT_TRUE(WaitFile(dir + "/ended", seconds(60))) << "qz3setup did not end\n" << Read(dir + "/report");
  if (driven == &pane) {
    EXPECT_EQ(Read(dir + "/ended"), std::to_string(c.status) + "\n");
  }
  Write(dir + "/screen", pane.Joined());
  int checked = pane.ExitStatus();
  std::string report = Read(dir + "/report");
  EXPECT_EQ(checked, 0) << report;
  EXPECT_NE(report.find("checks: "), std::string::npos) << report;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("qz3setup ended", 0) == 0 || line.rfind("checks: ", 0) == 0) std::cout << line << "\n";
  // No typed password on any screen the case saw.
  for (const std::string& screens : {dir + "/screens", dir + "/screens-2"}) {
    if (!std::filesystem::exists(screens)) continue;
    for (const auto& f : std::filesystem::directory_iterator(screens))
      if (f.path().extension() == ".txt") {
        EXPECT_FALSE(ShowsPassword(Read(f.path()))) << "a password on " << f.path();
      }
  }
  if (c.rsp && checked == 0) {
    const std::string same = ScratchDirectory(std::string("rsp-") + c.name);
    made.push_back(same);
    Write(same + "/rsp", c.rsp);
    Write(same + "/status", "0\n");
    Write(same + "/checks", PACKAGES_RUN);
    ToolResult run = RunTool(ToolPath("sandbox") + " -- " + Quoted(QZ3_SOURCE_DIR "/tests/e2e/runcase") + " " +
                             Quoted(same) + " " + Quoted(medium));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Read(same + "/packages"), Read(dir + "/packages")) << "qz3rspsetup on\n" << c.rsp;
  }
  if (!c.replay || checked != 0) return;

  // The recorded file, passwords filled in, replayed unattended in a fresh sandbox: the same
  // machine state. The machine is first made as the case's was (its setup may install with
  // qz3rspsetup, which removes the response file: the recorded one is put in place after it);
  // the file passes qz3rspcheck there.
  const std::string recorded = Read(dir + "/recorded.rsp");
  ASSERT_FALSE(recorded.empty());
  const std::string again = ScratchDirectory(std::string("replay-") + c.name);
  made.push_back(again);
  Write(again + "/rsp", FillPasswords(recorded, c.replay));
  Write(again + "/status", "0\n");
  Write(
      again + "/setup",
      std::string(c.setup) +
          "install -m 0600 -o root -g root \"$case_dir/rsp\" /tmp/.qz3inst.rsp\n"
          "check 'qz3rspcheck finds no problem' bash -c 'cd \"$1/install\" && ./qz3rspcheck \"$2\"' _ \"$medium\" "
          "\"$case_dir/rsp\"\n");
  Write(again + "/checks", "machine_state \"$case_dir/state.replay\"\n");
  ToolResult replayed = RunTool(ToolPath("sandbox") + " -- " + Quoted(QZ3_SOURCE_DIR "/tests/e2e/runcase") + " " +
                                Quoted(again) + " " + Quoted(medium));
  EXPECT_EQ(replayed.status, 0) << replayed.output << "\n---- the file replayed\n" << Read(again + "/rsp");
  EXPECT_EQ(Sections(Read(again + "/state.replay"), c.replayCompares),
            Sections(Read(dir + "/state.interactive"), c.replayCompares))
      << Read(again + "/rsp");
}

INSTANTIATE_TEST_SUITE_P(Runs, Interactive, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
