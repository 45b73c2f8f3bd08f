// The run: the summary window, the media directory, the confirmation and the log, one task a
// pass under the progress dialog, the status window and the log window.
#include "base/QZ3ITimer.h"
#include "base/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3ITask.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

// The tasks that install packages from the medium, in table order.
constexpr TypeTaskID lastMediumTask = Task::Links;

// The progress dialog's title for a task at its status.
const char* progressTitle(TypeTaskID task, TypeStatus status) {
  bool configuration = Task::isConfiguration(task);
  if (status == TaskStatus::Run) return configuration ? "L_EXECUTE_CONFIGURING" : "L_EXECUTE_INSTALLING";
  if (status == TaskStatus::Remove) return configuration ? "L_EXECUTE_DECONFIGURING" : "L_EXECUTE_DEINSTALLING";
  return "L_EXECUTE";
}

}  // namespace

QZ3Installer::Step QZ3Installer::runEvent(TypeMessageCode code, QZ3IScreen& screen) {
  switch (code) {
    case Code::event(Window::Summary): {
      SetMessage(Code::Draw);
      ResetErrorCount();
      ResetTaskProperty();
      product.PrepareTasks();
      for (QZ3IInstance* o : {&Instance, &InstanceUDF, &AdminServer, &FileRef, &TLV, &GVAgent,
                              static_cast<QZ3IInstance*>(&GVServerUse), &GVServerNew, &GVServerUDF})
        o->PrepareTasks();
      TypeVString summary = PrepareSummary();
      SetDefaultValue(Item::SummaryText, summary.Print());
      if (summary.IsNull()) {
        SetMessage(Code::Leave);
        SetMessage(Code::SummaryEmpty);
      }
      return Step::Stay;
    }
    case Code::event(Item::SummaryContinue): SetMessage(Code::RunStart); return Step::Stay;
    case Code::RunStart: {
      int fromMedium = 0;
      for (TypeTaskID t = Task::FirstPackage; t != 0 && !fromMedium; t = GetTaskNext(t)) {
        fromMedium = GetTaskStatus(t) == TaskStatus::Run;
        if (t == lastMediumTask) break;
      }
      if (!IsCDROMRunning() && fromMedium) {
        openWindow(Window::MediaDirectory);
      } else {
        SetMessage(Code::RunConfirm);
      }
      return Step::Stay;
    }
    case Code::event(Item::MediaOK): {
      TypeVString directory = screen.GetIBValue(Item::SourcePath);
      if (directory.IsNull()) {
        TypeVString field = ExpandString("MD_L");
        notice("L_ERROR", ExpandString("L_NOT_NULL", field));
        return Step::Stay;
      }
      // The package file names follow the directory at once: it ends in "/".
      screen.SetIBValue(Item::SourcePath, SourceDirectory(directory.Str()).c_str());
      SetMessage(Code::Commit);
      SetMessage(Code::RunConfirm);
      return Step::Stay;
    }
    case Code::event(Item::MediaCancel): SetMessage(Code::Leave); return Step::Leave;
    case Code::RunConfirm:
      if (!ask("L_WARNING", "L_EXECUTE_CONFIRM")) return Step::Leave;
      startRun();
      return Step::Stay;
    case Code::NextTask: executeCommand(); return Step::Stay;
    default: return Step::Unhandled;
  }
}

QZ3Installer::Step QZ3Installer::commandEvent(TypeMessageCode code) {
  switch (code) {
    case Code::event(Window::Progress):
      SetMessage(Code::Draw);
      SetCommandModeOn();
      command.Execute(1);
      return Step::Stay;
    case Code::Poll:
      command.Peek();
      Log.Log(command.GetExecuteOutput());
      return Step::Stay;
    case Code::event(Item::ProgressCancel):
      command.Kill();
      SetMessage(Code::CommandEnded);
      return Step::Stay;
    case Code::CommandEnded:
      // Once only: a Cancel or a wind-up right after the end may post it a second time.
      if (!IsRunning()) return Step::Stay;
      SetCommandModeOff();
      return Step::Leave;
    case Code::event(Window::Status): {
      TypeVString status = PrepareStatus();
      SetDefaultValue(Item::StatusText, status.Print());
      endRun(status);
      SetMessage(Code::Draw);
      return Step::Stay;
    }
    case Code::event(Item::StatusOK): SetMessage(Code::CloseRun); return Step::Leave;
    case Code::event(Item::StatusViewLog):
      wait(Code::PrepareLog, "L_STATUS_PREPARE_LOG");
      openWindow(Window::Log);
      return Step::Stay;
    case Code::PrepareLog: SetDefaultValue(Item::LogText, Log.Retrieve()); return Step::Stay;
    default: return Step::Unhandled;
  }
}

void QZ3Installer::startRun() {
  QZ3ITrace::Scope scope("QZ3Installer::startRun()");
  CommitValue();
  // A log that cannot be written ends the program through the queued shut-down: no command
  // runs without its record.
  if (!StartLog() || userErrorPending()) return;
  Log.EchoOff();
  runStarted = 0;
  runStopped = 0;
  runLogged = 1;
  runActive = 1;
  Log.Log(TypeVString(ExpandString("L_LOG_START", TypeVString(system.GetNLDate()))).Print());
  Log.Log();
  Log.Log(TypeVString(ExpandString("L_SUMMARY_LOG", logFile)).Print());
  Log.Log();
  wait(Code::PrepareInstall, "L_SCAN_SYSTEM");
  if (userErrorPending()) return;
  product.PrepareCommands();
  for (QZ3IInstance* o : {&Instance, &InstanceUDF, &AdminServer, &FileRef, &TLV, &GVAgent,
                          static_cast<QZ3IInstance*>(&GVServerUse), &GVServerNew, &GVServerUDF})
    o->PrepareCommands();
  SetMessage(Code::NextTask);
}

void QZ3Installer::endRun(const TypeVString& status) {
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
  EndLog(exitStatus);
}

void QZ3Installer::executeCommand() {
  QZ3ITrace::Scope scope("QZ3Installer::executeCommand()");
  runStarted = 1;
  TypeTaskID task = GetTaskNext();
  QZ3ITrace::Integer("taskID", task);
  if (task == 0) {
    finishRun("L_NOTICE", GetErrorCount() == 0 ? Outcome::Succeeded : Outcome::Error);
    return;
  }
  TypeMessageCode outcome = Outcome::Succeeded;
  if (windingUp) {
    // The terminal has gone or the program is to end: this task and the later ones are
    // cancelled, and what the failure rule marks is undone.
    outcome = Outcome::Killed;
  } else if (IsHidden(task)) {
    QZ3ITrace::Integer("Hidden", task);
    outcome = Outcome::Hidden;
  } else if (*GetCommand(task)) {
    MarkSystemChanged();
    outcome = runTask(task, progressTitle(task, GetTaskStatus(task)));
  } else {
    TypeMetaCode meta = GetMeta(task);
    QZ3ITrace::Integer("mtc", meta);
    if (meta != 0) MarkSystemChanged();
    if (meta != 0 && Meta(meta) == 16) outcome = Outcome::Failed;
  }
  QZ3ITrace::Integer("mc", outcome);
  taskEnded(task, outcome);
}

TypeMessageCode QZ3Installer::runTask(TypeTaskID task, const char* heading) {
  QZ3ITrace::String("cmd", GetMaskedCommand(task));
  command.Prepare(GetCommand(task), GetCommandArguments(task));
  product.LogCommandStart(command, Log);
  TypeVString label = GetTaskLabel(task);
  QZ3ITimer timer;
  timer.TimerOn();
  QZ3Installer(Window::Progress, heading, label.Print());
  TypeVString elapsed = timer.TimerOff();
  return product.LogCommandEnd(command, Log, elapsed.Print());
}

void QZ3Installer::taskEnded(TypeTaskID task, TypeMessageCode outcome) {
  if (userErrorPending()) {
    // An error during the task (an output file that cannot be read) fails it and ends the
    // run: what the failure rule marks is undone before the queued shut-down.
    IncrementErrorCount();
    CanProceedFailedTask(task);
    runStopped = 1;
    TypeVString status = PrepareStatus();
    endRun(status);
    UngetMessage(Code::CleanUp);
    return;
  }
  switch (outcome) {
    case Outcome::Succeeded:
      SetTaskStatus(task, TaskStatus::Done);
      SetMessage(Code::NextTask);
      return;
    case Outcome::Hidden:
      SetTaskStatus(task, TaskStatus::Undone);
      SetMessage(Code::NextTask);
      return;
    case Outcome::Failed:
      IncrementErrorCount();
      if (CanProceedFailedTask(task)) {
        SetMessage(Code::NextTask);
        return;
      }
      runStopped = 1;
      finishRun("L_ERROR", Outcome::Failed);
      return;
    default:
      IncrementErrorCount();
      if (CanProceedFailedTask(task))
        for (TypeTaskID later = GetTaskNext(); later != 0; later = GetTaskNext()) SetTaskStatus(later, TaskStatus::Cancelled);
      // Ended from outside, the command may have done its work whole or in part: undone with
      // the rest.
      UndoEndedTask(task);
      runStopped = 1;
      finishRun("L_NOTICE", Outcome::Killed);
      return;
  }
}

void QZ3Installer::finishRun(const char* heading, TypeMessageCode text) {
  if (windingUp) {
    // Nobody is left to read a dialog: the status goes to the log, then the undo and the
    // shut-down.
    TypeVString status = PrepareStatus();
    endRun(status);
    SetMessage(Code::CleanUp);
    SetMessage(Code::ShutDown);
    return;
  }
  TypeVString words = ExpandString(text);
  notice(heading, words.Print());
  openWindow(Window::Status);
}
