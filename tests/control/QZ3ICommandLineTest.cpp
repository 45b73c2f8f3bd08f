// The installers' arguments: none runs the program; --help and --version answer 0 on standard
// output; anything else answers 2 on standard error with what was wrong and the usage.
#include "control/QZ3ICommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// What one call of QZ3ICommandLine::Handle produced. Handle writes to the streams it is given, so
// the tests pass temporary files and compare the status, the output and the error text together.
struct Call {
  int status;
  std::string out;
  std::string err;
};

// Rewinds first, because the stream stands at its end after writing. The character is kept as an
// int so that EOF stays distinct from every byte.
std::string Content(std::FILE* f) {
  std::string text;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

// Puts a program path in front of the arguments, so an empty list still gives an argc of 1, as in
// a real start.
Call Handle(std::vector<const char*> args) {
  args.insert(args.begin(), "./qz3rspsetup");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose), err(std::tmpfile(), std::fclose);
  int status = QZ3ICommandLine::Handle("qz3rspsetup", "Installs QZ3.", static_cast<int>(args.size()), args.data(),
                                       out.get(), err.get());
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
  // rfind from position 0 compares only the beginning, so more help text may follow.
  EXPECT_EQ(help.out.rfind("usage: qz3rspsetup [--help | --version]\nInstalls QZ3.\n", 0), 0u) << help.out;
  for (const char* status : {"0 completed", "1 refused", "2 failed", "3 completed, but tasks failed"})
    EXPECT_NE(help.out.find(status), std::string::npos) << status;
  EXPECT_EQ(help.err, "");

  Call version = Handle({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "qz3rspsetup: QZ3 release 6.1, installer version 6.1.0.60\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(QZ3ICommandLine::version, QZ3IVersion(6, 1, 0, 60));
}

TEST(QZ3ICommandLine, AnythingElseIsAUsageError) {
  struct Case {
    std::vector<const char*> args;
    // The argument the message has to quote. After a valid first option it is the second one,
    // since --help and --version are accepted only alone.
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
