// The query-governor server in an existing instance: its database values, the scan of the
// instance, the workload-schema question and the server's service.
#pragma once

#include "setup/GovernorWindow.h"

class GovernorOnExisting : public GovernorWindow {
 public:
  GovernorOnExisting(QZ3Installer& installer, TypePanelID id) : GovernorWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  void ok(QZ3IScreen& screen);
  // A server exists already: the new one is created on its service, under the workload account.
  void besideServer();
};
