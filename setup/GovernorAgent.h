// The query-governor agent: its account and its service.
#pragma once

#include "setup/GovernorWindow.h"

class GovernorAgent : public GovernorWindow {
 public:
  GovernorAgent(QZ3Installer& installer, TypePanelID id) : GovernorWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  void ok(QZ3IScreen& screen);
};
