// qz3setup: the full-screen installer. Without arguments it runs the main window until Close;
// its arguments are answered as qz3rspsetup's are.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/QZ3ICommandLine.h"
#include "core/QZ3IPaceMeter.h"
#include "core/QZ3ITrace.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

int main(int argc, char** argv) {
  int handled = QZ3ICommandLine::Handle(
      "qz3setup", "Installs QZ3 through full-screen dialogs on a terminal of at least 80 columns and 24 lines.",
      argc, argv);
  if (handled != QZ3ICommandLine::run) return handled;
  // A terminal that cannot be driven is refused before the lock, the trace or curses touch
  // anything: the terminal stays as it was.
  if (std::string fault = QZ3IScreen::TerminalFault(std::getenv("TERM")); !fault.empty()) {
    std::fprintf(stderr, "qz3setup: needs a terminal that can address the cursor, and %s.\n", fault.c_str());
    return QZ3Installer::exitRefused;
  }
  // With QZ3IPACE set and not empty: how quickly keys and tasks were answered, on standard
  // error as the program ends (for the benchmark).
  const char* pace = std::getenv("QZ3IPACE");
  if (pace && *pace) QZ3IPaceMeter::SwitchOn();
  // Held in memory until the run holds the lock: the trace file may be another installer's.
  QZ3ITrace::Defer("/tmp/qz3setup.trc");
  QZ3Installer::CatchTermination();
  QZ3Installer installer;
  installer.Run();  // the main window, until it closes
  QZ3ITrace::Stop();
  // Full-screen mode has ended: the outcome of the last run stays on the terminal.
  std::fputs(installer.GetLastLine(), stdout);
  QZ3IPaceMeter::Report(stderr, "qz3setup");
  return installer.GetExitStatus();
}
