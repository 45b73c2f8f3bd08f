// The arguments of the installers and the checker, read with getopt_long: --help and --version
// alone, and where the program takes them a response FILE and the checker's --trial and --json,
// in any order, "--" ending the options; --remove with the receipt named or none (also with
// --trial). A program given nothing runs as it always has.
#pragma once

#include <cstdio>

#include "core/QZ3IVersion.h"

class QZ3ICommandLine {
 public:
  // What Parse answers in `status` when the program is to run.
  static constexpr int run = -1;
  static constexpr int statusUsage = 2;  // an argument that the program does not take

  // What a program takes beside --help and --version (or'ed).
  static constexpr int takesFile = 1;    // one response file by path
  static constexpr int takesTrial = 2;   // --trial
  static constexpr int takesJson = 4;    // --json (not with --trial)
  static constexpr int takesRemove = 8;  // --remove, with one RECEIPT or none (the newest); with --trial too

  // The installer's version; its first two parts are the product's release (6.1).
  static const QZ3IVersion version;

  struct Arguments {
    int status = run;            // run, or the exit status when the program ends at once
    const char* file = nullptr;  // the response file given; nullptr: none
    bool trial = false;
    bool json = false;
    bool remove = false;  // file is then the receipt given, nullptr: the newest
  };

  // The usage of a program: the synopsis lines of what it takes, then `purpose`, then the
  // common lines (how to start it, log, exit statuses).
  using Usage = void (*)(std::FILE* to, const char* program, const char* purpose, int takes);
  static void PrintUsage(std::FILE* to, const char* program, const char* purpose, int takes);

  // "--help" prints the usage and "--version" the release and the installer's version to
  // `out` (status 0); an argument not taken prints what was wrong and the usage to `err`
  // (status statusUsage); otherwise status `run` with what was given. `usage` prints the
  // program's usage (default PrintUsage). argv's order may be changed (getopt_long permutes).
  static Arguments Parse(const char* program, const char* purpose, int takes, int argc, const char* const* argv,
                         std::FILE* out = stdout, std::FILE* err = stderr, Usage usage = PrintUsage);

  // Parse for a program that takes nothing but --help and --version: its status.
  static int Handle(const char* program, const char* purpose, int argc, const char* const* argv,
                    std::FILE* out = stdout, std::FILE* err = stderr) {
    return Parse(program, purpose, 0, argc, argv, out, err).status;
  }
};
