// The installers' arguments (see QZ3ICommandLine.h).
#include "control/QZ3ICommandLine.h"

#include <cstring>

const QZ3IVersion QZ3ICommandLine::version(6, 1, 0, 60);

namespace {

void usage(std::FILE* to, const char* program, const char* purpose) {
  std::fprintf(to,
               "usage: %s [--help | --version]\n"
               "%s\n"
               "Run it as root, without arguments, from the install directory of the installation medium\n"
               "or by its full path from any directory.\n"
               "The log is /tmp/qz3setup.log; with QZ3ITRC set, the trace is /tmp/qz3setup.trc.\n"
               "Exit status: 0 completed, every task succeeded (or nothing was to be done);\n"
               "  1 refused before any change; 2 failed, and what the run had done was undone;\n"
               "  3 completed, but tasks failed that let the run go on (the status report names them);\n"
               "  other values: an internal error.\n",
               program, purpose);
}

}  // namespace

int QZ3ICommandLine::Handle(const char* program, const char* purpose, int argc, const char* const* argv,
                            std::FILE* out, std::FILE* err) {
  if (argc <= 1) return run;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    usage(out, program, purpose);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fprintf(out, "%s: QZ3 release %d.%d, installer version %d.%d.%d.%d\n", program, version.Part(0),
                 version.Part(1), version.Part(0), version.Part(1), version.Part(2), version.Part(3));
    return 0;
  }
  std::fprintf(err, "%s: unexpected argument \"%s\"\n", program, argc == 2 ? argv[1] : argv[2]);
  usage(err, program, purpose);
  return statusUsage;
}
