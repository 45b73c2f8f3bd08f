// The query-governor server: in an existing instance, in a new one, or none.
#pragma once

#include "setup/GovernorWindow.h"

class GovernorServer : public GovernorWindow {
 public:
  GovernorServer(QZ3Installer& installer, TypePanelID id) : GovernorWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;
};
