// A removal one step a call, as both installers take it, with a face that plays each step's
// outcome and the request to stop: every step taken marks the receipt removed; a failed step or
// a stop before a step leaves it and the later ones in the receipt, which is written after each
// step; what is left is set aside so that no clean-up undoes it.
#include "control/QZ3IRemoval.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "control/QZ3IControl.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3IPlatform.h"
#include "define/QZ3ITask.h"
#include "support/TempDir.h"

namespace {

using C = QZ3IControl;
using Step = QZ3IRemoval::Step;
namespace S = TaskStatus;
using json = nlohmann::ordered_json;

class FakeFace : public QZ3IRemoval::Face {
 public:
  std::vector<TypeMessageCode> outcomes;  // of the steps, in turn
  int stopBefore = -1;                    // the step before which the removal is asked to stop
  std::vector<TypeTaskID> ran;

  TypeMessageCode RunStep(TypeTaskID task) override {
    ran.push_back(task);
    return ran.size() <= outcomes.size() ? outcomes[ran.size() - 1] : Outcome::Succeeded;
  }
  int IsStopping() override { return asked++ == stopBefore ? 1 : 0; }

 private:
  int asked = 0;
};

struct Case {
  const char* name;
  std::vector<TypeMessageCode> outcomes;
  int stopBefore;
  std::vector<Step> steps;
  int whole;
  std::vector<TypeTaskID> ran;
  std::vector<int> left;             // in the receipt on disk at the end
  std::vector<TypeStatus> statuses;  // of the planned tasks, newest first, after the end
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr TypeMessageCode ok = Outcome::Succeeded, failed = Outcome::Failed;

// The plan takes back a parameter (2005), the instance (1031) and a package (103), newest first.
// clang-format off
const Case cases[] = {
    {"EveryStepTakenMarksTheReceiptRemoved", {ok, ok, ok}, -1, {Step::Next, Step::Next, Step::Completed}, 1,
     {2005, 1031, 103}, {}, {S::Undone, S::Undone, S::Undone}},
    {"AFailedStepLeavesItAndTheLaterOnes", {ok, failed}, -1, {Step::Next, Step::Failed}, 0,
     {2005, 1031}, {103, 1031}, {S::Undone, S::Undo, S::Undo}},
    {"AStopBeforeAStepLeavesItUntouched", {ok, ok, ok}, 1, {Step::Next, Step::Ended}, 0,
     {2005}, {103, 1031}, {S::Undone, S::Undo, S::Undo}},
    {"AStopBeforeTheFirstStepChangesNothing", {ok}, 0, {Step::Ended}, 0,
     {}, {103, 1031, 2005}, {S::Undo, S::Undo, S::Undo}},
};
// clang-format on

class Removal : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "receipts are root's: run as root (the sandbox)";
    ASSERT_FALSE(dir.root.empty());
    ::chmod(dir.root.c_str(), 0700);
    C::SetPlatform(Platform::Linux);
    C::ResetTaskProperty();
    C::ClearMessage();
  }
  void TearDown() override {
    C::ResetTaskProperty();
    C::ClearMessage();
  }
  TempDir dir;
  QZ3IControl control;
};

TEST_P(Removal, TakesOneStepACall) {
  const Case& c = GetParam();
  const std::vector<TypeTaskID> planned{2005, 1031, 103};
  QZ3IRemoval removal(control);
  removal.receipt.path = dir.Path("20270104T010203Z-01.json");
  removal.receipt.document = {{"left", {103, 1031, 2005}}, {"removed", nullptr}};
  std::string why;
  ASSERT_TRUE(removal.receipt.Rewrite(why)) << why;
  removal.plan.tasks = planned;
  removal.plan.takesBack = {"the setting", "the instance", "the package"};
  removal.plan.takesBackTask = planned;
  for (TypeTaskID task : planned) {
    // A command of each task's own (the run's form), then marked to be undone as a plan marks it.
    C::SetTaskStatus(task, S::Run);
    C::SetCommand(task, "/cdrom/", "qz3rte61", "X", "Y");
    ASSERT_NE(*C::GetCommand(task), '\0') << task;
    C::SetTaskStatus(task, S::Undo);
  }
  FakeFace face;
  face.outcomes = c.outcomes;
  face.stopBefore = c.stopBefore;

  std::vector<Step> steps;
  do steps.push_back(removal.Next(face));
  while (steps.back() == Step::Next);
  EXPECT_EQ(steps, c.steps);
  EXPECT_EQ(face.ran, c.ran);
  EXPECT_EQ(removal.End(), c.whole);
  EXPECT_EQ(removal.Ending(), c.whole ? "\nL_REMOVE_MARKED\n" : "\nL_REMOVE_LEFT\n");

  QZ3IReceipt onDisk;
  ASSERT_TRUE(onDisk.Read(removal.receipt.path, why)) << why;
  EXPECT_EQ(onDisk.document["left"], json(c.left));
  EXPECT_EQ(onDisk.document["removed"].is_string(), c.whole == 1);
  for (std::size_t i = 0; i < planned.size(); ++i)
    EXPECT_EQ(C::GetTaskStatus(planned[i]), c.statuses[i]) << "task " << planned[i];
  // A removal that stopped says what it took back and what is left, newest first.
  if (!c.whole) {
    std::string taken, left;
    for (std::size_t i = 0; i < planned.size(); ++i)
      (c.statuses[i] == S::Undone ? taken : left) += "  " + removal.plan.takesBack[i] + "\n";
    EXPECT_EQ(removal.Outcome(),
              (taken.empty() ? "" : "L_REMOVE_TAKEN_BACK\n" + taken) + "L_REMOVE_STILL_LEFT\n" + left + "\n");
  }
  // What is left is no clean-up's to undo.
  removal.SetAside();
  for (TypeTaskID task : planned) EXPECT_NE(C::GetTaskStatus(task), S::Undo) << "task " << task;
}

INSTANTIATE_TEST_SUITE_P(Steps, Removal, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
