// The installation source checked before any change, which the run and qz3rspcheck share, and
// the ending of qz3rspcheck: what it could not check and its outcome (see QZ3Installer.h).
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <iostream>

#include "control/QZ3ICommandLine.h"
#include "core/QZ3ITrace.h"
#include "rspsetup/QZ3Installer.h"

namespace {

// Where rpm keeps its database on this system (Debian: root's home).
constexpr const char* rpmDatabase = "/root/.rpmdb";

// 1 when `word` is a message identifier: "QZI", four digits and I, W or E.
bool isMessageId(const std::string& word) {
  if (word.size() != 8 || word.compare(0, 3, "QZI") != 0) return false;
  for (int i = 3; i < 7; ++i)
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
  return word[7] == 'I' || word[7] == 'W' || word[7] == 'E';
}

// The text without the line ends and the colon that lead on to the lines a notice quotes.
std::string trimmed(std::string text) {
  while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == ':'))
    text.pop_back();
  return text;
}

}  // namespace

void QZ3Installer::verifySource() {
  QZ3ITrace::Scope scope("QZ3Installer::verifySource()");
  int files = VerifyPackageFiles();
  verified(files, TypeVString(GetSourceMessage()).Print(), 0);
  int tools = VerifyProductTools();
  verified(tools, TypeVString(GetSourceMessage()).Print(), 0);
  int helpers = VerifyHelperPrograms();
  verified(helpers, TypeVString(GetSourceMessage()).Print(), 0);
}

void QZ3Installer::noteUnchecked() {
  auto note = [this](const TypeVString& what) {
    TypeVString line = ExpandString("L_CHECK_NOT_MADE", what);
    notChecked.emplace_back(line.Print());
    Log.Log(line.Print());
    Log.Log();
  };
  if (::geteuid() != 0) note(ExpandString("L_CHECK_NOT_ROOT"));
  // Another user's rpm reads a database of its own (on Debian under its home), not root's.
  if (::geteuid() != 0 || ::access(rpmDatabase, R_OK | X_OK) != 0)
    note(ExpandString("L_CHECK_NO_RPMDB", rpmDatabase));
  if (IsSystemLocked()) note(ExpandString("L_CHECK_LOCKED", lockFile));
}

void QZ3Installer::finishCheck() {
  QZ3ITrace::Scope scope("QZ3Installer::finishCheck()");
  reportUserError();
  int problems = GetErrorCount();
  exitStatus = problems == 0 ? checkPassed : checkFailed;
  noteUnchecked();
  if (problems > 0) {
    Log.Log(TypeVString(ExpandString("L_CHECK_PROBLEMS", problems)).Print());
    Log.Log();
  }
  // Expanded now: the shut-down empties the string table.
  TypeVString last = ExpandString(problems == 0 ? "L_CHECK_PASSED" : "L_CHECK_FAILED", responsePath);
  last += "\n";
  Log.EchoOff();
  if (asJson) printDocument();
  // Nothing was locked, planned to run or made: the shut-down only empties the tables.
  ShutdownSystem();
  ClearMessage();
  if (asJson) return;
  std::fputs(last.Print(), stdout);
  std::fflush(stdout);
}

void QZ3Installer::noteProblem(const char* given, const std::string& accepts,
                               std::vector<std::pair<int, std::string>> lines, std::vector<Problem>* list) {
  if (!asJson) return;
  if (!list) list = &foundProblems;
  // A key is looked up, a text taken as it stands; either begins with its identifier.
  std::string text = LookupString(given ? given : "");
  std::string id = text.substr(0, text.find(' '));
  list->push_back({isMessageId(id) ? id : "", trimmed(text), accepts, std::move(lines)});
}

void QZ3Installer::printDocument() {
  using json = nlohmann::ordered_json;
  json found = json::array();
  for (const Problem& p : foundProblems) {
    json lines = json::array();
    for (const auto& [line, name] : p.lines) lines.push_back({{"line", line}, {"keyword", name}});
    found.push_back({{"id", p.id.empty() ? json(nullptr) : json(p.id)},
                     {"text", p.text},
                     {"line", p.lines.empty() ? json(nullptr) : json(p.lines.front().first)},
                     {"keyword", p.lines.empty() ? json(nullptr) : json(p.lines.front().second)},
                     {"lines", lines},
                     {"accepts", p.accepts.empty() ? json(nullptr) : json(p.accepts)}});
  }
  json warnings = json::array();
  for (const Problem& w : foundWarnings)
    warnings.push_back({{"id", w.id.empty() ? json(nullptr) : json(w.id)}, {"text", w.text}});
  const QZ3IVersion& v = QZ3ICommandLine::version;
  json document = {
      {"format", 1},
      {"program", "qz3rspcheck"},
      {"version", std::to_string(v.Part(0)) + "." + std::to_string(v.Part(1)) + "." + std::to_string(v.Part(2)) +
                      "." + std::to_string(v.Part(3))},
      {"file", responsePath},
      {"host", TypeVString(system.GetHostName()).Print()},
      {"problems", found},
      {"warnings", warnings},
      {"not_checked", notChecked},
      {"plan", planned ? PlanDocument() : json(nullptr)},
      {"exit_status", exitStatus},
  };
  // Invalid UTF-8 from the file (a line's text) is replaced, never a reason to fail.
  std::cout << document.dump(2, ' ', false, json::error_handler_t::replace) << std::endl;
}
