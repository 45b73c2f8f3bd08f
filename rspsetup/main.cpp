// qz3rspsetup: the unattended installer driven by a response file, /tmp/.qz3inst.rsp or one given.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "core/QZ3ICpuMeter.h"
#include "core/QZ3ITrace.h"
#include "control/QZ3ICommandLine.h"
#include "rspsetup/QZ3Installer.h"

namespace {

bool cpuAsked() {
  const char* setting = std::getenv("QZ3ICPU");
  return setting && *setting;
}

// With QZ3ICPU set and not empty: the CPU time that the kernel counted for this process alone
// (its children not included), and the part of it spent hashing passwords and looking accounts
// up, as the last line on standard error.
void reportOwnCpu() {
  rusage self{};
  if (!cpuAsked() || ::getrusage(RUSAGE_SELF, &self) != 0) return;
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
  using Meter = QZ3ICpuMeter;
  std::fprintf(stderr,
               "qz3rspsetup: own CPU %.1f ms (user %.1f ms, system %.1f ms; hashing %.1f ms for %d "
               "passwords, account look-ups %.1f ms for %d)\n",
               ms(self.ru_utime) + ms(self.ru_stime), ms(self.ru_utime), ms(self.ru_stime),
               Meter::Milliseconds(Meter::hashing), Meter::Spans(Meter::hashing),
               Meter::Milliseconds(Meter::accountLookUps), Meter::Spans(Meter::accountLookUps));
}

}  // namespace

int main(int argc, char** argv) {
  using C = QZ3ICommandLine;
  C::Arguments given = C::Parse("qz3rspsetup",
                                "Installs QZ3 without a dialog, as the response file FILE (default /tmp/.qz3inst.rsp)\n"
                                "says, and writes every notice to the terminal and the log. FILE must be a regular file\n"
                                "of root's that nobody else can write, not a link; it is kept (/tmp/.qz3inst.rsp is\n"
                                "removed after a run that changed the system). \"--\" ends the options. --remove takes\n"
                                "back what the run of RECEIPT made (a receipt in /var/lib/qz3/receipts; the newest when\n"
                                "none is named).",
                                C::takesFile | C::takesRemove, argc, argv);
  if (given.status != C::run) return given.status;
  // Held in memory until the run holds the lock: the trace file may be another installer's.
  if (cpuAsked()) QZ3ICpuMeter::SwitchOn();
  QZ3ITrace::Defer("/tmp/qz3setup.trc");
  QZ3Installer::CatchTermination();
  if (given.remove) {
    QZ3Installer removal(QZ3Installer::Removal{}, given.file);  // runs the whole removal
    QZ3ITrace::Stop();
    return removal.GetExitStatus();
  }
  QZ3Installer installer(given.file);  // runs the whole installation
  QZ3ITrace::Stop();
  reportOwnCpu();
  return installer.GetExitStatus();
}
