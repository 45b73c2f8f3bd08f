// The progress dialog's command, started once the dialog shows.
#include "setup/ProgressDialog.h"

#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "setup/QZ3Installer.h"

// Draws the dialog and then starts the run's command; Cancel is passed on to the run, except in a
// removal, where the first one asks for a stop and adds a line to the text.
SetupWindow::Step ProgressDialog::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  switch (code) {
    case Code::event(Window::Progress):
      SetMessage(Code::Draw);
      SetCommandModeOn();
      run.command.Execute(1);
      return Step::Stay;
    case Code::event(Item::ProgressCancel):
      if (!run.IsRemoving()) return Step::Unhandled;  // the run's Cancel ends the command
      if (!stopping) {
        stopping = 1;
        run.StopRemovalAfterStep();
        // Looked up before the addition, because a key with words appended would no longer match
        // its table entry.
        TypeVString shown = LookupString(Text().Print());
        shown += "\n\n";
        shown += ExpandString("L_REMOVE_STOPPING");
        Retext(shown.Print());
      }
      return Step::Stay;
    default: return MessageDialog::Handle(code, screen);
  }
}
