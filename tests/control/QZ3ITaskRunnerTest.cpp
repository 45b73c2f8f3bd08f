// The run of one task, as both installers go through it, with a face that plays the outcomes:
// success, a failure of each severity, a cancel, a meta failure, a success with an error, the
// end of the run asked before or during a task.
#include "control/QZ3ITaskRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "control/QZ3IControl.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3IPlatform.h"
#include "define/QZ3ITask.h"

namespace {

using C = QZ3IControl;
using Step = QZ3ITaskRunner::Step;
namespace S = TaskStatus;

// Plays what the case says and notes what it was asked to run.
class FakeFace : public QZ3ITaskRunner::Face {
 public:
  TypeMessageCode commandOutcome = Outcome::Succeeded;
  int metaAnswer = C::metaSucceeded;
  int endingBefore = 0;  // the run is asked to end before the task begins
  int endingAfter = 0;   // or while it runs
  int error = 0;         // an error is posted during the task
  std::vector<TypeTaskID> commands;
  std::vector<TypeMetaCode> metas;

  TypeMessageCode RunCommand(TypeTaskID task) override {
    commands.push_back(task);
    return commandOutcome;
  }
  int RunMeta(TypeMetaCode meta) override {
    metas.push_back(meta);
    return metaAnswer;
  }
  int IsEnding() override { return ++askedEnding == 1 ? endingBefore : endingAfter; }
  int TakeError() override { return error; }

 private:
  int askedEnding = 0;
};

struct Expect {
  TypeTaskID task;
  TypeStatus status;
};

enum class Kind { Command, Meta, Nothing, Hidden };

struct Case {
  const char* name;
  TypeTaskID task;  // status 2, the first to run
  Kind kind;
  TypeMessageCode commandOutcome;
  int metaAnswer;
  int endingBefore, endingAfter, error;
  Step step;
  int errors;   // the error count afterwards
  int changed;  // the system counts as changed
  std::vector<Expect> statuses;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr TypeMessageCode ok = Outcome::Succeeded, failed = Outcome::Failed, killed = Outcome::Killed;
constexpr int metaOk = C::metaSucceeded, metaFailed = C::metaFailed;

// Around the task: 100 done (the packages' group, 100), 1024 done and 2006 to run (the
// instance's group, 1000), 1033 to run (the tools' group, 1002). The task is 103 (a package:
// critical), 1031 (the instance: moderate, a command), 1023 (the owner's group: moderate, a
// meta operation) or 2005 (a parameter: ignorable).
// clang-format off
const Case cases[] = {
    {"CommandSucceeds", 103, Kind::Command, ok, metaOk, 0, 0, 0, Step::Next, 0, 1,
     {{103, S::Done}, {100, S::Done}, {1024, S::Done}, {2006, S::Run}, {1033, S::Run}}},
    {"CriticalFailureStopsTheRunAndUndoesItsGroup", 103, Kind::Command, failed, metaOk, 0, 0, 0, Step::Failed, 1, 1,
     {{103, S::Failed}, {100, S::Undo}, {1024, S::Done}, {2006, S::Cancelled}, {1033, S::Cancelled}}},
    {"ModerateFailureCancelsItsGroupAndGoesOn", 1031, Kind::Command, failed, metaOk, 0, 0, 0, Step::Next, 1, 1,
     {{1031, S::Failed}, {100, S::Done}, {1024, S::Undo}, {2006, S::Cancelled}, {1033, S::Run}}},
    {"IgnorableFailureChangesOnlyTheTask", 2005, Kind::Command, failed, metaOk, 0, 0, 0, Step::Next, 1, 1,
     {{2005, S::Failed}, {100, S::Done}, {1024, S::Done}, {2006, S::Run}, {1033, S::Run}}},
    // Ended by the user, the command may have done its work: undone with its group, and the
    // run ends, every task left to run cancelled.
    {"CancelEndsTheRunAndUndoesTheTask", 1031, Kind::Command, killed, metaOk, 0, 0, 0, Step::Ended, 1, 1,
     {{1031, S::Undo}, {100, S::Done}, {1024, S::Undo}, {2006, S::Cancelled}, {1033, S::Cancelled}}},
    {"CancelOfAnIgnorableTaskEndsTheRunToo", 2005, Kind::Command, killed, metaOk, 0, 0, 0, Step::Ended, 1, 1,
     {{2005, S::Undo}, {100, S::Done}, {1024, S::Done}, {2006, S::Cancelled}, {1033, S::Cancelled}}},
    {"MetaFailureIsAFailure", 1023, Kind::Meta, ok, metaFailed, 0, 0, 0, Step::Next, 1, 1,
     {{1023, S::Failed}, {100, S::Done}, {1024, S::Undo}, {2006, S::Cancelled}, {1033, S::Run}}},
    {"MetaSucceeds", 1023, Kind::Meta, ok, metaOk, 0, 0, 0, Step::Next, 0, 1,
     {{1023, S::Done}, {1024, S::Done}, {2006, S::Run}}},
    // A task that did its work before an error (an output file that cannot be read) is undone
    // with what the failure rule marks, and the run ends.
    {"SuccessWithAnErrorIsUndoneAndEndsTheRun", 103, Kind::Command, ok, metaOk, 0, 0, 1, Step::Error, 1, 1,
     {{103, S::Undo}, {100, S::Undo}, {1024, S::Done}, {2006, S::Cancelled}, {1033, S::Cancelled}}},
    {"IgnorableSuccessWithAnErrorEndsTheRun", 2005, Kind::Command, ok, metaOk, 0, 0, 1, Step::Error, 1, 1,
     {{2005, S::Undo}, {100, S::Done}, {1024, S::Done}, {2006, S::Cancelled}, {1033, S::Cancelled}}},
    {"FailureWithAnErrorEndsTheRun", 2005, Kind::Command, failed, metaOk, 0, 0, 1, Step::Error, 1, 1,
     {{2005, S::Failed}, {1024, S::Done}, {2006, S::Cancelled}, {1033, S::Cancelled}}},
    // Asked to end before the task began: it is not run, and has nothing to undo.
    {"EndBeforeTheTaskCancelsIt", 1031, Kind::Command, ok, metaOk, 1, 1, 0, Step::Ended, 1, 0,
     {{1031, S::Cancelled}, {100, S::Done}, {1024, S::Undo}, {2006, S::Cancelled}, {1033, S::Cancelled}}},
    // Asked to end while a meta operation ran, which is not cut off: what it did is undone.
    {"EndDuringAMetaOperationUndoesIt", 1023, Kind::Meta, ok, metaOk, 0, 1, 0, Step::Ended, 1, 1,
     {{1023, S::Undo}, {1024, S::Undo}, {2006, S::Cancelled}, {1033, S::Cancelled}}},
    {"HiddenTaskIsPassedOver", 103, Kind::Hidden, ok, metaOk, 0, 0, 0, Step::Next, 0, 0,
     {{103, S::Undone}, {100, S::Done}, {2006, S::Run}}},
    // A task with neither command nor meta operation succeeds and changes nothing.
    {"TaskWithNothingToDoSucceeds", 2005, Kind::Nothing, failed, metaFailed, 0, 0, 0, Step::Next, 0, 0,
     {{2005, S::Done}, {2006, S::Run}}},
};
// clang-format on

class TaskRunner : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    C::SetPlatform(Platform::Linux);
    C::ResetTaskProperty();
    while (C::GetTaskNext() != 0) {
    }
    C::ClearMessage();
    C::ResetErrorCount();
    control.UnlockSystem();  // holds no lock here: forgets that the system changed
  }
  void TearDown() override {
    C::ResetTaskProperty();
    C::ClearMessage();
    C::ResetErrorCount();
    control.UnlockSystem();
  }
  QZ3IControl control;
};

TEST_P(TaskRunner, RunsOneTask) {
  const Case& c = GetParam();
  for (TypeTaskID done : {100, 1024}) C::SetTaskStatus(done, S::Done);
  for (TypeTaskID later : {2006, 1033}) C::SetTaskStatus(later, S::Run);
  C::SetTaskStatus(c.task, S::Run);
  if (c.kind == Kind::Command || c.kind == Kind::Hidden) C::SetCommand(c.task, "/cdrom/", "qz3rte61", "X", "Y");
  if (c.kind == Kind::Hidden) C::HideTask(c.task);
  ASSERT_EQ(c.kind == Kind::Meta || c.kind == Kind::Nothing, *C::GetCommand(c.task) == '\0');
  TypeMetaCode meta = C::GetMeta(c.task);
  FakeFace face;
  face.commandOutcome = c.commandOutcome;
  face.metaAnswer = c.metaAnswer;
  face.endingBefore = c.endingBefore;
  face.endingAfter = c.endingAfter;
  face.error = c.error;

  EXPECT_EQ(QZ3ITaskRunner::RunNext(face), c.step);

  bool ran = !c.endingBefore && (c.kind == Kind::Command || c.kind == Kind::Meta);
  EXPECT_EQ(face.commands, c.kind == Kind::Command && ran ? std::vector<TypeTaskID>{c.task} : std::vector<TypeTaskID>{});
  EXPECT_EQ(face.metas, c.kind == Kind::Meta && ran ? std::vector<TypeMetaCode>{meta} : std::vector<TypeMetaCode>{});
  for (const Expect& e : c.statuses) EXPECT_EQ(C::GetTaskStatus(e.task), e.status) << "task " << e.task;
  EXPECT_EQ(C::GetErrorCount(), c.errors);
  EXPECT_EQ(C::IsSystemChanged(), c.changed);
  // The message flow: the next task is queued only when the run goes on.
  EXPECT_EQ(C::GetMessage(), c.step == Step::Next ? Code::NextTask : 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, TaskRunner, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

TEST_F(TaskRunner, NoTaskLeftCompletesTheRun) {
  FakeFace face;
  EXPECT_EQ(QZ3ITaskRunner::RunNext(face), Step::Completed);
  EXPECT_TRUE(face.commands.empty());
  EXPECT_EQ(C::GetMessage(), 0);
}

// The run goes on task after task through the queue: a moderate failure, then the other
// group's task runs, then the run completes.
TEST_F(TaskRunner, WalksTheTasksInOrder) {
  for (TypeTaskID task : {1031, 1033}) {
    C::SetTaskStatus(task, S::Run);
    C::SetCommand(task, "a", "b", "c", "d");
  }
  C::SetTaskStatus(2006, S::Run);
  FakeFace face;
  face.commandOutcome = Outcome::Failed;
  EXPECT_EQ(QZ3ITaskRunner::RunNext(face), Step::Next);
  face.commandOutcome = Outcome::Succeeded;
  EXPECT_EQ(QZ3ITaskRunner::RunNext(face), Step::Next);
  EXPECT_EQ(QZ3ITaskRunner::RunNext(face), Step::Completed);
  EXPECT_EQ(face.commands, (std::vector<TypeTaskID>{1031, 1033}));
  EXPECT_EQ(C::GetTaskStatus(2006), S::Cancelled);
  EXPECT_EQ(C::GetTaskStatus(1033), S::Done);
  EXPECT_EQ(C::GetErrorCount(), 1);
}

}  // namespace
