// A removal, one step a call (see QZ3IRemoval.h).
#include "control/QZ3IRemoval.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "core/QZ3ITrace.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3ITask.h"

// Plans a removal and keeps the answer in `accepted`. Plan() comes first, as it fills the receipt
// and the task list; Next() is then called until it returns something other than Step::Next, and
// End() closes the removal. They share `at`, the index of the first task not yet taken back, and
// `whole`, which turns 0 once a step fails or a stop is asked for.
int QZ3IRemoval::Plan(const char* given) {
  accepted = readAndPlan(given);
  return accepted;
}

int QZ3IRemoval::readAndPlan(const char* given) {
  QZ3ITrace::Scope trace("QZ3IRemoval::Plan()");
  report.clear();
  auto line = [this](const std::string& text) { report += text + "\n"; };
  std::string why;
  if (!control.ReadReceipt(given, receipt, why)) {
    plan.refusals.push_back(why);
    line(why + ".");
    return 0;
  }
  report += ExpandString("L_REMOVE_START", receipt.path.c_str());
  // A recorded refusal counts even when the call itself succeeds.
  if (!control.PlanRemoval(receipt, plan) || !plan.refusals.empty()) {
    line(ExpandString("L_REMOVE_REFUSALS"));
    for (const std::string& r : plan.refusals) line("  " + r);
    return 0;
  }
  // Having nothing left to take back is no refusal, so the plan is accepted.
  if (plan.nothingLeft) {
    line(ExpandString("L_REMOVE_NOTHING_LEFT", Name().c_str()));
    return 1;
  }
  line(ExpandString("L_REMOVE_TAKES_BACK"));
  for (const std::string& t : plan.takesBack) line("  " + t);
  for (const std::string& k : plan.kept) line(k);
  report += "\n";
  return 1;
}

std::string QZ3IRemoval::Name() const { return receipt.path.substr(receipt.path.rfind('/') + 1); }

QZ3IRemoval::Step QZ3IRemoval::Next(Face& face) {
  QZ3ITrace::Scope trace("QZ3IRemoval::Next()");
  if (at == plan.tasks.size()) return Step::Completed;
  // Asked between steps only, so a step that has begun is finished first.
  if (face.IsStopping()) {
    whole = 0;
    return Step::Ended;
  }
  TypeTaskID task = plan.tasks[at];
  // Timed as a run's tasks are, for the outcome.
  using Clock = std::chrono::steady_clock;
  // The steady clock measures the duration, as it does not jump when the system time is set; the
  // system clock gives the time of the start.
  const Clock::time_point began = Clock::now();
  const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  int done = takeBack(task, face);
  QZ3IControl::NoteTaskTime(task, wall, std::chrono::duration<double>(Clock::now() - began).count());
  if (!done) {
    whole = 0;
    return Step::Failed;
  }
  // Taken back for good is what the receipt no longer lists: a removal that stops later
  // leaves the rest for the next one.
  forget(task);
  rewrite();
  ++at;
  return at == plan.tasks.size() ? Step::Completed : Step::Next;
}

// A task without a command is undone through its meta code, if it has one. The command "true"
// would do nothing, so it counts as done without being started. The status changes only on
// success.
int QZ3IRemoval::takeBack(TypeTaskID task, Face& face) {
  QZ3ITrace::Integer("taskID", task);
  int done = 1;
  const char* command = control.GetCommand(task);
  if (!*command) {
    TypeMetaCode meta = control.GetMeta(task);
    if (meta != 0 && meta != QZ3IControl::noMeta) done = control.RemoveMeta(meta);
  } else if (std::strcmp(command, "true") != 0) {
    done = face.RunStep(task) == Outcome::Succeeded ? 1 : 0;
  }
  if (done) QZ3IControl::SetTaskStatus(task, TaskStatus::Undone);
  return done;
}

// Stops at the first match, which it must: erasing makes the iterator unusable.
void QZ3IRemoval::forget(TypeTaskID task) {
  nlohmann::ordered_json& left = receipt.document["left"];
  for (auto it = left.begin(); it != left.end(); ++it)
    if (it->is_number_integer() && it->get<int>() == static_cast<int>(task)) {
      left.erase(it);
      break;
    }
}

// A failure is logged and does not stop the removal, since the step itself is already done.
void QZ3IRemoval::rewrite() {
  std::string why;
  if (!receipt.Rewrite(why))
    QZ3IControl::Log.Log(
        TypeVString(ExpandString("L_RECEIPT_NOT_WRITTEN", receipt.path.c_str(), why.c_str())).Print());
}

int QZ3IRemoval::End() {
  QZ3ITrace::Scope trace("QZ3IRemoval::End()");
  // Also 0 when End() is called before the last task, though nothing failed.
  whole = whole && at == plan.tasks.size();
  if (whole) {
    // What was gone already (removed by hand) is no longer left either.
    receipt.document["left"] = nlohmann::ordered_json::array();
    control.RemoveProductDirectories(receipt);
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (::gmtime_r(&now, &parts)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    receipt.document["removed"] = stamp;
  }
  rewrite();
  const std::string name = Name();
  const std::string last = whole ? ExpandString("L_REMOVE_MARKED", name.c_str())
                                 : ExpandString("L_REMOVE_LEFT", name.c_str(), name.c_str());
  ending.assign(1, '\n').append(last).append(1, '\n');
  // What it kept, last: the administrator decides about it.
  for (const std::string& k : plan.kept) ending += k + "\n";
  QZ3IControl::Log.Log(ending.c_str());
  return whole;
}

// Sorts the plan's lines by whether their task lies before `at`. With tasks A, B, C and `at` 1,
// the line for A is taken back and those for B and C are still left. A task not found in the plan
// counts as left. The plan's report is returned unchanged after a whole removal, or when lines and
// tasks do not pair up.
std::string QZ3IRemoval::Outcome() const {
  if (whole || plan.takesBack.size() != plan.takesBackTask.size()) return report;
  std::string taken, left;
  for (std::size_t i = 0; i < plan.takesBack.size(); ++i) {
    const auto step = std::find(plan.tasks.begin(), plan.tasks.end(), plan.takesBackTask[i]);
    const bool done = step != plan.tasks.end() && static_cast<std::size_t>(step - plan.tasks.begin()) < at;
    (done ? taken : left) += "  " + plan.takesBack[i] + "\n";
  }
  // The report's first line names the receipt.
  std::string text = report.substr(0, report.find('\n') + 1);
  if (!taken.empty()) text += std::string(LookupString("L_REMOVE_TAKEN_BACK")) + "\n" + taken;
  if (!left.empty()) text += std::string(LookupString("L_REMOVE_STILL_LEFT")) + "\n" + left;
  for (const std::string& k : plan.kept) text += k + "\n";
  return text + "\n";
}

// Starts at `at`, so a failed step is included, because Next() moves on only after success. Tasks
// that are no longer marked Undo keep their status.
void QZ3IRemoval::SetAside() {
  for (std::size_t i = at; i < plan.tasks.size(); ++i)
    if (QZ3IControl::GetTaskStatus(plan.tasks[i]) == TaskStatus::Undo)
      QZ3IControl::SetTaskStatus(plan.tasks[i], TaskStatus::Cancelled);
}
