// A child's start: the command's words, its pipes and its input, the spawn at a raised priority
// (see QZ3IShell.h).
#include "system/QZ3IShell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/QZ3ITrace.h"
#include "system/QZ3ICommandEnvironment.h"

namespace {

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
// file's path, before the command's arguments.
int spawnScript(pid_t* pid, const std::string& file, const std::vector<std::string>& words,
                const posix_spawn_file_actions_t& actions, const posix_spawnattr_t& attributes,
                char* const* environment) {
  std::vector<std::string> line{"/bin/sh", file};
  line.insert(line.end(), words.begin() + 1, words.end());
  std::vector<char*> argv;
  argv.reserve(line.size() + 1);
  for (std::string& a : line) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ::posix_spawn(pid, "/bin/sh", &actions, &attributes, argv.data(), environment);
}

}  // namespace

void QZ3IShell::executeDirect(TypeExecution type) {
  std::vector<std::string> words = commandWords();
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

  TypeDescriptor inputRead, inputWrite;
  size_t written = 0;
  int failed = 0;
  if (!openPipes(inputRead, inputWrite, written) || !spawnChild(words, inputRead, failed)) return;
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
    childAlive = 1;
  }
  QZ3ITrace::Integer("child", child);

  inputRead.reset();
  const size_t inputLength = static_cast<size_t>(input.Strlen());
  if (!failed && written < inputLength) writeToCommand(inputWrite.get(), input.Print(), inputLength, written);
  inputWrite.reset();
  input = "";
  setBlocking(pipeRead.get(), 0);
  // The parent never writes to the output pipe: with its write end closed, the pipe reports
  // a hang-up as soon as the child and its descendants have closed theirs.
  pipeWrite.reset();

  if (type == executeWait && !failed) waitForChild();
}

std::vector<std::string> QZ3IShell::commandWords() const {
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
  return words;
}

int QZ3IShell::openPipes(TypeDescriptor& inputRead, TypeDescriptor& inputWrite, size_t& written) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    SetMessage(-1020);
    return 0;
  }
  pipeRead.reset(ends[0]);
  pipeWrite.reset(ends[1]);
  QZ3ITrace::Integer("descriptor[0]", pipeRead.get());
  QZ3ITrace::Integer("descriptor[1]", pipeWrite.get());

  // Standard input is a pipe of its own: the parent drains the output pipe while the child
  // runs and would otherwise read the input back before the child does. The input is in
  // it before the child exists, and the child reads an end of file after it.
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    SetMessage(-1020);
    return 0;
  }
  inputRead.reset(ends[0]);
  inputWrite.reset(ends[1]);
  const size_t inputLength = static_cast<size_t>(input.Strlen());
  if (inputLength > 0 && setBlocking(inputWrite.get(), 0)) {
    writeAll(inputWrite.get(), input.Print(), inputLength, written);
    setBlocking(inputWrite.get(), 1);
  }
  return 1;
}

int QZ3IShell::spawnChild(std::vector<std::string>& words, const TypeDescriptor& inputRead, int& failed) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& a : words) argv.push_back(a.data());
  argv.push_back(nullptr);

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
    return 0;
  }
  pid_t pid = -1;
  {
    // The child takes its priority from the installer as it starts: raised here for the spawn,
    // the command never runs at the normal priority, not even before its first instruction.
    // The program is looked up in the commands' own PATH and started with their own
    // environment: nothing of the caller's chooses it or reaches it.
    QZ3ICommandEnvironment commandEnvironment;
    const std::string program = commandEnvironment.Locate(words.front());
    RaisedForSpawn raised;
    failed = program.empty() ? ENOENT
                             : ::posix_spawn(&pid, program.c_str(), &actions.get(), &attributes.get(), argv.data(),
                                             commandEnvironment.Entries());
    // A file without "#!" that the system will not run is a script for /bin/sh, as execvp has it.
    if (failed == ENOEXEC)
      failed = spawnScript(&pid, program, words, actions.get(), attributes.get(), commandEnvironment.Entries());
  }
  if (failed == 0) child = pid;
  return 1;
}
