// A program run in the pane of a private tmux server and driven as a person at the terminal
// drives it: keys typed, the screen read back, every wait a poll with a time-out. On a time-out
// the screen and the trace's tail go to standard error and into the case's result directory,
// which also keeps every screen that a capture saw.
//
//   TmuxPane pane("FocusRing", {QZ3_BIN_DIR "/qz3panel", "1"}, resultDir);
//   ASSERT_TRUE(pane.WaitFor("QZ3 Installer"));
//   ASSERT_TRUE(pane.FocusOn("Help"));
//   pane.Keys({"Enter"});
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

// How a pane runs its program.
struct TmuxPaneOptions {
  int columns = 80, lines = 24;
  std::vector<std::string> environment;  // NAME=VALUE settings for the program
  // The program gets a /tmp of its own, so that cases running side by side keep their traces,
  // logs and locks apart; the harness reads it through the program's /proc root.
  bool privateTmp = true;
  std::string trace = "/tmp/qz3setup.trc";  // tailed by Dump, as the program sees the path
  std::chrono::milliseconds timeout{5000};  // of every wait
  std::chrono::milliseconds poll{50};
};

class TmuxPane {
 public:
  using Clock = std::chrono::steady_clock;

  using Options = TmuxPaneOptions;

  // One reverse-video run of the screen: the focused panel.
  struct Highlight {
    int row = -1, column = -1;
    std::string text;
  };

  // Starts COMMAND (a program and its arguments, no shell) in a pane of the given size on a
  // tmux server of its own, named after NAME. RESULTDIR is emptied and made.
  TmuxPane(const std::string& name, const std::vector<std::string>& command, std::string resultDir,
           Options options = {})
      : server(name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++panes())),
        results(std::move(resultDir)),
        opts(std::move(options)) {
    Run({"rm", "-rf", results});
    Run({"mkdir", "-p", results});
    std::string program = "exec env";
    for (const std::string& setting : opts.environment) program += " " + Quote(setting);
    for (const std::string& word : command) program += " " + Quote(word);
    // A shell around the program keeps its trace beside the captures, then its exit status (more
    // dependable than the pane's, which tmux may miss under load), whole at once.
    std::string line =
        "sh -c " + Quote("(" + program + "); s=$?; cp " + Quote(opts.trace) + " " + Quote(results + "/trace") +
                         " 2>/dev/null; echo $s >" + Quote(results + "/status.new") + "; mv " +
                         Quote(results + "/status.new") + " " + Quote(results + "/status") + "; exit $s");
    if (opts.privateTmp) {
      // The trees under /tmp that the result directory and the command's paths lie in (a
      // checkout cloned there) would be hidden by the fresh /tmp: each is held open first and
      // bound back at its own path, as tools/sandbox does with its current directory.
      std::vector<std::string> held;
      std::vector<std::string> paths = command;
      paths.push_back(results);
      for (const std::string& path : paths) {
        if (path.rfind("/tmp/", 0) != 0) continue;
        const std::string tree = path.substr(0, path.find('/', 5));
        struct stat st {};
        if (tree.size() > 5 && ::stat(tree.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
            std::find(held.begin(), held.end(), tree) == held.end())
          held.push_back(tree);
      }
      std::string open, bind;
      for (size_t i = 0; i < held.size(); ++i) {
        const std::string fd = std::to_string(i + 3);
        open += "exec " + fd + "<" + Quote(held[i]) + " || exit 125; ";
        bind += "mkdir -p " + Quote(held[i]) + " && mount --no-canonicalize --bind /proc/self/fd/" + fd + " " +
                Quote(held[i]) + " && exec " + fd + "<&- || exit 125; ";
      }
      line = "exec unshare --mount --propagation private sh -c " +
             Quote(open + "mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 125; " + bind + "exec " + line);
    } else {
      line = "exec " + line;
    }
    // clang-format off
    std::vector<std::string> start = {"start-server", ";", "set", "-g", "default-terminal", "tmux-256color", ";",
                                      "set", "-g", "status", "off", ";", "set", "-g", "remain-on-exit", "on", ";",
                                      "new-session", "-d", "-s", "pane", "-x", std::to_string(opts.columns),
                                      "-y", std::to_string(opts.lines), line};
    // clang-format on
    started = Tmux(start).status == 0;
    if (started && Display("#{pane_width}x#{pane_height}") !=
                       std::to_string(opts.columns) + "x" + std::to_string(opts.lines)) {
      Dump("the pane does not have the size asked for");
      started = false;
    }
  }
  ~TmuxPane() { Tmux({"kill-server"}); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool Started() const { return started; }
  const std::string& ResultDir() const { return results; }

  // The screen, one line a row; with `attributes` the changes of attributes are in it as escape
  // sequences (reverse video is "\033[7m"). Every screen unlike the one before is kept.
  std::string Capture(bool attributes = false) {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "pane"};
    if (attributes) args.push_back("-e");
    std::string screen = Tmux(args).output;
    std::string& last = attributes ? lastAttributed : lastPlain;
    if (screen != last) {
      last = screen;
      char file[32];
      std::snprintf(file, sizeof file, "/%03d.%s", ++captures, attributes ? "ansi" : "txt");
      std::ofstream(results + file) << screen;
    }
    return screen;
  }

  // The screen as `capture-pane -J` gives it: a row that the terminal wrapped is one line again.
  std::string Joined() { return Tmux({"capture-pane", "-p", "-J", "-t", "pane"}).output; }

  // Keeps the screen as it is now as NAME.txt in the result directory.
  void Keep(const std::string& name) { std::ofstream(results + "/" + name + ".txt") << Capture(); }

  // Polls until HOLDS answers true for the screen, up to TIMEOUT (the options' when zero); on
  // the time-out dumps (naming WHAT) and answers false.
  bool WaitUntil(const std::string& what, const std::function<bool(const std::string&)>& holds,
                 bool attributes = false, std::chrono::milliseconds timeout = {}) {
    Clock::time_point end = Clock::now() + (timeout.count() > 0 ? timeout : opts.timeout);
    for (;;) {
      if (holds(Capture(attributes))) return true;
      if (Clock::now() >= end) break;
      std::this_thread::sleep_for(opts.poll);
    }
    Dump("timed out waiting for " + what);
    return false;
  }
  bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = {}) {
    return WaitUntil(
        "\"" + text + "\"", [&](const std::string& s) { return s.find(text) != std::string::npos; }, false,
        timeout);
  }
  bool WaitGone(const std::string& text) {
    return WaitUntil("\"" + text + "\" to go",
                     [&](const std::string& s) { return s.find(text) == std::string::npos; });
  }
  // Waits until the screen is no longer BEFORE (a key's effect has arrived).
  bool WaitChange(const std::string& before, bool attributes = false) {
    return WaitUntil(
        "the screen to change", [&](const std::string& s) { return s != before; }, attributes);
  }

  // Until the screen has stayed as it is for QUIET, at most the options' timeout: keys sent
  // before have had their effect (the installer reads a key within its longest pause, 127 ms),
  // so that a focus seen next is not one that a Tab still under way will move.
  void Settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(250)) {
    Clock::time_point end = Clock::now() + opts.timeout;
    std::string last = Capture(true);
    Clock::time_point since = Clock::now();
    while (Clock::now() < end) {
      std::this_thread::sleep_for(opts.poll);
      std::string now = Capture(true);
      if (now != last) {
        last = now;
        since = Clock::now();
      } else if (Clock::now() - since >= quiet) {
        return;
      }
    }
  }

  // Keys by their tmux names: "Tab", "BTab", "Up", "Down", "Left", "Right", "Space", "Enter",
  // "BSpace", "DC", "Home", "End", "PPage", "NPage", "F1".."F12".
  void Keys(std::initializer_list<std::string> names) {
    std::vector<std::string> args = {"send-keys", "-t", "pane"};
    args.insert(args.end(), names.begin(), names.end());
    sent.insert(sent.end(), names.size(), Clock::now());
    Tmux(args);
  }
  // The moment each key was sent (just before tmux is asked to send it), in order: Keys and Type
  // note one a key, FocusOn's Tabs included.
  const std::vector<Clock::time_point>& KeysSent() const { return sent; }
  // The pane's window made COLUMNS x LINES, as a person drags a terminal to a new size.
  void Resize(int columns, int lines) {
    Tmux({"resize-window", "-t", "pane", "-x", std::to_string(columns), "-y", std::to_string(lines)});
  }
  // The window back to its size at the start.
  void Resize() { Resize(opts.columns, opts.lines); }

  // TEXT typed character by character, as it stands.
  void Type(const std::string& text) {
    sent.insert(sent.end(), text.size(), Clock::now());
    Tmux({"send-keys", "-t", "pane", "-l", text});
  }

  // The first reverse-video run of the screen; no text when nothing is highlighted.
  Highlight Focused() { return FindHighlight(Capture(true)); }
  static Highlight FindHighlight(const std::string& screen) {
    Highlight h;
    std::istringstream rows(screen);
    std::string row;
    for (int y = 0; std::getline(rows, row); ++y) {
      size_t at = row.find("\033[7m");
      if (at == std::string::npos) continue;
      int column = 0;
      for (size_t i = 0; i < at; ++i) {
        if (row[i] == '\033')
          i = row.find_first_of("mABCDHJK", i);  // a sequence takes no cell
        else
          ++column;
      }
      size_t from = at + 4;
      h = {y, column, row.substr(from, row.find('\033', from) - from)};
      return h;
    }
    return h;
  }

  // Where the terminal's cursor stands: {column, row}.
  std::pair<int, int> Cursor() {
    std::string at = Display("#{cursor_x} #{cursor_y}");
    std::pair<int, int> xy{-1, -1};
    std::istringstream(at) >> xy.first >> xy.second;
    return xy;
  }

  // Tab until the highlighted panel shows LABEL (its own text or its associate label's),
  // at most one turn of the longest ring; dumps and answers false when it never does. The
  // focus is found by what the screen shows, never by counting.
  bool FocusOn(const std::string& label, int most = 60) {
    Settle();
    for (int step = 0; step <= most; ++step) {
      Highlight before;
      if (!WaitUntil(
              "a highlighted panel",
              [&](const std::string& s) {
                before = FindHighlight(s);
                return !before.text.empty();
              },
              true))
        return false;
      if (before.text.find(label) != std::string::npos) return true;
      Keys({"Tab"});
      if (!WaitUntil(
              "the focus to move on from \"" + before.text + "\"",
              [&](const std::string& s) {
                Highlight now = FindHighlight(s);
                return !now.text.empty() && (now.row != before.row || now.column != before.column);
              },
              true))
        return false;
    }
    Dump("no panel showing \"" + label + "\" took the focus");
    return false;
  }

  // Waits for the program to end; its exit status (128 + the signal that ended it), or -1 after
  // the time-out.
  int ExitStatus() {
    int status = -1;
    if (!WaitUntil("the program to end", [&](const std::string&) {
          std::ifstream(results + "/status") >> status;
          return status >= 0;
        }))
      return -1;
    return status;
  }

  // The program's process: the last of the pane's line of processes (below the shell that
  // waits for it); 0 once the pane is dead.
  pid_t ProgramPid() {
    std::string pid = Display("#{?pane_dead,0,#{pane_pid}}");
    pid_t p = pid.empty() ? 0 : static_cast<pid_t>(std::stol(pid));
    for (pid_t child = p; child != 0;) {
      p = child;
      std::ifstream children("/proc/" + std::to_string(p) + "/task/" + std::to_string(p) + "/children");
      child = 0;
      children >> child;
    }
    return p;
  }

  // A process named NAME (as /proc/PID/comm has it) among the pane's processes, nearest the
  // pane first; 0 when none runs.
  pid_t FindProcess(const std::string& name) {
    std::string top = Display("#{?pane_dead,0,#{pane_pid}}");
    std::vector<pid_t> queue;
    if (!top.empty() && top != "0") queue.push_back(static_cast<pid_t>(std::stol(top)));
    for (size_t i = 0; i < queue.size(); ++i) {
      std::string id = std::to_string(queue[i]), comm;
      std::getline(std::ifstream("/proc/" + id + "/comm"), comm);
      if (comm == name) return queue[i];
      std::ifstream children("/proc/" + id + "/task/" + id + "/children");
      for (pid_t child; children >> child;) queue.push_back(child);
    }
    return 0;
  }

  // The screen and the trace's last lines, to standard error and into the result directory.
  void Dump(const std::string& reason) {
    std::string screen = Tmux({"capture-pane", "-p", "-t", "pane"}).output;
    std::string trace;
    if (pid_t p = ProgramPid())
      trace = Run({"tail", "-n", "40", "/proc/" + std::to_string(p) + "/root" + opts.trace}).output;
    else
      trace = Run({"tail", "-n", "40", results + "/trace"}).output;
    // clang-format off
    std::vector<std::string> state = {"tmux", "-L", server, "-f", "/dev/null", "display", "-p", "-t", "pane",
                                      "dead #{pane_dead}, status #{pane_dead_status}, signal #{pane_dead_signal}, pid #{pane_pid}"};
    // clang-format on
    std::ostringstream text;
    text << "== " << reason << "\n== pane: " << Run(state, true).output << "== screen (" << results << ")\n"
         << screen << "== trace tail\n"
         << trace;
    std::fprintf(stderr, "%s", text.str().c_str());
    std::ofstream(results + "/dump.txt", std::ios::app) << text.str();
  }

  struct Result {
    int status;
    std::string output;
  };
  // Runs ARGS (no shell) and hands back the exit status and standard output (with standard
  // error after it when `errors` is set).
  static Result Run(const std::vector<std::string>& args, bool errors = false) {
    Result result{-1, ""};
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    if (errors) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child;
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    char buffer[8192];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    int raw = 0;
    if (spawned == 0 && ::waitpid(child, &raw, 0) == child && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    return result;
  }

  // WORD as one word for sh.
  static std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

 private:
  Result Tmux(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"tmux", "-L", server, "-f", "/dev/null"};
    all.insert(all.end(), args.begin(), args.end());
    return Run(all);
  }
  std::string Display(const std::string& format) {
    std::string out = Tmux({"display", "-p", "-t", "pane", format}).output;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // Panes made by this process: each has a server of its own, so that one never meets the
  // server of the one before it while that is still going away.
  static int& panes() {
    static int made = 0;
    return made;
  }

  std::string server, results;
  Options opts;
  bool started = false;
  int captures = 0;
  std::string lastPlain, lastAttributed;
  std::vector<Clock::time_point> sent;
};
