// The install window: its product boxes with their Customize buttons, OK towards the create
// window, the governor set-up or the summary, Cancel and Help.
#pragma once

#include <span>

#include "setup/SetupWindow.h"

class InstallWindow : public SetupWindow {
 public:
  InstallWindow(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

  // A product row: its check box (or the hidden item that owns a language dialog), its
  // Customize button and the dialog that opens (0: none), and the product a medium must offer
  // for the row to show (0: any medium).
  struct ProductRow {
    TypePanelID box, customize, dialog;
    TypeProductCode offered;
  };
  static constexpr int productRowCount = 13;
  static const ProductRow productRows[productRowCount];
  // The language owners are hidden items, no boxes.
  static constexpr bool IsLanguageOwner(TypePanelID box) {
    return box == Item::MessageLanguages || box == Item::DocumentLanguages;
  }

  // The run-time client's dialog, one line shorter, before the window opens.
  int Open() override;

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  void tickProduct(const ProductRow& row, QZ3IScreen& screen);
  void ok();
};
