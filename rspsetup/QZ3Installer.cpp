// The unattended installation flow: boot-up, checks of the caller, the response file read and
// applied, owners and ports verified, tasks planned and run one by one, clean-up, shut-down.
#include "rspsetup/QZ3Installer.h"

#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IResponse.h"
#include "define/QZ3ITask.h"
#include "rspsetup/ResponseFile.h"

QZ3IShell QZ3Installer::command;

namespace {

// The heading keys of the notice titles; any other title is its own heading key.
struct Heading {
  const char* title;
  const char* key;
};
constexpr Heading headings[] = {{"L_ERROR", "QZI1270E"}, {"L_WARNING", "QZI1278W"}, {"L_NOTICE", "QZI1279I"}};

// 1 when the value of `code` becomes part of other words of a command, where a blank or a
// pattern would change what the command names: the installation source, which begins the
// package file names that rpm reads (and expands as patterns). Every other value goes whole
// into one argument of a command run without a shell.
int isPassedAsWords(TypeResponseCode code) {
  return code == QZ3IDefinition::GetResponseCode("INSTALL_SOURCE_PATH") ? 1 : 0;
}

}  // namespace

// Registers a protocol set-up under its object's name once: registering again would drop the
// protocols already selected on it.
void QZ3Installer::registerProtocol(QZ3IProtocol& protocol, const char* name) {
  if (!protocol.IsRegistered()) protocol.Register(name);
}

int QZ3Installer::isGovernorServer() {
  // Any of the server's fields given asks for the server rather than the agent.
  static constexpr TypePanelID fields[] = {Item::GovernorDatabase,       Item::GovernorNodeGroup,
                                           Item::GovernorNodeNumber,     Item::GovernorTableSpace,
                                           Item::GovernorTableSpacePath, Item::GovernorResultTableSpace,
                                           Item::GovernorDmsSize};
  for (TypePanelID item : fields)
    if (TypeVString(GetValue(item)).IsNotNull()) return 1;
  return 0;
}

std::string QZ3Installer::upper(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

QZ3Installer::QZ3Installer(const char* file) {
  QZ3ITrace::Scope scope("QZ3Installer::QZ3Installer()");
  if (file) {
    responsePath = file;
    SetResponseGiven(std::string(file) != responseFile);
  }
  SetMessage(bootUp);
  handleEvent();
}

QZ3Installer::QZ3Installer(const char* file, Output output) {
  QZ3ITrace::Scope scope("QZ3Installer::QZ3Installer(check)");
  checking = 1;
  asJson = output == Output::Json;
  exitStatus = checkFailed;
  // The file qz3rspsetup reads is held to its rules; any other one is a draft in the making.
  responsePath = file && *file ? file : responseFile;
  trustedOnly = std::string(responsePath) == responseFile;
  SetMessage(bootUp);
  handleEvent();
}

void QZ3Installer::handleEvent() {
  QZ3ITrace::Scope scope("QZ3Installer::handleEvent()");
  for (;;) {
    if (IsInterrupted() && !windingUp) windUp();
    TypeMessageCode code = GetMessage();
    QZ3ITrace::Integer("message", code);
    switch (code) {
      case bootUp:
        BootupSystem();
        // The JSON document is all that the check prints then.
        if (asJson) Log.Mute();
        Log.EchoOn();
        SetMessage(startUp);
        break;
      case startUp: start(); break;
      case verify: verifySystem(); break;
      case nextTask:
        if (checking)
          SetMessage(shutDown);
        else
          executeCommand();
        break;
      case shutDown:
        if (checking)
          finishCheck();
        else
          shutdown();
        return;
      case leave: return;
      default: SetMessage(Code::NotHandled, code); break;
    }
  }
}

void QZ3Installer::windUp() {
  QZ3ITrace::Scope scope("QZ3Installer::windUp()");
  QZ3ITrace::Integer("signal", IsInterrupted());
  windingUp = 1;
  Log.EchoOn();
  displayMessage("L_ERROR", TypeVString(SignalledNotice()).Print());
  // Once tasks run, the task under way is ended (the task shell ends its command) and counts
  // as ended by the user; before, nothing has changed and the run ends at once.
  if (started) return;
  signalled = 1;
  ClearMessage();
  SetMessage(shutDown);
}

void QZ3Installer::shutdown() {
  QZ3ITrace::Scope scope("QZ3Installer::shutdown()");
  reportUserError();
  CleanupSystem();
  reportUserError();
  exitStatus = signalled ? exitFailed : RunOutcome(started, stopped);
  // Where the receipt of what the run made is, before the last lines about the files.
  if (logged) {
    Log.EchoOn();
    WriteReceipt(exitStatus, "qz3rspsetup");
  }
  // The shut-down removes the response file, which held the user's edits, or keeps it when the
  // run changed nothing: the terminal and the log say which.
  if (HasRun() && std::string(responsePath) != responseFile) {
    Log.EchoOn();
    Log.Log(ExpandString("L_RESPONSE_GIVEN_KEPT", responsePath));
  } else if (HasRun() && QZ3IIO::IsExist(responseFile)) {
    Log.EchoOn();
    Log.Log(ExpandString(RemovesResponseFile() ? "L_RESPONSE_REMOVED" : "L_RESPONSE_KEPT"));
  }
  if (logged) {
    // The terminal shows the log whole up to its end: where the outcome is, too.
    Log.EchoOn();
    WriteOutcome(exitStatus, "qz3rspsetup", responsePath);
    EndLog(exitStatus);
  }
  // Expanded now: the shut-down empties the string table.
  TypeVString last = LastLine(exitStatus, logged);
  ShutdownSystem();
  ClearMessage();
  std::fputs(last.Print(), stdout);
  std::fflush(stdout);
}

int QZ3Installer::reportUserError() {
  TypeVString error = GetErrorString();
  if (error.IsNull()) return 0;
  ClearErrorString();
  if (started) stopped = 1;
  Log.EchoOn();
  displayMessage("L_ERROR", error.Print());
  noteProblem(error.Print());
  return 1;
}

void QZ3Installer::start() {
  QZ3ITrace::Scope scope("QZ3Installer::start()");
  if (checking) {
    // No lock: the check changes nothing, and may run beside an installer.
    if (prepareSystem()) initializeSystem();
    return;
  }
  if (::geteuid() != 0) {
    displayMessage("", TypeVString(ExpandString(Code::NotSuperUser)).Print());
    SetMessage(shutDown);
    return;
  }
  if (!TakeLock()) {
    displayMessage("", TypeVString(ExpandString(Code::AlreadyRunning)).Print());
    SetMessage(shutDown);
    return;
  }
  // The run holds the lock: the trace file is now its own.
  QZ3ITrace::Claim();
  if (prepareSystem()) initializeSystem();
}

void QZ3Installer::displayMessage(const char* title, const char* label) {
  QZ3ITrace::Scope scope("QZ3Installer::displayMessage()");
  title = title ? title : "";
  const char* key = title;
  for (const Heading& h : headings)
    if (std::string(title) == h.title) key = h.key;
  // Looked up, never formatted: a label may carry response-file text.
  TypeVString text = LookupString(label ? label : "");
  TypeVString heading = LookupString(key);
  if (asJson && std::string(title) == "L_WARNING") noteProblem(text.Print(), "", {}, &foundWarnings);
  QZ3ITrace::String("title", title);
  QZ3ITrace::String("label", text.Print());
  TypeVString block = "\n";
  block += heading;
  block += text;
  block += "\n";
  ruleBlock(block);
}

void QZ3Installer::ruleBlock(const TypeVString& text) {
  // The text and the rule after it in one write.
  TypeVString rule;
  TypeVString block = text;
  block += "\n";
  block += rule.Repeat('=', 79);
  block += "\n\n";
  Log.Log(block.Print());
}

int QZ3Installer::readResponseFile(ResponseFile& file) {
  if (file.status != ResponseFile::statusNoFile && file.status != ResponseFile::statusReadError &&
      file.status != ResponseFile::statusNoMemory)
    return 1;
  TypeVString reason = file.getRefusal().empty() ? "read error" : file.getRefusal().c_str();
  QZ3ITrace::String("refusal", reason.Print());
  TypeVString refused = ExpandString("L_RESPONSE_REFUSED", responsePath, reason);
  Log.Log(refused.Print());
  displayMessage("", "QZI1260E");
  TypeVString problem = LookupString("QZI1260E");
  problem += "\n";
  problem += refused;
  noteProblem(problem.Print());
  return 0;
}

TypeVString QZ3Installer::responseLine(const ResponseFile& file, int line, TypePanelID reference) {
  std::string text = file.getLine(line);
  // A password given on a line that is refused stays out of the log.
  std::string name = upper(text.substr(0, text.find('=')).c_str());
  bool secret = (reference != 0 && GetStyle(reference) == STYLE_MASKED_INPUT_BOX) ||
                name.find("PASSW") != std::string::npos || name.find("PWD") != std::string::npos;
  if (secret && text.find('=') != std::string::npos) text = text.substr(0, text.find('=') + 1) + " ********";
  TypeVString label;
  label.Format("%d: %s", line, text.c_str());
  return label;
}

TypeVString QZ3Installer::acceptedBy(const ResponseFile& file, const keyword& k, int asWords) {
  // What the rule accepts, when the rule refused it (not a check across keywords); a password
  // is described, never shown. A value passed as words takes no blank or pattern either.
  if (k.getEntry() < 0) return TypeVString();
  const TypeKeywordEntry& entry = kwTable[k.getEntry()];
  QZ3IRule rule(file.getDirectory());
  const char* value = k.getValue();
  int passed = value && rule.CheckEntry(value, entry);
  if (passed && !asWords) return TypeVString();
  TypeVString accepted = rule.Describe(entry);
  if (asWords) accepted = ExpandString("L_RULE_AS_WORDS", accepted);
  return accepted;
}

TypeVString QZ3Installer::refusedLine(const ResponseFile& file, const keyword& k, TypePanelID reference,
                                      int asWords) {
  TypeVString label = responseLine(file, k.getLineNumber(), reference);
  TypeVString accepted = acceptedBy(file, k, asWords);
  if (accepted.IsNull()) return label;
  label += "\n";
  label += TypeVString(ExpandString("L_RULE_ACCEPTED", accepted)).Print();
  return label;
}

int QZ3Installer::prepareSystem() {
  QZ3ITrace::Scope scope("QZ3Installer::prepareSystem()");
  InitializeSystem();
  if (!checking) {
    // A log that cannot be written ends the run here, its error pending.
    logged = StartLog();
    if (!logged) return 0;
    Log.Log(TypeVString(ExpandString("L_LOG_START", TypeVString(system.GetNLDate()))).Print());
    Log.Log(TypeVString(ExpandString("L_SUMMARY_LOG", logFile)).Print());
    command.IncreasePriority();
  }
  ResetErrorCount();

  SetDefaultValue(Item::SourcePath, GetMediumPath());
  // The check lists the installed packages without the shell, whose output file in /tmp
  // belongs to a running installer.
  product.Initialize(checking);
  for (TypePackageCode package = GetPackageNext(0); package != 0; package = GetPackageNext(package)) {
    TypePanelID item = GetReference(GetPackageTask(package));
    if (product.IsPackageInstalled(package)) {
      QZ3ITrace::Integer("installed packageCode", package);
      SelectDefaultValue(item);
      SelectCommitValue(item);
    } else {
      QZ3ITrace::Integer("not installed packageCode", package);
      ClearDefaultValue(item);
      ClearCommitValue(item);
    }
  }

  ResponseFile file(responsePath, trustedOnly);
  int readable = readResponseFile(file);
  if (!readable) {
    IncrementErrorCount();
    SetMessage(shutDown);
  } else {
    if (file.isReadableByOthers() && std::string(responsePath) == responseFile)
      displayMessage("L_WARNING", "L_RESPONSE_READABLE");
    else if (file.isReadableByOthers())
      displayMessage("L_WARNING",
                     TypeVString(ExpandString("L_RESPONSE_GIVEN_READABLE", responsePath, responsePath)).Print());
    for (int i = 0; i < file.keywordCount; ++i) applyKeyword(file, *file.getKeyword(i));
    oneFormOfPassword(file);
    if (!goesOn()) SetMessage(shutDown);
  }
  if (!checking) command.DecreasePriority();
  return readable;
}

void QZ3Installer::applyKeyword(const ResponseFile& file, const keyword& k) {
  QZ3ITrace::String("keyword", k.getName());
  TypeResponseCode code = GetResponseCode(upper(k.getName()).c_str());
  TypePanelID reference = code != 0 ? GetResponseReference(code) : TypePanelID{};
  int line = k.getLineNumber();
  if (code == 0 || k.getStatus() == keyword::statusUnknown) {
    QZ3ITrace::String("Unknown keyword", k.getName());
    displayMessage("QZI1262E", responseLine(file, line, reference).Print());
    noteProblem("QZI1262E", "", {{line, k.getName()}});
    IncrementErrorCount();
    return;
  }
  SetResponseLineNumber(code, line);
  if (k.getStatus() != keyword::statusValid || (isPassedAsWords(code) && QZ3IInstance::IsUnsafe(k.getValue()))) {
    QZ3ITrace::Integer("Invalid value", line);
    SetResponseStatus(code, ResponseStatus::Refused);
    if (reference != 0) refusedItems.insert(reference);
    displayMessage("QZI1261E", refusedLine(file, k, reference, isPassedAsWords(code)).Print());
    noteProblem("QZI1261E", TypeVString(acceptedBy(file, k, isPassedAsWords(code))).Print(), {{line, k.getName()}});
    IncrementErrorCount();
    return;
  }
  QZ3ITrace::Integer("Keyword accepted", line);
  SetResponseStatus(code, ResponseStatus::Accepted);
  if (reference == 0) {
    // An owner's password hash has no item: it goes to the owner once verified. Never traced.
    std::string name = upper(k.getName());
    constexpr std::string_view tail = ".PASSWORD_HASH";
    if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
      passwordHashes[GetResponseLabel(code)] = {k.getValue(), line, k.getName()};
    return;
  }
  if (GetStyle(reference) == STYLE_MASKED_INPUT_BOX)
    QZ3ITrace::Secret("value", k.getValue());
  else
    QZ3ITrace::String("value", k.getValue());
  SetApplyValue(reference, k.getValue());
  valueSource[reference] = {line, responseLine(file, line, reference).Print(), k.getName()};
}

int QZ3Installer::oneFormOfPassword(const ResponseFile& file) {
  int one = 1;
  for (const auto& [hashKeyword, hash] : passwordHashes) {
    std::string passwordKeyword = hashKeyword.substr(0, hashKeyword.size() - std::string_view("_HASH").size());
    TypeResponseCode code = GetResponseCode(passwordKeyword.c_str());
    auto given = valueSource.find(code != 0 ? GetResponseReference(code) : TypePanelID{});
    if (given == valueSource.end()) continue;
    // Both refused: neither stands for the owner's password.
    SetResponseStatus(code, ResponseStatus::Refused);
    SetResponseStatus(GetResponseCode(hashKeyword.c_str()), ResponseStatus::Refused);
    refusedItems.insert(given->first);
    std::vector<std::pair<int, std::string>> lines = {{given->second.line, given->second.keyword},
                                                      {hash.line, hash.keyword}};
    std::sort(lines.begin(), lines.end());
    TypeVString accepted = LookupString("L_RULE_ONE_PASSWORD");
    TypeVString text = responseLine(file, lines[0].first, 0);
    text += "\n";
    text += responseLine(file, lines[1].first, 0);
    text += "\n";
    text += TypeVString(ExpandString("L_RULE_ACCEPTED", accepted)).Print();
    displayMessage("QZI1261E", text.Print());
    noteProblem("QZI1261E", accepted.Print(), std::move(lines));
    IncrementErrorCount();
    one = 0;
  }
  return one;
}

std::string QZ3Installer::givenHash(TypePanelID passwordItem) const {
  for (const TypeResponseProperty& row : responseProperty) {
    if (!row.keyword || row.reference != passwordItem || passwordItem == 0) continue;
    auto given = passwordHashes.find(std::string(row.keyword) + "_HASH");
    if (given != passwordHashes.end()) return given->second.value;
  }
  return std::string();
}

void QZ3Installer::PrepareSettingStatuses() {
  // The setting ranges lie among other tasks in table order (the sample, start and account
  // tasks): those keep the statuses their objects planned.
  QZ3IDefinition tables;
  for (const TypeSettingRange& r : settingRange) {
    for (TypeTaskID task = r.first; task != 0; task = GetTaskNext(task)) {
      SetTaskStatus(task, tables.GetItemTaskStatus(GetReference(task)));
      if (task == r.last) break;
    }
  }
}

void QZ3Installer::prepareTasks() {
  QZ3ITrace::Scope scope("QZ3Installer::prepareTasks()");
  PrepareSettingStatuses();

  TypeVString releaseTree = QZ3IInstance::GetReleaseDirectory();
  TypeVString installer = QZ3IInstance::GetInstallerDirectory();
  for (const TypeSettingRange& r : settingRange) {
    TypeVString owner = r.owner ? r.owner->GetOwner().GetUserName() : "";
    for (TypeTaskID task = r.first; task != 0; task = GetTaskNext(task)) {
      if (GetTaskStatus(task) == TaskStatus::Run) {
        TypeVString name = GetTaskLabel(task);
        TypeVString value = GetValue(GetReference(task));
        switch (r.kind) {
          case TypeSettingRange::Kind::Configuration: {
            TypeVString quoted;
            if (value.IsNull())
              quoted = "\\\"\\\"";
            else
              quoted.Format("'%s'", value.Print());
            SetCommand(task, installer, owner, name, quoted);
            break;
          }
          case TypeSettingRange::Kind::Registry: SetCommand(task, releaseTree, owner, name, value); break;
          case TypeSettingRange::Kind::Global: SetCommand(task, releaseTree, name, value); break;
        }
        QZ3ITrace::String("command", GetMaskedCommand(task));
      }
      if (task == r.last) break;
    }
  }
}

void QZ3Installer::finishLog() {
  Log.Log(TypeVString(PrepareStatus()).Print());
  // The log stays open for its last line, written once the clean-up has run.
  Log.EchoOff();
  SetMessage(shutDown);
}

void QZ3Installer::executeCommand() {
  QZ3ITrace::Scope scope("QZ3Installer::executeCommand()");
  started = 1;
  QZ3ITaskRunner::Step step = QZ3ITaskRunner::RunNext(*this);
  if (step == QZ3ITaskRunner::Step::Next) return;
  if (step != QZ3ITaskRunner::Step::Completed) {
    stopped = 1;
    if (IsInterrupted()) signalled = 1;
  }
  finishLog();
}

TypeMessageCode QZ3Installer::RunCommand(TypeTaskID task) {
  command.Prepare(GetCommand(task), GetCommandArguments(task));
  command.SetEndOnInterrupt(1);
  return product.ExecuteLoggedCommand(command, QZ3IShell::executeWait, Log);
}

int QZ3Installer::IsEnding() {
  if (IsInterrupted() && !windingUp) windUp();
  return IsInterrupted() ? 1 : 0;
}
