// What the screen's sources share: the key loop's limits and the style kinds of the layout
// rules (the codes it handles itself and its errors are define/QZ3ICode.h's).
#pragma once

#include <time.h>

#include <algorithm>
#include <string_view>

#include "define/QZ3ICode.h"
#include "define/QZ3IDefinition.h"
#include "define/styleKinds.h"

namespace screenKinds {

using D = QZ3IDefinition;

constexpr int scrollAll = 99999999;     // a delta past either end of any text
constexpr int fullSize = 99999999;      // a window width or height meaning the whole terminal
constexpr int readTimeout = 100;        // ms that one idle pass waits for a key
constexpr int commandReadTimeout = 40;  // ms of one pass while a command runs
constexpr int escapeKey = 27;           // Escape, which makes the digit after it a function key
constexpr int escapeDigitTime = 2000;   // ms within which that digit must follow
constexpr int minimumColumns = 80, minimumLines = 24;
constexpr char busyCharacters[] = {'|', '/', '-', '\\'};
constexpr const char* moreKey = "L_MORE";
constexpr char continuedMark = '\\';  // ends a text-box row whose line goes on below
constexpr const char* textCutKey = "L_TEXT_CUT";
constexpr const char* tooSmallKey = "L_TERMINAL_SMALL";
constexpr const char* logPath = "/tmp/qz3setup.log";
// The panel table's placement codes of an offset: at the start, at the end, centred; of a row
// also the previous sibling's row, 1 to 12 rows below it (-11 to -22) or above the next
// sibling's (-31 to -42).
constexpr int placeStart = 0, placeEnd = -1, placeCentre = -2, placeBesidePrevious = -8;
constexpr int placeBelowPrevious = -10, placeAboveNext = -30, placeFarthest = 12;
constexpr bool isPlacementCode(int code) { return code == placeStart || code == placeEnd || code == placeCentre; }
// The rows below the previous sibling, or above the next, that row code `code` asks for; 0: none.
constexpr int rowsBelowPrevious(int code) {
  int n = placeBelowPrevious - code;
  return n >= 1 && n <= placeFarthest ? n : 0;
}
constexpr int rowsAboveNext(int code) {
  int n = placeAboveNext - code;
  return n >= 1 && n <= placeFarthest ? n : 0;
}

constexpr int dialogMargin = 1;  // columns and rows a message dialog leaves free on each side

// The shared style kinds (magnitude, isFramed, isBracketed ...) are define/styleKinds.h's.
// Styles that stand beside their parent: a label, a text or group box, a button.
inline bool isFree(TypeStyle s) {
  return isButton(s) || isLabel(s) || s == D::STYLE_TEXT_BOX || s == D::STYLE_GROUP_BOX;
}
// The styles that `align` refuses: every control.
inline bool isControl(TypeStyle s) {
  return s == D::STYLE_PLAIN || isBracketed(s) || isLabel(s) || s == D::STYLE_TEXT_BOX || s == D::STYLE_GROUP_BOX;
}
// The styles that a row code places: 30 to 90 and their disabled forms.
inline bool isPlaced(TypeStyle s) {
  return isBracketed(s) || isLabel(s) || s == D::STYLE_TEXT_BOX || s == D::STYLE_GROUP_BOX;
}

inline int OLG(TypeStyle s) { return D::GetOLGutter(s); }
inline int ORG(TypeStyle s) { return D::GetORGutter(s); }
inline int OTG(TypeStyle s) { return D::GetOTGutter(s); }
inline int OBG(TypeStyle s) { return D::GetOBGutter(s); }
inline int ILG(TypeStyle s) { return D::GetILGutter(s); }
inline int IRG(TypeStyle s) { return D::GetIRGutter(s); }
inline int ITG(TypeStyle s) { return D::GetITGutter(s); }
inline int IBG(TypeStyle s) { return D::GetIBGutter(s); }

// Calls `f` for every panel of the chain from `first` (a broken table cannot make it loop).
template <typename F>
inline void eachInChain(TypePanelID first, F f) {
  int steps = 0;
  for (TypePanelID q = first; q != 0 && steps < D::panelRows; q = D::GetNext(q), ++steps) f(q);
}

// The style of the associate label that stands for style 70 in the layout rules.
inline TypeStyle labelStyle(TypePanelID a) { return a != 0 ? D::GetStyle(a) : D::STYLE_LABEL; }

inline int displayWidth(const char* text) { return TypeVString(text).NLStrlen(); }

// A button holds its label between brackets, and is at least 10 columns wide.
inline int buttonWidth(TypeStyle s, int labelWidth) { return std::max(labelWidth + ILG(s) + IRG(s) + 2, 10); }

// The bytes of the character that starts at `text[i]` under the current locale.
inline int characterLength(std::string_view text, size_t i) {
  int trail = TypeVString::TrailBytes(QZ3IMessage::GetLocaleType(), static_cast<unsigned char>(text[i]));
  int length = trail < 0 ? 1 : 1 + trail;
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(length), text.size() - i));
}

inline void pause(long microseconds) {
  timespec t{microseconds / 1000000, (microseconds % 1000000) * 1000};
  while (::nanosleep(&t, &t) != 0) {
  }
}

}  // namespace screenKinds
