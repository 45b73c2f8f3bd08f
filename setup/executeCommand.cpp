// The run: the summary window, the media directory, the confirmation and the log, one task a
// pass under the progress dialog, the status window and the log window.
#include "core/QZ3ITimer.h"
#include "core/QZ3ITrace.h"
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
  WriteOutcome(exitStatus, "qz3setup", nullptr);
  EndLog(exitStatus);
}

void QZ3Installer::executeCommand() {
  QZ3ITrace::Scope scope("QZ3Installer::executeCommand()");
  runStarted = 1;
  switch (QZ3ITaskRunner::RunNext(*this)) {
    case QZ3ITaskRunner::Step::Next: return;
    case QZ3ITaskRunner::Step::Completed:
      finishRun("L_NOTICE", GetErrorCount() == 0 ? Outcome::Succeeded : Outcome::Error);
      return;
    case QZ3ITaskRunner::Step::Failed:
      runStopped = 1;
      finishRun("L_ERROR", Outcome::Failed);
      return;
    case QZ3ITaskRunner::Step::Ended:
      runStopped = 1;
      finishRun("L_NOTICE", Outcome::Killed);
      return;
    case QZ3ITaskRunner::Step::Error: {
      // What the failure rule marks is undone before the queued shut-down.
      runStopped = 1;
      TypeVString status = PrepareStatus();
      endRun(status);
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
  // The window lives for its loop: built, run and closed in this one statement.
  // NOLINTNEXTLINE(bugprone-unused-raii)
  QZ3Installer(Window::Progress, progressTitle(task, GetTaskStatus(task)), label.Print());
  TypeVString elapsed = timer.TimerOff();
  return product.LogCommandEnd(command, Log, elapsed.Print());
}

int QZ3Installer::IsEnding() {
  // The terminal has gone or the program is to end: the task not begun is cancelled with the
  // later ones, and what the failure rule marks is undone.
  if (IsInterrupted() && !windingUp) windUp();
  return windingUp;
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
