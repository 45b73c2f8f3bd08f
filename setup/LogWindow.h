// The log window: the run's log as the status window's View log prepared it.
#pragma once

#include "setup/SetupWindow.h"

class LogWindow : public SetupWindow {
 public:
  LogWindow(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

 protected:
  void Help() override;
};
