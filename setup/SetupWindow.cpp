// The common part of the windows: the opening code and the help key of the event table.
#include "setup/SetupWindow.h"

#include "define/QZ3ICode.h"
#include "setup/QZ3Installer.h"

SetupWindow::SetupWindow(QZ3Installer& installer, TypePanelID id)
    : run(installer), product(installer.Product()), panelID(id) {}

int SetupWindow::Open() {
  SetMessage(GetEventMapping(panelID, Key::Open));
  return 1;
}

SetupWindow::Step SetupWindow::Dispatch(TypeMessageCode code, QZ3IScreen& screen) {
  TypeMessageCode help = GetEventMapping(panelID, Key::Help);
  if (help > 0 && code == help) {
    Help();
    return Step::Stay;
  }
  return Handle(code, screen);
}

SetupWindow::Step SetupWindow::Handle(TypeMessageCode, QZ3IScreen&) { return Step::Unhandled; }
