// A child's ending: the command ended whole, each of its processes asked and then made to end
// (see QZ3IShell.h).
#include "system/QZ3IShell.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/QZ3ITrace.h"

namespace {

// What /proc tells of a process: its state (0 when it is gone), parent, process group and
// start time (which tells it from a later process of the same ID). The name may hold blanks
// and parentheses.
struct ProcessInfo {
  char state = 0;
  pid_t parent = 0;
  pid_t group = 0;
  unsigned long long start = 0;
};

ProcessInfo processInfo(const char* pid) {
  std::string statPath = std::string("/proc/") + pid + "/stat";
  TypeFile stat(std::fopen(statPath.c_str(), "r"));
  char line[1024];
  if (!stat || !std::fgets(line, sizeof line, stat.get())) return {};
  const char* close = std::strrchr(line, ')');
  ProcessInfo info;
  // Fields 3 to 5, then 22 (the start time) after the sixteen between.
  if (!close ||
      std::sscanf(close + 1, " %c %d %d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &info.state, &info.parent, &info.group, &info.start) != 4)
    return {};
  return info;
}

// A process is known by its ID and its start time.
using Processes = std::map<pid_t, unsigned long long>;

// The processes of a command: those below `root` by the parent links that /proc shows, also
// those that left its group for a session of their own (su runs the tool so), and those of its
// process group that its parents left behind.
Processes commandProcesses(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  Processes all;
  Processes found;
  std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
  if (!proc) return {};
  while (dirent* entry = ::readdir(proc.get())) {
    pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0 || pid == root) continue;
    ProcessInfo info = processInfo(entry->d_name);
    if (info.state == 0) continue;
    children.emplace(info.parent, pid);
    all.emplace(pid, info.start);
    if (info.group == root) found.emplace(pid, info.start);
  }
  std::vector<pid_t> open{root};
  while (!open.empty()) {
    pid_t at = open.back();
    open.pop_back();
    auto [first, last] = children.equal_range(at);
    for (auto i = first; i != last; ++i) {
      found.emplace(i->second, all[i->second]);
      open.push_back(i->second);
    }
  }
  return found;
}

// Still running: there, the same process, neither a zombie nor dead.
bool isRunning(pid_t pid, unsigned long long start) {
  ProcessInfo info = processInfo(std::to_string(pid).c_str());
  return info.state != 0 && info.state != 'Z' && info.state != 'X' && info.start == start;
}

bool anyRunning(const Processes& processes) {
  for (const auto& [pid, start] : processes)
    if (isRunning(pid, start)) return true;
  return false;
}

// Stops the command's group and every process of it that runs, so that none starts another
// one between the look-up and the signal, and none leaves the tree (its parent ending first)
// before it is found. `known` gathers what is found; the answer is what was stopped.
std::set<pid_t> stopCommand(pid_t child, Processes& known) {
  ::kill(-child, SIGSTOP);
  ::kill(child, SIGSTOP);
  std::set<pid_t> stopped;
  for (int round = 0; round < 16; ++round) {
    for (const auto& entry : commandProcesses(child)) known.insert(entry);
    bool fresh = false;
    for (const auto& [pid, start] : known) {
      if (isRunning(pid, start) && stopped.insert(pid).second) {
        ::kill(pid, SIGSTOP);
        fresh = true;
      }
    }
    if (!fresh) break;
  }
  return stopped;
}

void signalCommand(pid_t child, const std::set<pid_t>& processes, int signal) {
  for (pid_t pid : processes) ::kill(pid, signal);
  ::kill(-child, signal);
  ::kill(child, signal);
}

// Ends a command whole: its process group and every process below it, also those that left
// the group for a session of their own (su runs the tool so). First each is asked to end
// (SIGTERM, then SIGCONT so that a stopped one acts on it) and given the grace to do so: rpm
// finishes the package it unpacks (it defers the signal out of its critical sections) instead
// of leaving a half-written file that no package owns. Whatever still runs then is killed.
// `between` runs while the command has its grace (the caller drains the command's output, so
// that a process blocked on a full pipe can end).
void endCommand(pid_t child, const std::function<void()>& between) {
  // Every process of the command seen so far. The child itself is not reaped yet: once it has
  // ended it stays a zombie.
  Processes known{{child, processInfo(std::to_string(child).c_str()).start}};
  std::set<pid_t> asked = stopCommand(child, known);
  signalCommand(child, asked, SIGTERM);
  signalCommand(child, asked, SIGCONT);
  const auto graceEnd = std::chrono::steady_clock::now() + std::chrono::seconds(QZ3IShell::endGraceSeconds);
  useconds_t pause = 2000;
  for (;;) {
    between();
    // One that a process started as the signal went out is asked too (also under the ID of
    // one that has ended).
    for (const auto& [pid, start] : commandProcesses(child)) {
      auto [at, fresh] = known.emplace(pid, start);
      if (fresh || at->second != start) {
        at->second = start;
        ::kill(pid, SIGTERM);
        ::kill(pid, SIGCONT);
      }
    }
    // A process that stopped itself after the signals went out (su does when the command it
    // runs has been stopped) is let go on again, to act on the termination.
    bool running = false;
    for (const auto& [pid, start] : known) {
      ProcessInfo info = processInfo(std::to_string(pid).c_str());
      if (info.state == 0 || info.state == 'Z' || info.state == 'X' || info.start != start) continue;
      running = true;
      if (info.state == 'T') ::kill(pid, SIGCONT);
    }
    if (!running) return;
    if (std::chrono::steady_clock::now() >= graceEnd) break;
    ::usleep(pause);
    if (pause < 100000) pause = pause * 2 > 100000 ? 100000 : pause * 2;
  }
  QZ3ITrace::Log("still running after the grace: killed");
  signalCommand(child, stopCommand(child, known), SIGKILL);
  // A killed process takes a moment to end: the command counts as ended once none of it runs
  // (at most two seconds; a process in an uninterruptible wait ends when that wait does).
  for (int wait = 0; wait < 200 && anyRunning(known); ++wait) ::usleep(10000);
}

}  // namespace

QZ3IShell::~QZ3IShell() {
  QZ3ITrace::Scope scope("QZ3IShell::~QZ3IShell()");
  // A background child never outlives its shell object: it would write into a pipe that
  // nobody reads any more.
  if (childAlive) {
    endCommand(child, [this] { drain(); });
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    childAlive = 0;
  }
  closePipe();
  // Only the swap file this object made goes: a shell that ran no shell command (an installer
  // refused because another runs) must not take away the running installer's output.
  if (madeSwap) ::unlink(swapFile.Print());
}

void QZ3IShell::Kill() {
  QZ3ITrace::Scope scope("QZ3IShell::Kill()");
  QZ3ITrace::Integer("child", child);
  // Only a child not yet reaped is signalled: its process ID may already belong to
  // another process. A command that could not start keeps its failure.
  endPending = 0;
  if (!childAlive) return;
  if (::kill(child, 0) != 0) {
    SetMessage(-1021);
    return;
  }
  int status = 0;
  // A command that has ended already keeps its own outcome; one that is ended here reads as
  // ended by a signal, also when it exits on its own once asked to (rpm with 143).
  pid_t wrc;
  while ((wrc = ::waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) QZ3ITrace::Log("Received interrupt...");
  int ended = 0;
  if (wrc == 0) {
    endCommand(child, [this] { drain(); });
    ended = 1;
    while ((wrc = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) QZ3ITrace::Log("Received interrupt...");
  }
  QZ3ITrace::Integer("wrc", wrc);
  if (wrc != child) {
    QZ3ITrace::Integer("errno", errno);
    SetMessage(-1023);
    return;
  }
  childAlive = 0;
  if (ended && !WIFSIGNALED(status)) {
    QZ3ITrace::Integer("status on its own end", status);
    status = W_EXITCODE(0, SIGTERM);
  }
  waitStatus = status;
  QZ3ITrace::Integer("status", waitStatus);
}
