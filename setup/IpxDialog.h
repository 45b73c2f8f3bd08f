// An IPX/SPX dialog of a property dialog: the socket and the NetWare registration of its
// object, their proposals and the check at OK.
#pragma once

#include "setup/SetupWindow.h"

class QZ3IProtocol;

class IpxDialog : public SetupWindow {
 public:
  IpxDialog(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id), x(*Locate(id)) {}

  // A dialog's row: its object, the check that chooses it, its items, buttons, the proposals
  // (fixed, or the protocol's own when null), help.
  struct Row {
    TypePanelID dialog;
    TypeInstance type;
    TypePanelID check;
    TypeIpxItems items;
    TypePanelID defaults, ok, help;
    const char* fixedSocket;
    const char* fixedServer;
    const char* fixedObject;
    const char* helpKey;
  };
  static constexpr int rowCount = 2;
  static const Row rows[rowCount];
  static const Row* Locate(TypePanelID dialog);

  // Chooses (1) IPX/SPX for the dialog's object with its proposals stored as the dialog's
  // values, or withdraws it (0).
  static void Choose(const Row& x, int on);

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  // The socket, file server and object name proposed: the row's fixed ones or the protocol's.
  struct Proposal {
    TypeVString socket, server, object;
  };
  static Proposal propose(const Row& x, QZ3IProtocol& main);
  void toggleRegister(QZ3IScreen& screen);
  void defaults(QZ3IScreen& screen);
  void ok(QZ3IScreen& screen);

  const Row& x;
};
