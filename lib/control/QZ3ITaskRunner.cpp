// One task of a run, from its choice to its status.
#include "control/QZ3ITaskRunner.h"

#include <chrono>

#include "control/QZ3IControl.h"
#include "core/QZ3IPaceMeter.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3ITask.h"

QZ3ITaskRunner::Step QZ3ITaskRunner::RunNext(Face& face) {
  using C = QZ3IControl;
  QZ3IPaceMeter::NextTask();
  TypeTaskID task = C::GetTaskNext();
  QZ3ITrace::Integer("taskID", task);
  if (task == 0) return Step::Completed;
  if (C::IsHidden(task)) {
    QZ3ITrace::Integer("Hidden", task);
    C::SetTaskStatus(task, TaskStatus::Undone);
    C::SetMessage(Code::NextTask);
    return Step::Next;
  }
  // Asked to end before this task began: it is not run, and ends the run as a Cancel would.
  int notRun = face.IsEnding();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point began = Clock::now();
  const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  TypeMessageCode outcome = Outcome::Succeeded;
  if (notRun) {
    outcome = Outcome::Killed;
  } else if (*C::GetCommand(task)) {
    C::MarkSystemChanged();
    QZ3ITrace::String("cmd", C::GetMaskedCommand(task));
    outcome = face.RunCommand(task);
    QZ3IPaceMeter::TaskCommandDone();
  } else {
    TypeMetaCode meta = C::GetMeta(task);
    QZ3ITrace::Integer("mtc", meta);
    if (meta != 0 && meta != C::noMeta) {
      C::MarkSystemChanged();
      if (face.RunMeta(meta) == C::metaFailed) outcome = Outcome::Failed;
    }
  }
  // Asked to end while an operation of the installer ran (a meta operation, which is not cut
  // off half-way): the task counts as ended by the user, and what it did is undone.
  if (face.IsEnding()) outcome = Outcome::Killed;
  QZ3ITrace::Integer("mc", outcome);
  if (!notRun) C::NoteTaskTime(task, wall, std::chrono::duration<double>(Clock::now() - began).count());
  int error = face.TakeError();
  if (outcome == Outcome::Succeeded && !error) {
    C::SetTaskStatus(task, TaskStatus::Done);
    C::SetMessage(Code::NextTask);
    return Step::Next;
  }
  C::IncrementErrorCount();
  int proceed = C::CanProceedFailedTask(task);
  // A task that did its work before the error, or that was ended from outside and may have done
  // it whole or in part, is undone with the rest of what the failure rule marks; a plain
  // failure did nothing to undo, and a task not begun has nothing of it to undo.
  if (outcome == Outcome::Succeeded) C::SetTaskStatus(task, TaskStatus::Undo);
  if (outcome == Outcome::Killed && !notRun) C::UndoEndedTask(task);
  if (notRun) C::SetTaskStatus(task, TaskStatus::Cancelled);
  if (outcome == Outcome::Killed || error) {
    // The run ends here: whatever the failure rule left to run is cancelled.
    if (proceed)
      for (TypeTaskID later = C::GetTaskNext(); later != 0; later = C::GetTaskNext())
        C::SetTaskStatus(later, TaskStatus::Cancelled);
    return error ? Step::Error : Step::Ended;
  }
  if (!proceed) return Step::Failed;
  C::SetMessage(Code::NextTask);
  return Step::Next;
}
