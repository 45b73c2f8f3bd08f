// qz3rspsetup: the unattended installer driven by /tmp/.qz3inst.rsp.
#include "base/QZ3ITrace.h"
#include "control/QZ3ICommandLine.h"
#include "rspsetup/QZ3Installer.h"

int main(int argc, char** argv) {
  int handled = QZ3ICommandLine::Handle(
      "qz3rspsetup",
      "Installs QZ3 without a dialog, as the response file /tmp/.qz3inst.rsp says, and writes every\n"
      "notice to the terminal and the log.",
      argc, argv);
  if (handled != QZ3ICommandLine::run) return handled;
  // Held in memory until the run holds the lock: the trace file may be another installer's.
  QZ3ITrace::Defer("/tmp/qz3setup.trc");
  QZ3Installer::CatchTermination();
  QZ3Installer installer;  // runs the whole installation
  QZ3ITrace::Stop();
  return installer.GetExitStatus();
}
