// A TCP/IP dialog of a property dialog: the service name and port of its object (with the
// inter-node port of a clustered or new server instance), their proposals and the check at OK.
#pragma once

#include "setup/SetupWindow.h"

class TcpDialog : public SetupWindow {
 public:
  TcpDialog(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id), t(*Locate(id)) {}

  // A dialog's row: its object, the check that chooses it, its inputs (no inter-node port: 0),
  // buttons, the proposals (fixed, or the protocol's own when null), whether OK verifies, help.
  struct Row {
    TypePanelID dialog;
    TypeInstance type;
    TypePanelID check, service, port, nodePort;
    TypePanelID defaults, ok, help;
    const char* fixedService;
    const char* fixedPort;
    int verify;
    const char* helpKey;
  };
  static constexpr int rowCount = 4;
  static const Row rows[rowCount];
  static const Row* Locate(TypePanelID dialog);

  // Chooses (1) TCP/IP for the dialog's object with its proposals stored as the dialog's
  // values, or withdraws it (0).
  static void Choose(QZ3Installer& run, const Row& t, int on);

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  // The object of the dialog has an inter-node service: a clustered instance, a new server instance.
  static int usesNodePort(QZ3Installer& run, const Row& t);
  void opening();
  void defaults(QZ3IScreen& screen);
  void ok(QZ3IScreen& screen);

  const Row& t;
};
