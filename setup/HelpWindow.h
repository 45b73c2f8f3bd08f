// The help window: a window's help texts under its title, with help on help behind its help key.
#pragma once

#include "setup/SetupWindow.h"

class HelpWindow : public SetupWindow {
 public:
  HelpWindow(QZ3Installer& installer, TypePanelID id, const char* label, const char* context);

  // The title and the text of the string-table key given.
  int Open() override;

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  TypeVString title;
  TypeVString key;
};
