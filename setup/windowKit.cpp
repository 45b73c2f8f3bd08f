// The windows' small steps on their items.
#include "setup/windowKit.h"

#include "config/QZ3IInstance.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3IDefinition.h"
#include "define/QZ3ISelection.h"
#include "screen/QZ3IScreen.h"

namespace windowKit {

void enable(TypePanelID item, int on) {
  if (on)
    QZ3IDefinition::Enable(item);
  else
    QZ3IDefinition::Disable(item);
}

void enablePair(TypePanelID first, TypePanelID second, int on) {
  enable(first, on);
  enable(second, on);
}

void choose(TypePanelID item, int on) {
  if (on)
    QZ3IDefinition::SelectApplyValue(item);
  else
    QZ3IDefinition::DeselectApplyValue(item);
}

void showEnabled(QZ3IScreen& screen, TypePanelID item, int on) {
  if (on)
    screen.Enable(item);
  else
    screen.Disable(item);
}

void showInput(QZ3IScreen& screen, TypePanelID input, const char* text) {
  screen.SetIBValue(input, text);
  screen.RedrawPanel(input);
}

void chooseProtocol(QZ3IInstance& object, TypePanelID dialog, TypePanelID check, int on) {
  QZ3ITrace::Integer("on", on);
  object.PrepareSelection(dialog, on ? Selection::Typical : Selection::Clear);
  choose(check, on);
}

}  // namespace windowKit
