// The first query-governor window: the agent or the server.
#pragma once

#include "setup/GovernorWindow.h"

class GovernorChoice : public GovernorWindow {
 public:
  GovernorChoice(QZ3Installer& installer, TypePanelID id) : GovernorWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;
};
