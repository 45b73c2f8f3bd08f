// Whether the existing workload schema is cleaned.
#pragma once

#include "setup/GovernorWindow.h"

class GovernorSchemaClean : public GovernorWindow {
 public:
  GovernorSchemaClean(QZ3Installer& installer, TypePanelID id) : GovernorWindow(installer, id) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;
};
