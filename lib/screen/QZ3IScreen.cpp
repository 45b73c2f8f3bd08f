// The full-screen interface of one window (see QZ3IScreen.h): widget values, layout, drawing,
// the key loop and the cells saved under a dialog.
#include "screen/QZ3IScreen.h"

#include <curses.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "base/QZ3ITrace.h"

static_assert(sizeof(chtype) <= sizeof(unsigned), "a saved cell holds a curses cell");

TypePanelID QZ3IScreen::currentPanelID = 0;
int QZ3IScreen::pmode = 0;
int QZ3IScreen::columns = 80;
int QZ3IScreen::lines = 24;
screen* QZ3IScreen::terminal = nullptr;
std::FILE* QZ3IScreen::terminalOutput = nullptr;
std::FILE* QZ3IScreen::terminalInput = nullptr;

namespace {

using D = QZ3IDefinition;

// Codes that the key loop handles itself (the event table's defaults) and the ones it posts.
constexpr TypeMessageCode mcRepaint = 15;
constexpr TypeMessageCode mcLineUp = 23, mcLineDown = 24, mcTop = 25, mcBottom = 26;
constexpr TypeMessageCode mcPageUp = 27, mcPageDown = 28;
constexpr TypeMessageCode mcToggle = 31, mcChoose = 32;
constexpr TypeMessageCode mcPrevious = 41, mcNext = 42;
constexpr TypeMessageCode mcDelete = 52, mcBackspace = 53, mcAppend = 54;
constexpr TypeMessageCode mcPoll = 13465003;  // an idle pass while a command runs

constexpr TypeMessageCode errNoTerminal = -1000, errLeaveTerminal = -1001, errSaveMemory = -1002;
constexpr TypeMessageCode errNothingSaved = -1005, errNoScrollText = -1006;
constexpr TypeMessageCode errNoInputValue = -1008, errNoCheckValue = -1009, errNotAWindow = -1011;
constexpr TypeMessageCode msgTerminalTooSmall = -2;

constexpr int keySpace = 32, keyEnter = 10;
constexpr int scrollAll = 99999999;    // a delta past either end of any text
constexpr int fullSize = 99999999;     // a window width or height meaning the whole terminal
constexpr int readTimeout = 100;       // ms that one key read waits
constexpr int commandReadTimeout = 40;  // ms of one key read while a command runs
constexpr long pauseLimit = 100000;    // µs of pauses after which an idle getKey gives up
constexpr int minimumColumns = 80, minimumLines = 24;
constexpr char busyCharacters[] = {'|', '/', '-', '\\'};
constexpr const char* moreKey = "L_MORE";
constexpr const char* textCutKey = "L_TEXT_CUT";
constexpr const char* logPath = "/tmp/qz3setup.log";
constexpr int dialogMargin = 1;  // columns and rows a message dialog leaves free on each side

TypeStyle magnitude(TypeStyle s) { return s < 0 ? -s : s; }
bool isWindowStyle(TypeStyle s) { return s == D::STYLE_WINDOW || s == D::STYLE_DIALOG; }
bool isFramed(TypeStyle s) { return isWindowStyle(s) || s == D::STYLE_TEXT_BOX || s == D::STYLE_GROUP_BOX; }
bool isButton(TypeStyle s) { return magnitude(s) == D::STYLE_BUTTON; }
bool isBox(TypeStyle s) { return magnitude(s) == D::STYLE_CHECK_BOX || magnitude(s) == D::STYLE_RADIO_BOX; }
bool isInput(TypeStyle s) {
  return magnitude(s) == D::STYLE_INPUT_BOX || magnitude(s) == D::STYLE_MASKED_INPUT_BOX;
}
bool isLabel(TypeStyle s) { return magnitude(s) == D::STYLE_LABEL; }
bool isBracketed(TypeStyle s) { return isButton(s) || isBox(s) || isInput(s); }
// Styles that stand beside their parent: a label, a text or group box, a button.
bool isFree(TypeStyle s) {
  return isButton(s) || isLabel(s) || s == D::STYLE_TEXT_BOX || s == D::STYLE_GROUP_BOX;
}
// The styles that `align` refuses: every control.
bool isControl(TypeStyle s) {
  return s == D::STYLE_PLAIN || isBracketed(s) || isLabel(s) || s == D::STYLE_TEXT_BOX ||
         s == D::STYLE_GROUP_BOX;
}
// The styles that a row code places: 30 to 90 and their disabled forms.
bool isPlaced(TypeStyle s) { return isBracketed(s) || isLabel(s) || s == D::STYLE_TEXT_BOX || s == D::STYLE_GROUP_BOX; }

int OLG(TypeStyle s) { return D::GetOLGutter(s); }
int ORG(TypeStyle s) { return D::GetORGutter(s); }
int OTG(TypeStyle s) { return D::GetOTGutter(s); }
int OBG(TypeStyle s) { return D::GetOBGutter(s); }
int ILG(TypeStyle s) { return D::GetILGutter(s); }
int IRG(TypeStyle s) { return D::GetIRGutter(s); }
int ITG(TypeStyle s) { return D::GetITGutter(s); }
int IBG(TypeStyle s) { return D::GetIBGutter(s); }

// Calls `f` for every panel of the chain from `first` (a broken table cannot make it loop).
template <typename F>
void eachInChain(TypePanelID first, F f) {
  int steps = 0;
  for (TypePanelID q = first; q != 0 && steps < D::panelRows; q = D::GetNext(q), ++steps) f(q);
}

// The style of the associate label that stands for style 70 in the layout rules.
TypeStyle labelStyle(TypePanelID a) { return a != 0 ? D::GetStyle(a) : D::STYLE_LABEL; }

int displayWidth(const char* text) { return TypeVString(text).NLStrlen(); }

// A button holds its label between brackets, and is at least 10 columns wide.
int buttonWidth(TypeStyle s, int labelWidth) { return std::max(labelWidth + ILG(s) + IRG(s) + 2, 10); }

// The bytes of the character that starts at `text[i]` under the current locale.
int characterLength(std::string_view text, size_t i) {
  int trail = TypeVString::TrailBytes(QZ3IMessage::GetLocaleType(), static_cast<unsigned char>(text[i]));
  int length = trail < 0 ? 1 : 1 + trail;
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(length), text.size() - i));
}

void pause(long microseconds) {
  timespec t{microseconds / 1000000, (microseconds % 1000000) * 1000};
  while (::nanosleep(&t, &t) != 0) {
  }
}

}  // namespace

// Construction: no values yet, stacked on the window that is current now.

QZ3IScreen::QZ3IScreen() : outerPanel(currentPanelID) {}

// Terminal primitives.

int QZ3IScreen::getX() { return terminal ? getcurx(stdscr) : -1; }
int QZ3IScreen::getY() { return terminal ? getcury(stdscr) : -1; }

void QZ3IScreen::setX(int x) {
  if (terminal) wmove(stdscr, getcury(stdscr), x);
}

void QZ3IScreen::setY(int y) {
  if (terminal) wmove(stdscr, y, getcurx(stdscr));
}

unsigned QZ3IScreen::getXYChar(int x, int y) {
  if (!terminal) return ' ';
  wmove(stdscr, y, x);
  return static_cast<unsigned>(winch(stdscr));
}

// One byte, one cell: a control character (a tab in a log line) shows as a blank, never
// as curses' own expansion, which would run over the panel's edge.
void QZ3IScreen::setXYChar(int x, int y, int c) {
  if (!terminal) return;
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte < 32 || byte == 127) byte = ' ';
  if (wmove(stdscr, y, x) == OK) waddch(stdscr, byte);
}

void QZ3IScreen::setCursor(TypePanelID panel) {
  TypeStyle s = GetStyle(panel);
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
  TypeCheckSpool* node = locateCheckSpool(panel);
  if (!node) {
    SetMessage(errNoCheckValue);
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
    SetMessage(errNoInputValue);
    return ExpandString("%s", "");
  }
  return node->text.Print();
}

void QZ3IScreen::SetIBValue(TypePanelID panel, const char* text) {
  QZ3ITrace::Scope scope("QZ3IScreen::SetIBValue(,)");
  QZ3ITrace::Integer("panelID", panel);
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
  if (!own) return 0;
  for (const TypeRadioSpool& node : radioSpool)
    if (node.group == own->group && node.selected) return node.panelID;
  return 0;
}

void QZ3IScreen::SetRBValue(TypePanelID panel) {
  QZ3ITrace::Scope scope("QZ3IScreen::SetRBValue()");
  QZ3ITrace::Integer("panelID", panel);
  TypePanelID before = GetRBValue(panel);
  if (before != 0) locateRadioSpool(before)->selected = 0;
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
  while (!rest.empty() && node->count < textBoxLines) {
    size_t end = rest.find('\n');
    node->lines.emplace_back(std::string(rest.substr(0, end)));
    ++node->count;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  if (!rest.empty()) node->lines.back() = ExpandString(textCutKey, logPath);
  QZ3ITrace::Integer("count", node->count);
}

void QZ3IScreen::Select(TypePanelID panel) {
  if (!IsEnabled(panel)) return;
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
  TypeStyle s = magnitude(GetStyle(panel));
  if (s == STYLE_CHECK_BOX) return GetCBValue(panel);
  if (s == STYLE_RADIO_BOX) return panel == GetRBValue(panel) ? 1 : 0;
  return 0;
}

void QZ3IScreen::Enable(TypePanelID panel) {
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

// Layout: placement codes, zero sizes and links of the window's rows made concrete.

void QZ3IScreen::align(TypePanelID window) {
  QZ3ITrace::Scope scope("QZ3IScreen::align()");
  QZ3ITrace::Integer("panelID", window);
  TypeStyle w = GetStyle(window);
  if (isWindowStyle(w)) {
    int width = GetOWidth(window);
    if (width == fullSize) width = 0;
    if (width < 1) width += columns;
    SetOWidth(window, width);
    int height = GetOHeight(window);
    if (height == fullSize) height = 0;
    if (height < 1) height += lines;
    SetOHeight(window, height);
  } else if (isControl(w)) {
    SetMessage(errNotAWindow);
    return;
  }
  TypePanelID first = GetNext(window);

  // Associate labels join the chain behind their controls.
  eachInChain(first, [](TypePanelID q) {
    if (TypePanelID a = GetAssociate(q)) SetNext(q, a);
  });
  // The focus ring, backwards.
  if (first != 0) {
    TypePanelID p = first;
    for (int steps = 0; steps < panelRows; ++steps) {
      TypePanelID down = GetCirculateDown(p);
      if (down == 0) break;
      SetCirculateUp(down, p);
      p = down;
      if (p == first) break;
    }
  }
  eachInChain(first, [window](TypePanelID q) { SetParent(q, window); });
  alignSizes(window, first);
  alignColumns(window, first);
  alignRows(window, first);
  alignGroupBoxes(first);
  // Labels beside their check, radio and input boxes.
  eachInChain(first, [](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    TypePanelID a = GetAssociate(q);
    if (a == 0) return;
    if (isBox(s)) {
      SetXOffset(a, GetXOffset(q) + GetOWidth(q) + std::max(ORG(s), OLG(labelStyle(a))));
      SetYOffset(a, GetYOffset(q));
    } else if (isInput(s)) {
      SetXOffset(a, GetXOffset(q) - GetOWidth(a) - std::max(OLG(s), ORG(labelStyle(a))));
      SetYOffset(a, GetYOffset(q));
    }
  });
  // Centred on its parent, or on the terminal.
  if (TypePanelID p = GetParent(window)) {
    SetXOffset(window, (GetOWidth(p) + 2 * GetXOffset(p) - GetOWidth(window)) / 2);
    SetYOffset(window, (GetOHeight(p) + 2 * GetYOffset(p) - GetOHeight(window)) / 2);
  } else {
    SetXOffset(window, (columns - GetOWidth(window)) / 2);
    SetYOffset(window, (lines - GetOHeight(window)) / 2);
  }
}

void QZ3IScreen::alignSizes(TypePanelID window, TypePanelID first) {
  TypeStyle w = GetStyle(window);
  eachInChain(first, [this](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    int n = displayWidth(GetLabel(q));
    if (isButton(s)) {
      SetOWidth(q, buttonWidth(s, n));
      SetOHeight(q, 1);
    } else if (isInput(s)) {
      SetOHeight(q, 1);
    } else if (isBox(s)) {
      SetOWidth(q, ILG(s) + IRG(s) + 3);
      SetOHeight(q, 1);
    } else if (isLabel(s)) {
      int r = GetIHeight(q) >= 2 ? GetIHeight(q) : 1;
      if (GetIWidth(q) * r < n) SetOWidth(q, n / r);
      if (GetOHeight(q) < 2) SetOHeight(q, 1);
    }
  });
  // Text and group boxes kept inside the window.
  eachInChain(first, [window, w](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    if (s != STYLE_TEXT_BOX && s != STYLE_GROUP_BOX) return;
    SetXOffset(q, std::max(GetXOffset(q), std::max(OLG(s), ILG(w)) + 1));
    SetYOffset(q, std::max(GetYOffset(q), std::max(OTG(s), ITG(w)) + 1));
    int right = GetOXRMargin(window) - std::max(ORG(s), IRG(w)) - 1;
    if (GetOXRMargin(q) > right) SetOWidth(q, GetOWidth(q) - (GetOXRMargin(q) - right));
    int bottom = GetOYBMargin(window) - std::max(OBG(s), IBG(w)) - 1;
    if (GetOYBMargin(q) > bottom) SetOHeight(q, GetOHeight(q) - (GetOYBMargin(q) - bottom));
  });
}

void QZ3IScreen::alignColumns(TypePanelID window, TypePanelID first) {
  TypeStyle w = GetStyle(window);
  int outer = GetOWidth(window), inner = GetIWidth(window);
  eachInChain(first, [=](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    int code = GetXOffset(q);
    if (code != 0 && code != -1 && code != -2) return;
    int wq = GetOWidth(q);
    TypePanelID a = GetAssociate(q);
    TypeStyle l = labelStyle(a);
    int wa = GetOWidth(a);
    int x = code;
    if (isFree(s)) {
      if (code == 0) x = std::max(OLG(s), ILG(w)) + 1;
      if (code == -1) x = outer - 1 - std::max(ORG(s), IRG(w)) - wq;
      if (code == -2) x = ILG(w) + (inner - wq) / 2 + 1;
    } else if (isBox(s)) {
      if (code == 0) x = std::max(OLG(s), ILG(w)) + 1;
      if (code == -1) x = outer - 1 - std::max(ORG(l), IRG(w)) - wa - std::max(ORG(s), OLG(l)) - wq;
      if (code == -2) x = (inner - wa - std::max(ORG(s), OLG(l)) - wq) / 2 + 1 + ILG(w);
    } else if (isInput(s)) {
      if (code == 0) x = wa + std::max(OLG(l), ILG(w)) + std::max(ORG(l), OLG(s)) + 1;
      if (code == -1) x = outer - 1 - std::max(ORG(s), IRG(w)) - wq;
      if (code == -2) x = (inner - wa - std::max(ORG(l), OLG(s)) - wq) / 2 + 1 + ILG(w);
    }
    SetXOffset(q, x);
  });
}

void QZ3IScreen::alignRows(TypePanelID window, TypePanelID first) {
  TypeStyle w = GetStyle(window);
  int height = GetOHeight(window), inner = GetIHeight(window);
  eachInChain(first, [=](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    if (!isPlaced(s)) return;
    int code = GetYOffset(q);
    int y = code;
    if (code == 0) y = std::max(OTG(s), ITG(w)) + 1;
    if (code == -1) y = height - 1 - std::max(OBG(s), IBG(w)) - GetOHeight(q);
    if (code == -2) y = ITG(w) + (inner - GetOHeight(q)) / 2 + 1;
    if (code == -8) y = GetYOffset(GetPrevious(q));
    if (code <= -11 && code >= -22) y = GetYOffset(GetPrevious(q)) + (-10 - code);
    if (code <= -31 && code >= -42) y = GetYOffset(GetNext(q)) - (-30 - code);
    SetYOffset(q, y);
  });
}

// Controls near a group box moved inside its frame, across and then down.
void QZ3IScreen::alignGroupBoxes(TypePanelID first) {
  const TypeStyle g = STYLE_GROUP_BOX;
  eachInChain(first, [=](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    TypePanelID a = GetAssociate(q);
    TypeStyle l = labelStyle(a);
    eachInChain(first, [&](TypePanelID p) {
      if (p == q || GetStyle(p) != g) return;
      bool within = GetOYTMargin(q) >= GetOYTMargin(p) - std::max(OBG(s), OTG(g)) &&
                    GetOYBMargin(q) <= GetOYBMargin(p) + std::max(OTG(s), OBG(g));
      if (!within) return;
      int xp = GetXOffset(p), wp = GetOWidth(p), wq = GetOWidth(q), wa = GetOWidth(a);
      if (isFree(s) || isBox(s)) {
        if (GetOXLMargin(q) <= GetOXLMargin(p) + std::max(OLG(s), ILG(g)) &&
            GetOXRMargin(q) >= GetOXLMargin(p) - std::max(ORG(s), OLG(g)))
          SetXOffset(q, xp + std::max(OLG(s), ILG(g)) + 1);
      }
      if (isFree(s)) {
        if (GetOXLMargin(q) <= GetOXRMargin(p) + std::max(OLG(s), ORG(g)) &&
            GetOXRMargin(q) >= GetOXRMargin(p) - std::max(ORG(s), IRG(g)) - 1)
          SetXOffset(q, xp + wp - 1 - std::max(ORG(s), IRG(g)) - wq);
      } else if (isBox(s)) {
        if (GetOXLMargin(q) <= GetOXRMargin(p) + std::max(OLG(s), ORG(g)) &&
            GetOXRMargin(q) + wa + std::max(ORG(s), OLG(l)) >= GetOXRMargin(p) - std::max(ORG(s), IRG(g)) - 1)
          SetXOffset(q, xp + wp - 1 - std::max(ORG(l), IRG(g)) - wa - std::max(ORG(s), OLG(l)) - wq);
      } else if (isInput(s)) {
        int labelLeft = GetOXLMargin(q) - std::max(ORG(l), OLG(s)) - wa;
        if (GetOXLMargin(p) + std::max(OLG(l), ILG(g)) >= labelLeft &&
            GetOXRMargin(q) >= GetOXLMargin(p) - std::max(ORG(s), OLG(g)))
          SetXOffset(q, xp + 1 + wa + std::max(OLG(l), ILG(g)) + std::max(ORG(l), OLG(s)));
        labelLeft = GetOXLMargin(q) - std::max(ORG(l), OLG(s)) - wa;
        if (GetOXRMargin(p) + std::max(OLG(s), ORG(g)) >= labelLeft &&
            GetOXRMargin(q) >= GetOXRMargin(p) - std::max(ORG(s), IRG(g)) - 1)
          SetXOffset(q, xp + wp - 1 - std::max(ORG(s), IRG(g)) - wq);
      }
    });
  });
  eachInChain(first, [=](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    if (!isPlaced(s)) return;
    eachInChain(first, [&](TypePanelID p) {
      if (p == q || GetStyle(p) != g) return;
      bool within = GetOXLMargin(q) >= GetOXLMargin(p) - std::max(ORG(s), OLG(g)) &&
                    GetOXRMargin(q) <= GetOXRMargin(p) + std::max(OLG(s), ORG(g));
      if (!within) return;
      if (GetOYTMargin(q) <= GetOYTMargin(p) + std::max(OTG(s), ITG(g)) &&
          GetOYBMargin(q) >= GetOYTMargin(p) - std::max(OBG(s), OTG(g)))
        SetYOffset(q, GetYOffset(p) + std::max(OTG(s), ITG(g)) + 1);
      if (GetOYTMargin(q) <= GetOYBMargin(p) + std::max(OTG(s), OBG(g)) &&
          GetOYBMargin(q) >= GetOYBMargin(p) - std::max(OBG(s), IBG(g)) - 1)
        SetYOffset(q, GetYOffset(p) + GetOHeight(p) - 1 - std::max(OBG(s), IBG(g)) - GetOHeight(q));
    });
  });
}

// The dialog sized around its text: one row per line, as wide as the longest line. A text
// too wide for the terminal is wrapped at its words, and one too long is cut, so that the
// dialog always fits inside the terminal with a margin.
void QZ3IScreen::Adjust(TypePanelID dialog, TypePanelID label) {
  QZ3ITrace::Scope scope("QZ3IScreen::Adjust(,)");
  QZ3ITrace::Integer("panelID", dialog);
  std::string text = GetLabel(label);
  int n = static_cast<int>(text.size());
  int longest = 0, count = 0, lastEnd = 0;
  for (int i = 1; i <= n; ++i) {
    if (text[i - 1] == '\n' || i == n) {
      longest = std::max(longest, i - lastEnd - 1);
      lastEnd = i;
      ++count;
    }
  }
  SetYOffset(label, !text.empty() && text.front() == '\n' ? 1 : 2);
  if (text.empty() || text.back() != '\n') ++count;

  TypeStyle ls = GetStyle(label), ds = GetStyle(dialog);
  int gutters = std::max(OLG(ls), IRG(ds)) + std::max(ORG(ls), ILG(ds));
  int title = displayWidth(GetLabel(dialog));
  int widest = columns - 2 * dialogMargin - gutters - 2;
  if (longest > widest && widest > 0) {
    std::vector<TypeTextCell> cells = placeText(text, 0, 0, 0, widest - 1, INT_MAX, ls);
    longest = widest;
    count = cells.empty() ? 1 : cells.back().y + 1;
  }
  int rows = std::max(OBG(ls), OTG(STYLE_BUTTON)) + std::max(IBG(ds), OBG(STYLE_BUTTON)) +
             std::max(OBG(ls), IBG(ds)) + 4;
  count = std::max(1, std::min(count, lines - 2 * dialogMargin - rows));
  // Never narrower than its buttons side by side, a column apart.
  int buttons = -1;
  eachInChain(GetNext(dialog), [&](TypePanelID q) {
    if (isButton(GetStyle(q))) buttons += buttonWidth(GetStyle(q), displayWidth(GetLabel(q))) + 1;
  });
  SetOWidth(label, longest);
  SetOHeight(label, count);
  int width = std::max({longest + gutters + 2, title + 2 * gutters + 2, buttons + ILG(ds) + IRG(ds) + 2});
  SetOWidth(dialog, std::min(width, columns - 2 * dialogMargin));
  SetOHeight(dialog, count + rows);
}

// Drawing.

void QZ3IScreen::fill(int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) setXYChar(x, y, ' ');
}

void QZ3IScreen::putCells(const std::vector<TypeTextCell>& cells) {
  for (const TypeTextCell& cell : cells) setXYChar(cell.x, cell.y, cell.c);
}

void QZ3IScreen::drawFrame(TypePanelID q, TypeStyle s) {
  int left = GetOXLMargin(q), right = GetOXRMargin(q), top = GetOYTMargin(q), bottom = GetOYBMargin(q);
  setXYChar(left, top, GetULCorner(s));
  for (int x = left + 1; x < right; ++x) setXYChar(x, top, GetTBorder(s));
  setXYChar(right, top, GetURCorner(s));
  for (int y = top + 1; y < bottom; ++y) setXYChar(right, y, GetRBorder(s));
  setXYChar(right, bottom, GetLRCorner(s));
  for (int x = right - 1; x > left; --x) setXYChar(x, bottom, GetBBorder(s));
  setXYChar(left, bottom, GetLLCorner(s));
  for (int y = bottom - 1; y > top; --y) setXYChar(left, y, GetLBorder(s));
}

void QZ3IScreen::draw() {
  TypePanelID q = focus;
  TypeStyle s = GetStyle(q);
  TypePanelID a = GetAssociate(q);
  int left = GetOXLMargin(q), right = GetOXRMargin(q), top = GetOYTMargin(q), bottom = GetOYBMargin(q);
  int innerLeft = GetIXLMargin(q), innerTop = GetIYTMargin(q), innerWidth = GetIWidth(q);
  std::string label = GetLabel(q);
  int v = video;
  if (isFramed(s)) normalVideo();
  if ((isFramed(s) || isButton(s)) && !label.empty()) label = " " + label + " ";
  int d = displayWidth(label.c_str());

  if (isBracketed(s) || isLabel(s))
    fill(left - OLG(s), top - OTG(s), right + ORG(s), bottom + OBG(s));
  else if (isWindowStyle(s) || s == STYLE_TEXT_BOX)
    fill(left, top, right, bottom);
  if (isBracketed(s)) {
    setXYChar(left, bottom, GetLBorder(s));
    setXYChar(right, bottom, GetRBorder(s));
  } else if (isFramed(s)) {
    drawFrame(q, s);
  }

  int column = innerLeft;
  if (GetAlignment(s) == 1) column = innerLeft + (innerWidth - d) / 2;
  if (GetAlignment(s) == 0) column = innerLeft + innerWidth - d;
  if (isButton(s) || isLabel(s)) {
    if (terminal) wmove(stdscr, innerTop, column);
    print(label.c_str());
  } else if (isFramed(s)) {
    setVideo(v);
    if (terminal) wmove(stdscr, top, column);
    print(label.c_str());
    normalVideo();
  } else if (a != 0) {
    setFocus(a);
    draw();
    setFocus(q);
  }
}

void QZ3IScreen::populate() {
  TypePanelID q = focus;
  TypeStyle s = GetStyle(q);
  int innerLeft = GetIXLMargin(q), innerRight = GetIXRMargin(q), innerTop = GetIYTMargin(q);
  if (magnitude(s) == STYLE_CHECK_BOX) {
    if (!locateCheckSpool(q)) SetCBValue(q, QZ3IDefinition::IsSelected(q));
    if (GetCBValue(q) != 0)
      for (int x = innerLeft; x <= innerRight; ++x) setXYChar(x, innerTop, '*');
  } else if (magnitude(s) == STYLE_RADIO_BOX) {
    if (!locateRadioSpool(q)) {
      SetRBValue(q);
      if (QZ3IDefinition::IsSelected(q)) locateRadioSpool(q)->selected = 1;
    }
    if (IsSelected(q))
      for (int x = innerLeft; x <= innerRight; ++x) setXYChar(x, innerTop, '*');
  } else if (isInput(s)) {
    if (!locateInputSpool(q)) SetIBValue(q, GetValue(q));
    std::string text = GetIBValue(q);
    int width = GetIWidth(q);
    if (static_cast<int>(text.size()) > width && width > 0) text = "<" + text.substr(text.size() - (width - 1));
    if (terminal) wmove(stdscr, innerTop, innerLeft);
    print(text.c_str());
  } else if (s == STYLE_TEXT_BOX) {
    if (!locateScrollSpool(q)) SetTBValue(q, GetValue(q));
    scrol1(q, 0);
  }
}

std::vector<QZ3IScreen::TypeTextCell> QZ3IScreen::placeText(std::string_view text, int x, int y, int left,
                                                           int right, int bottom, TypeStyle style) {
  std::vector<TypeTextCell> cells;
  bool wordsAtSpaces = GetLocaleType() == 0;
  bool masked = magnitude(style) == STYLE_MASKED_INPUT_BOX;
  bool blank = style == -STYLE_LABEL;
  auto put = [&](char c) {
    if (!blank) cells.push_back({x, y, masked ? '*' : c});
  };
  size_t i = 0, n = text.size();
  while (i < n && y <= bottom) {
    if (text[i] == '\n') {
      x = left;
      ++y;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && text[end] != '\n' && !(wordsAtSpaces && text[end] == ' ')) ++end;
    int length = static_cast<int>(end - i);
    // A word that does not fit moves whole to the next row.
    if (length > 0 && x + length - 1 > right && x > left) {
      x = left;
      if (++y > bottom) break;
    }
    // Only a word wider than the row is cut, between its characters.
    while (i < end && y <= bottom) {
      int c = characterLength(text, i);
      if (x + c - 1 > right) {
        if (x <= left) {  // a character wider than the whole row: left out
          i += static_cast<size_t>(c);
          continue;
        }
        x = left;
        if (++y > bottom) break;
      }
      for (int k = 0; k < c; ++k) {
        put(text[i + static_cast<size_t>(k)]);
        ++x;
      }
      i += static_cast<size_t>(c);
    }
    if (i < n && text[i] == ' ' && y <= bottom) {
      if (x <= right) put(' ');  // a space past the edge is the line break itself
      ++x;
      ++i;
    }
  }
  return cells;
}

void QZ3IScreen::print(const char* text) {
  TypePanelID q = focus;
  int x = std::max(getX(), 0), y = std::max(getY(), 0);
  std::vector<TypeTextCell> cells =
      placeText(text ? text : "", x, y, GetIXLMargin(q), GetIXRMargin(q), GetIYBMargin(q), GetStyle(q));
  putCells(cells);
  if (terminal && !cells.empty()) wmove(stdscr, cells.back().y, std::min(cells.back().x + 1, columns - 1));
}

void QZ3IScreen::clearEOL() {
  int y = getY(), right = GetIXRMargin(focus);
  for (int x = getX(); x >= 0 && x <= right; ++x) setXYChar(x, y, ' ');
}

// The text box from its first shown line on; the first line stays where the last page is
// still in view, and "(more)" marks the ends that are out of view.
void QZ3IScreen::scrol1(TypePanelID panel, int delta) {
  int innerLeft = GetIXLMargin(panel), innerTop = GetIYTMargin(panel), innerBottom = GetIYBMargin(panel);
  int innerRight = GetIXRMargin(panel), innerWidth = GetIWidth(panel), height = GetIHeight(panel);
  int top = GetOYTMargin(panel), bottom = GetOYBMargin(panel);
  std::string more = ExpandString(moreKey);
  int moreWidth = displayWidth(more.c_str());
  bool doubleByte = GetLocaleType() != 0;
  TypeScrollSpool* node = locateScrollSpool(panel);
  if (!node) {
    SetMessage(errNoScrollText);
    return;
  }
  long first = static_cast<long>(node->first) + delta;
  first = std::min(first, static_cast<long>(std::max(0, node->count - height)));
  node->first = static_cast<int>(std::max(first, 0L));

  TypePanelID before = focus;
  setFocus(panel);
  int row = innerTop;
  bool lowerMarker = false;
  for (int line = node->first; line < node->count; ++line) {
    if (row > innerBottom) {
      lowerMarker = true;
      break;
    }
    if (terminal) wmove(stdscr, row, innerLeft);
    if (doubleByte) {
      clearEOL();
      redraw();
      if (terminal) wmove(stdscr, row, innerLeft);
    }
    std::string_view text = node->lines[static_cast<size_t>(line)].Str();
    int column = 0;
    for (size_t i = 0; i < text.size();) {
      int c = characterLength(text, i);
      if (column + c > innerWidth) break;
      for (int k = 0; k < c; ++k) setXYChar(innerLeft + column + k, row, text[i + static_cast<size_t>(k)]);
      column += c;
      i += static_cast<size_t>(c);
    }
    if (terminal) wmove(stdscr, row, innerLeft + column);
    clearEOL();
    ++row;
  }
  for (; row <= innerBottom; ++row) {
    if (terminal) wmove(stdscr, row, innerLeft);
    clearEOL();
  }
  // The markers stay on the terminal whatever the box's geometry.
  int markerLeft = std::clamp(innerRight - moreWidth + 1, 0, std::max(0, columns - moreWidth));
  auto marker = [&](int y, bool shown) {
    y = std::clamp(y, 0, lines - 1);
    for (int k = 0; k < moreWidth; ++k) setXYChar(markerLeft + k, y, shown ? more[static_cast<size_t>(k)] : ' ');
  };
  marker(top + 1, node->first > 0);
  marker(bottom - 1, lowerMarker);
  setFocus(before);
}

void QZ3IScreen::wipe(TypePanelID panel) {
  fill(GetOXLMargin(panel), GetOYTMargin(panel), GetOXRMargin(panel), GetOYBMargin(panel));
}

void QZ3IScreen::repaint(TypePanelID panel) {
  TypePanelID before = focus;
  deactivate(panel);
  eachInChain(GetNext(panel), [this](TypePanelID q) { deactivate(q); });
  setFocus(before);
}

void QZ3IScreen::redraw() {
  if (!terminal) return;
  if (focus != 0) {
    if (cursorMode == cursorCorner) wmove(stdscr, GetOYBMargin(focus), GetOXRMargin(focus));
    if (cursorMode == cursorMiddle) wmove(stdscr, GetOYBMargin(focus), GetOXLMargin(focus) + GetOWidth(focus) / 2);
  }
  wrefresh(stdscr);
}

void QZ3IScreen::Redraw(TypePanelID panel) {
  TypePanelID before = focus;
  TypeStyle s = GetStyle(panel);
  if (isWindowStyle(s)) {
    wipe(panel);
    redraw();
    repaint(panel);
  } else if (isBracketed(s) || isLabel(s)) {
    deactivate(panel);
  }
  setFocus(before);
  redraw();
}

void QZ3IScreen::activate(TypePanelID panel) {
  reverseVideo();
  setFocus(panel);
  draw();
  populate();
  setCursor(panel);
  normalVideo();
}

void QZ3IScreen::deactivate(TypePanelID panel) {
  normalVideo();
  setFocus(panel);
  draw();
  populate();
  setCursor(panel);
  normalVideo();
}

void QZ3IScreen::floatCursor() {
  TypePanelID window = GetParent(focus);
  int x = std::clamp(GetIXRMargin(window), 0, columns - 1);
  int y = std::clamp(GetOYTMargin(window), 0, lines - 1);
  // About one turn a second, as many short passes as a running command's end takes: a turn a
  // pass would spin too fast to read and send every pass's refresh over the line.
  static std::chrono::steady_clock::time_point lastTurn;
  auto now = std::chrono::steady_clock::now();
  bool turn = now - lastTurn >= std::chrono::milliseconds(900);
  if (turn) lastTurn = now;
  setXYChar(x, y, busyCharacters[pmode % 4]);
  if (turn) ++pmode;
  if (terminal) wrefresh(stdscr);
}

// Window life.

void QZ3IScreen::UseTerminal(std::FILE* output, std::FILE* input) {
  terminalOutput = output;
  terminalInput = input;
}

void QZ3IScreen::SetTerminalSize(int c, int l) {
  columns = c;
  lines = l;
}

void QZ3IScreen::startTerminal() {
  terminal = newterm(nullptr, terminalOutput ? terminalOutput : stdout, terminalInput ? terminalInput : stdin);
  if (!terminal) {
    SetMessage(errNoTerminal);
    return;
  }
  set_term(terminal);
  // An internal error from here on leaves full-screen mode before it ends the process.
  SetExitHook(leaveTerminal);
  columns = COLS;
  lines = LINES;
  if (lines < minimumLines || columns < minimumColumns) SetMessage(msgTerminalTooSmall);
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
}

void QZ3IScreen::leaveTerminal() {
  if (!terminal) return;
  SetExitHook(nullptr);
  endwin();
  delscreen(terminal);
  terminal = nullptr;
}

void QZ3IScreen::Initialize(TypePanelID panel) {
  QZ3ITrace::Entry("QZ3IScreen::Initalize()");
  QZ3ITrace::Integer("panelID", panel);
  currentPanelID = panel;
  setFocus(GetNext(panel));
  if (outerPanel != 0) {
    align(panel);
    saveScreen();
  } else {
    startTerminal();
    align(panel);
  }
  normalVideo();
  TypePanelID first = GetNext(panel);
  if (first != 0) setFocus(IsEnabled(first) ? first : enabledAlong(first, true));
  if (GetLocaleType() != 0) {
    wipe(panel);
    redraw();
  }
  repaint(panel);
  QZ3ITrace::Exit("QZ3IScreen::Initialize()");
}

QZ3IScreen::~QZ3IScreen() {
  currentPanelID = outerPanel;
  if (outerPanel != 0) {
    if (savedCells) {
      loadScreen();
      redraw();
    }
  } else {
    if (terminal) {
      wclear(stdscr);
      wrefresh(stdscr);
      SetExitHook(nullptr);
      int rc = endwin();
      delscreen(terminal);
      terminal = nullptr;
      if (rc == ERR) SetMessage(errLeaveTerminal);
    }
    if (*GetErrorString() != '\0') std::fprintf(stderr, "\nInternal error: %s\n", GetErrorString());
  }
}

// The next enabled panel of the ring from `from` on, at most one turn; `from` itself when
// the ring holds none.
TypePanelID QZ3IScreen::enabledAlong(TypePanelID from, bool down) {
  TypePanelID p = from;
  for (int steps = 0; steps < panelRows; ++steps) {
    p = down ? GetCirculateDown(p) : GetCirculateUp(p);
    if (p == 0 || p == from) return from;
    if (IsEnabled(p)) return p;
  }
  return from;
}

void QZ3IScreen::HandleEvent() {
  if (PeekMessage()) return;
  setBlocking(1);
  if (focus != 0) activate(focus);
  redraw();
  for (;;) {
    int key = getKey();
    TypePanelID b = focus;
    TypeMessageCode code = GetEventMapping(b, key);
    bool enabled = IsEnabled(b) != 0;
    switch (code) {
      case 0:
        // While a command runs, an idle pass turns the indicator and hands over at once.
        if (IsRunning()) {
          floatCursor();
          SetMessage(mcPoll);
          return;
        }
        // A hang-up or a termination request is the application's to handle.
        if (IsInterrupted()) return;
        break;
      case mcRepaint: {
        TypePanelID window = GetParent(b);
        wipe(window);
        redraw();
        repaint(window);
        activate(b);
        redraw();
        break;
      }
      case 21:
      case 22:
      case 51:
        break;
      case mcLineUp:
      case mcLineDown:
      case mcTop:
      case mcBottom:
      case mcPageUp:
      case mcPageDown: {
        int page = GetIHeight(b);
        int delta = code == mcLineUp     ? -1
                    : code == mcLineDown ? 1
                    : code == mcTop      ? -scrollAll
                    : code == mcBottom   ? scrollAll
                    : code == mcPageUp   ? 1 - page
                                         : page - 1;
        scrol1(b, delta);
        redraw();
        break;
      }
      case mcToggle:
        if (enabled) {
          SetCBValue(b, GetCBValue(b) == 0 ? 1 : 0);
          activate(b);
          redraw();
        }
        break;
      case mcChoose:
        if (enabled) {
          SetRBValue(b);
          activate(b);
          redraw();
        }
        break;
      case mcPrevious:
      case mcNext: {
        TypePanelID n = enabledAlong(b, code == mcNext);
        deactivate(b);
        activate(n);
        redraw();
        break;
      }
      case mcDelete:
      case mcBackspace:
        if (enabled) {
          TypeVString text = GetIBValue(b);
          if (text.Strlen() > 0) SetIBValue(b, text.Substr(1, text.Strlen() - 1));
          activate(b);
          redraw();
        }
        break;
      case mcAppend:
        if (enabled) {
          TypeVString text = GetIBValue(b);
          text += static_cast<char>(key);
          SetIBValue(b, text.Print());
          activate(b);
          redraw();
        }
        break;
      default:
        if (enabled || (key != keySpace && key != keyEnter && key != KEY_ENTER)) {
          deactivate(b);
          redraw();
          UngetMessage(code);
          return;
        }
        break;  // space or Enter on a disabled panel does nothing
    }
  }
}

// Polls with growing pauses: 1, 3, 7, 15, 31, 63 and 127 ms before the seven reads. While a
// command runs, one short read: the command's end is noticed within a tenth of a second.
int QZ3IScreen::getKey() {
  if (IsRunning()) {
    if (!terminal) return ERR;
    wtimeout(stdscr, commandReadTimeout);
    int key = wgetch(stdscr);
    wtimeout(stdscr, readTimeout);
    return key;
  }
  int key = 0;
  long sum = 0;
  for (int k = 0;; ++k) {
    sum += 1000L << k;
    pause(sum);
    key = terminal ? wgetch(stdscr) : ERR;
    if (key > 0 || sum >= pauseLimit) break;
  }
  return key;
}

void QZ3IScreen::setBlocking(int) {
  if (terminal) wtimeout(stdscr, readTimeout);
}

QZ3IScreen::TypeArea QZ3IScreen::savedArea(TypePanelID window) {
  TypeArea area{};
  if (GetLocaleType() == 0) {
    TypeStyle w = GetStyle(window);
    int left = std::max(GetOXLMargin(window) - OLG(w), 0);
    int right = std::min(GetOXRMargin(window) + ORG(w), columns - 1);
    int top = std::max(GetOYTMargin(window) - OTG(w), 0);
    int bottom = std::min(GetOYBMargin(window) + OBG(w), lines - 1);
    area = {left, top, right - left + 1, bottom - top + 1};
  } else {
    TypePanelID outer = outerPanel;
    area.left = std::min(GetOXLMargin(window), GetIXLMargin(outer));
    area.top = std::min(GetOYTMargin(window), GetIYTMargin(outer));
    area.width = std::max(GetOWidth(window), GetIWidth(outer));
    area.height = std::max(GetOHeight(window), GetIHeight(outer));
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.width = std::min(area.width, columns - area.left);
    area.height = std::min(area.height, lines - area.top);
  }
  area.width = std::max(area.width, 0);
  area.height = std::max(area.height, 0);
  return area;
}

void QZ3IScreen::saveScreen() {
  QZ3ITrace::Scope scope("QZ3IScreen::saveScreen()");
  TypeArea area = savedArea(GetParent(focus));
  size_t cells = static_cast<size_t>(area.width) * static_cast<size_t>(area.height);
  savedCells.reset(new (std::nothrow) unsigned[cells > 0 ? cells : 1]);
  if (!savedCells) {
    SetMessage(errSaveMemory);
    return;
  }
  bool doubleByte = GetLocaleType() != 0;
  size_t k = 0;
  for (int y = area.top; y < area.top + area.height; ++y)
    for (int x = area.left; x < area.left + area.width; ++x) {
      savedCells[k++] = getXYChar(x, y);
      if (doubleByte) setXYChar(x, y, ' ');
    }
}

void QZ3IScreen::loadScreen() {
  QZ3ITrace::Scope scope("QZ3IScreen::loadScreen()");
  TypeArea area = savedArea(GetParent(focus));
  if (GetLocaleType() != 0) {
    fill(area.left, area.top, area.left + area.width - 1, area.top + area.height - 1);
    if (terminal) wrefresh(stdscr);
  }
  if (!savedCells) {
    SetMessage(errNothingSaved);
    return;
  }
  size_t k = 0;
  for (int y = area.top; y < area.top + area.height; ++y)
    for (int x = area.left; x < area.left + area.width; ++x)
      setXYChar(x, y, static_cast<int>(savedCells[k++] & A_CHARTEXT));
  savedCells.reset();
}
