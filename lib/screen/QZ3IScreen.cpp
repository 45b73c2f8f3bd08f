// The full-screen interface of one window (see QZ3IScreen.h): its terminal primitives and the
// widget values; layout, drawing and the key loop are in sources of their own.
#include "screen/QZ3IScreen.h"

#include <curses.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "core/QZ3ITrace.h"
#include "screen/screenKinds.h"

using namespace screenKinds;

// getXYChar returns the cell, attributes included, as an unsigned; a wider chtype would lose bits
// there.
static_assert(sizeof(chtype) <= sizeof(unsigned), "a saved cell holds a curses cell");

// Shared by all screens: a new screen stores it as its outerPanel, which is how nested windows
// know what they are stacked on.
TypePanelID QZ3IScreen::currentPanelID = 0;
int QZ3IScreen::pmode = 0;
int QZ3IScreen::columns = 80;
int QZ3IScreen::lines = 24;
// Null means that curses is not in use; the primitives below test it before they touch stdscr, and
// getX and getY then answer -1.
screen* QZ3IScreen::terminal = nullptr;
std::FILE* QZ3IScreen::terminalOutput = nullptr;
std::FILE* QZ3IScreen::terminalInput = nullptr;

// Construction: no values yet, stacked on the window that is current now.

QZ3IScreen::QZ3IScreen() : outerPanel(currentPanelID) {}

// Terminal primitives.

int QZ3IScreen::getX() { return terminal ? getcurx(stdscr) : -1; }
int QZ3IScreen::getY() { return terminal ? getcury(stdscr) : -1; }

// curses moves to a row and column together, so the other coordinate is read back and kept.
void QZ3IScreen::setX(int x) {
  if (terminal) wmove(stdscr, getcury(stdscr), x);
}

void QZ3IScreen::setY(int y) {
  if (terminal) wmove(stdscr, y, getcurx(stdscr));
}

// While the terminal is too small to show the windows (`suspended`), nothing is drawn or read.
unsigned QZ3IScreen::getXYChar(int x, int y) {
  if (!terminal || suspended) return ' ';
  wmove(stdscr, y, x);
  return static_cast<unsigned>(winch(stdscr));
}

// One byte, one cell: a control character (a tab in a log line) shows as a blank, never
// as curses' own expansion, which would run over the panel's edge.
void QZ3IScreen::setXYChar(int x, int y, int c) {
  if (!terminal || suspended) return;
  // Drops sign extension: a negative char passed as an int would otherwise set attribute bits in
  // the cell.
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte < 32 || byte == 127) byte = ' ';
  // wmove fails outside the screen; writing anyway would put the character at the old cursor
  // position.
  if (wmove(stdscr, y, x) == OK) waddch(stdscr, byte);
}

void QZ3IScreen::setCursor(TypePanelID panel) {
  TypeStyle s = GetStyle(panel);
  // Input boxes are tested first because isBracketed is true for them as well.
  if (isInput(s))
    cursorMode = cursorText;
  else if (isBracketed(s))
    cursorMode = cursorMiddle;
  else
    cursorMode = cursorCorner;
}

void QZ3IScreen::setVideo(int bits) {
  video = bits;
  if (terminal) wattrset(stdscr, bits != 0 ? A_STANDOUT : A_NORMAL);
}

// Widget values.

QZ3IScreen::TypeCheckSpool* QZ3IScreen::locateCheckSpool(TypePanelID panel) {
  for (TypeCheckSpool& node : checkSpool)
    if (node.panelID == panel) return &node;
  return nullptr;
}

QZ3IScreen::TypeInputSpool* QZ3IScreen::locateInputSpool(TypePanelID panel) {
  for (TypeInputSpool& node : inputSpool)
    if (node.panelID == panel) return &node;
  return nullptr;
}

QZ3IScreen::TypeRadioSpool* QZ3IScreen::locateRadioSpool(TypePanelID panel) {
  TypeVString group = GetLabel(panel);
  for (TypeRadioSpool& node : radioSpool)
    if (node.panelID == panel && node.group == group) return &node;
  return nullptr;
}

QZ3IScreen::TypeScrollSpool* QZ3IScreen::locateScrollSpool(TypePanelID panel) {
  for (TypeScrollSpool& node : scrollSpool)
    if (node.panelID == panel) return &node;
  return nullptr;
}

int QZ3IScreen::GetCBValue(TypePanelID panel) {
  // A box that was never given a value also returns 0, like a cleared one; only the message tells
  // them apart.
  TypeCheckSpool* node = locateCheckSpool(panel);
  if (!node) {
    SetMessage(Code::NoCheckValue);
    return 0;
  }
  return node->value;
}

void QZ3IScreen::SetCBValue(TypePanelID panel, int value) {
  QZ3ITrace::Scope scope("QZ3IScreen::SetCBValue(,)");
  QZ3ITrace::Integer("panelID", panel);
  QZ3ITrace::Integer("value", value);
  TypeCheckSpool* node = locateCheckSpool(panel);
  if (!node) node = &checkSpool.emplace_front(TypeCheckSpool{panel, 0});
  node->value = value;
}

char* QZ3IScreen::GetIBValue(TypePanelID panel) {
  TypeInputSpool* node = locateInputSpool(panel);
  if (!node) {
    SetMessage(Code::NoInputValue);
    return HoldString("");
  }
  return node->text.Print();
}

void QZ3IScreen::SetIBValue(TypePanelID panel, const char* text) {
  QZ3ITrace::Scope scope("QZ3IScreen::SetIBValue(,)");
  QZ3ITrace::Integer("panelID", panel);
  // The magnitude matters: a disabled masked box has a negative style, and its text would
  // otherwise be traced as plain text.
  if (magnitude(GetStyle(panel)) == STYLE_MASKED_INPUT_BOX)
    QZ3ITrace::Secret("text", text);
  else
    QZ3ITrace::String("text", text ? text : "");
  TypeInputSpool* node = locateInputSpool(panel);
  if (!node) node = &inputSpool.emplace_front(TypeInputSpool{panel, TypeVString()});
  node->text = text ? text : "";
}

TypePanelID QZ3IScreen::GetRBValue(TypePanelID panel) {
  TypeRadioSpool* own = locateRadioSpool(panel);
  // A panel not yet registered with SetRBValue has no group to search, so the answer is 0, as for
  // a group with nothing selected.
  if (!own) return 0;
  for (const TypeRadioSpool& node : radioSpool)
    if (node.group == own->group && node.selected) return node.panelID;
  return 0;
}

void QZ3IScreen::SetRBValue(TypePanelID panel) {
  QZ3ITrace::Scope scope("QZ3IScreen::SetRBValue()");
  QZ3ITrace::Integer("panelID", panel);
  TypePanelID before = GetRBValue(panel);
  // The old member is cleared before the new one is set, so at most one stays selected. This also
  // holds if both are the same panel.
  if (before != 0) locateRadioSpool(before)->selected = 0;
  // The first call for a panel only registers it in its group, unselected; a later call selects
  // it.
  if (TypeRadioSpool* node = locateRadioSpool(panel))
    node->selected = 1;
  else
    radioSpool.emplace_front(TypeRadioSpool{GetLabel(panel), panel, 0});
  if (before != 0) {
    deactivate(before);
    setFocus(panel);
  }
}

// The text split at its newlines. A text longer than the box holds ends with a line that
// tells where the rest is, instead of stopping without a word.
void QZ3IScreen::SetTBValue(TypePanelID panel, const char* text) {
  QZ3ITrace::Scope scope("QZ3IScreen::SetTBValue(,)");
  QZ3ITrace::Integer("panelID", panel);
  TypeScrollSpool* node = locateScrollSpool(panel);
  if (!node) node = &scrollSpool.emplace_front(TypeScrollSpool{panel, 0, 0, {}});
  node->first = 0;
  node->count = 0;
  node->lines.clear();
  std::string_view rest = text ? text : "";
  // "a\n\nb" gives three lines, the middle one empty, while the newline at the end of "a\n" adds
  // none.
  while (!rest.empty() && node->count < textBoxLines) {
    size_t end = rest.find('\n');
    node->lines.emplace_back(std::string(rest.substr(0, end)));
    ++node->count;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  // Text is left over only if the box is full, so there is a last line to replace; that line's own
  // text is lost.
  if (!rest.empty()) node->lines.back() = ExpandString(textCutKey, logPath);
  QZ3ITrace::Integer("count", node->count);
}

void QZ3IScreen::Select(TypePanelID panel) {
  if (!IsEnabled(panel)) return;
  // SetRBValue may move the focus to the chosen box, so the focus is saved here and restored at
  // the end.
  TypePanelID before = focus;
  TypeStyle s = GetStyle(panel);
  if (s == STYLE_CHECK_BOX) SetCBValue(panel, 1);
  if (s == STYLE_RADIO_BOX) SetRBValue(panel);
  deactivate(panel);
  setFocus(before);
}

// A radio box is cleared only by choosing another member of its group.
void QZ3IScreen::Deselect(TypePanelID panel) {
  if (!IsEnabled(panel)) return;
  TypePanelID before = focus;
  TypeStyle s = GetStyle(panel);
  if (s == STYLE_CHECK_BOX) SetCBValue(panel, 0);
  if (s == STYLE_RADIO_BOX) SetRBValue(panel);
  deactivate(panel);
  setFocus(before);
}

int QZ3IScreen::IsSelected(TypePanelID panel) {
  // Unlike Select, this also answers for disabled boxes, whose style is negative.
  TypeStyle s = magnitude(GetStyle(panel));
  if (s == STYLE_CHECK_BOX) return GetCBValue(panel);
  if (s == STYLE_RADIO_BOX) return panel == GetRBValue(panel) ? 1 : 0;
  return 0;
}

void QZ3IScreen::Enable(TypePanelID panel) {
  // ToggleStyle flips the state, so without this test enabling an enabled panel would disable it.
  if (IsEnabled(panel)) return;
  TypePanelID before = focus;
  ToggleStyle(panel);
  deactivate(panel);
  setFocus(before);
}

void QZ3IScreen::Disable(TypePanelID panel) {
  if (!IsEnabled(panel)) return;
  TypePanelID before = focus;
  ToggleStyle(panel);
  deactivate(panel);
  setFocus(before);
}

void QZ3IScreen::Flush() {
  QZ3ITrace::Scope scope("QZ3IScreen::Flush()");
  // Cleared boxes are reported too, so the application can undo an earlier choice. Panels without
  // a stored value are not visited.
  for (const TypeCheckSpool& node : checkSpool) {
    if (node.value != 0)
      SelectApplyValue(node.panelID);
    else
      DeselectApplyValue(node.panelID);
  }
  for (const TypeInputSpool& node : inputSpool) SetApplyValue(node.panelID, node.text.Print());
  for (const TypeRadioSpool& node : radioSpool) {
    if (node.selected)
      SelectApplyValue(node.panelID);
    else
      DeselectApplyValue(node.panelID);
  }
}
