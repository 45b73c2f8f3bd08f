// The progress dialog: one command of the run, started when the dialog shows, its output logged
// as it comes, ended by Cancel.
#pragma once

#include "setup/MessageDialog.h"

class ProgressDialog : public MessageDialog {
 public:
  ProgressDialog(QZ3Installer& installer, TypePanelID id, const char* label, const char* context)
      : MessageDialog(installer, id, label, context) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
};
