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
  // The preparation comes before the check is set, so the check's value is written last and holds
  // whatever the preparation did.
  object.PrepareSelection(dialog, on ? Selection::Typical : Selection::Clear);
  choose(check, on);
}

void appendWrapped(TypeVString& text, const std::string& line, std::size_t hang, std::size_t width) {
  std::size_t indent = line.find_first_not_of(' ');
  // An empty line or one of blanks alone has no word: its whole length counts as indentation, the
  // loop is skipped, and it still gives a row.
  if (indent == std::string::npos) indent = line.size();
  std::string row = line.substr(0, indent);
  bool hasWord = false;
  for (std::size_t at = indent; at < line.size();) {
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    const std::string word = line.substr(at, end - at);
    at = end + 1;
    // Successive blanks give empty words; skipping them joins the words with one blank.
    if (word.empty()) continue;
    // The joining blank counts: at width 64 a row of 60 columns takes a word of 3 (60 + 1 + 3 =
    // 64) but not one of 4. Without hasWord, an overlong word would first push out a row of mere
    // indentation.
    if (hasWord && row.size() + 1 + word.size() > width) {
      text += row.c_str();
      text += "\n";
      row.assign(indent + hang, ' ');
      hasWord = false;
    }
    row += (hasWord ? " " : "") + word;
    hasWord = true;
  }
  text += row.c_str();
  text += "\n";
}

void appendWrappedLines(TypeVString& text, const std::string& lines, std::size_t hang, std::size_t width) {
  // A final line end opens no further row: "a\n" gives one row, "a\n\n" a second, empty one.
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    appendWrapped(text, lines.substr(at, end - at), hang, width);
    at = end + 1;
  }
}

}  // namespace windowKit
