// The installation source checked before any change, which the run and qz3rspcheck share, and
// the ending of qz3rspcheck: what it could not check and its outcome (see QZ3Installer.h).
#include <unistd.h>

#include <cstdio>

#include "core/QZ3ITrace.h"
#include "rspsetup/QZ3Installer.h"

namespace {

// Where rpm keeps its database on this system (Debian: root's home).
constexpr const char* rpmDatabase = "/root/.rpmdb";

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
    Log.Log(TypeVString(ExpandString("L_CHECK_NOT_MADE", what)).Print());
    Log.Log();
  };
  if (::geteuid() != 0) note(ExpandString("L_CHECK_NOT_ROOT"));
  // Another user's rpm reads a database of its own (on Debian under its home), not root's.
  if (::geteuid() != 0 || ::access(rpmDatabase, R_OK | X_OK) != 0) note(ExpandString("L_CHECK_NO_RPMDB", rpmDatabase));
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
  // Nothing was locked, planned to run or made: the shut-down only empties the tables.
  ShutdownSystem();
  ClearMessage();
  std::fputs(last.Print(), stdout);
  std::fflush(stdout);
}
