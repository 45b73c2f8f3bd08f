// The status window: what the run did, its end written to the log, the log window behind View
// log, and OK back to the main menu.
#pragma once

#include "setup/SetupWindow.h"

class StatusWindow : public SetupWindow {
 public:
  StatusWindow(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  int removal = 0;  // the status is a removal's
};
