// The benchmark of the full-screen installer runs as shipped: one run of qz3setupbench on the
// shared medium completes (every warning answered, both installers in sandboxes of their own) and
// its summary holds each figure against its goal, beside the unattended run.
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/ToolRun.h"

namespace {

struct SummaryLine {
  const char* what;
  const char* pattern;
};

const SummaryLine summaryLines[] = {
    {"heading",
     "setupbench: 1 runs of the client installation \\(3 commands\\), 2 warnings answered a run \\(QZI1756W\\):"},
    {"key to screen",
     "  key to screen +median [0-9.]+ ms, slowest [0-9.]+ ms of [1-9][0-9]* keys \\(goal: 10 ms median, 30 ms "
     "slowest\\): (met|not met)"},
    {"in the installer",
     "    of it in qz3setup +median [0-9.]+ ms, slowest [0-9.]+ ms, from the end of the wait the key came in"},
    {"command end to next",
     "  command end to next +median [0-9.]+ ms, slowest [0-9.]+ ms of 3 commands \\(goal: 2 ms\\): (met|not met)"},
    {"unattended", "  qz3rspsetup +[0-9]+ ms wall, [0-9.]+ ms CPU of its own \\(medians\\)"},
};

TEST(SetupBench, OneRunCompletesWithItsSummary) {
  if (geteuid() != 0) GTEST_SKIP() << "the sandbox needs root";
  const std::string medium = SharedMedium(E2E_MEDIUM, "qz3setup", QZ3_BUILD_DIR);
  const std::string work = FreshDirectory("setupbench");
  ToolResult run =
      RunTool(Quoted(QZ3_BIN_DIR "/qz3setupbench") + " " + Quoted(medium) + " " + Quoted(work) + " 1");
  // 0: every goal met; 3: one not met on a machine under load. Either way the run completed.
  ASSERT_TRUE(run.status == 0 || run.status == 3) << run.output;
  for (const SummaryLine& line : summaryLines)
    EXPECT_TRUE(std::regex_search(run.output, std::regex("(^|\n)" + std::string(line.pattern) + "\n")))
        << line.what << " missing from:\n"
        << run.output;
}

}  // namespace
