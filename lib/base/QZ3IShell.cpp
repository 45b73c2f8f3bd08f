// Child processes for the installer's outside commands (see QZ3IShell.h).
#include "base/QZ3IShell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/QZ3ITrace.h"

TypeVString QZ3IShell::swapFile = "/tmp/.qz3inst.swap";
int QZ3IShell::isRaised = 0;
int QZ3IShell::raisedFrom = 0;

namespace {

constexpr int pieceSize = 1024;  // bytes per read from the pipe
constexpr int pollMilliseconds = 100;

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

int setBlocking(int fd, int blocking) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return 0;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0 ? 1 : 0;
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

QZ3IShell::~QZ3IShell() {
  QZ3ITrace::Scope scope("QZ3IShell::~QZ3IShell()");
  // A background child never outlives its shell object: it would write into a pipe that
  // nobody reads any more.
  if (childAlive) {
    ::kill(child, SIGKILL);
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
  for (std::string& a : words) argv.push_back(a.data());
  argv.push_back(nullptr);

  if (childAlive) {
    // The caller started a new command without waiting for the last one: reap it if it
    // has ended, so that it does not stay a zombie.
    ::waitpid(child, nullptr, WNOHANG);
    childAlive = 0;
  }
  closePipe();
  QZ3ITrace::Log("freed old descriptors");
  drained = "";
  waitStatus = 0;

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    SetMessage(-1020);
    return;
  }
  pipeRead = ends[0];
  pipeWrite = ends[1];
  QZ3ITrace::Integer("descriptor[0]", pipeRead);
  QZ3ITrace::Integer("descriptor[1]", pipeWrite);

  // Standard input is a pipe of its own: the parent drains the output pipe while the child
  // runs and would otherwise read the input back before the child does. The input is in
  // it before the child exists, and the child reads an end of file after it.
  Descriptor inputRead, inputWrite;
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    SetMessage(-1020);
    return;
  }
  inputRead.fd = ends[0];
  inputWrite.fd = ends[1];
  size_t written = 0;
  const size_t inputLength = static_cast<size_t>(input.Strlen());
  if (inputLength > 0 && setBlocking(inputWrite.fd, 0)) {
    writeAll(inputWrite.fd, input.Print(), inputLength, written);
    setBlocking(inputWrite.fd, 1);
  }

  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid < 0) {
    SetMessage(-1020);
    return;
  }
  if (pid == 0) {
    if (::dup2(inputRead.fd, STDIN_FILENO) < 0) SetMessage(-1022);
    QZ3ITrace::Log("child re-routed stdin");
    if (::dup2(pipeWrite, STDOUT_FILENO) < 0) SetMessage(-1022);
    QZ3ITrace::Log("child re-routed stdout");
    if (::dup2(pipeWrite, STDERR_FILENO) < 0) SetMessage(-1022);
    QZ3ITrace::Log("child re-routed stderr");
    // The parent raises the child's priority too, but only once fork returns to it: raised here
    // as well, the command never starts at the normal priority.
    ::setpriority(PRIO_PROCESS, 0, -60);
    ::execvp(argv[0], argv.data());
    // The internal-error text goes out through the pipe and ends the child with status 2.
    QZ3ITrace::Log("child failed to execute command");
    SetMessage(-1022);
    ::_exit(2);
  }
  child = pid;
  childAlive = 1;
  QZ3ITrace::Integer("child", child);

  inputRead.reset();
  if (written < inputLength) writeAll(inputWrite.fd, input.Print(), inputLength, written);
  inputWrite.reset();
  input = "";
  setBlocking(pipeRead, 0);
  // The parent never writes to the output pipe: with its write end closed, the pipe reports
  // a hang-up as soon as the child and its descendants have closed theirs.
  ::close(pipeWrite);
  pipeWrite = -1;

  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(child), -60) != 0)
    QZ3ITrace::Integer("setpriority errno", errno);

  if (type == 2) waitForChild();
}

void QZ3IShell::waitForChild() {
  // Waits in steps of at most 100 ms, draining the pipe between them: a child that writes
  // more than the pipe holds keeps running instead of blocking for ever.
  int hungUp = 0;
  useconds_t pause = 1000;
  for (;;) {
    drain();
    int status = 0;
    pid_t wrc = ::waitpid(child, &status, WNOHANG | WUNTRACED);
    if (wrc == child) {
      waitStatus = status;
      if (!WIFSTOPPED(status)) childAlive = 0;
      break;
    }
    if (wrc < 0 && errno == EINTR) {
      QZ3ITrace::Log("Received interrupt...");
      continue;
    }
    if (wrc != 0) {
      QZ3ITrace::Integer("wrc", wrc);
      QZ3ITrace::Integer("errno", errno);
      SetMessage(-1023);
      return;
    }
    if (!hungUp && pipeRead >= 0) {
      pollfd ready{pipeRead, POLLIN, 0};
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
  if (pipeRead < 0) return;
  char piece[pieceSize + 1];
  for (;;) {
    ssize_t n = ::read(pipeRead, piece, pieceSize);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    piece[n] = '\0';
    drained += piece;  // cut at the piece's first NUL byte
  }
}

void QZ3IShell::closePipe() {
  if (pipeRead >= 0) ::close(pipeRead);
  if (pipeWrite >= 0) ::close(pipeWrite);
  pipeRead = pipeWrite = -1;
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
    int fd = ::open(swapFile.Print(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);
      ::close(fd);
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
  if (!childAlive) return;
  int status = 0;
  pid_t wrc = ::waitpid(child, &status, WNOHANG | WUNTRACED);
  QZ3ITrace::Integer("wrc", wrc);
  if (wrc == child) {
    waitStatus = status;
    if (!WIFSTOPPED(status)) childAlive = 0;
    SetMessage(13465005);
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
  // another process.
  if (!childAlive) return;
  if (::kill(child, SIGKILL) != 0) {
    SetMessage(-1021);
    return;
  }
  int status = 0;
  pid_t wrc;
  while ((wrc = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) QZ3ITrace::Log("Received interrupt...");
  QZ3ITrace::Integer("wrc", wrc);
  if (wrc != child) {
    QZ3ITrace::Integer("errno", errno);
    SetMessage(-1023);
    return;
  }
  childAlive = 0;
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
  int fd = ::open(swapFile.Print(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  // Only a plain file is output: a directory put in its place reads as no output at all.
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  std::unique_ptr<std::FILE, FileCloser> file(fd >= 0 ? ::fdopen(fd, "r") : nullptr);
  if (!file) {
    if (fd >= 0) ::close(fd);
    SetMessage(-3, swapFile);
    return;
  }
  char line[pieceSize];
  while (std::fgets(line, sizeof line, file.get())) output += line;
  if (std::ferror(file.get())) SetMessage(-3, swapFile);
}

TypeMessageCode QZ3IShell::GetExecuteStatus() {
  QZ3ITrace::Scope scope("QZ3IShell::GetExecuteStatus()");
  TypeMessageCode mc = 2001;
  if (WIFSIGNALED(waitStatus))
    mc = 2003;
  else if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) != 0)
    mc = 2002;
  QZ3ITrace::Integer("mc", mc);
  return mc;
}

int QZ3IShell::IsSuccessful() { return GetExecuteStatus() == 2001 ? 1 : 0; }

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
