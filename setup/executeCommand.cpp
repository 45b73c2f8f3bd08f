// The run: the confirmation and the log, one task a pass under the progress dialog, and its end.
#include "core/QZ3ITimer.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3ITask.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

// The progress dialog's title for a task at its status.
const char* progressTitle(TypeTaskID task, TypeStatus status) {
  bool configuration = Task::isConfiguration(task);
  if (status == TaskStatus::Run) return configuration ? "L_EXECUTE_CONFIGURING" : "L_EXECUTE_INSTALLING";
  if (status == TaskStatus::Remove || status == TaskStatus::Undo)
    return configuration ? "L_EXECUTE_DECONFIGURING" : "L_EXECUTE_DEINSTALLING";
  return "L_EXECUTE";
}

}  // namespace

void QZ3Installer::StartRun() {
  QZ3ITrace::Scope scope("QZ3Installer::StartRun()");
  CommitValue();
  if (!openRunLog()) return;
  Wait(Code::PrepareInstall, "L_SCAN_SYSTEM");
  if (UserErrorPending()) return;
  product.PrepareCommands();
  for (QZ3IInstance* o : Instances()) o->PrepareCommands();
  SetMessage(Code::NextTask);
}

int QZ3Installer::openRunLog(const char* where) {
  // A log that cannot be written ends the program through the queued shut-down: no command
  // runs without its record.
  if (!StartLog() || UserErrorPending()) return 0;
  Log.EchoOff();
  runStarted = 0;
  runStopped = 0;
  runLogged = 1;
  runActive = 1;
  runWords = nullptr;
  Log.Log(TypeVString(ExpandString("L_LOG_START", TypeVString(system.GetNLDate()))).Print());
  Log.Log();
  Log.Log(TypeVString(ExpandString(where, logFile)).Print());
  Log.Log();
  return 1;
}

void QZ3Installer::EndRun(const TypeVString& status) {
  if (removal) {
    // A removal's log holds its steps and its end already; it writes no receipt.
    runActive = 0;
    WriteOutcome(exitStatus, "qz3setup", nullptr, runWords);
    EndLog(exitStatus, runWords);
    DropRemoval();
    return;
  }
  exitStatus = RunOutcome(runStarted, runStopped);
  // A completed run is recorded for qz3rspsetup to repeat; the log names the file.
  if (runStarted && exitStatus == exitCompleted) {
    TypeVString why;
    if (!WriteRecordedResponses(recordedResponseFile, why))
      Log.Log(TypeVString(ExpandString("L_RESPONSE_NOT_RECORDED", recordedResponseFile, why)).Print());
  }
  // The screen is left without a word: the log of a run that a signal ended says why, after
  // the block of the command it ended.
  if (windingUp && IsInterrupted()) {
    TypeVString notice = SignalledNotice();
    notice += "\n\n";
    Log.Log(notice.Print());
  }
  Log.Log(status.Print());
  runActive = 0;
  WriteReceipt(exitStatus, "qz3setup");
  WriteOutcome(exitStatus, "qz3setup", nullptr);
  outcomeOwed = 1;
  EndLog(exitStatus);
}

void QZ3Installer::ExecuteCommand() {
  QZ3ITrace::Scope scope("QZ3Installer::ExecuteCommand()");
  runStarted = 1;
  switch (QZ3ITaskRunner::RunNext(*this)) {
    case QZ3ITaskRunner::Step::Next: return;
    case QZ3ITaskRunner::Step::Completed:
      finishRun("L_NOTICE", ExpandString(GetErrorCount() == 0 ? Outcome::Succeeded : Outcome::Error));
      return;
    case QZ3ITaskRunner::Step::Failed:
      runStopped = 1;
      finishRun("L_ERROR", ExpandString(Outcome::Failed));
      return;
    case QZ3ITaskRunner::Step::Ended:
      runStopped = 1;
      finishRun("L_NOTICE", ExpandString(Outcome::Killed));
      return;
    case QZ3ITaskRunner::Step::Error: {
      // What the failure rule marks is undone before the queued shut-down.
      runStopped = 1;
      TypeVString status = PrepareStatus();
      EndRun(status);
      UngetMessage(Code::CleanUp);
      return;
    }
  }
}

TypeMessageCode QZ3Installer::RunCommand(TypeTaskID task) {
  command.Prepare(GetCommand(task), GetCommandArguments(task));
  product.LogCommandStart(command, Log);
  TypeVString label = GetTaskLabel(task);
  QZ3ITimer timer;
  timer.TimerOn();
  OpenDialog(Window::Progress, progressTitle(task, GetTaskStatus(task)), label.Print());
  TypeVString elapsed = timer.TimerOff();
  return product.LogCommandEnd(command, Log, elapsed.Print());
}

int QZ3Installer::IsEnding() {
  // The terminal has gone or the program is to end: the task not begun is cancelled with the
  // later ones, and what the failure rule marks is undone.
  if (IsInterrupted() && !windingUp) windUp();
  return windingUp;
}

void QZ3Installer::finishRun(const char* heading, const TypeVString& words) {
  if (windingUp) {
    // Nobody is left to read a dialog: the status goes to the log, then the undo and the
    // shut-down.
    TypeVString status = RunStatus();
    EndRun(status);
    SetMessage(Code::CleanUp);
    SetMessage(Code::ShutDown);
    return;
  }
  Notice(heading, words.Print());
  OpenWindow(Window::Status);
}
