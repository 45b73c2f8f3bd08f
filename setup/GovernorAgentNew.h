// Whether the query-governor agent that the installation brings is set up.
#pragma once

#include "setup/GovernorWindow.h"

class GovernorAgentNew : public GovernorWindow {
 public:
  GovernorAgentNew(QZ3Installer& installer, TypePanelID id) : GovernorWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;
};
