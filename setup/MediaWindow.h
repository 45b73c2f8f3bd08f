// The installation source: the directory of the packages when the installer does not run from
// the medium.
#pragma once

#include "setup/SetupWindow.h"

class MediaWindow : public SetupWindow {
 public:
  MediaWindow(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;
};
