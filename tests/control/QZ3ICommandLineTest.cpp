// The installers' arguments: none runs the program; --help and --version answer 0 on standard
// output; anything else answers 2 on standard error with what was wrong and the usage.
#include "control/QZ3ICommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the argument handling in-process: temporary files stand in for standard output and
// standard error, so a test can compare the status and the exact text of both. The early tests go
// through Handle, for a program that takes no file. The later ones go through ParseChecker, or a
// lambda like it, with a set of flags saying which arguments the program takes. Most tests walk a
// table of argument lists, and a refused list must be answered with the offending argument quoted.
struct Call {
  int status;
  std::string out;
  std::string err;
};

// Rewinding first matters twice over: it takes the position back to the start, and C requires a
// reposition between writing a stream and reading it. It also lets the same stream be read again
// with the same result.
std::string Content(std::FILE* f) {
  std::string text;
  std::rewind(f);
  // The character stays an int until it has been compared with EOF; as a char, a 0xFF byte could
  // pass for the end of the file.
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

// The list is taken by value, so putting argv[0] in front leaves the caller's table row alone. An
// empty list thus gives an argument count of 1, as a real start without arguments does.
Call Handle(std::vector<const char*> args) {
  args.insert(args.begin(), "./qz3rspsetup");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose),
      err(std::tmpfile(), std::fclose);
  int status = QZ3ICommandLine::Handle("qz3rspsetup", "Installs QZ3.", static_cast<int>(args.size()), args.data(),
                                       out.get(), err.get());
  // Both texts are copied out before the unique_ptrs close the temporary files, which deletes
  // them.
  return {status, Content(out.get()), Content(err.get())};
}

TEST(QZ3ICommandLine, NoArgumentRunsTheProgram) {
  Call c = Handle({});
  EXPECT_EQ(c.status, QZ3ICommandLine::run);
  EXPECT_EQ(c.out, "");
  EXPECT_EQ(c.err, "");
}

TEST(QZ3ICommandLine, HelpAndVersionAnswerOnStandardOutput) {
  Call help = Handle({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match at the start alone, so a result of 0 means "begins with"; the
  // text after these two lines is left open here.
  EXPECT_EQ(help.out.rfind("usage: qz3rspsetup [--help | --version]\nInstalls QZ3.\n", 0), 0u) << help.out;
  for (const char* status : {"0 completed", "1 refused", "2 failed", "3 completed, but tasks failed"})
    EXPECT_NE(help.out.find(status), std::string::npos) << status;
  EXPECT_EQ(help.err, "");

  Call version = Handle({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "qz3rspsetup: QZ3 release 6.1, installer version 6.1.0.60\n");
  EXPECT_EQ(version.err, "");
  // The constant and the printed line above are checked side by side: a new installer version has
  // to change both, and these two expectations with them.
  EXPECT_EQ(QZ3ICommandLine::version, QZ3IVersion(6, 1, 0, 60));
}

TEST(QZ3ICommandLine, AnythingElseIsAUsageError) {
  struct Case {
    std::vector<const char*> args;
    // The argument the message must quote. It need not be the first: in "--help --version" the
    // second is one too many, so that one is named.
    const char* named;
  } cases[] = {
      {{"-h"}, "-h"},
      {{"--helpme"}, "--helpme"},
      {{""}, ""},
      {{"--help", "--version"}, "--version"},
      {{"--version", "x"}, "x"},
  };
  for (const Case& k : cases) {
    Call c = Handle(k.args);
    EXPECT_EQ(c.status, QZ3ICommandLine::statusUsage) << k.named;
    EXPECT_EQ(c.out, "") << k.named;
    EXPECT_EQ(c.err.rfind(std::string("qz3rspsetup: unexpected argument \"") + k.named +
                              "\"\nusage: qz3rspsetup [--help | --version]\n",
                          0),
              0u)
        << c.err;
  }
}

}  // namespace

namespace {

// The checker's arguments: a file and its options in any order, "--" ending the options.
struct Parsed {
  // Outlives the argument vector it was parsed from. The arguments are string literals, so a file
  // pointer into them stays valid.
  QZ3ICommandLine::Arguments given;
  std::string out;
  std::string err;
};

Parsed ParseChecker(std::vector<const char*> args, int takes) {
  args.insert(args.begin(), "./qz3rspcheck");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose),
      err(std::tmpfile(), std::fclose);
  QZ3ICommandLine::Arguments given = QZ3ICommandLine::Parse(
      "qz3rspcheck", "Checks.", takes, static_cast<int>(args.size()), args.data(), out.get(), err.get());
  return {given, Content(out.get()), Content(err.get())};
}

// Leaves out takesRemove; the removal test below has a local constant of the same name that adds
// it.
constexpr int checker = QZ3ICommandLine::takesFile | QZ3ICommandLine::takesTrial | QZ3ICommandLine::takesJson;

TEST(QZ3ICommandLine, FileAndOptionsInAnyOrder) {
  struct Case {
    std::vector<const char*> args;
    const char* file;  // nullptr: none
    bool trial, json;
  } cases[] = {
      {{}, nullptr, false, false},
      {{"a.rsp"}, "a.rsp", false, false},
      {{"--json"}, nullptr, false, true},
      {{"--json", "a.rsp"}, "a.rsp", false, true},
      {{"a.rsp", "--json"}, "a.rsp", false, true},
      {{"a.rsp", "--trial"}, "a.rsp", true, false},
      {{"--trial", "/tmp/x y.rsp"}, "/tmp/x y.rsp", true, false},
      {{"--", "--json"}, "--json", false, false},
      {{"--json", "--", "-a.rsp"}, "-a.rsp", false, true},
      {{"-"}, "-", false, false},
  };
  // The same whether getopt is asked to stop at the first file or not.
  for (bool posixly : {false, true}) {
    // POSIXLY_CORRECT makes getopt stop at the first operand, so "a.rsp --json" would leave --json
    // unread as an option. The plain round comes first because the variable, once set, stays in
    // the process until the unsetenv after the loops.
    if (posixly) ::setenv("POSIXLY_CORRECT", "1", 1);
    for (const Case& k : cases) {
      Parsed p = ParseChecker(k.args, checker);
      // The empty row needs its own label, as args[0] of an empty vector is undefined.
      std::string what = std::string(posixly ? "POSIXLY_CORRECT " : "") + (k.args.empty() ? "(none)" : k.args[0]);
      EXPECT_EQ(p.given.status, QZ3ICommandLine::run) << what << p.err;
      // A missing file becomes "(none)" on both sides: a std::string must not be built from a null
      // pointer, and two char pointers would compare by address.
      EXPECT_EQ(p.given.file ? std::string(p.given.file) : "(none)", k.file ? k.file : "(none)") << what;
      EXPECT_EQ(p.given.trial, k.trial) << what;
      EXPECT_EQ(p.given.json, k.json) << what;
      EXPECT_EQ(p.out + p.err, "") << what;
    }
  }
  ::unsetenv("POSIXLY_CORRECT");
}

TEST(QZ3ICommandLine, WhatAProgramDoesNotTakeIsAUsageError) {
  struct Case {
    std::vector<const char*> args;
    int takes;
    // Of two options that exclude each other the later is named: "--trial --json" blames --json,
    // and the reverse order blames --trial. An option with a value is quoted whole, as
    // "--json=yes".
    const char* named;
  } cases[] = {
      {{"a.rsp", "b.rsp"}, checker, "b.rsp"},
      {{"--trial", "--json"}, checker, "--json"},
      {{"--json", "--trial"}, checker, "--trial"},
      {{"--json", "--json"}, checker, "--json"},
      {{"--json=yes"}, checker, "--json=yes"},
      {{"--plan", "a.rsp"}, checker, "--plan"},
      {{"-j"}, checker, "-j"},
      {{""}, checker, ""},
      {{"a.rsp", "--help"}, checker, "a.rsp"},
      {{"a.rsp"}, 0, "a.rsp"},
      {{"--json"}, QZ3ICommandLine::takesFile, "--json"},
      {{"--trial", "a.rsp"}, QZ3ICommandLine::takesFile | QZ3ICommandLine::takesJson, "--trial"},
  };
  for (const Case& k : cases) {
    Parsed p = ParseChecker(k.args, k.takes);
    EXPECT_EQ(p.given.status, QZ3ICommandLine::statusUsage) << k.named;
    EXPECT_EQ(p.out, "") << k.named;
    // The match stops after "usage: qz3rspcheck " because what follows depends on what the row's
    // program takes.
    EXPECT_EQ(
        p.err.rfind(std::string("qz3rspcheck: unexpected argument \"") + k.named + "\"\nusage: qz3rspcheck ", 0),
        0u)
        << p.err;
  }
}

TEST(QZ3ICommandLine, AProgramThatTakesAFileSaysSoInItsUsage) {
  Parsed p = ParseChecker({"--help"}, QZ3ICommandLine::takesFile);
  EXPECT_EQ(p.given.status, 0);
  // A program with arguments of its own gets a usage line for them ahead of the shared --help and
  // --version line.
  EXPECT_EQ(p.out.rfind("usage: qz3rspcheck [FILE]\n       qz3rspcheck [--help | --version]\nChecks.\n", 0), 0u)
      << p.out;
}

}  // namespace

// --remove with one receipt or none, in any order; not where the program does not take it. With
// --trial it is the trial of the removal; --json goes with one of them only.
TEST(QZ3ICommandLine, RemoveTakesOneReceiptOrNone) {
  using C = QZ3ICommandLine;
  auto parse = [](int takes, std::vector<const char*> args) {
    args.insert(args.begin(), "./qz3rspcheck");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose),
        err(std::tmpfile(), std::fclose);
    C::Arguments given =
        C::Parse("qz3rspcheck", "", takes, static_cast<int>(args.size()), args.data(), out.get(), err.get());
    return std::make_pair(given, Content(err.get()));
  };
  const int checker = C::takesFile | C::takesTrial | C::takesJson | C::takesRemove;
  struct Case {
    int takes;
    std::vector<const char*> args;
    int status;
    // For a usage error these two and the file are fillers; the loop compares them in rows that
    // expect run.
    bool remove, trial;
    const char* file;   // nullptr: none
    const char* named;  // the argument a usage error names
  };
  // clang-format off
  const Case cases[] = {
      {C::takesRemove, {"--remove"}, C::run, true, false, nullptr, ""},
      {C::takesRemove, {"--remove", "20270103T234512Z-01.json"}, C::run, true, false, "20270103T234512Z-01.json", ""},
      {C::takesRemove, {"r.json", "--remove"}, C::run, true, false, "r.json", ""},
      {checker, {"--json", "--remove", "--", "-r.json"}, C::run, true, false, "-r.json", ""},
      {checker, {"--trial", "--remove"}, C::run, true, true, nullptr, ""},
      {checker, {"--remove", "--trial"}, C::run, true, true, nullptr, ""},
      {checker, {"r.json", "--remove", "--trial"}, C::run, true, true, "r.json", ""},
      {checker, {"--trial", "--remove", "--", "--json"}, C::run, true, true, "--json", ""},
      {C::takesRemove, {"r.json"}, C::statusUsage, false, false, nullptr, "r.json"},
      {C::takesRemove, {"--remove", "a", "b"}, C::statusUsage, false, false, nullptr, "b"},
      {C::takesRemove, {"--remove", "--remove"}, C::statusUsage, false, false, nullptr, "--remove"},
      {checker, {"--trial", "--remove", "a", "b"}, C::statusUsage, false, false, nullptr, "b"},
      {checker, {"--trial", "--json", "--remove"}, C::statusUsage, false, false, nullptr, "--json"},
      {checker, {"--remove", "--json", "--trial"}, C::statusUsage, false, false, nullptr, "--trial"},
      {checker, {"--remove", "--trial", "--trial"}, C::statusUsage, false, false, nullptr, "--trial"},
      {C::takesTrial | C::takesFile, {"--trial", "--remove"}, C::statusUsage, false, false, nullptr, "--remove"},
      {C::takesFile, {"--remove"}, C::statusUsage, false, false, nullptr, "--remove"},
  };
  // clang-format on
  for (const Case& k : cases) {
    auto [given, err] = parse(k.takes, k.args);
    std::string shown;
    // Joins the whole row for the failure message, since many rows begin with the same option.
    for (const char* a : k.args) shown += std::string(" ") + a;
    EXPECT_EQ(given.status, k.status) << shown;
    if (k.status == C::run) {
      EXPECT_EQ(given.remove, k.remove) << shown;
      EXPECT_EQ(given.trial, k.trial) << shown;
      // Checked on every accepted row in place of a json column: a trial and JSON output never
      // come back together, though "--json --remove" is accepted.
      EXPECT_FALSE(given.json && given.trial) << shown;
      EXPECT_EQ(given.file ? std::string(given.file) : std::string("(none)"), k.file ? k.file : "(none)") << shown;
    } else {
      // The prefix ends at the closing quote, so one check serves rows with different flags and
      // hence different usage texts.
      EXPECT_EQ(err.rfind(std::string("qz3rspcheck: unexpected argument \"") + k.named + "\"", 0), 0u) << err;
    }
  }
  // The usage names the removal.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> usage(std::tmpfile(), std::fclose);
  C::PrintUsage(usage.get(), "qz3rspsetup", "Installs QZ3.", C::takesRemove);
  EXPECT_EQ(Content(usage.get())
                .rfind("usage: qz3rspsetup --remove [RECEIPT]\n       qz3rspsetup [--help | --version]\n", 0),
            0u)
      << Content(usage.get());
}
