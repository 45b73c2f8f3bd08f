// qz3rspsetup --remove and qz3rspcheck --remove: what the run of a receipt made, taken back or
// only planned (see QZ3Installer.h).
#include <string.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "rspsetup/QZ3Installer.h"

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
  QZ3IReceipt receipt;
  TypeRemovalPlan plan;
  int accepted = planRemoval(given, receipt, plan);
  if (planOnly) {
    exitStatus = accepted ? checkPassed : checkFailed;
    if (asJson) {
      printRemovalDocument(receipt, plan, "");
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
  if (plan.nothingLeft) {
    exitStatus = exitCompleted;
    endRemoval("L_REMOVE_EXIT_NOTHING");
    return;
  }
  exitStatus = runRemoval(receipt, plan) ? exitCompleted : exitFailed;
  endRemoval(exitStatus == exitCompleted ? "L_REMOVE_EXIT_COMPLETED" : "L_REMOVE_EXIT_FAILED");
}

int QZ3Installer::planRemoval(const char* given, QZ3IReceipt& receipt, TypeRemovalPlan& plan) {
  QZ3ITrace::Scope scope("QZ3Installer::planRemoval()");
  auto line = [](const std::string& text) { Log.Log((text + "\n").c_str()); };
  std::string why;
  if (!ReadReceipt(given, receipt, why)) {
    plan.refusals.push_back(why);
    line(why + ".");
    return 0;
  }
  Log.Log(TypeVString(ExpandString("L_REMOVE_START", receipt.path.c_str())).Print());
  if (!PlanRemoval(receipt, plan) || !plan.refusals.empty()) {
    line(ExpandString("L_REMOVE_REFUSALS"));
    for (const std::string& r : plan.refusals) line("  " + r);
    return 0;
  }
  std::string name = receipt.path.substr(receipt.path.rfind('/') + 1);
  if (plan.nothingLeft) {
    line(ExpandString("L_REMOVE_NOTHING_LEFT", name.c_str()));
    return 1;
  }
  line(ExpandString("L_REMOVE_TAKES_BACK"));
  for (const std::string& t : plan.takesBack) line("  " + t);
  for (const std::string& k : plan.kept) line(k);
  Log.Log("\n");
  return 1;
}

int QZ3Installer::runRemoval(QZ3IReceipt& receipt, const TypeRemovalPlan& plan) {
  QZ3ITrace::Scope scope("QZ3Installer::runRemoval()");
  std::string why, name = receipt.path.substr(receipt.path.rfind('/') + 1);
  auto forget = [&receipt](TypeTaskID task) {
    nlohmann::ordered_json& left = receipt.document["left"];
    for (auto it = left.begin(); it != left.end(); ++it)
      if (it->is_number_integer() && it->get<int>() == static_cast<int>(task)) {
        left.erase(it);
        break;
      }
  };
  int whole = 1;
  // Taken back for good is what the receipt no longer lists; a removal that stops, by a step
  // that failed or by a signal after the step that ran, leaves the rest for the next one.
  for (TypeTaskID task : plan.tasks) {
    if (IsInterrupted()) {
      const char* abbreviation = ::sigabbrev_np(IsInterrupted());
      std::string signal = std::string("SIG") + (abbreviation ? abbreviation : "?");
      displayMessage("L_ERROR", TypeVString(ExpandString("L_REMOVE_SIGNALLED", signal.c_str())).Print());
      whole = 0;
      break;
    }
    if (!RemoveTask(task)) {
      whole = 0;
      break;
    }
    forget(task);
    if (!receipt.Rewrite(why)) Log.Log(TypeVString(ExpandString("L_RECEIPT_NOT_WRITTEN", receipt.path.c_str(), why.c_str())).Print());
  }
  // What was gone already (removed by hand) is no longer left either.
  if (whole) {
    receipt.document["left"] = nlohmann::ordered_json::array();
    RemoveProductDirectories(receipt);
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (::gmtime_r(&now, &parts)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    receipt.document["removed"] = stamp;
  }
  if (!receipt.Rewrite(why))
    Log.Log(TypeVString(ExpandString("L_RECEIPT_NOT_WRITTEN", receipt.path.c_str(), why.c_str())).Print());
  Log.EchoOn();
  Log.Log("\n");
  if (whole)
    Log.Log((std::string(ExpandString("L_REMOVE_MARKED", name.c_str())) + "\n").c_str());
  else
    Log.Log((std::string(ExpandString("L_REMOVE_LEFT", name.c_str(), name.c_str())) + "\n").c_str());
  // What it kept, last: the administrator decides about it.
  for (const std::string& k : plan.kept) Log.Log((k + "\n").c_str());
  return whole;
}

void QZ3Installer::printRemovalDocument(const QZ3IReceipt& receipt, const TypeRemovalPlan& plan, const std::string&) {
  nlohmann::ordered_json document = {{"format", 1},
                                     {"program", "qz3rspcheck"},
                                     {"receipt", receipt.path.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(receipt.path)},
                                     {"nothing_left", plan.nothingLeft != 0},
                                     {"takes_back", plan.takesBack},
                                     {"kept", plan.kept},
                                     {"refused", plan.refusals},
                                     {"exit_status", exitStatus}};
  std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

void QZ3Installer::endRemoval(const char* words) {
  if (logged) {
    WriteOutcome(exitStatus, "qz3rspsetup", nullptr, words);
    EndLog(exitStatus, words);
  }
  TypeVString last = ExpandString(words);
  last += " ";
  last += logged ? ExpandString("L_EXIT_LOG", logFile) : ExpandString("L_EXIT_NO_LOG");
  last += "\n";
  ShutdownSystem();
  ClearMessage();
  std::fputs(last.Print(), stdout);
  std::fflush(stdout);
}
