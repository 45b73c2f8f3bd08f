// The installers' arguments (see QZ3ICommandLine.h).
#include "control/QZ3ICommandLine.h"

#include <getopt.h>

#include <cstring>
#include <string>

const QZ3IVersion QZ3ICommandLine::version(6, 1, 0, 60);

void QZ3ICommandLine::PrintUsage(std::FILE* to, const char* program, const char* purpose, int takes) {
  if (takes & takesFile) std::fprintf(to, "usage: %s [FILE]\n", program);
  if (takes & takesRemove)
    std::fprintf(to, "%s %s --remove [RECEIPT]\n", takes & takesFile ? "      " : "usage:", program);
  if (takes & (takesFile | takesRemove))
    std::fprintf(to, "       %s [--help | --version]\n", program);
  else
    std::fprintf(to, "usage: %s [--help | --version]\n", program);
  std::fprintf(to,
               "%s\n"
               "Run it as root, %s, from the install directory of the installation medium\n"
               "or by its full path from any directory.\n"
               "The log is /tmp/qz3setup.log; with QZ3ITRC set, the trace is /tmp/qz3setup.trc.\n"
               "Exit status: 0 completed, every task succeeded (or nothing was to be done);\n"
               "  1 refused before any change; 2 failed, and what the run had done was undone;\n"
               "  3 completed, but tasks failed that let the run go on (the status report names them);\n"
               "  other values: an internal error.\n",
               purpose,
               takes & takesFile     ? "with the response file or without arguments"
               : takes & takesRemove ? "without arguments, or with --remove"
                                     : "without arguments");
}

QZ3ICommandLine::Arguments QZ3ICommandLine::Parse(const char* program, const char* purpose, int takes, int argc,
                                                  const char* const* argv, std::FILE* out, std::FILE* err,
                                                  Usage usage) {
  // Above every character, so that optopt tells a long option from a short one.
  enum { help = 256, showVersion, trial, json, removal };
  static const option options[] = {
      {"help", no_argument, nullptr, help},      {"version", no_argument, nullptr, showVersion},
      {"trial", no_argument, nullptr, trial},    {"json", no_argument, nullptr, json},
      {"remove", no_argument, nullptr, removal}, {nullptr, 0, nullptr, 0}};
  Arguments given;
  auto refuse = [&](const std::string& argument) {
    std::fprintf(err, "%s: unexpected argument \"%s\"\n", program, argument.c_str());
    usage(err, program, purpose, takes);
    given.status = statusUsage;
    return given;
  };
  // Only long options: no short option is taken, so "-h" is refused as it stands.
  char** args = const_cast<char**>(argv);
  optind = 0;  // a fresh scan (glibc), also for a second call
  opterr = 0;
  bool helpAsked = false, versionAsked = false;
  for (;;) {
    // "-": every argument in its place, a file as code 1, whatever POSIXLY_CORRECT says.
    int c = getopt_long(argc, args, "-:", options, nullptr);
    if (c == -1) break;
    const char* argument = args[optind - 1];
    switch (c) {
      // A file, or the receipt of --remove (before or after it: held once the options are read).
      case 1:
        if (!(takes & (takesFile | takesRemove)) || given.file || !*optarg) return refuse(optarg);
        given.file = optarg;
        break;
      case help: helpAsked = true; break;
      case showVersion: versionAsked = true; break;
      case trial:
        if (!(takes & takesTrial) || given.trial || given.json) return refuse(argument);
        given.trial = true;
        break;
      case json:
        if (!(takes & takesJson) || given.json || given.trial) return refuse(argument);
        given.json = true;
        break;
      case removal:
        if (!(takes & takesRemove) || given.remove) return refuse(argument);
        given.remove = true;
        break;
      // A short option by its letter; a long one unknown or given a value as written.
      default:
        return refuse(optopt > 0 && optopt < 256 ? std::string("-") + static_cast<char>(optopt)
                                                 : std::string(argument));
    }
  }
  // --help and --version stand alone.
  if (helpAsked || versionAsked) {
    if (argc != 2) {
      const char* first = argv[1];
      bool firstIsAsk = std::strcmp(first, "--help") == 0 || std::strcmp(first, "--version") == 0;
      return refuse(firstIsAsk ? argv[2] : first);
    }
    if (helpAsked)
      usage(out, program, purpose, takes);
    else
      std::fprintf(out, "%s: QZ3 release %d.%d, installer version %d.%d.%d.%d\n", program, version.Part(0),
                   version.Part(1), version.Part(0), version.Part(1), version.Part(2), version.Part(3));
    given.status = 0;
    return given;
  }
  for (int i = optind; i < argc; ++i) {
    if (!(takes & (takesFile | takesRemove)) || given.file || !*argv[i]) return refuse(argv[i]);
    given.file = argv[i];
  }
  // A program that takes a receipt but no file takes it only with --remove.
  if (given.file && !given.remove && !(takes & takesFile)) return refuse(given.file);
  return given;
}
