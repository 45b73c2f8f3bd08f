// qz3setup: the full-screen installer. Its screens are not written yet: without arguments it
// ends at once; its arguments are answered as qz3rspsetup's are.
#include "control/QZ3ICommandLine.h"

int main(int argc, char** argv) {
  int handled = QZ3ICommandLine::Handle(
      "qz3setup",
      "Installs QZ3 through full-screen dialogs on a terminal of at least 80 columns and 24 lines.", argc, argv);
  if (handled != QZ3ICommandLine::run) return handled;
  return 0;
}
