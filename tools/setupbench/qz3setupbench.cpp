// qz3setupbench: the same installation (the client alone) through qz3setup, driven in a tmux pane
// by what its screen shows, and through qz3rspsetup, each in a fresh sandbox from MEDIUM. The
// interactive run's wall time, keys aside (the moments between a screen that waits for a key
// showing and the key being sent are taken out), is held against the unattended run's: at most
// 0.2 s more a task. Run by tools/setupbench, inside the sandbox (tmux keeps its socket in /tmp):
//
//   qz3setupbench MEDIUM WORKDIR RUNS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Tmux.h"

namespace {

using Clock = TmuxPane::Clock;
using Ms = std::chrono::duration<double, std::milli>;

std::string read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

// The sandbox's side: qz3setup or qz3rspsetup timed from its start to its end, in µs, then the
// log kept in WORK.
std::string sandboxed(const std::string& medium, const std::string& work, const std::string& program,
                      const std::string& prefix) {
  return QZ3_SOURCE_DIR "/tools/sandbox -- sh -c " +
         TmuxPane::Quote(prefix + "cd " + TmuxPane::Quote(medium + "/install") +
                         " && s=$(date +%s%N) && { TERM=tmux ./" + program +
                         "; } ; e=$(date +%s%N); echo $(( (e - s) / 1000 )) >" +
                         TmuxPane::Quote(work + "/" + program + ".us") + "; cp /tmp/qz3setup.log " +
                         TmuxPane::Quote(work + "/" + program + ".log"));
}

double unattended(const std::string& medium, const std::string& work) {
  // The client with the parts that ticking it in the install window selects.
  std::ofstream(work + "/client.rsp") << "PROD = CLIENT_RUNTIME\nCOMP = JAVA_SUPPORT\n";
  std::string line =
      sandboxed(medium, work, "qz3rspsetup",
                "install -m 0600 " + TmuxPane::Quote(work + "/client.rsp") + " /tmp/.qz3inst.rsp && ") +
      " >/dev/null 2>&1";
  if (std::system(line.c_str()) != 0) return -1;
  return std::atof(read(work + "/qz3rspsetup.us").c_str()) / 1000;
}

// Drives one pane and adds up the time the program had a screen up that waited for a key.
class Timed {
 public:
  explicit Timed(TmuxPane& on) : pane(on) {}
  bool ok = true;
  double waitingMs = 0;  // from a screen that waits for a key being seen to the key

  void See(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) {
    if (ok) ok = pane.WaitFor(text, limit);
    seen = Clock::now();
  }
  void Key(const std::string& name) {
    if (!ok) return;
    waitingMs += Ms(Clock::now() - seen).count();
    pane.Keys({name});
  }
  // Tab until LABEL has the focus (each Tab's answer counts as the program's), then Enter.
  void Press(const std::string& label) {
    if (!ok) return;
    waitingMs += Ms(Clock::now() - seen).count();
    ok = pane.FocusOn(label);
    seen = Clock::now();
    Key("Enter");
  }

 private:
  TmuxPane& pane;
  Clock::time_point seen = Clock::now();
};

// The whole wall time of qz3setup and the part of it that waited for keys, in ms.
bool interactive(const std::string& medium, const std::string& work, double& wallMs, double& waitingMs) {
  TmuxPaneOptions options;
  options.poll = std::chrono::milliseconds(2);
  options.timeout = std::chrono::seconds(20);
  std::remove((work + "/qz3setup.us").c_str());
  TmuxPane pane("qz3setupbench", {"sh", "-c", sandboxed(medium, work, "qz3setup", "")}, work + "/screens",
                options);
  if (!pane.Started()) return false;
  Timed d(pane);
  d.See("Install QZ3 products");
  d.Key("Space");
  d.Press("   OK   ");
  d.See("Create instances");
  d.Press("   OK   ");
  d.See("The installation will make these changes");
  d.Press("Continue");
  d.See("The installer is ready");
  d.Press("   OK   ");
  d.See("The installation completed");
  d.Key("Enter");
  d.See("Installation status");
  d.Press("   OK   ");
  d.See("[ Install ]");
  d.Press("Close");
  d.See("QZI1756W");
  d.Press("   OK   ");
  d.See("leave the QZ3 installer");
  d.Press("   OK   ");
  if (!d.ok || pane.ExitStatus() != 0) return false;
  wallMs = std::atof(read(work + "/qz3setup.us").c_str()) / 1000;
  waitingMs = d.waitingMs;
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: qz3setupbench MEDIUM WORKDIR RUNS\n");
    return 2;
  }
  const std::string medium = argv[1], work = argv[2];
  const int runs = std::max(1, std::atoi(argv[3]));
  std::vector<double> rsp, wall, waiting, aside;
  for (int i = 0; i < runs; ++i) {
    double u = unattended(medium, work), w = 0, k = 0;
    if (u < 0 || !interactive(medium, work, w, k)) {
      std::fprintf(stderr, "qz3setupbench: run %d failed (screens in %s/screens)\n", i + 1, work.c_str());
      return 1;
    }
    rsp.push_back(u);
    wall.push_back(w);
    waiting.push_back(k);
    aside.push_back(w - k);
    std::printf("run %d: qz3rspsetup %.0f ms, qz3setup %.0f ms of which %.0f ms waited for keys\n", i + 1, u, w,
                k);
  }
  std::vector<std::string> a = commands(work + "/qz3rspsetup.log"), b = commands(work + "/qz3setup.log");
  if (a.empty() || a != b) {
    std::fprintf(stderr, "qz3setupbench: the two runs' command lines differ (%zu and %zu)\n", a.size(), b.size());
    return 1;
  }
  const double tasks = double(a.size()), bound = 200 * tasks;
  const double extra = median(aside) - median(rsp);
  std::printf("tasks: %zu\n", a.size());
  std::printf("qz3rspsetup wall: %.0f ms (median of %d)\n", median(rsp), runs);
  std::printf("qz3setup wall: %.0f ms, waiting for keys %.0f ms, keys aside %.0f ms\n", median(wall),
              median(waiting), median(aside));
  std::printf("difference: %.0f ms (%.0f ms a task; bound %.0f ms, 200 ms a task): %s\n", extra, extra / tasks,
              bound, extra <= bound ? "within" : "OVER");
  return extra <= bound ? 0 : 1;
}
