// qz3rspsetup --remove and qz3rspcheck --remove: what the run of a receipt made, taken back or
// only planned (see QZ3Installer.h).
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <string>

#include "control/QZ3IRemoval.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "rspsetup/QZ3Installer.h"

// Carries a removal from start to end inside this constructor, leaving only exitStatus for the
// caller. A real run passes the root check, the lock and the start of the log in that order, and a
// failure at any of them leaves through endRemoval with the exitRefused set at the top. A plan
// skips all three, prints its report or the JSON document and shuts down by itself. Both share
// removal.Plan, and only an accepted plan with something left to do reaches runRemoval.
QZ3Installer::QZ3Installer(Removal, const char* given, bool planOnly, Output output) {
  QZ3ITrace::Scope scope("QZ3Installer::QZ3Installer(removal)");
  checking = planOnly ? 1 : 0;
  asJson = output == Output::Json;
  exitStatus = exitRefused;
  BootupSystem();
  if (asJson) Log.Mute();
  Log.EchoOn();
  if (!planOnly) {
    if (::geteuid() != 0) {
      displayMessage("", TypeVString(ExpandString(Code::NotSuperUser)).Print());
      endRemoval("L_REMOVE_EXIT_REFUSED");
      return;
    }
    if (!TakeLock()) {
      displayMessage("", TypeVString(ExpandString(Code::AlreadyRunning)).Print());
      endRemoval("L_REMOVE_EXIT_REFUSED");
      return;
    }
    QZ3ITrace::Claim();
  }
  InitializeSystem();
  product.Initialize(checking);
  if (!planOnly) {
    logged = StartLog();
    if (!logged) {
      reportUserError();
      endRemoval("L_REMOVE_EXIT_REFUSED");
      return;
    }
    Log.Log(TypeVString(ExpandString("L_LOG_START", TypeVString(system.GetNLDate()))).Print());
    Log.Log(TypeVString(ExpandString("L_SUMMARY_LOG", logFile)).Print());
  }
  QZ3IRemoval removal(*this);
  int accepted = removal.Plan(given);
  Log.Log(removal.Report().c_str());
  if (planOnly) {
    // Set before the document is printed, since printRemovalDocument writes exitStatus into it.
    exitStatus = accepted ? checkPassed : checkFailed;
    if (asJson) {
      printRemovalDocument(removal.receipt, removal.plan);
    } else {
      Log.Log(ExpandString(accepted ? "L_REMOVE_PLAN_PASSED" : "L_REMOVE_PLAN_REFUSED"));
      Log.Log("\n");
    }
    ShutdownSystem();
    return;
  }
  if (!accepted) {
    endRemoval("L_REMOVE_EXIT_REFUSED");
    return;
  }
  // Nothing left to take back counts as success: the status is exitCompleted and runRemoval is not
  // entered.
  if (removal.plan.nothingLeft) {
    exitStatus = exitCompleted;
    endRemoval("L_REMOVE_EXIT_NOTHING");
    return;
  }
  exitStatus = runRemoval(removal) ? exitCompleted : exitFailed;
  endRemoval(exitStatus == exitCompleted ? "L_REMOVE_EXIT_COMPLETED" : "L_REMOVE_EXIT_FAILED");
}

// Asks for the next step as long as the answer is Step::Next. Step::Ended adds the notice about
// the signal, yet End() is called after either way of stopping, and its answer, zero or not,
// becomes exitFailed or exitCompleted in the constructor.
int QZ3Installer::runRemoval(QZ3IRemoval& removal) {
  QZ3ITrace::Scope scope("QZ3Installer::runRemoval()");
  QZ3IRemoval::Step step = QZ3IRemoval::Step::Next;
  while (step == QZ3IRemoval::Step::Next) step = removal.Next(*this);
  if (step == QZ3IRemoval::Step::Ended)
    displayMessage("L_ERROR", TypeVString(SignalledNotice("L_REMOVE_SIGNALLED")).Print());
  Log.EchoOn();
  return removal.End();
}

TypeMessageCode QZ3Installer::RunStep(TypeTaskID task) {
  // Without the end on a signal: the step that runs finishes, and the removal stops after it.
  QZ3IShell shell;
  shell.Prepare(GetCommand(task), GetCommandArguments(task));
  return product.ExecuteLoggedCommand(shell, QZ3IShell::executeWait, Log);
}

void QZ3Installer::printRemovalDocument(const QZ3IReceipt& receipt, const TypeRemovalPlan& plan) {
  nlohmann::ordered_json document = {
      {"format", 1},
      {"program", "qz3rspcheck"},
      {"receipt", receipt.path.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(receipt.path)},
      {"nothing_left", plan.nothingLeft != 0},
      {"takes_back", plan.takesBack},
      {"kept", plan.kept},
      {"refused", plan.refusals},
      {"exit_status", exitStatus}};
  std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

// Refusals before the log has started come here too, so the outcome and the end of the log are
// written only when logged is set.
void QZ3Installer::endRemoval(const char* words) {
  if (logged) {
    WriteOutcome(exitStatus, "qz3rspsetup", nullptr, words);
    EndLog(exitStatus, words);
  }
  // Built while the string table is still filled, because ShutdownSystem empties it; the text is
  // printed from this copy afterwards.
  TypeVString last = LastLine(exitStatus, logged, words);
  ShutdownSystem();
  ClearMessage();
  std::fputs(last.Print(), stdout);
  std::fflush(stdout);
}
