// Small steps that several windows take on their items: enabled or not, chosen or not, a value
// shown in an input box.
#pragma once

#include "core/QZ3ITypes.h"

class QZ3IInstance;
class QZ3IScreen;

namespace windowKit {

// Enables (on) or disables `item` in the panel table.
void enable(TypePanelID item, int on);
void enablePair(TypePanelID first, TypePanelID second, int on);
// Sets (on) or clears the selection value of `item`.
void choose(TypePanelID item, int on);
// Enables or disables `item` on the screen.
void showEnabled(QZ3IScreen& screen, TypePanelID item, int on);
// Shows `text` in input box `input`.
void showInput(QZ3IScreen& screen, TypePanelID input, const char* text);

// A protocol of `object` chosen (on) or withdrawn by the check `check` of its dialog `dialog`:
// the dialog's values typical or cleared, the check set or cleared.
void chooseProtocol(QZ3IInstance& object, TypePanelID dialog, TypePanelID check, int on);

}  // namespace windowKit
