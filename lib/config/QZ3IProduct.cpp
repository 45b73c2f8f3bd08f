// Product packages, their tasks and commands, and the logged run of a command (see QZ3IProduct.h).
#include "config/QZ3IProduct.h"

#include <string>

#include "core/QZ3ITimer.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3ISelection.h"
#include "define/QZ3ITask.h"

// Turns product choices into package, documentation and link tasks with their command lines, and
// runs a command with a record in the log. Initialize captures two listings in the static members
// below, which all objects share, and the package and product queries search that text instead of
// asking the system again. PrepareTasks completes the selections and derives task statuses from
// them; PrepareCommands reads those statuses, so it has to run afterwards. A logged run writes the
// command before the start and the output, outcome and time after the end.
TypeVString QZ3IProduct::availablePackageList;
TypeVString QZ3IProduct::installedPackageList;

namespace {

constexpr TypePanelID sourcePathItem = Item::SourcePath;  // ends in "/"

// Items that the implied selections read and set.
constexpr TypePanelID clientItem = Item::ClientEnabler;
constexpr TypePanelID unicodeItem = Item::UnicodeConversion;
constexpr TypePanelID jdbcItem = Item::Jdbc;
constexpr TypePanelID controlCentreItem = Item::ControlCentre;
constexpr TypePanelID serverRuntimeItem = Item::ServerRuntime;
constexpr TypePanelID englishLibraryItem = Item::EnglishLibrary;
constexpr TypePanelID messagesItem = Item::MessageLanguages;
constexpr TypePanelID documentationItem = Item::DocumentLanguages;
// A boundary by item number: in isAnySelected the first dependant with a greater number ends the
// library languages and starts the help languages.
constexpr TypePanelID lastLibraryItem = Item::LastLibraryLanguage;

constexpr TypeTaskID firstPackageTask = Task::FirstPackage;
constexpr TypeTaskID unicodeTask = Task::UnicodeConversion;
constexpr TypeTaskID firstInstanceTask = Task::FencedGroup;  // the first task past the package range
constexpr TypeTaskID linksTask = Task::Links;
constexpr TypeTaskID firstDocumentationTask = Task::FirstDocumentation;
// Splits the documentation range in two; documentationLocale counts the languages afresh from
// here.
constexpr TypeTaskID firstHelpTask = Task::FirstHelp;
// The inclusive end of a range that PrepareCommands walks by adding one, so the documentation
// tasks must keep consecutive numbers.
constexpr TypeTaskID lastDocumentationTask = Task::LastDocumentation;

// The languages of each documentation family that the HTML tools know by a locale, in task
// order; the family's later languages have none on this platform.
constexpr const char* namedLocales[] = {"en_US", "fr_FR", "de_DE", "es_ES", "it_IT", "pt_BR", "ja_JP.ujis"};
constexpr int namedLocaleCount = sizeof namedLocales / sizeof namedLocales[0];

// Statuses that call for a command: install, remove, undo.
bool needsCommand(TypeStatus status) {
  // Serves the documentation and link tasks, whose command arguments are the same for all three
  // statuses. Packages need different arguments for install and removal, so PrepareCommands tests
  // their statuses itself.
  return status == TaskStatus::Run || status == TaskStatus::Remove || status == TaskStatus::Undo;
}

}  // namespace

void QZ3IProduct::Initialize(int privately) {
  QZ3ITrace::Scope scope("QZ3IProduct::Initialize()");
  TypeVString source = GetValue(sourcePathItem);
  TypeVString command;
  command.Format("ls %s/", source);
  QZ3ITrace::String("command", command.Print());
  // Neither outcome is examined: a failed listing leaves its error text, which names no package.
  QZ3IShell shell;
  shell.Prepare(command.Print());
  shell.Execute(2);
  availablePackageList = shell.GetExecuteOutput();
  QZ3ITrace::String("availablePackageList", availablePackageList.Print());
  if (privately) {
    // The whole list, without a shell: names of other packages never match a package's name.
    shell.Prepare("rpm -qa");
    shell.Execute(2);
  } else {
    shell.Prepare("rpm -qa | grep qz3");
    shell.Execute(3);
  }
  installedPackageList = shell.GetExecuteOutput();
  QZ3ITrace::String("installedPackageList", installedPackageList.Print());
}

void QZ3IProduct::Shutdown() { QZ3ITrace::Scope scope("QZ3IProduct::Shutdown()"); }

void QZ3IProduct::CleanupInstall() { QZ3ITrace::Scope scope("QZ3IProduct::CleanupInstall()"); }

// The available list must hold one name a line, as ls writes it to a pipe or file, because
// IsProductOffered compares whole lines.
void QZ3IProduct::SetPackageLists(const char* available, const char* installed) {
  availablePackageList = available;
  installedPackageList = installed;
}

int QZ3IProduct::isListed(TypePackageCode code, const TypeVString& listing) {
  QZ3ITrace::Integer("package", code);
  TypeVString name = GetPackageName(code);
  QZ3ITrace::String("name", name.Print());
  // A package without a name on this platform is refused before the search, so it counts as
  // neither available nor installed.
  int listed = name.IsNotNull() && listing.Grep(name.Print()) ? 1 : 0;
  QZ3ITrace::Integer("rc", listed);
  return listed;
}

int QZ3IProduct::IsPackageAvailable(TypePackageCode code) {
  QZ3ITrace::Scope scope("QZ3IProduct::IsPackageAvailable()");
  return isListed(code, availablePackageList);
}

int QZ3IProduct::IsPackageInstalled(TypePackageCode code) {
  QZ3ITrace::Scope scope("QZ3IProduct::IsPackageInstalled()");
  return isListed(code, installedPackageList);
}

void QZ3IProduct::PrepareSelection(TypePanelID item, TypeSelection kind) {
  QZ3ITrace::Scope scope("QZ3IProduct::PrepareSelection(,)");
  QZ3ITrace::Integer("panelID", item);
  QZ3ITrace::Integer("selection", kind);
  // Required parts go with every selection, typical ones with all but the minimal one,
  // optional ones with the full one only.
  const struct {
    int mask;
    bool selected;
  } passes[] = {
      {DEP_REQUIRED, kind != Selection::Clear},
      {DEP_TYPICAL, kind != Selection::Clear && kind != Selection::Required},
      {DEP_OPTIONAL, kind == Selection::All},
  };
  for (const auto& pass : passes) {
    for (TypePanelID id = GetDependency(pass.mask, item); id; id = GetDependencyNext(pass.mask, item)) {
      if (!IsEnabled(id)) continue;
      if (pass.selected)
        SelectApplyValue(id);
      else
        DeselectApplyValue(id);
    }
  }
}

void QZ3IProduct::PrepareTasks() {
  QZ3ITrace::Scope scope("QZ3IProduct::PrepareTasks()");
  // Languages need the client to be of use, help needs the control centre, the control centre
  // needs JDBC, and JDBC and the server need Unicode conversion. What is implied is ticked too:
  // the summary plans before the run commits, and a box that a dialog left unticked (this item
  // or another of its package's) would hide the selection.
  auto imply = [](TypePanelID id) {
    QZ3ITrace::Integer("implied", id);
    SelectCommitValue(id);
    SelectApplyValue(id);
  };
  if (!IsSelected(englishLibraryItem) && IsSelectedProduct(PRODUCT_ANY_LIBRARY)) imply(englishLibraryItem);
  if (IsSelectedProduct(PRODUCT_ANY_MESSAGES)) imply(clientItem);
  if (IsSelectedProduct(PRODUCT_ANY_LIBRARY)) imply(clientItem);
  if (IsSelectedProduct(PRODUCT_ANY_HELP)) {
    imply(clientItem);
    imply(controlCentreItem);
  }
  if (!IsSelected(jdbcItem) && IsSelected(controlCentreItem)) imply(jdbcItem);
  if (!IsSelected(unicodeItem) && (IsSelected(jdbcItem) || IsSelected(serverRuntimeItem))) imply(unicodeItem);

  // Package, documentation and link tasks stand together before the first instance task.
  for (TypeTaskID task = firstPackageTask; task && task != firstInstanceTask; task = GetTaskNext(task))
    SetTaskStatus(task, GetItemTaskStatus(GetReference(task)));
  // Unicode conversion serves only JDBC and the server.
  if (!IsSelected(jdbcItem) && !IsSelected(serverRuntimeItem)) SetTaskStatus(unicodeTask, TaskStatus::Nothing);

  // What this platform has no package file or locale for is not done; a help language goes
  // with the library of its locale rather than install the same files again.
  for (TypeTaskID task = firstPackageTask; task && task != firstInstanceTask; task = GetTaskNext(task))
    if (IsUnavailable(task) || GetSharedTask(task)) SetTaskStatus(task, TaskStatus::Nothing);
}

int QZ3IProduct::askedStatus(TypeTaskID task) {
  TypeStatus status = GetItemTaskStatus(GetReference(task));
  return status == TaskStatus::Run || status == TaskStatus::Remove ? status : 0;
}

int QZ3IProduct::IsUnavailable(TypeTaskID task) {
  if (!askedStatus(task)) return 0;
  if (task >= firstDocumentationTask && task <= lastDocumentationTask) return *documentationLocale(task) ? 0 : 1;
  for (TypePackageCode code = GetPackageNext(0); code; code = GetPackageNext(code))
    if (GetPackageTask(code) == task) return TypeVString(GetPackageName(code)).IsNull() ? 1 : 0;
  return 0;
}

TypeTaskID QZ3IProduct::GetSharedTask(TypeTaskID task) {
  if (task < firstHelpTask || task >= firstHelpTask + namedLocaleCount) return 0;
  TypeTaskID library = firstDocumentationTask + (task - firstHelpTask);
  TypeStatus asked = askedStatus(task);
  return asked && askedStatus(library) == asked ? library : TypeTaskID{};
}

const char* QZ3IProduct::documentationLocale(TypeTaskID task) {
  int language = task < firstHelpTask ? task - firstDocumentationTask : task - firstHelpTask;
  return language < namedLocaleCount ? namedLocales[language] : "";
}

void QZ3IProduct::PrepareCommands() {
  QZ3ITrace::Scope scope("QZ3IProduct::PrepareCommands()");
  TypeVString source = GetValue(sourcePathItem);
  QZ3ITrace::String("source", source.Print());
  for (TypePackageCode code = GetPackageNext(0); code; code = GetPackageNext(code)) {
    TypeTaskID task = GetPackageTask(code);
    TypeStatus status = GetTaskStatus(task);
    TypeVString name = GetPackageName(code);
    // A package this platform does not have gets no command: there is nothing to install.
    if (name.IsNull()) continue;
    if (status == TaskStatus::Run)
      SetCommand(task, source, name);
    else if (status == TaskStatus::Remove || status == TaskStatus::Undo)
      SetCommand(task, name);
  }
  // A language without a locale gets no command: the tool would take the empty one for
  // another place.
  for (TypeTaskID task = firstDocumentationTask; task <= lastDocumentationTask; ++task)
    if (needsCommand(GetTaskStatus(task)) && *documentationLocale(task))
      SetCommand(task, releaseDirectory, documentationLocale(task));
  if (needsCommand(GetTaskStatus(linksTask))) SetCommand(linksTask, releaseDirectory);
}

// The walk follows table order, and inTail never goes back to false: after the first id above
// lastLibraryItem, even a smaller id belongs to the tail. Head stops at that point, Tail skips
// what comes before it, and All ignores the split.
int QZ3IProduct::isAnySelected(TypePanelID key, Part part) {
  bool inTail = false;
  for (TypePanelID id = GetDependency(DEP_OPTIONAL, key); id; id = GetDependencyNext(DEP_OPTIONAL, key)) {
    if (id > lastLibraryItem) inTail = true;
    if (part == Part::Head && inTail) return 0;
    if (part == Part::Tail && !inTail) continue;
    if (IsSelected(id)) return 1;
  }
  return 0;
}

// The codes look like bit flags but are compared for equality, so two of the power-of-two codes
// combined match no case and give 0.
int QZ3IProduct::IsSelectedProduct(TypeProductCode code) {
  QZ3ITrace::Scope scope("QZ3IProduct::IsSelectedProduct()");
  QZ3ITrace::Integer("product", code);
  int selected = 0;
  switch (code) {
    case PRODUCT_CLIENT: selected = IsSelected(clientItem); break;
    // The plain opposite of PRODUCT_SERVER_RUNTIME, so it also holds when nothing at all is
    // selected.
    case PRODUCT_NO_SERVER_RUNTIME: selected = !IsSelected(serverRuntimeItem); break;
    case PRODUCT_DEVKIT: selected = IsSelected(Item::MarkerDevKit); break;
    case PRODUCT_SERVER_DESKTOP: selected = IsSelected(Item::MarkerServerDesktop); break;
    case PRODUCT_GATEWAY_SINGLE: selected = IsSelected(Item::MarkerGatewaySingle); break;
    case PRODUCT_SERVER_TEAM: selected = IsSelected(Item::MarkerServerTeam); break;
    case PRODUCT_SERVER_SITE: selected = IsSelected(Item::MarkerServerSite); break;
    case PRODUCT_GATEWAY_MULTI: selected = IsSelected(Item::MarkerGatewayMulti); break;
    case PRODUCT_SERVER_CLUSTER: selected = IsSelected(Item::MarkerServerCluster); break;
    case PRODUCT_LINK_FILE_MANAGER: selected = IsSelected(Item::MarkerLinkFileManager); break;
    case PRODUCT_GOVERNOR_SERVER: selected = IsSelected(Item::ProductGovernorServer); break;
    case PRODUCT_GOVERNOR_AGENT: selected = IsSelected(Item::ProductGovernorAgent); break;
    case PRODUCT_SERVER_RUNTIME: selected = IsSelected(serverRuntimeItem); break;
    // Library and help languages hang on the same documentation item; only the part tells them
    // apart.
    case PRODUCT_ANY_LIBRARY: selected = isAnySelected(documentationItem, Part::Head); break;
    case PRODUCT_ANY_MESSAGES: selected = isAnySelected(messagesItem, Part::All); break;
    case PRODUCT_ANY_HELP: selected = isAnySelected(documentationItem, Part::Tail); break;
    default: break;
  }
  QZ3ITrace::Integer("rc", selected);
  return selected;
}

// The shell must already hold its prepared command. The timer and command mode enclose the run
// alone, so writing the log does not count towards the elapsed time.
TypeMessageCode QZ3IProduct::ExecuteLoggedCommand(QZ3IShell& shell, TypeExecution type, QZ3ILog& log) {
  QZ3ITrace::Scope scope("QZ3IProduct::ExecuteLoggedCommand(,,)");
  QZ3ITrace::Integer("execCode", type);
  LogCommandStart(shell, log);
  QZ3ITimer timer;
  timer.TimerOn();
  SetCommandModeOn();
  shell.Execute(type);
  SetCommandModeOff();
  TypeVString elapsed = timer.TimerOff();
  return LogCommandEnd(shell, log, elapsed.Print());
}

void QZ3IProduct::LogCommandStart(QZ3IShell& shell, QZ3ILog& log) {
  // The line as logged and traced; a password in it shows as asterisks, the one run keeps it.
  TypeVString shown = shell.GetMaskedCommand();
  QZ3ITrace::String("command", shown.Print());
  // The head of the block in one write, as each line is whole before the command runs.
  TypeVString head = ExpandString("L_LOG_COMMAND");
  head += "\n";
  head += shown;
  head += "\n\n";
  head += ExpandString("L_LOG_OUTPUT");
  log.Log(head.Print());
}

TypeMessageCode QZ3IProduct::LogCommandEnd(QZ3IShell& shell, QZ3ILog& log, const char* elapsed) {
  log.Log(shell.GetExecuteOutput());
  TypeMessageCode status = shell.GetExecuteStatus();
  // The outcome, the time and the rule: the rest of the block, in one write.
  TypeVString tail;
  if (status == Outcome::Succeeded)
    tail = ExpandString("L_LOG_TERMINATE_SUCCESS");
  else if (status == Outcome::Failed)
    tail = ExpandString("L_LOG_TERMINATE_FAILURE", shell.GetShellStatus());
  else if (status == Outcome::Killed)
    tail = ExpandString("L_LOG_TERMINATE_BY_USER");
  TypeVString time = elapsed ? elapsed : "0:0";  // "minutes:seconds"
  int minutes = TypeVString(time.Token(':')).AsInteger();
  int seconds = time.AsInteger();
  tail += ExpandString("L_LOG_ELAPSE_TIME", minutes, seconds);
  TypeVString rule;
  tail += "\n";
  tail += rule.Repeat('=', 79);
  tail += "\n\n";
  log.Log(tail.Print());
  QZ3ITrace::Integer("status", status);
  return status;
}

void QZ3IProduct::PrepareInstall(QZ3ILog&) { QZ3ITrace::Scope scope("QZ3IProduct::PrepareInstall()"); }

// Unlike isListed, which accepts a name anywhere in the text, this wants an exact line, so a
// longer file name that merely contains a mark does not count.
int QZ3IProduct::IsProductOffered(TypeProductCode code) {
  QZ3ITrace::Scope scope("QZ3IProduct::IsProductOffered()");
  QZ3ITrace::Integer("product", code);
  // The mark files that tools/mkmedium writes, one for each product the medium offers.
  static constexpr struct {
    TypeProductCode code;
    const char* mark;
  } marks[] = {{PRODUCT_GOVERNOR_SERVER, "qz3prod.GOVERNOR_SERVER"},
               {PRODUCT_SERVER_SITE, "qz3prod.SERVER_SITE"},
               {PRODUCT_SERVER_CLUSTER, "qz3prod.SERVER_CLUSTER"},
               {PRODUCT_LINK_FILE_MANAGER, "qz3prod.LINK_FILE_MANAGER"}};
  int offered = 0;
  for (const auto& m : marks) {
    if (m.code != code) continue;
    // One name a line in the listing: the whole line is the mark.
    const std::string& listing = availablePackageList.Str();
    // For "x\nqz3prod.SERVER_SITE" the first pass compares "x" and moves to 2; the second finds no
    // line end, takes the size 21 as the end and matches. Without a match, the last line sets `at`
    // to size + 1, which ends the loop. A start equal to the size is still valid for compare and
    // stands for an empty last line.
    for (size_t at = 0; at <= listing.size() && !offered;) {
      size_t end = listing.find('\n', at);
      if (end == std::string::npos) end = listing.size();
      offered = listing.compare(at, end - at, m.mark) == 0 ? 1 : 0;
      at = end + 1;
    }
  }
  QZ3ITrace::Integer("rc", offered);
  return offered;
}
