// The remove window's list of runs, its Remove with the plan's refusal or confirmation, and Help.
#include "setup/RemoveWindow.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "control/QZ3IReceipt.h"
#include "control/QZ3IRemoval.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "setup/QZ3Installer.h"
#include "setup/windowKit.h"

namespace {

using json = nlohmann::ordered_json;

// Gives a receipt's value as display text: a string as it stands, an integer in decimal, so an
// exit status of 0 shows as "0". A missing key, a null or a value of another type gives "", which
// callers test as "nothing recorded".
std::string text(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  return it->is_number_integer() ? std::to_string(it->get<long>()) : std::string();
}

// The entries of the receipt's list `member`, each as `show` gives it, joined by ", ".
template <typename Show>
std::string joined(const json& receipt, const char* member, Show show) {
  std::string all;
  auto it = receipt.find(member);
  if (it == receipt.end() || !it->is_array()) return all;
  for (const json& entry : *it) {
    // An entry that is not an object has no fields to show and is passed over, so one odd entry
    // does not lose the rest of the list.
    if (!entry.is_object()) continue;
    std::string one = show(entry);
    if (one.empty()) continue;
    // The separator goes before each entry but the first, so "a" and "b" give "a, b" with none
    // left at the end.
    all += (all.empty() ? "" : ", ") + one;
  }
  return all;
}

// True while the run still has something to take back: "left" is a non-empty array and "removed"
// is absent or null. Any other value of "removed" counts as taken back, whatever "left" holds.
bool hasLeft(const json& receipt) {
  auto left = receipt.find("left");
  auto removed = receipt.find("removed");
  return left != receipt.end() && left->is_array() && !left->empty() &&
         (removed == receipt.end() || removed->is_null());
}

}  // namespace

// The opening code builds the list, which also sets the candidate and the receipt count that
// remove() relies on. Once a removal is confirmed, its steps arrive here as NextTask codes, one
// step a pass.
SetupWindow::Step RemoveWindow::Handle(TypeMessageCode code, QZ3IScreen&) {
  switch (code) {
    case Code::event(Window::Remove):
      SetDefaultValue(Item::RemoveList, ListRuns(QZ3IReceipt::directory).Print());
      SetMessage(Code::Draw);
      return Step::Stay;
    case Code::event(Item::RemoveRun): return remove();
    case Code::event(Item::RemoveHelp): Help(); return Step::Stay;
    case Code::NextTask: run.RemoveNext(); return Step::Stay;
    default: return Step::Unhandled;
  }
}

// Rebuilds the candidate and the count from the directory on each call, so neither survives from
// an earlier list. The count includes receipts that cannot be read.
TypeVString RemoveWindow::ListRuns(const std::string& dir) {
  QZ3ITrace::Scope scope("RemoveWindow::ListRuns()");
  candidate.clear();
  std::vector<std::string> names = QZ3IReceipt::List(dir);
  receipts = static_cast<int>(names.size());
  TypeVString list;
  if (names.empty()) {
    windowKit::appendWrapped(list, ExpandString("REMOVE_L_NONE", dir.c_str()), 0);
    return list;
  }
  windowKit::appendWrapped(list, ExpandString("REMOVE_L_HEAD"), 0);
  // Walked backwards to show the newest first, which relies on List giving the oldest name first.
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    list += "\n";
    QZ3IReceipt receipt;
    std::string why;
    // An unreadable receipt still gets a row with the reason, but it can never become the
    // candidate.
    if (!receipt.Read(dir + "/" + *name, why)) {
      windowKit::appendWrapped(list, ExpandString("REMOVE_L_UNREADABLE", name->c_str(), why.c_str()));
      continue;
    }
    // Only the first match going back in time is taken. With the newest run taken back and two
    // older ones untouched, the middle one gets ">" and the oldest a blank.
    bool next = candidate.empty() && hasLeft(receipt.document);
    if (next) candidate = receipt.path;
    const json& r = receipt.document;
    // The strings that text() returns live until this whole statement ends, so their c_str()
    // pointers stay valid during the call.
    windowKit::appendWrapped(
        list, ExpandString("REMOVE_L_RUN", next ? ">" : " ", text(r, "time").c_str(), text(r, "program").c_str(),
                           text(r, "version").c_str(), text(r, "exit_status").c_str()));
    windowKit::appendWrapped(list, ExpandString("REMOVE_L_RECEIPT", name->c_str(), text(r, "host").c_str()));
    describe(receipt, list);
  }
  return list;
}

void RemoveWindow::describe(const QZ3IReceipt& receipt, TypeVString& list) {
  const json& r = receipt.document;
  auto name = [](const json& e) { return text(e, "name"); };
  struct Kind {
    const char* key;
    std::string entries;
  };
  // The order here is the order of the rows; a kind with no entries gets none.
  const Kind kinds[] = {
      {"REMOVE_L_PACKAGES", joined(r, "packages", name)},
      {"REMOVE_L_GROUPS", joined(r, "groups", name)},
      {"REMOVE_L_USERS", joined(r, "users",
                                [](const json& e) {
                                  std::string home = text(e, "home");
                                  return text(e, "name") + (home.empty() ? "" : " (" + home + ")");
                                })},
      {"REMOVE_L_SERVICES",
       joined(r, "services", [](const json& e) { return text(e, "name") + " " + text(e, "port") + "/tcp"; })},
      {"REMOVE_L_OBJECTS",
       joined(r, "objects", [](const json& e) { return text(e, "object") + " " + text(e, "owner"); })},
      {"REMOVE_L_SETTINGS", joined(r, "settings", name)},
  };
  for (const Kind& k : kinds) {
    if (k.entries.empty()) continue;
    windowKit::appendWrapped(list, ExpandString(k.key, k.entries.c_str()));
  }
  // Tested before hasLeft(), which is also false for a run taken back: the other way round, such a
  // run would be reported as having made nothing.
  std::string removed = text(r, "removed");
  if (!removed.empty()) {
    windowKit::appendWrapped(list, ExpandString("REMOVE_L_TAKEN_BACK", removed.c_str()));
  } else if (!hasLeft(r)) {
    windowKit::appendWrapped(list, ExpandString("REMOVE_L_NOTHING_MADE"));
  }
}

// Acts on the candidate of the last ListRuns(). A refused plan and a declined question both end in
// DropRemoval() and leave the window; only a confirmed removal goes on.
SetupWindow::Step RemoveWindow::remove() {
  QZ3ITrace::Scope scope("RemoveWindow::remove()");
  // No receipts at all and receipts with nothing left to take back are told apart, each with its
  // own notice.
  if (receipts == 0) {
    run.Notice("L_NOTICE", ExpandString("REMOVE_L_NONE", QZ3IReceipt::directory));
    return Step::Stay;
  }
  if (candidate.empty()) {
    run.Notice("L_NOTICE", "L_REMOVE_NOTHING_ANY");
    return Step::Stay;
  }
  // The reference is to the removal the run holds, so it must not be used after DropRemoval().
  QZ3IRemoval& removal = run.BeginRemoval(candidate.c_str());
  if (removal.IsAccepted()) {
    std::string kept;
    for (const std::string& k : removal.plan.kept) kept += " " + k;
    TypeVString question = ExpandString("L_REMOVE_CONFIRM", text(removal.receipt.document, "time").c_str(),
                                        removal.Name().c_str(), kept.c_str());
    if (run.Ask("L_WARNING", question.Print())) {
      run.StartRemoval();
      // The window stays open because its own loop must receive the NextTask codes that carry out
      // the removal.
      return Step::Stay;
    }
  } else {
    // Broken at blanks here, so that each refusal keeps its indent on the rows it takes.
    TypeVString refusal;
    windowKit::appendWrappedLines(refusal, removal.Report());
    std::string shown = refusal.Print();
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    run.Notice("L_ERROR", shown.c_str());
  }
  // Nothing was changed: the objects the plan read are scanned again from the main menu.
  run.DropRemoval();
  // No new scan is queued while a hang-up or termination is being handled, as the program is then
  // ending.
  if (!run.IsWindingUp()) SetMessage(Code::Rescan);
  return Step::Leave;
}

void RemoveWindow::Help() { run.ShowHelp("REMOVE_W", {"HELP_REMOVE"}); }
