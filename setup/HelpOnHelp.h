// Help on help: how the help window is used.
#pragma once

#include "setup/SetupWindow.h"

class HelpOnHelp : public SetupWindow {
 public:
  HelpOnHelp(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
};
