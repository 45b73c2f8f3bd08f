// What both installers tell of a run: taking the lock, the exit status and the last line.
#include "base/QZ3ITrace.h"
#include "control/QZ3IControl.h"

int QZ3IControl::TakeLock() {
  QZ3ITrace::Scope trace("QZ3IControl::TakeLock()");
  // The test alone would let two installers started together both run: LockSystem's own
  // answer decides.
  return !IsSystemLocked() && LockSystem() ? 1 : 0;
}

int QZ3IControl::RunOutcome(int started, int stopped) {
  int status = !started ? exitRefused : stopped ? exitFailed : GetErrorCount() > 0 ? exitIncomplete : exitCompleted;
  QZ3ITrace::Integer("exitStatus", status);
  return status;
}

char* QZ3IControl::LastLine(int status, int logged) {
  // The outcome's words, by exit status.
  static constexpr const char* words[] = {"L_EXIT_COMPLETED", "L_EXIT_REFUSED", "L_EXIT_FAILED", "L_EXIT_INCOMPLETE"};
  lastLine = ExpandString(words[status >= exitCompleted && status <= exitIncomplete ? status : exitFailed]);
  lastLine += " ";
  lastLine += logged ? ExpandString("L_EXIT_LOG", logFile) : ExpandString("L_EXIT_NO_LOG");
  lastLine += "\n";
  return lastLine.Print();
}
