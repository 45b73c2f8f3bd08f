// qz3rspsetup: the unattended installer driven by /tmp/.qz3inst.rsp.
#include "base/QZ3ITrace.h"
#include "rspsetup/QZ3Installer.h"

int main() {
  QZ3ITrace::Start("/tmp/qz3setup.trc");
  QZ3Installer installer;  // runs the whole installation
  QZ3ITrace::Stop();
  return 0;
}
