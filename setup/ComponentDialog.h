// A component dialog of the install window: Select, Deselect and Default act on the typical and
// optional dependants of its product's item; the documentation dialog's OK wants English beside
// another language.
#pragma once

#include "setup/SetupWindow.h"

class ComponentDialog : public SetupWindow {
 public:
  ComponentDialog(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

  // A dialog's row: the item its buttons act on, its Select button (Deselect, Default, OK,
  // Cancel and Help follow it), the medium it is for, its help keys.
  struct Row {
    TypePanelID dialog, owner, select;
    int controlCentre;  // for a medium with the web control centre (1), without (0), either (-1)
    const char* help[17];
    constexpr TypePanelID deselect() const {
      return Item::componentButton(select, Item::ComponentButton::Deselect);
    }
    constexpr TypePanelID defaults() const {
      return Item::componentButton(select, Item::ComponentButton::Default);
    }
    constexpr TypePanelID ok() const { return Item::componentButton(select, Item::ComponentButton::Ok); }
    constexpr TypePanelID cancel() const { return Item::componentButton(select, Item::ComponentButton::Cancel); }
    constexpr TypePanelID helpButton() const { return Item::componentButton(select, Item::ComponentButton::Help); }
  };
  static constexpr int rowCount = 12;
  static const Row rows[rowCount];

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  // The row of this dialog for the medium.
  const Row* row();
  // Applies Select (all), Deselect (clear) or Default (typical) to the dependants of `owner`
  // on the screen.
  void prepareSelection(TypeSelection selection, TypePanelID owner, QZ3IScreen& screen);
  void documentationOK(QZ3IScreen& screen);
};
