// The progress dialog: one command of the run, started when the dialog shows; its output, its
// Cancel and its end are the run's codes (QZ3Installer), which may come after the dialog has closed.
// In a removal, Cancel does not end the command: the dialog says that the removal stops after it.
#pragma once

#include "setup/MessageDialog.h"

class ProgressDialog : public MessageDialog {
 public:
  ProgressDialog(QZ3Installer& installer, TypePanelID id, const char* label, const char* context)
      : MessageDialog(installer, id, label, context) {}

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;

 private:
  int stopping = 0;  // Cancel asked the removal to stop
};
