// The task, command, package and response look-ups and their run-time state: statuses,
// command lines, the order of execution and the failure rule (see QZ3IDefinition.h).
#include "define/QZ3IDefinition.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/QZ3ITrace.h"

// Keeps the run-time state that belongs to the constant task, command, package and response
// tables, in arrays that run row for row beside them. A look-up turns an ID into a row index, and
// the same index then serves both the table and its state. A task's status drives the rest: it
// selects the mapping row, which gives the command format, the meta code and the execution type,
// so the status has to be set before the command is built. The two walks hand out tasks by status
// from their own cursors, and a failure rewrites statuses so that later steps of a walk see the
// change. All of this is static, so every user of the class shares one plan.
QZ3IDefinition::TypeTaskState QZ3IDefinition::taskState[QZ3IDefinition::taskRows];
QZ3IDefinition::TypeResponseState QZ3IDefinition::responseState[QZ3IDefinition::responseRows];
QZ3IDefinition::TypeTaskCursor QZ3IDefinition::taskCursor;
QZ3IDefinition::TypeTaskCursor QZ3IDefinition::groupCursor;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::taskMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::commandMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::packageMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::packageMappingMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::responseMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::responsePackageMappingMemory;
TypeVString QZ3IDefinition::packageName;

namespace {

// With 466 rows this is 465: row 0 is the placeholder, rows 1 to 464 hold the tasks and row 465 is
// the end row.
constexpr int taskEnd = QZ3IDefinition::taskRows - 1;
constexpr const char* productRelease = "V6.1";  // gives the "6" and "1" of the package names
// In a command format, the slot of a password stands between a backslash-quote pair.
constexpr const char* passwordSlot = "\\'%s\\'";
// "%.0s" prints nothing but still uses up the password's argument, so the slots after it keep
// their own values. With the arguments "pw" and "db", \'%s\' %s becomes \'********\' db.
constexpr const char* maskedSlot = "\\'%.0s********\\'";

// A row whose mask has several bits matches on each of those platforms; a mask of 0 matches on
// none.
int isPlatform(TypePlatform mask) { return (mask & QZ3IDefinition::GetPlatform()) != 0; }

}  // namespace

// Tests "previous" (swapping it with "last" on a match), then "last", then scans from `first`;
// the remembered rows are forgotten when the platform has changed since they were found.
template <typename Match, typename Scan>
int QZ3IDefinition::recall(TypeRowMemory& memory, Match matches, Scan scan) {
  if (memory.platform != GetPlatform()) memory = {0, 0, GetPlatform()};
  if (matches(memory.previous)) std::swap(memory.previous, memory.last);
  if (matches(memory.last)) return memory.last;
  memory.previous = memory.last;
  memory.last = scan();
  return memory.last;
}

template <typename Match>
int QZ3IDefinition::recall(TypeRowMemory& memory, int first, int end, Match matches) {
  return recall(memory, matches, [first, end, &matches] {
    int row = first;
    while (row < end && !matches(row)) ++row;
    return row;
  });
}

int QZ3IDefinition::locateTask(TypeTaskID task) {
  // The scan's answer (the first row from row 1 that holds the task, else the end) comes from
  // an index of the task IDs, made once.
  static const std::vector<short> firstRow = [] {
    TypeTaskID highest = 0;
    for (int i = 1; i < taskEnd; ++i) highest = std::max(highest, taskProperty[i].taskID);
    std::vector<short> rows(static_cast<size_t>(highest) + 1, static_cast<short>(taskEnd));
    for (int i = taskEnd - 1; i >= 1; --i)
      if (taskProperty[i].taskID >= 0) rows[static_cast<size_t>(taskProperty[i].taskID)] = static_cast<short>(i);
    return rows;
  }();
  auto matches = [task](int i) { return taskProperty[i].taskID == task; };
  int row = task >= 0 && static_cast<size_t>(task) < firstRow.size()
                ? recall(taskMemory, matches, [task] { return int{firstRow[static_cast<size_t>(task)]}; })
                : recall(taskMemory, 1, taskEnd, matches);
  if (row == taskEnd && task != 0) SetMessage(-1016, task);
  return row;
}

// The same code may have one row for each platform group, so both the code and the platform have
// to match. An unknown code posts -1024 and gives the end row.
int QZ3IDefinition::locateCommand(TypeCommandCode code) {
  constexpr int end = commandRows - 1;
  int row = recall(commandMemory, 0, end, [code](int i) {
    return commandTable[i].code == code && isPlatform(commandTable[i].platform);
  });
  if (row == end) SetMessage(-1024, code);
  return row;
}

// Scans on each call, without remembered rows. A missing pair is a normal answer here, so it gives
// -1 and posts nothing; callers must test for that before they index.
int QZ3IDefinition::locateTaskMapping(TypeTaskID task, TypeStatus status) {
  for (int row = 0; row < taskMappingRows - 1; ++row)
    if (taskMapping[row].task == task && taskMapping[row].status == status) return row;
  return -1;
}

int QZ3IDefinition::IsHidden(TypeTaskID task) { return taskState[locateTask(task)].hidden; }

void QZ3IDefinition::HideTask(TypeTaskID task) {
  QZ3ITrace::Scope scope("QZ3IDefinition::HideTask()");
  QZ3ITrace::Integer("taskID", task);
  taskState[locateTask(task)].hidden = 1;
}

void QZ3IDefinition::UnhideTask(TypeTaskID task) {
  QZ3ITrace::Scope scope("QZ3IDefinition::UnhideTask()");
  QZ3ITrace::Integer("taskID", task);
  taskState[locateTask(task)].hidden = 0;
}

int QZ3IDefinition::GetSeverity(TypeTaskID task) { return taskProperty[locateTask(task)].severity; }

TypePanelID QZ3IDefinition::GetReference(TypeTaskID task) { return taskProperty[locateTask(task)].reference; }

TypeTaskGroup QZ3IDefinition::GetTaskGroup(TypeTaskID task) { return taskProperty[locateTask(task)].group; }

TypeStatus QZ3IDefinition::GetTaskStatus(TypeTaskID task) { return taskState[locateTask(task)].status; }

void QZ3IDefinition::SetTaskStatus(TypeTaskID task, TypeStatus status) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetTaskStatus(,)");
  QZ3ITrace::Integer("taskID", task);
  QZ3ITrace::Integer("status", status);
  taskState[locateTask(task)].status = status;
}

void QZ3IDefinition::SetTaskStatus(TypeTaskID first, TypeTaskID last, TypeStatus status) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetTaskStatus(,,)");
  QZ3ITrace::Integer("first", first);
  QZ3ITrace::Integer("last", last);
  QZ3ITrace::Integer("status", status);
  // The range is one of table rows, not of ID values: it covers whatever tasks stand between the
  // two rows, both included. If `first` stands below `last` in the table, nothing is set.
  int end = locateTask(last);
  for (int row = locateTask(first); row <= end; ++row) taskState[row].status = status;
}

char* QZ3IDefinition::GetTaskLabel(TypeTaskID task) {
  const char* key = taskProperty[locateTask(task)].label;
  return ExpandString(*key ? key : "");
}

// The trace shows this call as GetTaskStatus(), with a panel ID in place of a task ID.
TypeStatus QZ3IDefinition::GetItemTaskStatus(TypePanelID item) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetTaskStatus()");
  QZ3ITrace::Integer("panelID", item);
  TypeVString defaultValue = GetDefaultValue(item);
  TypeVString value = GetValue(item);
  TypeStatus status = itemTaskStatus(GetStyle(item), defaultValue, value, wasTouched(item));
  QZ3ITrace::Integer("status", status);
  return status;
}

TypeStatus QZ3IDefinition::itemTaskStatus(TypeStyle style, const TypeVString& defaultValue,
                                          const TypeVString& value, int touched) {
  // A disabled panel has the negative of its style, so dropping the sign judges it like an enabled
  // one.
  if (style < 0) style = -style;
  if (style == STYLE_CHECK_BOX || style == STYLE_RADIO_BOX) {
    // Only a change from the default counts, and the touched mark plays no part: YES to YES gives
    // 0, YES to anything else 4, another default to YES 2, and neither YES gives 0.
    if (defaultValue == "YES") return value == "YES" ? 0 : 4;
    return value == "YES" ? 2 : 0;
  }
  if (style != STYLE_INPUT_BOX && style != STYLE_MASKED_INPUT_BOX) return 11;
  // Equality comes first so that two empty values count as unchanged and do not reach the tests
  // for null below. A value that was written again with the same text still gives 2.
  if (defaultValue == value) return touched ? 2 : 0;
  if (defaultValue.IsNull()) return 2;
  if (value.IsNull()) return 4;
  // Both values are set and differ. "/a" changed to "/b" gives 2 if the panel was touched; without
  // the mark the status stays undecided at 11.
  return touched ? 2 : 11;
}

int QZ3IDefinition::HasTaskStatus(TypeTaskID task, TypeStatus status) {
  return GetTaskStatus(task) == status ? 1 : 0;
}

int QZ3IDefinition::IsTaskActive(TypeTaskID first, TypeTaskID last, TypeStatus status) {
  int end = locateTask(last);
  for (int row = locateTask(first); row <= end; ++row)
    if (taskState[row].status == status) return 1;
  return 0;
}

// Tasks that are still waiting (2, 3, 4), undecided (11) or unchanged (0) do not count; failed
// (-1) and cancelled (-2) ones do.
int QZ3IDefinition::isReached(TypeStatus status) {
  return status == 1 || status == 10 || status == 12 || status == -1 || status == -2;
}

int QZ3IDefinition::IsTaskActive(TypeTaskID first, TypeTaskID last) {
  int end = locateTask(last);
  for (int row = locateTask(first); row <= end; ++row)
    if (isReached(taskState[row].status)) return 1;
  return 0;
}

int QZ3IDefinition::IsTaskActive(TypeTaskID task) { return IsTaskActive(task, task); }

void QZ3IDefinition::setCommand(TypeTaskID task, std::initializer_list<TypeFormatArg> args) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetCommand(,)");
  QZ3ITrace::Integer("taskID", task);
  int mapping = locateTaskMapping(task, taskState[locateTask(task)].status);
  if (mapping < 0 || taskMapping[mapping].command == 0) return;
  fillCommand(task, taskMapping[mapping].command, args);
}

void QZ3IDefinition::fillCommand(TypeTaskID task, TypeCommandCode code, std::initializer_list<TypeFormatArg> args) {
  TypeTaskState& state = taskState[locateTask(task)];
  const char* format = commandTable[locateCommand(code)].format;
  state.command = TypeVString(QZ3IFormatter::Format(format, args));
  // Each blank-separated piece of the format is one argument; the slots of the pieces before
  // it are passed over with "%.0s", which writes nothing.
  state.arguments.clear();
  std::string skipped;
  std::string_view rest = format;
  for (;;) {
    std::size_t blank = rest.find(' ');
    std::string piece(rest.substr(0, blank));
    state.arguments.push_back(QZ3IFormatter::Format(skipped + piece, args));
    for (std::size_t at = piece.find("%s"); at != std::string::npos; at = piece.find("%s", at + 2)) skipped += "%.0s";
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  std::string masked = format;
  std::size_t slot = masked.find(passwordSlot);
  if (slot == std::string::npos) {
    state.maskedCommand = "";
    QZ3ITrace::String("commandString", state.command->Print());
    return;
  }
  masked.replace(slot, std::strlen(passwordSlot), maskedSlot);
  state.maskedCommand = QZ3IFormatter::Format(masked, args);
  QZ3ITrace::String("commandString", state.maskedCommand.Print());
}

const char* QZ3IDefinition::GetCommand(TypeTaskID task) {
  const TypeTaskState& state = taskState[locateTask(task)];
  return state.command ? state.command->Print() : "";
}

// The reference is to the task's own list, so the next SetCommand or ResetTaskProperty changes
// what the caller sees. The values are the real ones, password included; for display use
// GetMaskedCommand.
const std::vector<std::string>& QZ3IDefinition::GetCommandArguments(TypeTaskID task) {
  return taskState[locateTask(task)].arguments;
}

const char* QZ3IDefinition::GetMaskedCommand(TypeTaskID task) {
  const TypeTaskState& state = taskState[locateTask(task)];
  if (!state.command) return "";
  return state.maskedCommand.IsNotNull() ? state.maskedCommand.Print() : state.command->Print();
}

// Depends on the current status, so the answer can change once the run moves the task to another
// status. A status without a mapping row gives 0, which differs from the table's own -1 for none.
TypeMetaCode QZ3IDefinition::GetMeta(TypeTaskID task) {
  int mapping = locateTaskMapping(task, GetTaskStatus(task));
  return mapping < 0 ? 0 : taskMapping[mapping].meta;
}

TypeExecution QZ3IDefinition::GetExecuteType(TypeTaskID task) {
  int mapping = locateTaskMapping(task, GetTaskStatus(task));
  return mapping < 0 ? 0 : taskMapping[mapping].execution;
}

// The cursor moves before it tests, and statuses are read live at each call. If rows 1 to 4 have
// the statuses 2, 4, 2 and 3, the calls give the tasks of rows 1, 3, 4 and 2, then 0. A task set
// to 2 behind the cursor is not met again in the same walk.
TypeTaskID QZ3IDefinition::GetTaskNext() {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetTaskNext()");
  TypeTaskCursor& c = taskCursor;
  if (c.forward) {
    do ++c.row;
    while (c.row < taskEnd && taskState[c.row].status != 2);
    if (c.row < taskEnd) {
      QZ3ITrace::Integer("taskID", taskProperty[c.row].taskID);
      return taskProperty[c.row].taskID;
    }
    // The cursor now stands on the end row, so the backward walk begins with the last task.
    c.forward = 0;
  }
  do --c.row;
  while (c.row > 0 && taskState[c.row].status != 4 && taskState[c.row].status != 3);
  // Row 0 is the placeholder, whose ID of 0 reports the end. Turning the cursor forward again at
  // this row lets the next call start a new walk.
  if (c.row == 0) c.forward = 1;
  QZ3ITrace::Integer("taskID", taskProperty[c.row].taskID);
  return taskProperty[c.row].taskID;
}

TypeTaskID QZ3IDefinition::GetTaskNext(TypeTaskID task) {
  int row = locateTask(task);
  return row < taskEnd ? taskProperty[row + 1].taskID : TypeTaskID{};
}

TypeTaskID QZ3IDefinition::GetTaskPrevious(TypeTaskID task) {
  if (task == 0) return taskProperty[taskEnd - 1].taskID;
  int row = locateTask(task);
  return row > 0 ? taskProperty[row - 1].taskID : TypeTaskID{};
}

// All groups share one cursor, so a walk must be taken to its closing 0 before another group is
// started, or the next walk begins in mid-table. It is separate from the cursor of GetTaskNext(),
// though both walks carry that name in the trace.
TypeTaskID QZ3IDefinition::GetGroupTaskNext(TypeTaskGroup group) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetTaskNext()");
  QZ3ITrace::Integer("group", group);
  TypeTaskCursor& c = groupCursor;
  auto due = [group](int row, int forward) {
    TypeStatus s = taskState[row].status;
    if (taskProperty[row].group != group) return false;
    // Status 10, which CanProceedFailedTask gives to tasks that must be undone, is picked up here
    // but not by GetTaskNext().
    return forward ? s == 2 : s == 3 || s == 4 || s == 10;
  };
  if (c.forward) {
    do ++c.row;
    while (c.row < taskEnd && !due(c.row, 1));
    if (c.row < taskEnd) return taskProperty[c.row].taskID;
    c.forward = 0;
  }
  do --c.row;
  while (c.row > 0 && !due(c.row, 0));
  if (c.row == 0) c.forward = 1;
  return taskProperty[c.row].taskID;
}

int QZ3IDefinition::CanProceedFailedTask(TypeTaskID task) {
  QZ3ITrace::Scope scope("QZ3IDefinition::CanProceedFailedTask()");
  // Must come before the sweep: a failed task still at status 1 would otherwise be marked 10 like
  // the finished members of its group.
  SetTaskStatus(task, -1);
  QZ3ITrace::Integer("taskID", task);
  int failed = locateTask(task);
  TypeTaskGroup group = taskProperty[failed].group;
  // Touches only the failed task's group. With `cancel` set, a group at 1, -1 (the failed task)
  // and 2 becomes 10, -1 and -2; removals waiting at 3 or 4 keep their status.
  auto sweepGroup = [group](int cancel) {
    for (int row = 1; row < taskEnd; ++row) {
      if (taskProperty[row].group != group) continue;
      if (taskState[row].status == 1) {
        QZ3ITrace::Integer("cleanup task", taskProperty[row].taskID);
        taskState[row].status = 10;
      } else if (cancel && taskState[row].status == 2) {
        QZ3ITrace::Integer("cancel task", taskProperty[row].taskID);
        taskState[row].status = -2;
      }
    }
  };
  switch (taskProperty[failed].severity) {
    case -1:
      QZ3ITrace::Log("severity critical");
      // Uses up the running walk, cancelling what it would still have handed out in any group,
      // removals included. Ending on 0 also leaves the cursor ready for a new walk.
      for (TypeTaskID next = GetTaskNext(); next != 0; next = GetTaskNext()) {
        QZ3ITrace::Integer("cancel task", next);
        SetTaskStatus(next, -2);
      }
      // The loop above has already cancelled the waiting tasks, so only those at status 1 are
      // marked for undoing.
      sweepGroup(0);
      return 0;
    case -2:
      QZ3ITrace::Log("severity moderate");
      // Other groups are left alone, which is why the run may go on.
      sweepGroup(1);
      return 1;
    case 0:
      QZ3ITrace::Log("severity ignore");
      return 1;
    default:
      return 1;
  }
}

void QZ3IDefinition::ResetTaskProperty() {
  QZ3ITrace::Scope scope("QZ3IDefinition::ResetTaskProperty()");
  // Includes the end row, because calls with an unknown ID write their state there.
  for (int row = 1; row < taskRows; ++row) {
    taskState[row].command.reset();
    taskState[row].maskedCommand = "";
    taskState[row].arguments.clear();
    taskState[row].status = 11;
  }
  // A run cut short leaves the walks mid-table; the next plan starts from the top.
  taskCursor = {};
  groupCursor = {};
}

// A package that exists only on other platforms counts as not found: it posts -1017 and gives the
// end row.
int QZ3IDefinition::locatePackage(TypePackageCode code) {
  constexpr int end = packageRows - 1;
  int row = recall(packageMemory, 0, end, [code](int i) {
    return packageProperty[i].code == code && isPlatform(packageProperty[i].platform);
  });
  if (row == end) SetMessage(-1017, code);
  return row;
}

int QZ3IDefinition::locatePackageMapping(TypePackageCode code) {
  constexpr int end = packageMappingRows - 1;
  int row = recall(packageMappingMemory, 0, end, [code](int i) { return packageMapping[i].package == code; });
  if (row == end) SetMessage(-1018, code);
  return row;
}

int QZ3IDefinition::locateResponse(TypeResponseCode code) {
  constexpr int end = responseRows - 1;
  int row = recall(responseMemory, 0, end, [code](int i) {
    return responseProperty[i].code == code && isPlatform(responseProperty[i].platform);
  });
  if (row == end) SetMessage(-1019, code);
  return row;
}

// Unlike the other look-ups that remember rows, this one leaves it to the caller to recognise the
// end row. A null keyword is compared as an empty one.
int QZ3IDefinition::locateResponsePackageMapping(const char* keyword) {
  const char* key = keyword ? keyword : "";
  return recall(responsePackageMappingMemory, 0, responsePackageMappingRows - 1,
                [key](int i) { return std::strcmp(responsePackageMapping[i].keyword, key) == 0; });
}

const char* QZ3IDefinition::GetPackageLabel(TypePackageCode code) { return packageProperty[locatePackage(code)].label; }

char* QZ3IDefinition::GetPackageName(TypePackageCode code) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetPackageName()");
  QZ3ITrace::Integer("package", code);
  const char* format = packageProperty[locatePackage(code)].nameFormat;
  std::string version = productRelease;
  std::size_t dot = version.find('.');
  std::string major = version.substr(1, dot - 1);
  std::string minor = dot == std::string::npos ? "" : version.substr(dot + 1);
  if (*format)
    packageName.Format(format, major, minor);
  else
    packageName = "";
  QZ3ITrace::String("packageName", packageName.Print());
  return packageName.Print();
}

TypePackageCode QZ3IDefinition::GetPackageNext(TypePackageCode code) {
  if (code == 0) return packageMapping[0].package;
  int row = locatePackageMapping(code);
  // The last package is followed by the end row. A code without a mapping has already posted -1018
  // and gives 0.
  return row < packageMappingRows - 1 ? packageMapping[row + 1].package : 0;
}

TypeTaskID QZ3IDefinition::GetPackageTask(TypePackageCode code) { return packageMapping[locatePackageMapping(code)].task; }

// Compares case and all, and scans directly because an unknown keyword is an ordinary answer of 0,
// not an internal error.
TypeResponseCode QZ3IDefinition::GetResponseCode(const char* keyword) {
  if (!keyword) return 0;
  for (int row = 0; row < responseRows - 1; ++row)
    if (std::strcmp(responseProperty[row].keyword, keyword) == 0 && isPlatform(responseProperty[row].platform))
      return responseProperty[row].code;
  return 0;
}

const char* QZ3IDefinition::GetResponseLabel(TypeResponseCode code) { return responseProperty[locateResponse(code)].keyword; }

TypePanelID QZ3IDefinition::GetResponseReference(TypeResponseCode code) {
  return responseProperty[locateResponse(code)].reference;
}

// The state belongs to the row found for the running platform, so a line number set under one
// platform's row is not seen through another's.
int QZ3IDefinition::GetResponseLineNumber(TypeResponseCode code) { return responseState[locateResponse(code)].lineNumber; }

TypeResponseStatus QZ3IDefinition::GetResponseStatus(TypeResponseCode code) {
  return responseState[locateResponse(code)].status;
}

void QZ3IDefinition::SetResponseLineNumber(TypeResponseCode code, int line) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetResponseLineNumber(,)");
  QZ3ITrace::Integer("responseCode", code);
  QZ3ITrace::Integer("lineNumber", line);
  responseState[locateResponse(code)].lineNumber = line;
}

void QZ3IDefinition::SetResponseStatus(TypeResponseCode code, TypeResponseStatus status) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetResponseStatus(,)");
  QZ3ITrace::Integer("responseCode", code);
  QZ3ITrace::Integer("status", status);
  responseState[locateResponse(code)].status = status;
}

TypePackageCode QZ3IDefinition::GetResponsePackage(const char* keyword) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetResponsePackage()");
  QZ3ITrace::String("keyword", keyword ? keyword : "");
  TypePackageCode package = responsePackageMapping[locateResponsePackageMapping(keyword)].package;
  if (package == 0) return 0;
  // Searches the table itself, since locatePackage would post an error for a package that the
  // running platform simply does not have.
  for (const TypePackageProperty& row : packageProperty)
    if (row.code == package && isPlatform(row.platform)) return row.code;
  return 0;
}
