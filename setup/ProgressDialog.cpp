// The progress dialog's command, started once the dialog shows.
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
    default: return MessageDialog::Handle(code, screen);
  }
}
