// The test command itself, run as a newcomer runs it: from a fresh copy of this source tree in each
// folder people clone into, in a sandbox of the case's own (with a tmpfs of its own on a folder
// that the sandbox does not overlay), where tools/check --quick runs its stages and sums them up.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace {

struct Stage {
  std::string name, result;
};

// The stages of the summary that ends OUTPUT ("== summary", a line a stage, then the verdict),
// and that verdict; no stages when OUTPUT does not end so.
struct Summary {
  std::vector<Stage> stages;
  std::string verdict;
};

Summary SummaryOf(const std::string& output) {
  Summary summary;
  const size_t at = output.rfind("== summary\n");
  if (at == std::string::npos) return summary;
  std::istringstream lines(output.substr(at + 11));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, result, seconds, unit, rest;
    if (line.rfind("  ", 0) == 0 && words >> name >> result >> seconds >> unit && unit == "s" &&
        !(words >> rest) && seconds.find_first_not_of("0123456789") == std::string::npos) {
      summary.stages.push_back({name, result});
    } else if (summary.verdict.empty() && line.rfind("check: ", 0) == 0 && lines.peek() == EOF) {
      summary.verdict = line;
    } else {
      return {};
    }
  }
  return summary;
}

struct Case {
  const char* name;
  const char* place;    // the folder the copy lands in
  const char* tmpfs;    // a folder the case mounts a tmpfs on first ("" none), with its options
  const char* prepare;  // a shell line run in the copy before the check ("" none)
  const char* command;  // the check, run in the copy (with --jobs 3)
  int status;
  std::vector<Stage> stages;  // the summary; none when the check refuses before building
  const char* says;           // in the output
  const char* names = "";     // also in the output ("" nothing more)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<Stage> quickPassed = {
    {"shellcheck", "passed"}, {"format", "passed"}, {"build", "passed"}, {"place", "passed"}};

// clang-format off
const Case cases[] = {
    {"HomeSrc", "/home/qz3dev/src/qz3", "", "", "tools/check --quick", 0, quickPassed, "check: every stage passed"},
    {"OptSrc", "/opt/src/qz3", "", "", "tools/check --quick", 0, quickPassed, "check: every stage passed"},
    {"SrvBuild", "/srv/build/qz3", "/srv mode=0755", "", "tools/check --quick", 0, quickPassed, "check: every stage passed"},
    {"VarTmp", "/var/tmp/qz3", "", "", "tools/check --quick", 0, quickPassed, "check: every stage passed"},
    {"VarLib", "/var/lib/qz3dev/qz3", "", "", "tools/check --quick", 0, quickPassed, "check: every stage passed"},
    {"Tmp", "/tmp/qz3clone/qz3", "", "", "tools/check --quick", 0, quickPassed, "check: every stage passed"},
    // A stage that fails leaves the others to run; the summary says which failed.
    {"BrokenBuildRunsEveryStage", "/opt/src/qz3", "", "echo 'message(FATAL_ERROR \"broken\")' >>CMakeLists.txt",
     "tools/check --quick", 1, {{"shellcheck", "passed"}, {"format", "passed"}, {"build", "FAILED"}, {"place", "FAILED"}},
     "check: 2 stage(s) FAILED"},
    // A warning of the project's own code fails the build.
    {"WarningFailsTheBuild", "/opt/src/qz3", "", "printf 'static int qz3Unused;\\n' >>lib/core/QZ3ITimer.cpp",
     "tools/check --quick", 1, {{"shellcheck", "passed"}, {"format", "passed"}, {"build", "FAILED"}, {"place", "FAILED"}},
     "check: 2 stage(s) FAILED"},
    // A source laid out otherwise than .clang-format says fails the layout, which names it; what
    // it builds is sound, so the other stages pass.
    {"FormatDriftFailsTheCheck", "/opt/src/qz3", "", "printf 'namespace  {}\\n' >>lib/core/QZ3ITimer.cpp",
     "tools/check --quick", 1, {{"shellcheck", "passed"}, {"format", "FAILED"}, {"build", "passed"}, {"place", "passed"}},
     "check: 1 stage(s) FAILED",
     "format: these files drift from .clang-format (tools/format lays them out):\n  lib/core/QZ3ITimer.cpp\n"},
    // Where the check cannot work it says so in one line and builds nothing.
    {"NoexecIsRefused", "/srv/build/qz3", "/srv mode=0755,noexec", "", "sh tools/check --quick", 2, {},
     "lies on a file system mounted noexec, where nothing built can run: clone into a folder on one that allows it"},
    {"FullCheckInASandboxIsRefused", "/opt/src/qz3", "", "", "tools/check", 2, {},
     "check: runs in a sandbox already, where its own sandboxes would nest too deep: run tools/check on the machine"},
    {"BlankInThePathIsRefused", "/opt/my src/qz3", "", "", "tools/check --quick", 2, {},
     "check: '/opt/my src/qz3' holds a blank, which rpmbuild (making the medium's packages) cannot take: clone into"},
    {"QuoteInThePathIsRefused", "/opt/o'neil/qz3", "", "", "tools/check --quick", 2, {},
     "check: /opt/o'neil/qz3 holds a quote or a backslash, which the build's string constants and the tests' shell"},
    {"ColonInThePathIsRefused", "/opt/a:b/qz3", "", "", "tools/check --quick", 2, {},
     "check: '/opt/a:b/qz3' holds a ':', which PATH (through which the tests start the medium's programs) cannot"},
    {"UnknownOptionIsAUsageError", "/opt/src/qz3", "", "", "tools/check --fast", 2, {}, "usage: check [--quick] [--jobs N]"},
};
// clang-format on

class Check : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the check needs root";
    const char* sandboxed = std::getenv("QZ3_SANDBOX");
    if (sandboxed && std::string(sandboxed) == "1")
      GTEST_SKIP() << "starts sandboxes in which the check starts its own: run it outside one (tools/check does)";
    if (RunTool("git -C " + Quoted(QZ3_SOURCE_DIR) + " rev-parse").status != 0)
      GTEST_SKIP() << "the source tree is no git work tree: its files are not known";
  }
};

TEST_P(Check, FromAFreshCopy) {
  const Case& c = GetParam();
  // The files a clone has, as they are now (changes not yet committed too), copied in the sandbox.
  std::string inside = "set -eu\n";
  const std::string tmpfs = c.tmpfs;
  if (!tmpfs.empty()) {
    const size_t blank = tmpfs.find(' ');
    inside += "mount -t tmpfs -o " + tmpfs.substr(blank + 1) + " qz3clone " + tmpfs.substr(0, blank) + "\n";
  }
  inside += "mkdir -p \"$1\" && tar -x -C \"$1\" && cd \"$1\"\n";
  if (*c.prepare) inside += std::string(c.prepare) + "\n";
  inside += "s=0; " + std::string(c.command) + " --jobs 3 || s=$?\n";
  inside += "if [ -e build ]; then echo 'built: yes'; else echo 'built: no'; fi\nexit $s\n";
  ToolResult run = RunTool("cd " + Quoted(QZ3_SOURCE_DIR) +
                           " && git ls-files -z --cached --others --exclude-standard"
                           " | tar -c --null --ignore-failed-read -T - 2>/dev/null | " +
                           ToolPath("sandbox") + " -- /bin/sh -c " + Quoted(inside) + " sh " + Quoted(c.place));
  EXPECT_EQ(run.status, c.status) << run.output;
  EXPECT_NE(run.output.find(c.says), std::string::npos) << c.says << "\n" << run.output;
  EXPECT_NE(run.output.find(c.names), std::string::npos) << c.names << "\n" << run.output;

  // What the check printed, without the line this test added.
  const size_t built = run.output.rfind("built: ");
  ASSERT_NE(built, std::string::npos) << run.output;
  const std::string output = run.output.substr(0, built);
  if (c.stages.empty()) {
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "more than one line:\n" << output;
    EXPECT_EQ(output.rfind("check: ", 0) == 0 || output.rfind("usage: ", 0) == 0, true) << output;
    EXPECT_EQ(run.output.substr(built), "built: no\n") << "built before refusing";
    return;
  }
  Summary summary = SummaryOf(output);
  ASSERT_EQ(summary.stages.size(), c.stages.size()) << "no summary of the stages at the end:\n" << run.output;
  for (size_t i = 0; i < c.stages.size(); ++i) {
    EXPECT_EQ(summary.stages[i].name, c.stages[i].name) << i;
    EXPECT_EQ(summary.stages[i].result, c.stages[i].result) << c.stages[i].name << "\n" << run.output;
  }
  EXPECT_EQ(summary.verdict, c.says);
}

INSTANTIATE_TEST_SUITE_P(Places, Check, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
