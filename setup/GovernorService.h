// The query-governor server's service.
#pragma once

#include "setup/GovernorWindow.h"

// Adds an OK step to the shared governor steps: account check, service check, then the summary.
class GovernorService : public GovernorWindow {
 public:
  GovernorService(QZ3Installer& installer, TypePanelID id) : GovernorWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  void ok(QZ3IScreen& screen);
};
