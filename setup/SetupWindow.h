// A window or dialog of the full-screen installer: what its opening prepares, the cases of the
// codes it answers and its help, on the run it is handed.
#pragma once

#include "define/QZ3IDefinition.h"
#include "define/QZ3IItem.h"

class QZ3Installer;
class QZ3IProduct;
class QZ3IScreen;

class SetupWindow : protected QZ3IDefinition {
 public:
  // What a case asks of the loop.
  enum class Step { Unhandled, Stay, Leave };

  SetupWindow(QZ3Installer& installer, TypePanelID id);
  virtual ~SetupWindow() = default;
  SetupWindow(const SetupWindow&) = delete;
  SetupWindow& operator=(const SetupWindow&) = delete;

  TypePanelID Panel() const { return panelID; }
  // Prepares the window and queues its opening code: 0 when it cannot open.
  virtual int Open();
  // A code in this window's loop or in that of a window above it: the window's help key
  // opens its help, the others go to its cases.
  Step Dispatch(TypeMessageCode code, QZ3IScreen& screen);

 protected:
  virtual Step Handle(TypeMessageCode code, QZ3IScreen& screen);
  // The help window of this window (its help key, its Help button).
  virtual void Help() {}

  QZ3Installer& run;
  QZ3IProduct& product;

 private:
  TypePanelID panelID;
};
