// The installation source's OK, which must name a directory, Cancel and Help.
#include "setup/MediaWindow.h"

#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

SetupWindow::Step MediaWindow::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  switch (code) {
    case Code::event(Item::MediaOK): {
      TypeVString directory = screen.GetIBValue(Item::SourcePath);
      if (directory.IsNull()) {
        TypeVString field = ExpandString("MD_L");
        run.Notice("L_ERROR", ExpandString("L_NOT_NULL", field));
        return Step::Stay;
      }
      // The package file names follow the directory at once: it ends in "/".
      screen.SetIBValue(Item::SourcePath, QZ3IControl::SourceDirectory(directory.Str()).c_str());
      SetMessage(Code::Commit);
      SetMessage(Code::RunConfirm);
      return Step::Stay;
    }
    case Code::event(Item::MediaCancel): SetMessage(Code::Leave); return Step::Leave;
    default: return Step::Unhandled;
  }
}

void MediaWindow::Help() { run.ShowHelp("MD_D", {"HELP_MD"}); }
