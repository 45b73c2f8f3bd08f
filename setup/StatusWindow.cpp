// The status window's opening, OK, View log with the log's preparation, and Help.
#include "setup/StatusWindow.h"

#include "define/QZ3ICode.h"
#include "setup/QZ3Installer.h"

// Shows the outcome of a run or a removal and closes its log. The opening code settles which of
// the two it is, takes the status text once, and gives the same text to the window and to
// EndRun(). View log fills the log text in a wait job before the log window opens; OK queues
// CloseRun and leaves.
SetupWindow::Step StatusWindow::Handle(TypeMessageCode code, QZ3IScreen&) {
  switch (code) {
    case Code::event(Window::Status): {
      removal = run.IsRemoving();
      SetLabel(Window::Status, removal ? "REMOVE_STATUS_W" : "STATUS_W");
      SetLabel(Item::StatusText, removal ? "REMOVE_STATUS_T" : "STATUS_T");
      TypeVString status = run.RunStatus();
      SetDefaultValue(Item::StatusText, status.Print());
      run.EndRun(status);
      SetMessage(Code::Draw);
      return Step::Stay;
    }
    case Code::event(Item::StatusOK): SetMessage(Code::CloseRun); return Step::Leave;
    case Code::event(Item::StatusViewLog):
      run.Wait(Code::PrepareLog, "L_STATUS_PREPARE_LOG");
      run.OpenWindow(Window::Log);
      return Step::Stay;
    case Code::PrepareLog: SetDefaultValue(Item::LogText, run.Log.Retrieve()); return Step::Stay;
    default: return Step::Unhandled;
  }
}

void StatusWindow::Help() {
  // Uses the kind noted at opening, so the help matches the labels shown.
  if (removal)
    run.ShowHelp("REMOVE_STATUS_W", {"HELP_REMOVE_STATUS"});
  else
    run.ShowHelp("STATUS_W", {"HELP_STATUS"});
}
