// A property dialog that an owner dialog's Properties opens: the protocols its object uses, each
// chosen by its check, with the protocol's own dialog behind its Properties button.
#pragma once

#include "setup/SetupWindow.h"

class PropertyDialog : public SetupWindow {
 public:
  PropertyDialog(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id), d(*Locate(id)) {}

  // A dialog's row: its object, each protocol's check, Properties button, detected text and
  // protocol dialog (IPX/SPX 0: none), its help.
  struct Row {
    TypePanelID dialog;
    TypeInstance type;
    TypePanelID tcp, tcpProperties, tcpDetected, tcpDialog;
    TypePanelID ipx, ipxProperties, ipxDetected, ipxDialog;
    TypePanelID help;
    const char* helpKeys[4];
  };
  static constexpr int rowCount = 4;
  static const Row rows[rowCount];
  static const Row* Locate(TypePanelID dialog);
  // The property dialog of the object of `type`, or nullptr.
  static const Row* LocateFor(TypeInstance type);

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  void opening();
  // A protocol check, by the screen's copy: its Properties button follows it. Answers the new state.
  static int toggle(QZ3IScreen& screen, TypePanelID check, TypePanelID properties);

  const Row& d;
};
