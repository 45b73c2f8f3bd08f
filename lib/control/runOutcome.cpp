// What both installers tell of a run: taking the lock, the log's first and last lines, the
// exit status, a signal that ends it and the last line.
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "control/QZ3ICommandLine.h"
#include "control/QZ3IControl.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ITask.h"

namespace {

// The outcome's words, by exit status; a failed or incomplete run whose clean-up could not undo
// every step says so, and a failed run that keeps what the failure rule did not undo (the
// packages of a run stopped in its instance's group) does not claim that it undid everything.
const char* outcomeWords(int status, int undoLeft) {
  static constexpr const char* words[] = {"L_EXIT_COMPLETED", "L_EXIT_REFUSED", "L_EXIT_FAILED",
                                          "L_EXIT_INCOMPLETE"};
  if (status < QZ3IControl::exitCompleted || status > QZ3IControl::exitIncomplete)
    status = QZ3IControl::exitFailed;
  if (undoLeft && status == QZ3IControl::exitFailed) return "L_EXIT_FAILED_UNDO_LEFT";
  if (undoLeft && status == QZ3IControl::exitIncomplete) return "L_EXIT_INCOMPLETE_UNDO_LEFT";
  if (status == QZ3IControl::exitFailed && QZ3IControl::KeptTasks() > 0) return "L_EXIT_FAILED_KEPT";
  return words[status];
}

}  // namespace

int QZ3IControl::TakeLock() {
  QZ3ITrace::Scope trace("QZ3IControl::TakeLock()");
  // The test alone would let two installers started together both run, and a lock file left
  // by one that was killed would refuse every later run: LockSystem's own answer decides.
  return LockSystem();
}

int QZ3IControl::RunOutcome(int started, int stopped) {
  int status = !started              ? exitRefused
               : stopped             ? exitFailed
               : GetErrorCount() > 0 ? exitIncomplete
                                     : exitCompleted;
  QZ3ITrace::Integer("exitStatus", status);
  return status;
}

const char* QZ3IControl::OutcomeWords(int status) { return outcomeWords(status, undoFailures > 0); }

int QZ3IControl::KeptTasks() {
  int kept = 0;
  for (TypeTaskID task = Task::FirstPackage; task != 0; task = GetTaskNext(task))
    if (GetTaskStatus(task) == TaskStatus::Done) ++kept;
  // The interactive installer rescans before its last line, which resets the statuses: the
  // count that the end of the log saw holds.
  return kept > keptAtEnd ? kept : keptAtEnd;
}

char* QZ3IControl::LastLine(int status, int logged, const char* words) {
  lastLine = ExpandString(words ? words : outcomeWords(status, undoFailures > 0));
  lastLine += " ";
  lastLine += logged ? ExpandString("L_EXIT_LOG", logFile) : ExpandString("L_EXIT_NO_LOG");
  lastLine += "\n";
  return lastLine.Print();
}

int QZ3IControl::StartLog() {
  QZ3ITrace::Scope trace("QZ3IControl::StartLog()");
  NoteMachineBefore();
  // The previous run's log is kept. Renaming moves the name itself and never follows a link;
  // only a plain file of this user's is kept, anything else planted there stays refused.
  struct stat st {};
  if (::lstat(logFile, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
      std::rename(logFile, oldLogFile) != 0)
    QZ3ITrace::Log("previous log not kept");
  Log.SpoolOn(logFile);
  if (!Log.IsOpen()) return 0;
  NoteRunStart();
  const QZ3IVersion& v = QZ3ICommandLine::version;
  TypeVString version;
  version.Format("%d.%d.%d.%d", v.Part(0), v.Part(1), v.Part(2), v.Part(3));
  Log.Log(TypeVString(ExpandString("L_LOG_VERSION", version, TypeVString(system.GetHostName()))).Print());
  if (staleLockTaken) Log.Log(ExpandString("L_LOCK_TAKEN_OVER"));
  return 1;
}

char* QZ3IControl::SignalledNotice(const char* key) {
  const char* abbreviation = ::sigabbrev_np(IsInterrupted());
  TypeVString name;
  name.Format("SIG%s", abbreviation ? abbreviation : "?");
  return ExpandString(key, name);
}

void QZ3IControl::EndLog(int status, const char* words) {
  QZ3ITrace::Scope trace("QZ3IControl::EndLog()");
  if (!Log.IsOpen()) return;
  // The terminal gets the outcome from the program's own last line.
  Log.EchoOff();
  keptAtEnd = KeptTasks();
  TypeVString outcome = ExpandString(words ? words : outcomeWords(status, undoFailures > 0));
  Log.Log(TypeVString(ExpandString("L_LOG_END", outcome, TypeVString(system.GetNLDate()))).Print());
  Log.SpoolOff();
}
