// The summary window: what the run will do, and Continue towards the installation source, the
// confirmation and the run, one task a pass.
#pragma once

#include "setup/SetupWindow.h"

class SummaryWindow : public SetupWindow {
 public:
  SummaryWindow(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  void opening();
  void start();
};
