// A message dialog: a notice, an OK/Cancel or Yes/No question, the progress of one command, or
// the wait dialog that runs a job while it shows; with its title and text, string-table keys
// or texts shown as they are.
#pragma once

#include "setup/SetupWindow.h"

class MessageDialog : public SetupWindow {
 public:
  MessageDialog(QZ3Installer& installer, TypePanelID id, const char* label, const char* context);

  // The title, text and buttons set; the wait dialog's job queued to run once it is drawn.
  int Open() override;

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  // The text, a key or a text, replaced while the dialog shows: fitted and drawn again.
  void Retext(const char* context);
  const TypeVString& Text() const { return text; }

 private:
  // The text and the buttons laid out afresh on the dialog's last row.
  void place();

  TypeVString title;  // alive while the dialog is open
  TypeVString text;
};
