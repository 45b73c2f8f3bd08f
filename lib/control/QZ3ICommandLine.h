// The arguments of both installers: neither takes any, so every argument is answered with
// the usage or the version, and the program then ends without touching the system.
#pragma once

#include <cstdio>

#include "core/QZ3IVersion.h"

class QZ3ICommandLine {
 public:
  // What Handle answers when there is no argument: the program is to run.
  static constexpr int run = -1;
  static constexpr int statusUsage = 2;  // an argument other than --help and --version

  // The installer's version; its first two parts are the product's release (6.1).
  static const QZ3IVersion version;

  // Without arguments `run`. "--help" prints the usage and "--version" the release and the
  // installer's version to `out`, answering 0; anything else prints what was wrong and the
  // usage to `err`, answering `statusUsage`. `purpose` is the program's own paragraph of
  // the usage.
  static int Handle(const char* program, const char* purpose, int argc, const char* const* argv,
                    std::FILE* out = stdout, std::FILE* err = stderr);
};
