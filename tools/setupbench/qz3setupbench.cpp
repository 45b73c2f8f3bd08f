// qz3setupbench: the same installation (the client alone) through qz3setup, driven in a tmux pane
// by what its screen shows, and through qz3rspsetup, each run in a fresh sandbox from MEDIUM.
// qz3setup measures itself (QZ3IPACE): the moment each key is answered on the screen, and each
// task command from its end to the next task's start. A key counts from the moment the driver
// sends it (tmux's delivery is in the figure), so the driver's waits for a settled screen are not. The summary
// holds them against their goals (10 ms median and 30 ms slowest a key; 2 ms from a command's end to the next
// task), beside the unattended run's wall time and own CPU (QZ3ICPU).
//
//   qz3setupbench MEDIUM WORKDIR RUNS   (as root, outside a sandbox or inside one)
//
// Each run calls itself inside tools/sandbox as "--unattended MEDIUM WORKDIR" and "--interactive
// MEDIUM WORKDIR"; the sandbox starts in WORKDIR, so that a checkout under /tmp stays visible in
// it, and each side hands its figures back on standard output: what it writes to WORKDIR stays in
// the sandbox when WORKDIR lies in a tree the sandbox overlays (a checkout under /home or /opt).
// Exit status 0: every goal met; 3: a goal not met; 1: a run failed; 2: usage.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Tmux.h"

namespace {

using std::chrono::seconds;

constexpr double keyMedianGoal = 10, keySlowestGoal = 30, taskGoal = 2;  // ms

std::string read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string quote(const std::string& word) { return TmuxPane::Quote(word); }

// The command lines of a log, in order.
std::vector<std::string> commands(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(read(log));
  for (std::string line; std::getline(in, line);) {
    if (line != "Command:") continue;
    std::getline(in, line);  // the empty line after it
    if (std::getline(in, line)) lines.push_back(line);
  }
  return lines;
}

// The figures of one kind in TEXT: on each line that begins with PREFIX, the number after the
// first AFTER in it (AFTER empty: right after the prefix).
std::vector<double> figures(const std::string& text, const std::string& prefix, const std::string& after) {
  std::vector<double> found;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) {
    if (row.rfind(prefix, 0) != 0) continue;
    size_t at = row.find(after, prefix.size());
    if (at != std::string::npos) found.push_back(std::atof(row.c_str() + at + after.size()));
  }
  return found;
}

// The identifier of the warning that SCREEN shows in a dialog of its own ("QZInnnnW" below a
// "Warning" frame); empty when it shows none.
std::string warningOn(const std::string& screen) {
  size_t frame = screen.find("- Warning -");
  for (size_t at = screen.find("QZI", frame); frame != std::string::npos && at != std::string::npos;
       at = screen.find("QZI", at + 3)) {
    std::string id = screen.substr(at, 8);
    if (id.size() == 8 && id[7] == 'W' && std::all_of(id.begin() + 3, id.begin() + 7, ::isdigit)) return id;
  }
  return "";
}

// The shell line that runs PROGRAM from the medium's installer directory with SETTINGS and
// keeps its wall time (µs), standard error and log in WORK, named after it.
std::string timedRun(const std::string& medium, const std::string& work, const std::string& program,
                     const std::string& settings) {
  const std::string named = quote(work + "/" + program);
  return "cd " + quote(medium + "/install") + " && s=$(date +%s%N); " + settings + " ./" + program + " 2>" +
         named + ".err; status=$?; e=$(date +%s%N); echo $(( (e - s) / 1000 )) >" + named +
         ".us; cp /tmp/qz3setup.log " + named + ".log; exit $status";
}

// In the sandbox: the figures of PROGRAM's run on standard output, for the side outside: its wall
// time ("wall-us N"), its standard error (the lines of QZ3ICPU or QZ3IPACE) and its log's command
// lines ("command: LINE").
void handBack(const std::string& work, const std::string& program) {
  std::printf("wall-us %s", read(work + "/" + program + ".us").c_str());
  std::fputs(read(work + "/" + program + ".err").c_str(), stdout);
  for (const std::string& line : commands(work + "/" + program + ".log"))
    std::printf("command: %s\n", line.c_str());
}

// In the sandbox: qz3rspsetup with the choices that ticking the client in the install window
// makes.
int unattended(const std::string& medium, const std::string& work) {
  std::ofstream(work + "/client.rsp") << "PROD = CLIENT_RUNTIME\nCOMP = JAVA_SUPPORT\n";
  std::string line = "install -m 0600 " + quote(work + "/client.rsp") + " /tmp/.qz3inst.rsp && " +
                     timedRun(medium, work, "qz3rspsetup", "QZ3ICPU=1") + " >/dev/null";
  if (std::system(("sh -c " + quote(line)).c_str()) != 0) return 1;
  handBack(work, "qz3rspsetup");
  return 0;
}

// Drives qz3setup's pane step by step; a warning met on the way (QZI1756W: no instance is
// created) is answered with OK, as a person going on would.
class Driver {
 public:
  explicit Driver(TmuxPane& on) : pane(on) {}
  bool ok = true;
  std::vector<std::string> warnings;  // the identifiers answered, in order

  void See(const std::string& text, seconds limit = seconds(20)) {
    while (ok) {
      std::string screen;
      ok = pane.WaitUntil(
          "\"" + text + "\" or a warning",
          [&](const std::string& s) {
            screen = s;
            return s.find(text) != std::string::npos || !warningOn(s).empty();
          },
          false, limit);
      const std::string id = ok && screen.find(text) == std::string::npos ? warningOn(screen) : "";
      if (id.empty()) return;
      warnings.push_back(id);
      Press("   OK   ");
      if (ok) ok = pane.WaitGone(id);
    }
  }
  void Key(const std::string& name) {
    if (ok) pane.Keys({name});
  }
  // Tab until LABEL has the focus, then Enter.
  void Press(const std::string& label) {
    if (ok) ok = pane.FocusOn(label);
    Key("Enter");
  }

 private:
  TmuxPane& pane;
};

// In the sandbox: qz3setup in an 80 x 24 pane through the same choices, from the install window
// to the summary, the run, the status window and Close.
int interactive(const std::string& medium, const std::string& work) {
  TmuxPaneOptions options;
  options.privateTmp = false;  // the sandbox's /tmp is the run's own already
  options.poll = std::chrono::milliseconds(10);
  options.timeout = std::chrono::seconds(20);
  TmuxPane pane("qz3setupbench", {"sh", "-c", timedRun(medium, work, "qz3setup", "TERM=tmux QZ3IPACE=1")},
                work + "/screens", options);
  if (!pane.Started()) return 1;
  Driver d(pane);
  d.See("Install QZ3 products");
  d.Key("Space");
  d.Press("   OK   ");
  d.See("Create instances");
  d.Press("   OK   ");
  d.See("The installation will make these changes");
  d.Press("Continue");
  d.See("The installer is ready");
  d.Press("   OK   ");
  d.See("The installation completed", seconds(120));
  d.Key("Enter");
  d.See("Installation status");
  d.Press("   OK   ");
  d.See("[ Install ]");
  d.Press("Close");
  d.See("leave the QZ3 installer");
  d.Press("   OK   ");
  if (!d.ok || pane.ExitStatus() != 0) return 1;
  handBack(work, "qz3setup");
  for (const std::string& w : d.warnings) std::printf("warning: %s\n", w.c_str());
  for (TmuxPane::Clock::time_point t : pane.KeysSent())
    std::printf("sent-ms %.3f\n", std::chrono::duration<double, std::milli>(t.time_since_epoch()).count());
  return 0;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
double slowest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Runs MODE of this program in a fresh sandbox started in WORK; its standard output goes to
// `given`, its standard error to OUT.
bool sandboxed(const std::string& self, const std::string& mode, const std::string& medium,
               const std::string& work, const std::string& out, std::string& given) {
  std::string line = "cd " + quote(work) + " && " + quote(QZ3_SOURCE_DIR "/tools/sandbox") + " -- " + quote(self) +
                     " " + mode + " " + quote(medium) + " " + quote(work) + " 2>>" + quote(out);
  given.clear();
  std::FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) return false;
  char piece[4096];
  for (size_t n; (n = std::fread(piece, 1, sizeof piece, pipe)) > 0;) given.append(piece, n);
  return ::pclose(pipe) == 0;
}

// The lines of TEXT that begin with PREFIX, the prefix cut off.
std::vector<std::string> linesAfter(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);)
    if (row.rfind(prefix, 0) == 0) found.push_back(row.substr(prefix.size()));
  return found;
}

// The tree under /tmp that PATH lies in ("" when it lies elsewhere).
std::string tmpTree(const std::string& path) {
  if (path.rfind("/tmp/", 0) != 0) return "";
  return path.substr(0, path.find('/', 5));
}

std::string absolute(const char* path) {
  char resolved[PATH_MAX];
  return ::realpath(path, resolved) ? resolved : "";
}

int bench(const std::string& medium, const std::string& work, int runs) {
  const std::string self = absolute("/proc/self/exe");
  // The sandbox keeps one tree under /tmp visible, the one it starts in.
  std::set<std::string> trees;
  for (const std::string& p : {self, medium, work, std::string(QZ3_SOURCE_DIR)})
    if (!tmpTree(p).empty()) trees.insert(tmpTree(p));
  if (trees.size() > 1 || (trees.size() == 1 && tmpTree(work).empty())) {
    std::fprintf(stderr,
                 "qz3setupbench: the medium, the work directory, this program and its checkout must lie in one "
                 "tree under /tmp\n");
    return 1;
  }
  std::vector<double> keys, screens, tasks, rspWall, rspCpu, setupWall;
  std::set<std::string> answered;
  size_t warningsPerRun = 0;
  const std::string out = work + "/runs.out";
  std::remove(out.c_str());
  std::vector<std::string> a, b;
  for (int i = 1; i <= runs; ++i) {
    std::string rsp, setup;
    if (!sandboxed(self, "--unattended", medium, work, out, rsp) ||
        !sandboxed(self, "--interactive", medium, work, out, setup)) {
      std::fprintf(stderr, "qz3setupbench: run %d failed (%s, screens in %s/screens)\n", i, out.c_str(),
                   work.c_str());
      return 1;
    }
    std::vector<double> k = figures(setup, "qz3setup: key ", " answered in ");
    std::vector<double> t = figures(setup, "qz3setup: task command ", ", next step in ");
    std::vector<double> cpu = figures(rsp, "qz3rspsetup: own CPU ", "");
    std::vector<double> rw = figures(rsp, "wall-us ", ""), sw = figures(setup, "wall-us ", "");
    if (k.empty() || t.empty() || cpu.empty() || rw.empty() || sw.empty()) {
      std::fprintf(stderr, "qz3setupbench: run %d: the installers reported no figures (%s)\n", i, out.c_str());
      return 1;
    }
    // The steady clock of this program and the installer's monotonic one are the same clock.
    std::vector<double> at = figures(setup, "qz3setup: key ", " ms, at "), sent = figures(setup, "sent-ms ", "");
    if (at.size() != sent.size()) {
      std::fprintf(stderr, "qz3setupbench: run %d: qz3setup answered %zu keys, the driver sent %zu\n", i,
                   at.size(), sent.size());
      return 1;
    }
    for (size_t j = 0; j < at.size(); ++j) screens.push_back(at[j] - sent[j]);
    keys.insert(keys.end(), k.begin(), k.end());
    tasks.insert(tasks.end(), t.begin(), t.end());
    rspCpu.push_back(cpu.back());
    rspWall.push_back(rw.back() / 1000);
    setupWall.push_back(sw.back() / 1000);
    std::vector<std::string> met = linesAfter(setup, "warning: ");
    warningsPerRun = met.size();
    answered.insert(met.begin(), met.end());
    a = linesAfter(rsp, "command: ");
    b = linesAfter(setup, "command: ");
    std::printf(
        "run %d: %zu keys, slowest %.2f ms to the screen; %zu task commands, slowest %.2f ms to the next step\n",
        i, at.size(), slowest(std::vector<double>(screens.end() - static_cast<long>(at.size()), screens.end())),
        t.size(), slowest(t));
  }
  if (a.empty() || a != b) {
    std::fprintf(stderr, "qz3setupbench: the two runs' command lines differ (%zu and %zu)\n", a.size(), b.size());
    return 1;
  }
  std::string ids;
  for (const std::string& w : answered) ids += (ids.empty() ? "" : ", ") + w;
  const bool keysMet = median(screens) <= keyMedianGoal && slowest(screens) <= keySlowestGoal;
  const bool tasksMet = slowest(tasks) <= taskGoal;
  auto verdict = [](bool met) { return met ? "met" : "not met"; };
  std::printf("setupbench: %d runs of the client installation (%zu commands), %zu warnings answered a run (%s):\n",
              runs, a.size(), warningsPerRun, ids.empty() ? "none" : ids.c_str());
  std::printf(
      "  key to screen          median %.2f ms, slowest %.2f ms of %zu keys (goal: %.0f ms median, %.0f ms "
      "slowest): %s\n",
      median(screens), slowest(screens), screens.size(), keyMedianGoal, keySlowestGoal, verdict(keysMet));
  std::printf(
      "    of it in qz3setup    median %.2f ms, slowest %.2f ms, from the end of the wait the key came in\n",
      median(keys), slowest(keys));
  std::printf("  command end to next    median %.2f ms, slowest %.2f ms of %zu commands (goal: %.0f ms): %s\n",
              median(tasks), slowest(tasks), tasks.size(), taskGoal, verdict(tasksMet));
  std::printf("  qz3rspsetup            %.0f ms wall, %.1f ms CPU of its own (medians)\n", median(rspWall),
              median(rspCpu));
  std::printf("  qz3setup               %.0f ms wall, the driver's waits for a settled screen included (median)\n",
              median(setupWall));
  return keysMet && tasksMet ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  if (argc == 4 && (mode == "--unattended" || mode == "--interactive")) {
    const char* inside = std::getenv("QZ3_SANDBOX");
    if (!inside || std::string(inside) != "1") {
      std::fprintf(stderr, "qz3setupbench: %s runs only inside tools/sandbox\n", mode.c_str());
      return 2;
    }
    return mode == "--unattended" ? unattended(argv[2], argv[3]) : interactive(argv[2], argv[3]);
  }
  const int runs = argc == 4 ? std::atoi(argv[3]) : 0;
  if (argc != 4 || runs < 1 || ::geteuid() != 0) {
    std::fprintf(stderr, "usage: qz3setupbench MEDIUM WORKDIR RUNS (as root)\n");
    return 2;
  }
  const std::string medium = absolute(argv[1]), work = absolute(argv[2]);
  if (medium.empty() || work.empty()) {
    std::fprintf(stderr, "qz3setupbench: no medium at %s or no work directory at %s\n", argv[1], argv[2]);
    return 2;
  }
  return bench(medium, work, runs);
}
