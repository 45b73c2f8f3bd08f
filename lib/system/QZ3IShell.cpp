// Child processes for the installer's outside commands (see QZ3IShell.h): a command prepared, run
// through the Korn shell into the swap file, its output and outcome read back; the priority, the
// paths and the environment. A child's start is QZ3IShellStart.cpp, its wait QZ3IShellWait.cpp and
// its ending QZ3IShellEnd.cpp.
#include "system/QZ3IShell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/QZ3IPaceMeter.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3IOutcome.h"
#include "system/QZ3ICommandEnvironment.h"

TypeVString QZ3IShell::swapFile = "/tmp/.qz3inst.swap";
int QZ3IShell::isRaised = 0;
int QZ3IShell::raisedFrom = 0;

namespace {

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

}  // namespace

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
  QZ3IPaceMeter::CommandStarting();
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
  // As system(3) runs it, but with the commands' own environment: the caller's never reaches
  // the shells, nor chooses their start-up files.
  QZ3ICommandEnvironment commandEnvironment;
  char shell[] = "sh", option[] = "-c";
  char* argv[] = {shell, option, line.Print(), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, commandEnvironment.Entries()) != 0) {
    SetMessage(-1020);
    return;
  }
  int status = 0;
  pid_t ended;
  while ((ended = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (ended != pid) {
    SetMessage(-1023);
    return;
  }
  waitStatus = status;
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
