// Small steps that several windows take on their items: enabled or not, chosen or not, a value
// shown in an input box.
#pragma once

#include <cstddef>
#include <string>

#include "core/QZ3ITypes.h"
#include "core/TypeVString.h"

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

// A text box's rows fit its box at 80 columns when they are this wide at most.
constexpr std::size_t textWidth = 64;
// Appends `line` and its end to `text`, broken at blanks into rows of at most `width` columns
// (a word longer than that keeps its row); the rows after the first are indented `hang` blanks
// more than the line.
void appendWrapped(TypeVString& text, const std::string& line, std::size_t hang = 2,
                   std::size_t width = textWidth);
// Every line of `lines` so appended.
void appendWrappedLines(TypeVString& text, const std::string& lines, std::size_t hang = 2,
                        std::size_t width = textWidth);

}  // namespace windowKit
