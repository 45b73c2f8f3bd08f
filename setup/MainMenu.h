// The main menu: the start-up stages (the caller's rights and the lock, the scan, a first
// installation), its buttons (Install, Create, Set-up, Help, Close with its warnings), and the
// return to it after a run.
#pragma once

#include "setup/SetupWindow.h"

class MainMenu : public SetupWindow {
 public:
  MainMenu(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  Step startEvent(TypeMessageCode code, QZ3IScreen& screen);
  void checkCaller();
  // The menu fitted to the medium, once: after the first scan, from its lists.
  void fitToMedium();
  int fitted = 0;
  void close();
  void openGovernorSetup();
};
