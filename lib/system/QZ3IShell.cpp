// Child processes for the installer's outside commands (see QZ3IShell.h).
#include "system/QZ3IShell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IOutcome.h"

TypeVString QZ3IShell::swapFile = "/tmp/.qz3inst.swap";
int QZ3IShell::isRaised = 0;
int QZ3IShell::raisedFrom = 0;

namespace {

constexpr int pieceSize = 1024;  // bytes per read from the pipe
constexpr int pollMilliseconds = 100;
// The output pipe's size while a command is waited for: output between two drains fits.
constexpr int waitPipeBytes = 1 << 20;

// The command lines of the nwbindery registration carry a password between \' and \':
// traces show asterisks in its place.
std::string masked(const std::string& line) {
  static const std::string opening = "password \\'";
  static const std::string closing = "\\'";
  std::string text = line;
  size_t at = 0;
  while ((at = text.find(opening, at)) != std::string::npos) {
    size_t start = at + opening.size();
    size_t end = text.find(closing, start);
    if (end == std::string::npos) end = text.size();
    text.replace(start, end - start, "********");
    at = start + 8;
  }
  return text;
}

// Writes all of `text` to `fd`, repeating short and interrupted writes; 0 when the pipe is
// full (non-blocking descriptor) or broken, with `done` telling how far it came.
int writeAll(int fd, const char* text, size_t length, size_t& done) {
  while (done < length) {
    ssize_t n = ::write(fd, text + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    done += static_cast<size_t>(n);
  }
  return 1;
}

// Writes the rest of a started command's input. A command that has closed its input or ended
// gives EPIPE here, never SIGPIPE: by default that would end the installer, and the installers
// catch it as their own output closed. The signal this write raised is taken back before the
// mask is restored.
int writeToCommand(int fd, const char* text, size_t length, size_t& done) {
  sigset_t brokenPipe, before, pending;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  if (::pthread_sigmask(SIG_BLOCK, &brokenPipe, &before) != 0) return writeAll(fd, text, length, done);
  int rc = writeAll(fd, text, length, done);
  if (!sigismember(&before, SIGPIPE) && ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
    timespec none{};
    while (::sigtimedwait(&brokenPipe, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return rc;
}

int setBlocking(int fd, int blocking) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return 0;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0 ? 1 : 0;
}


// The file actions or the attributes of one spawn, destroyed with it.
template <typename T, int (*Init)(T*), int (*Destroy)(T*)>
class SpawnObject {
 public:
  SpawnObject() : made(Init(&object) == 0) {}
  ~SpawnObject() {
    if (made) Destroy(&object);
  }
  SpawnObject(const SpawnObject&) = delete;
  SpawnObject& operator=(const SpawnObject&) = delete;
  explicit operator bool() const { return made; }
  T& get() { return object; }

 private:
  T object{};
  bool made;
};
using SpawnActions =
    SpawnObject<posix_spawn_file_actions_t, ::posix_spawn_file_actions_init, ::posix_spawn_file_actions_destroy>;
using SpawnAttributes = SpawnObject<posix_spawnattr_t, ::posix_spawnattr_init, ::posix_spawnattr_destroy>;

// The installer at the highest priority the system allows (-60, clamped) while it starts a
// child, which inherits it, and back where it was after.
class RaisedForSpawn {
 public:
  RaisedForSpawn() {
    errno = 0;
    before = ::getpriority(PRIO_PROCESS, 0);
    if (before == -1 && errno != 0) return;
    if (::setpriority(PRIO_PROCESS, 0, -60) != 0)
      QZ3ITrace::Integer("setpriority errno", errno);
    else
      raised = true;
  }
  ~RaisedForSpawn() {
    if (raised) ::setpriority(PRIO_PROCESS, 0, before);
  }
  RaisedForSpawn(const RaisedForSpawn&) = delete;
  RaisedForSpawn& operator=(const RaisedForSpawn&) = delete;

 private:
  int before = 0;
  bool raised = false;
};

// What execvp does with a file the system will not run (no "#!"): /bin/sh runs it, with the
// file's path, as found in PATH, before the command's arguments.
int spawnScript(pid_t* pid, const std::vector<std::string>& words, const posix_spawn_file_actions_t& actions,
                const posix_spawnattr_t& attributes) {
  std::string file = words.front();
  if (file.find('/') == std::string::npos) {
    const char* list = std::getenv("PATH");
    std::string directories = list ? list : "/bin:/usr/bin";
    size_t from = 0;
    for (;;) {
      size_t colon = directories.find(':', from);
      std::string directory = directories.substr(from, colon == std::string::npos ? colon : colon - from);
      std::string candidate = directory.empty() ? file : directory.append("/").append(file);  // empty: here
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
        file = candidate;
        break;
      }
      if (colon == std::string::npos) return ENOEXEC;
      from = colon + 1;
    }
  }
  std::vector<std::string> line{"/bin/sh", file};
  line.insert(line.end(), words.begin() + 1, words.end());
  std::vector<char*> argv;
  argv.reserve(line.size() + 1);
  for (std::string& a : line) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ::posix_spawn(pid, "/bin/sh", &actions, &attributes, argv.data(), environ);
}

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
  if (!close || std::sscanf(close + 1, " %c %d %d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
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

void QZ3IShell::Prepare(const char* commandLine) {
  QZ3ITrace::Scope scope("QZ3IShell::Prepare()");
  command = commandLine ? commandLine : "";
  arguments.clear();
  QZ3ITrace::String("command", masked(command.Str()).c_str());
}

void QZ3IShell::Prepare(const char* commandLine, const std::vector<std::string>& words) {
  Prepare(commandLine);
  arguments = words;
  QZ3ITrace::Integer("arguments", static_cast<int>(arguments.size()));
}

void QZ3IShell::SetExecuteInput(const char* text) {
  QZ3ITrace::Scope scope("QZ3IShell::SetExecuteInput()");
  input = text ? text : "";
  QZ3ITrace::Secret("input", input.Print());
}

void QZ3IShell::Execute(TypeExecution type) {
  QZ3ITrace::Scope scope("QZ3IShell::Execute()");
  QZ3ITrace::Integer("execCode", type);
  if (type == 4) type = 3;
  QZ3ITrace::Integer("execCode", type);
  executionType = type;
  if (type == 1 || type == 2)
    executeDirect(type);
  else if (type == 3)
    executeShell();
  else
    return;
  QZ3ITrace::Integer("status", waitStatus);
}

void QZ3IShell::executeDirect(TypeExecution type) {
  // The arguments prepared, or else the line split at every single space, so two spaces in a
  // row give an empty argument.
  std::vector<std::string> words = arguments;
  if (words.empty()) {
    words.emplace_back();
    for (char c : command.Str()) {
      if (c == ' ')
        words.emplace_back();
      else
        words.back() += c;
    }
  }
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& a : words) argv.push_back(a.data());
  argv.push_back(nullptr);

  if (childAlive) {
    // The caller started a new command without waiting for the last one: reap it if it
    // has ended, so that it does not stay a zombie.
    ::waitpid(child, nullptr, WNOHANG);
    childAlive = 0;
  }
  endPending = 0;
  closePipe();
  QZ3ITrace::Log("freed old descriptors");
  drained = "";
  waitStatus = 0;

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    SetMessage(-1020);
    return;
  }
  pipeRead.reset(ends[0]);
  pipeWrite.reset(ends[1]);
  QZ3ITrace::Integer("descriptor[0]", pipeRead.get());
  QZ3ITrace::Integer("descriptor[1]", pipeWrite.get());

  // Standard input is a pipe of its own: the parent drains the output pipe while the child
  // runs and would otherwise read the input back before the child does. The input is in
  // it before the child exists, and the child reads an end of file after it.
  TypeDescriptor inputRead, inputWrite;
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    SetMessage(-1020);
    return;
  }
  inputRead.reset(ends[0]);
  inputWrite.reset(ends[1]);
  size_t written = 0;
  const size_t inputLength = static_cast<size_t>(input.Strlen());
  if (inputLength > 0 && setBlocking(inputWrite.get(), 0)) {
    writeAll(inputWrite.get(), input.Print(), inputLength, written);
    setBlocking(inputWrite.get(), 1);
  }

  // posix_spawn starts the child without copying the installer's page tables (the kernel's
  // vfork); the child is the leader of a group of its own from its start: Cancel ends the
  // command and whatever it started, and the terminal's keys and hang-up reach the installer
  // only. The signal mask and the dispositions are what exec leaves of the installer's: the
  // ignored interrupt stays ignored, the caught hang-up and termination are the default again.
  SpawnActions actions;
  SpawnAttributes attributes;
  if (!actions || !attributes ||
      ::posix_spawn_file_actions_adddup2(&actions.get(), inputRead.get(), STDIN_FILENO) != 0 ||
      ::posix_spawn_file_actions_adddup2(&actions.get(), pipeWrite.get(), STDOUT_FILENO) != 0 ||
      ::posix_spawn_file_actions_adddup2(&actions.get(), pipeWrite.get(), STDERR_FILENO) != 0 ||
      ::posix_spawnattr_setflags(&attributes.get(), POSIX_SPAWN_SETPGROUP) != 0 ||
      ::posix_spawnattr_setpgroup(&attributes.get(), 0) != 0) {
    SetMessage(-1020);
    return;
  }
  pid_t pid = -1;
  int failed = 0;
  {
    // The child takes its priority from the installer as it starts: raised here for the spawn,
    // the command never runs at the normal priority, not even before its first instruction.
    RaisedForSpawn raised;
    failed = ::posix_spawnp(&pid, argv[0], &actions.get(), &attributes.get(), argv.data(), environ);
    // A file without "#!" that the system will not run is a script for /bin/sh, as execvp has it.
    if (failed == ENOEXEC) failed = spawnScript(&pid, words, actions.get(), attributes.get());
  }
  if (failed != 0) {
    // Reported as a child that could not execute the program: a failed command with exit
    // status 2 whose output is the internal error's text, the installer going on untouched.
    QZ3ITrace::Integer("spawn errno", failed);
    QZ3ITrace::Log("child failed to execute command");
    drained = internalErrorReport(-1022).c_str();
    waitStatus = W_EXITCODE(internalErrorStatus(-1022), 0);
    child = -1;
    endPending = type == executeBackground ? 1 : 0;  // Peek reports that end once
  } else {
    QZ3ITrace::Log("child re-routed stdin");
    QZ3ITrace::Log("child re-routed stdout");
    QZ3ITrace::Log("child re-routed stderr");
    child = pid;
    childAlive = 1;
  }
  QZ3ITrace::Integer("child", child);

  inputRead.reset();
  if (!failed && written < inputLength) writeToCommand(inputWrite.get(), input.Print(), inputLength, written);
  inputWrite.reset();
  input = "";
  setBlocking(pipeRead.get(), 0);
  // The parent never writes to the output pipe: with its write end closed, the pipe reports
  // a hang-up as soon as the child and its descendants have closed theirs.
  pipeWrite.reset();

  if (type == executeWait && !failed) waitForChild();
}

void QZ3IShell::waitForChild() {
  // Sleeps until the child ends, waking every 100 ms to drain the pipe (enlarged so that
  // what the child writes meanwhile fits): output that comes in many small pieces no longer
  // wakes the installer for each. After a drain that took a pipe's worth, the pipe's data
  // wakes it too, so that a child writing much more keeps running.
  // (The system call itself: this C library declares its wrapper for C only.)
  TypeDescriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
  if (!ended) {
    pollForChild();
    return;
  }
  int capacity = ::fcntl(pipeRead.get(), F_SETPIPE_SZ, waitPipeBytes);
  if (capacity <= 0) capacity = ::fcntl(pipeRead.get(), F_GETPIPE_SZ);
  size_t heavy = capacity > 0 ? static_cast<size_t>(capacity) / 2 : 32768;
  for (;;) {
    size_t before = drained.Str().size();
    drain();
    if (endOnInterrupt && IsInterrupted()) {
      Kill();
      break;
    }
    pollfd ready[2] = {{ended.get(), POLLIN, 0}, {pipeRead.get(), POLLIN, 0}};
    nfds_t watched = pipeRead && drained.Str().size() - before >= heavy ? 2 : 1;
    int n = ::poll(ready, watched, pollMilliseconds);
    if (n < 0 && errno != EINTR) {
      pollForChild();
      return;
    }
    if (n <= 0 || !(ready[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    int reaped = reapChild();
    if (reaped < 0) return;
    if (reaped > 0) break;
  }
  drain();
}

int QZ3IShell::reapChild() {
  int status = 0;
  // A stopped child has not ended: it is waited for until it ends or is killed.
  pid_t wrc = ::waitpid(child, &status, WNOHANG);
  if (wrc == child) {
    waitStatus = status;
    childAlive = 0;
    return 1;
  }
  if (wrc == 0) return 0;
  if (errno == EINTR) {
    QZ3ITrace::Log("Received interrupt...");
    return 0;
  }
  QZ3ITrace::Integer("wrc", wrc);
  QZ3ITrace::Integer("errno", errno);
  SetMessage(-1023);
  return -1;
}

void QZ3IShell::pollForChild() {
  // Waits in steps of at most 100 ms, draining the pipe between them: a child that writes
  // more than the pipe holds keeps running instead of blocking for ever.
  int hungUp = 0;
  useconds_t pause = 1000;
  for (;;) {
    drain();
    if (endOnInterrupt && IsInterrupted()) {
      Kill();
      break;
    }
    int reaped = reapChild();
    if (reaped < 0) return;
    if (reaped > 0) break;
    if (!hungUp && pipeRead) {
      pollfd ready{pipeRead.get(), POLLIN, 0};
      int n = ::poll(&ready, 1, pollMilliseconds);
      if (n > 0 && !(ready.revents & POLLIN)) hungUp = 1;
    } else {
      // Every writer has gone: the child is ending (or runs on without output), so look
      // again soon and then less and less often, up to the 100 ms step.
      ::usleep(pause);
      if (pause < 100000) pause = pause * 2 > 100000 ? 100000 : pause * 2;
    }
  }
  drain();
}

void QZ3IShell::drain() {
  if (!pipeRead) return;
  char piece[pieceSize + 1];
  for (;;) {
    ssize_t n = ::read(pipeRead.get(), piece, pieceSize);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    piece[n] = '\0';
    drained += piece;  // cut at the piece's first NUL byte
  }
}

void QZ3IShell::closePipe() {
  pipeRead.reset();
  pipeWrite.reset();
}

void QZ3IShell::executeShell() {
  // The redirections come first, so that they hold for every command of a list such as
  // "useradd ...; chmod ...", not only for its last one.
  TypeVString line;
  line.Format("ksh -c \"exec 1>>%s 2>>%s; %s\"", swapFile, swapFile, command);
  QZ3ITrace::String("s", masked(line.Str()).c_str());
  if (!createSwapFile()) {
    // Something at the swap path could not be replaced: run nothing rather than append
    // through it, and end the run with the file's error (the command's caller would take an
    // output that never came, a package scan's for "nothing installed").
    waitStatus = 1 << 8;
    swapRefused = 1;
    SetMessage(-3, swapFile);
    return;
  }
  swapRefused = 0;
  int rc = std::system(line.Print());
  if (rc == -1) {
    SetMessage(-1020);
    return;
  }
  waitStatus = rc;
}

int QZ3IShell::createSwapFile() {
  // Removed and created again, empty, root's and private, never through a planted link:
  // the shell's ">>" then appends to this very file.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ::unlink(swapFile.Print());
    TypeDescriptor fd(::open(swapFile.Print(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd) {
      ::fchmod(fd.get(), 0600);
      madeSwap = 1;
      return 1;
    }
    if (errno != EEXIST) break;
  }
  QZ3ITrace::Integer("swap file refused, errno", errno);
  return 0;
}

void QZ3IShell::Peek() {
  QZ3ITrace::Scope scope("QZ3IShell::Peek()");
  // Draining here too keeps a chatty child from blocking between two reads of the output.
  drain();
  if (endPending) {
    endPending = 0;
    SetMessage(Code::CommandEnded);
    return;
  }
  if (!childAlive) return;
  int status = 0;
  // Only an ended child is reported: a stopped one would read as a success.
  pid_t wrc = ::waitpid(child, &status, WNOHANG);
  QZ3ITrace::Integer("wrc", wrc);
  if (wrc == child) {
    waitStatus = status;
    if (!WIFSTOPPED(status)) childAlive = 0;
    SetMessage(Code::CommandEnded);
  } else if (wrc < 0 && errno == EINTR) {
    QZ3ITrace::Log("Received interrupt...");
  } else if (wrc != 0) {
    QZ3ITrace::Integer("errno", errno);
    SetMessage(-1023);
  }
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

char* QZ3IShell::GetExecuteCommand() { return command.Print(); }

char* QZ3IShell::GetMaskedCommand() {
  shown = masked(command.Str());
  return shown.Print();
}

char* QZ3IShell::GetExecuteOutput() {
  QZ3ITrace::Scope scope("QZ3IShell::GetExecuteOutput()");
  QZ3ITrace::Integer("executeCode", executionType);
  output = "";
  if (executionType == 1 || executionType == 2) {
    drain();
    output = drained;
    drained = "";
  } else if (executionType == 3) {
    readSwapFile();
  } else {
    SetMessage(-1026, executionType);
  }
  QZ3ITrace::String("output", output.Print());
  return output.Print();
}

void QZ3IShell::readSwapFile() {
  // The command did not run: its error is posted already.
  if (swapRefused) return;
  TypeDescriptor fd(::open(swapFile.Print(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  // Only a plain file is output: a directory put in its place reads as no output at all.
  if (fd && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.reset();
  TypeFile file(fd ? ::fdopen(fd.get(), "r") : nullptr);
  if (!file) {
    SetMessage(-3, swapFile);
    return;
  }
  fd.release();  // the stream owns it now
  char line[pieceSize];
  while (std::fgets(line, sizeof line, file.get())) output += line;
  if (std::ferror(file.get())) SetMessage(-3, swapFile);
}

TypeMessageCode QZ3IShell::GetExecuteStatus() {
  QZ3ITrace::Scope scope("QZ3IShell::GetExecuteStatus()");
  TypeMessageCode mc = Outcome::Succeeded;
  if (WIFSIGNALED(waitStatus))
    mc = Outcome::Killed;
  else if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) != 0)
    mc = Outcome::Failed;
  QZ3ITrace::Integer("mc", mc);
  return mc;
}

int QZ3IShell::IsSuccessful() { return GetExecuteStatus() == Outcome::Succeeded ? 1 : 0; }

int QZ3IShell::GetShellStatus() { return (waitStatus >> 8) & 0xff; }

void QZ3IShell::IncreasePriority() {
  QZ3ITrace::Scope scope("QZ3IShell::IncreasePriority()");
  if (!isRaised) {
    errno = 0;
    int now = ::getpriority(PRIO_PROCESS, 0);
    if (now != -1 || errno == 0) {
      raisedFrom = now;
      isRaised = 1;
    }
  }
  errno = 0;
  if (::nice(-60) == -1 && errno != 0) QZ3ITrace::Integer("errno", errno);
}

void QZ3IShell::DecreasePriority() {
  QZ3ITrace::Scope scope("QZ3IShell::DecreasePriority()");
  // After a raise, back to where the installer was: 60 steps down from the clamped top would
  // leave it, and every command it starts, at the lowest priority instead.
  if (isRaised) {
    isRaised = 0;
    if (::setpriority(PRIO_PROCESS, 0, raisedFrom) != 0) QZ3ITrace::Integer("errno", errno);
    return;
  }
  errno = 0;
  if (::nice(60) == -1 && errno != 0) QZ3ITrace::Integer("errno", errno);
}

char* QZ3IShell::GetCurrentPath() {
  QZ3ITrace::Scope scope("QZ3IShell::GetCurrentPath()");
  char directory[1024];
  path = ::getcwd(directory, sizeof directory) ? directory : "";
  QZ3ITrace::String("directory", path.Print());
  return path.Print();
}

char* QZ3IShell::GetParentPath(const char* fullPath) {
  QZ3ITrace::Scope scope("QZ3IShell::GetParentPath()");
  std::string text = fullPath ? fullPath : "";
  size_t slash = text.rfind('/');
  path = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
  QZ3ITrace::String("directory", path.Print());
  return path.Print();
}

char* QZ3IShell::GetEnvVariable(const char* name) {
  QZ3ITrace::Scope scope("QZ3IShell::GetEnvVariable()");
  const char* value = name ? std::getenv(name) : nullptr;
  environment = value ? value : "";
  QZ3ITrace::String("environment", environment.Print());
  return environment.Print();
}

void QZ3IShell::SetEnvVariable(const char* assignment) {
  QZ3ITrace::Scope scope("QZ3IShell::SetEnvVariable()");
  std::string text = assignment ? assignment : "";
  QZ3ITrace::String("assignment", text.c_str());
  // setenv keeps its own copy for the rest of the process; a text without '=' unsets the
  // name, as putenv does.
  size_t equals = text.find('=');
  if (equals == std::string::npos) {
    if (!text.empty()) ::unsetenv(text.c_str());
    return;
  }
  std::string name = text.substr(0, equals);
  if (!name.empty()) ::setenv(name.c_str(), text.c_str() + equals + 1, 1);
}
