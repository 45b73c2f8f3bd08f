// An owner dialog: the account that owns an instance, a fenced user, the administration server,
// the link-file manager or the new query-governor server instance, with its proposals, checks
// and the protocols proposed from the owner's name.
#pragma once

#include "setup/SetupWindow.h"

class QZ3IInstance;

class OwnerDialog : public SetupWindow {
 public:
  OwnerDialog(QZ3Installer& installer, TypePanelID id);

  // A dialog's row: the object whose owner it names, its items, its buttons, the create radio
  // of the object's row in the window beneath and the step that sets it, the names it
  // proposes (generated from stems, or fixed) and its help keys.
  struct Row {
    TypePanelID dialog;
    TypeInstance type;
    TypeOwnerItems items;
    TypePanelID again;       // the password's repetition
    TypePanelID properties;  // 0: none
    TypePanelID defaults, ok, cancel, help;
    TypePanelID createRadio;  // 0: none (the query-governor server's dialogs)
    TypeMessageCode chosen;   // the window's step that sets the create radio
    const char* user;
    const char* group;
    int generated;  // the names are the first free ones numbered from these stems
    const char* helpKeys[4];
  };
  static constexpr int rowCount = 6;
  static const Row rows[rowCount];
  // The row of owner dialog `dialog`, or nullptr.
  static const Row* Locate(TypePanelID dialog);

  // Withdraws the object of dialog `d` (and the fenced user with the instance).
  static void Withdraw(const Row& d);

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  void opening();
  void defaults(QZ3IScreen& screen);
  void fill(QZ3IScreen& screen);
  void proposeProtocols();
  void ok(QZ3IScreen& screen);
  // A fenced user's OK, against the owner of the instance it is fenced for: 1 when passed,
  // its object then registered with that instance.
  int fencedOK(QZ3IInstance& instance, const TypeVString& user, QZ3IScreen& screen);
  // Reads the dialog's inputs and verifies them on its object; shows the outcome; 1 when passed.
  int verify(QZ3IScreen& screen);
  // The name typed followed by its home directory on the screen and its object's protocols; a
  // name that is empty or could change a command line is not followed.
  void followName(QZ3IScreen& screen);
  void followHome(QZ3IScreen& screen, const char* name);
  // The protocols of the object of `type` registered under `name`, its generated service
  // names that are still proposals proposed anew under it.
  void followProtocols(TypeInstance type, const char* name);
  // The instance's protocols as its dialogs hold them, the inter-node service when clustered.
  int verifyInstanceProtocols();

  const Row& d;
  QZ3IInstance& object;
};
