// The benchmark of the full-screen installer runs as shipped: one run of qz3setupbench on the
// shared medium completes (every warning answered, both installers in sandboxes of their own) and
// its summary holds each figure against its goal, beside the unattended run.
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/ToolRun.h"

namespace {

// A line of the summary: how it begins, a part it holds and how it ends.
struct SummaryLine {
  const char* begins;
  const char* holds;
  const char* ends;
};

const SummaryLine summaryLines[] = {
    {"setupbench: 1 runs of the client installation (3 commands), ", "2 warnings answered a run", " (QZI1756W):"},
    {"  key to screen          median ", " keys (goal: 10 ms median, 30 ms slowest): ", "met"},
    {"    of it in qz3setup    median ", " ms, slowest ", " ms, from the end of the wait the key came in"},
    {"  command end to next    median ", " ms of 3 commands (goal: 2 ms): ", "met"},
    {"  qz3rspsetup            ", " ms wall, ", " ms CPU of its own (medians)"},
};

// The line of TEXT that begins with BEGINS; empty when none does.
std::string lineOf(const std::string& text, const std::string& begins) {
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);)
    if (row.rfind(begins, 0) == 0) return row;
  return "";
}

TEST(SetupBench, OneRunCompletesWithItsSummary) {
  if (geteuid() != 0) GTEST_SKIP() << "the sandbox needs root";
  const std::string medium = SharedMedium(E2E_MEDIUM, "qz3setup", QZ3_BUILD_DIR);
  const std::string work = FreshDirectory("setupbench");
  ToolResult run =
      RunTool(Quoted(QZ3_BIN_DIR "/qz3setupbench") + " " + Quoted(medium) + " " + Quoted(work) + " 1");
  // 0: every goal met; 3: one not met on a machine under load. Either way the run completed.
  ASSERT_TRUE(run.status == 0 || run.status == 3) << run.output;
  for (const SummaryLine& line : summaryLines) {
    const std::string row = lineOf(run.output, line.begins);
    const std::string ends = line.ends;
    EXPECT_NE(row.find(line.holds), std::string::npos) << "\"" << line.begins << "\" in:\n" << run.output;
    EXPECT_TRUE(row.size() >= ends.size() && row.compare(row.size() - ends.size(), ends.size(), ends) == 0) << row;
  }
}

}  // namespace
