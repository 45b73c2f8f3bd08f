// The create window: which of the database instance, the administration server and the
// link-file manager the installation creates, its layout on the medium, the create and
// do-not-create radios, OK towards the summary, Cancel and Help.
#pragma once

#include "setup/SetupWindow.h"

class CreateWindow : public SetupWindow {
 public:
  CreateWindow(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

  // Which rows can be chosen, and the layout of those shown (the window's opening).
  void Prepare();

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  void layout(int linkFileAlone);
  void ok(QZ3IScreen& screen);
  Step cancel(QZ3IScreen& screen);
};
