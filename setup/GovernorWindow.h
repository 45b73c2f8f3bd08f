// What the query-governor set-up windows share: their radios, the governor's service proposed
// and verified on the workload object, the objects of the paths a window does not take
// withdrawn, and a check's outcome shown.
#pragma once

#include <initializer_list>

#include "setup/SetupWindow.h"

class QZ3IInstance;

class GovernorWindow : public SetupWindow {
 public:
  GovernorWindow(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

 protected:
  // A radio of these windows: the screen's group takes it. 1 when `code` was one.
  static int chooseRadio(TypeMessageCode code, QZ3IScreen& screen);
  // Withdraws the objects of `types`.
  static void withdraw(std::initializer_list<TypeInstance> types);
  // The governor's service (TCP/IP when it runs) proposed on the workload object for this
  // window, shown in its inputs.
  void proposeService(TypePanelID service, TypePanelID port, QZ3IScreen& screen);
  // Shows a failed check of `object` as an error, a passed one's message as a notice; answers `passed`.
  int checked(int passed, QZ3IInstance& object);
  // The workload account checked.
  int workloadChecked();
  // TCP/IP chosen for the workload object, and the service typed into `service` and `port` verified.
  int verifyService(TypePanelID service, TypePanelID port, QZ3IScreen& screen);
};
