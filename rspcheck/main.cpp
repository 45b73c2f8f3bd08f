// qz3rspcheck: checks a response file as qz3rspsetup reads, verifies and plans it, and prints
// every problem and the summary of what the installation would do on this host, changing
// nothing (with --json as one JSON document); with --trial, runs the installation (or with
// --remove the removal) in a throw-away sandbox of this machine.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "control/QZ3ICommandLine.h"
#include "rspsetup/QZ3Installer.h"
#include "system/QZ3ICatalog.h"

namespace {

void usage(std::FILE* to, const char*, const char*, int) {
  std::fputs(
      "usage: qz3rspcheck [--json] [FILE]\n"
      "       qz3rspcheck --trial [FILE]\n"
      "       qz3rspcheck [--json | --trial] --remove [RECEIPT]\n"
      "       qz3rspcheck [--help | --version]\n"
      "Checks the response file FILE (default /tmp/.qz3inst.rsp) as qz3rspsetup reads it, reports every\n"
      "problem with its line, and prints what qz3rspsetup would do on this host; it changes nothing and\n"
      "runs as any user. --json prints the same as one JSON document (qz3rspcheck(8) describes it).\n"
      "--trial runs the installation in a throw-away copy of this machine (root only) and reports what\n"
      "it changed. --remove prints what qz3rspsetup --remove would take back of the run of RECEIPT (a\n"
      "receipt in /var/lib/qz3/receipts, default the newest) and what it would keep or refuse (root only);\n"
      "with --trial it runs that removal in a throw-away copy and reports what it took back there.\n"
      "The options and FILE may come in any order; \"--\" ends the options.\n"
      "Run it from the install directory of the installation medium, or by its full path.\n"
      "Exit status: 0 qz3rspsetup would go ahead (--trial: the installation or removal completed);\n"
      "  1 it would not (--trial: it did not complete, or the trial could not be made), or the report\n"
      "  could not be written; 2 a usage error.\n",
      to);
}

// The trial's script "qz3trial", beside this program on the medium (found through /proc/self/exe,
// never through the current directory, argv[0] or PATH, so that a start by full path, through
// PATH or a link finds it), replaces this process. The file or receipt follows "--", so that a
// name beginning with "-" stays a name.
int trial(const char* file, bool remove) {
  const std::string dir = QZ3ICatalog::GetProgramDirectory();
  if (dir.empty()) {
    std::fprintf(stderr, "qz3rspcheck: the trial cannot find the program's own directory\n");
    return QZ3Installer::checkFailed;
  }
  const std::string script = dir + "/qz3trial";
  const char* args[5] = {script.c_str()};
  int n = 1;
  if (remove) args[n++] = "--remove";
  if (file) {
    args[n++] = "--";
    args[n++] = file;
  }
  args[n] = nullptr;
  ::execv(script.c_str(), const_cast<char* const*>(args));
  std::fprintf(stderr, "qz3rspcheck: the trial cannot start %s: %s\n", script.c_str(), std::strerror(errno));
  return QZ3Installer::checkFailed;
}

}  // namespace

int main(int argc, char** argv) {
  using C = QZ3ICommandLine;
  C::Arguments given = C::Parse("qz3rspcheck", "", C::takesFile | C::takesTrial | C::takesJson | C::takesRemove,
                                argc, argv, stdout, stderr, usage);
  if (given.status != C::run) return given.status;
  if (given.trial) return trial(given.file, given.remove);
  if (given.remove) {
    QZ3Installer plan(QZ3Installer::Removal{}, given.file, true,
                      given.json ? QZ3Installer::Output::Json : QZ3Installer::Output::Text);
    return plan.GetExitStatus();
  }
  // No trace: the check writes nothing under /tmp.
  QZ3Installer check(given.file, given.json ? QZ3Installer::Output::Json : QZ3Installer::Output::Text);
  // A report that did not reach its reader (a full disk, a closed pipe) fails the check.
  // The reason is told when the last write fails; an earlier one leaves only its mark.
  errno = 0;
  int flushed = std::fflush(stdout) == 0;
  if (!flushed || std::ferror(stdout)) {
    std::fprintf(stderr, "qz3rspcheck: the report could not be written to standard output%s%s\n",
                 flushed ? "" : ": ", flushed ? "" : std::strerror(errno));
    return QZ3Installer::checkFailed;
  }
  return check.GetExitStatus();
}
