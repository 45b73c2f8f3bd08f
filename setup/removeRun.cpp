// The removal of a receipt's run in the full-screen installer: its plan, its steps under the
// progress dialog, and its end through the outcome and status windows of a run.
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "setup/QZ3Installer.h"
#include "setup/windowKit.h"

QZ3IRemoval& QZ3Installer::BeginRemoval(const char* receipt) {
  QZ3ITrace::Scope scope("QZ3Installer::BeginRemoval()");
  // Planned from a run's start: the objects and tasks that the scan or an earlier window set
  // are forgotten, and scanned again once the removal is over or dropped.
  DropRemoval();
  ResetRun();
  removal.emplace(*this);
  removal->Plan(receipt);
  return *removal;
}

void QZ3Installer::StartRemoval() {
  QZ3ITrace::Scope scope("QZ3Installer::StartRemoval()");
  if (!removal || !openRunLog("L_REMOVE_LOG")) return;
  removalStop = 0;
  Log.Log(removal->Report().c_str());
  SetMessage(Code::NextTask);
}

void QZ3Installer::RemoveNext() {
  QZ3ITrace::Scope scope("QZ3Installer::RemoveNext()");
  if (!removal) return;
  runStarted = 1;
  QZ3IRemoval::Step step = removal->Next(*this);
  if (step == QZ3IRemoval::Step::Next) {
    SetMessage(Code::NextTask);
    return;
  }
  removalStopped.clear();
  if (step == QZ3IRemoval::Step::Ended) {
    removalStopped =
        windingUp && IsInterrupted() ? SignalledNotice("L_REMOVE_SIGNALLED") : ExpandString("L_REMOVE_CANCELLED");
    removalStopped += "\n";
    Log.Log(removalStopped.c_str());
  }
  int whole = removal->End();
  exitStatus = whole ? exitCompleted : exitFailed;
  runStopped = whole ? 0 : 1;
  runWords = whole ? "L_REMOVE_EXIT_COMPLETED" : "L_REMOVE_EXIT_FAILED";
  finishRun(whole ? "L_NOTICE" : "L_ERROR", ExpandString(runWords));
}

void QZ3Installer::DropRemoval() {
  if (!removal) return;
  removal->SetAside();
  removal.reset();
  afterRemoval = 1;
}

int QZ3Installer::TakeAfterRemoval() {
  int after = afterRemoval;
  afterRemoval = 0;
  return after;
}

TypeVString QZ3Installer::RunStatus() {
  if (!removal) return PrepareStatus();
  // The report ends in a blank line already.
  const std::string& ending = removal->Ending();
  std::string lines = ExpandString("L_REMOVE_LOG", logFile);
  lines += removal->Outcome() + removalStopped + ending.substr(ending.rfind('\n', 0) == 0 ? 1 : 0);
  TypeVString status;
  windowKit::appendWrappedLines(status, lines, 0);
  return status;
}
