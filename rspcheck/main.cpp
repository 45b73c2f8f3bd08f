// qz3rspcheck: checks a response file as qz3rspsetup reads, verifies and plans it, and prints
// every problem and the summary of what the installation would do on this host, changing
// nothing; with --trial, runs the installation in a throw-away sandbox of this machine.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "control/QZ3ICommandLine.h"
#include "system/QZ3ICatalog.h"
#include "rspsetup/QZ3Installer.h"

namespace {

constexpr int statusUsage = QZ3ICommandLine::statusUsage;

void usage(std::FILE* to) {
  std::fputs(
      "usage: qz3rspcheck [FILE]\n"
      "       qz3rspcheck --trial [FILE]\n"
      "       qz3rspcheck [--help | --version]\n"
      "Checks the response file FILE (default /tmp/.qz3inst.rsp) as qz3rspsetup reads it, reports every\n"
      "problem with its line, and prints what qz3rspsetup would do on this host; it changes nothing and\n"
      "runs as any user. --trial runs the installation in a throw-away copy of this machine (root only)\n"
      "and reports what it changed.\n"
      "Run it from the install directory of the installation medium, or by its full path.\n"
      "Exit status: 0 qz3rspsetup would go ahead (--trial: the installation completed);\n"
      "  1 it would not (--trial: it did not complete, or the trial could not be made); 2 a usage error.\n",
      to);
}

// The trial's script "qz3trial", beside this program on the medium (found through /proc/self/exe,
// never through the current directory, argv[0] or PATH, so that a start by full path, through
// PATH or a link finds it), replaces this process.
int trial(const char* file) {
  const std::string dir = QZ3ICatalog::GetProgramDirectory();
  if (dir.empty()) {
    std::fprintf(stderr, "qz3rspcheck: the trial cannot find the program's own directory\n");
    return QZ3Installer::checkFailed;
  }
  const std::string script = dir + "/qz3trial";
  const char* args[] = {script.c_str(), file, nullptr};
  ::execv(script.c_str(), const_cast<char* const*>(args));
  std::fprintf(stderr, "qz3rspcheck: the trial cannot start %s: %s\n", script.c_str(), std::strerror(errno));
  return QZ3Installer::checkFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const char* file = nullptr;
  bool trialRun = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (argc == 2 && std::strcmp(a, "--help") == 0) {
      usage(stdout);
      return 0;
    }
    if (argc == 2 && std::strcmp(a, "--version") == 0) {
      const QZ3IVersion& v = QZ3ICommandLine::version;
      std::printf("qz3rspcheck: QZ3 release %d.%d, installer version %d.%d.%d.%d\n", v.Part(0), v.Part(1), v.Part(0),
                  v.Part(1), v.Part(2), v.Part(3));
      return 0;
    }
    if (std::strcmp(a, "--trial") == 0 && !trialRun && !file) {
      trialRun = true;
    } else if (a[0] != '-' && !file && *a) {
      file = a;
    } else {
      std::fprintf(stderr, "qz3rspcheck: unexpected argument \"%s\"\n", a);
      usage(stderr);
      return statusUsage;
    }
  }
  if (trialRun) return trial(file);
  // No trace: the check writes nothing under /tmp.
  QZ3Installer check(file);
  return check.GetExitStatus();
}
