// The progress dialog's command: its start, its output, Cancel and its end.
#include "setup/ProgressDialog.h"

#include "define/QZ3ICode.h"
#include "setup/QZ3Installer.h"

SetupWindow::Step ProgressDialog::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  switch (code) {
    case Code::event(Window::Progress):
      SetMessage(Code::Draw);
      SetCommandModeOn();
      run.command.Execute(1);
      return Step::Stay;
    case Code::Poll:
      run.command.Peek();
      run.Log.Log(run.command.GetExecuteOutput());
      return Step::Stay;
    case Code::event(Item::ProgressCancel):
      run.command.Kill();
      SetMessage(Code::CommandEnded);
      return Step::Stay;
    case Code::CommandEnded:
      // Once only: a Cancel or a wind-up right after the end may post it a second time.
      if (!IsRunning()) return Step::Stay;
      SetCommandModeOff();
      return Step::Leave;
    default: return MessageDialog::Handle(code, screen);
  }
}
