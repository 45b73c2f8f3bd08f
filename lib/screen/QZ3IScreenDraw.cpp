// The screen's drawing: frames, labels, boxes, wrapped texts, text boxes with their markers,
// the focus and the busy indicator.
#include "screen/QZ3IScreen.h"

#include <curses.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "core/QZ3IPaceMeter.h"
#include "core/QZ3ITrace.h"
#include "screen/screenKinds.h"

using namespace screenKinds;

// Drawing.

void QZ3IScreen::fill(int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) setXYChar(x, y, ' ');
}

void QZ3IScreen::putCells(const std::vector<TypeTextCell>& cells) {
  for (const TypeTextCell& cell : cells) setXYChar(cell.x, cell.y, cell.c);
}

// Walks the border clockwise from the upper left corner. The loops stop short of the corners, so
// on a frame at least two cells wide and high no cell is written twice.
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

// Draws the panel that has the focus, because print takes its margins and style from there;
// callers therefore set the focus first. Only the fixed parts appear here, and populate adds the
// value afterwards.
void QZ3IScreen::draw() {
  TypePanelID q = focus;
  TypeStyle s = GetStyle(q);
  TypePanelID a = GetAssociate(q);
  int left = GetOXLMargin(q), right = GetOXRMargin(q), top = GetOYTMargin(q), bottom = GetOYBMargin(q);
  int innerLeft = GetIXLMargin(q), innerTop = GetIYTMargin(q), innerWidth = GetIWidth(q);
  std::string label = GetLabel(q);
  int v = video;
  // A frame is drawn in normal video even when its panel is active; the caller's video, kept in
  // `v`, comes back for the title alone.
  if (isFramed(s)) normalVideo();
  if ((isFramed(s) || isButton(s)) && !label.empty()) label = " " + label + " ";
  int d = displayWidth(label.c_str());

  // Brackets and labels also clear their gutters, while windows and text boxes clear just their
  // own rectangle. This has to precede the border and the text, which it would otherwise erase.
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
  // With innerLeft 10, innerWidth 20 and a label 7 columns wide, centring gives 10 + 13 / 2 = 16
  // and right alignment gives 10 + 20 - 7 = 23.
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
    // The associated panel is drawn by the same method under a borrowed focus, so it takes on the
    // video in force, reverse included when activate is the caller.
    setFocus(a);
    draw();
    setFocus(q);
  }
}

// Shows the focused panel's value. A value is taken from the panel table only when the screen
// holds none yet, so later redraws keep what the user has changed.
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
      // This call has to come first, as the next line uses the entry that locateRadioSpool finds
      // without testing it.
      SetRBValue(q);
      if (QZ3IDefinition::IsSelected(q)) locateRadioSpool(q)->selected = 1;
    }
    if (IsSelected(q))
      for (int x = innerLeft; x <= innerRight; ++x) setXYChar(x, innerTop, '*');
  } else if (isInput(s)) {
    if (!locateInputSpool(q)) SetIBValue(q, GetValue(q));
    std::string text = GetIBValue(q);
    int width = GetIWidth(q);
    // A text too long for the box shows its tail, where typing appends: 14 bytes in a box of 10
    // become "<" and the last 9. In a masked box print turns the "<" into an asterisk too.
    if (static_cast<int>(text.size()) > width && width > 0) text = "<" + text.substr(text.size() - (width - 1));
    if (terminal) wmove(stdscr, innerTop, innerLeft);
    print(text.c_str());
  } else if (s == STYLE_TEXT_BOX) {
    if (!locateScrollSpool(q)) SetTBValue(q, GetValue(q));
    scrollText(q, 0);
  }
}

std::vector<QZ3IScreen::TypeTextCell> QZ3IScreen::placeText(std::string_view text, int x, int y, int left,
                                                            int right, int bottom, TypeStyle style) {
  std::vector<TypeTextCell> cells;
  // In the other locale types a space does not end a word, so everything up to the newline counts
  // as one word and is cut between characters where the row ends.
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
    // With left 2, right 11 and x at 9, a word of 4 would end in column 12, so it starts again at
    // column 2 of the next row.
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
        // A new row would not help such a character: its bytes would still run past the right
        // margin.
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
      // x advances even when the space was dropped, so the next word fails the fit test and opens
      // the next row without a leading blank.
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
  // The cursor is left after the last byte written, held to the terminal's last column, so that a
  // following print goes on from there. When nothing was placed it stays put.
  if (terminal && !cells.empty()) wmove(stdscr, cells.back().y, std::min(cells.back().x + 1, columns - 1));
}

void QZ3IScreen::clearEOL() {
  int y = getY(), right = GetIXRMargin(focus);
  for (int x = getX(); x >= 0 && x <= right; ++x) setXYChar(x, y, ' ');
}

// The rows are views into `line` and are valid only as long as its bytes are. With width 10, a
// line of 25 single-byte characters gives rows of 9, 9 and 7: the first two give up a column to
// the mark, the last needs none.
std::vector<QZ3IScreen::TypeTextRow> QZ3IScreen::WrapLine(std::string_view line, int width) {
  std::vector<TypeTextRow> rows;
  size_t i = 0;
  // The body runs at least once, so an empty line still takes up one row.
  do {
    // The bytes of the characters that fit in `room` columns from byte `i` on.
    auto fitting = [&](int room) {
      size_t end = i;
      for (int used = 0; end < line.size();) {
        int c = characterLength(line, end);
        if (used + c > room) break;
        used += c;
        end += static_cast<size_t>(c);
      }
      return end;
    };
    size_t end = fitting(width);
    // A box of one column has no room for both text and mark, so there the line ends after its
    // first row.
    bool continued = end < line.size() && width >= 2;
    if (continued) end = fitting(width - 1);
    rows.push_back({line.substr(i, end - i), continued});
    if (!continued || end == i) break;  // a character wider than the box ends the line
    i = end;
  } while (i < line.size());
  return rows;
}

// The text box from its first shown row on: a line wider than the box goes on over the rows
// below, each but its last ending in the continuation mark; the first row stays where the last
// page is still in view, and "(more)" marks the ends that are out of view.
void QZ3IScreen::scrollText(TypePanelID panel, int delta) {
  int innerLeft = GetIXLMargin(panel), innerTop = GetIYTMargin(panel), innerBottom = GetIYBMargin(panel);
  int innerRight = GetIXRMargin(panel), innerWidth = GetIWidth(panel), height = GetIHeight(panel);
  int top = GetOYTMargin(panel), bottom = GetOYBMargin(panel);
  std::string more = ExpandString(moreKey);
  int moreWidth = displayWidth(more.c_str());
  bool doubleByte = GetLocaleType() != 0;
  TypeScrollSpool* node = locateScrollSpool(panel);
  if (!node) {
    SetMessage(Code::NoScrollText);
    return;
  }
  // Scrolling counts wrapped rows, not held lines, so `first` is an index into this list, which is
  // rebuilt on each call from the box's current width.
  std::vector<TypeTextRow> rows;
  for (int line = 0; line < node->count; ++line)
    for (const TypeTextRow& r : WrapLine(node->lines[static_cast<size_t>(line)].Str(), innerWidth))
      rows.push_back(r);
  long first = static_cast<long>(node->first) + delta;
  // With 30 rows and a height of 10 the first row is at most 20: a page down of 9 from 18 gives 27
  // and is held to 20. Jumps by scrollAll rely on these two limits, and a text shorter than the
  // box stays at 0.
  first = std::min(first, static_cast<long>(std::max(0, static_cast<int>(rows.size()) - height)));
  node->first = static_cast<int>(std::max(first, 0L));

  TypePanelID before = focus;
  // clearEOL takes its right margin from the focused panel, so the box must have the focus while
  // its rows are written.
  setFocus(panel);
  int y = innerTop;
  bool lowerMarker = false;
  for (size_t r = static_cast<size_t>(node->first); r < rows.size(); ++r, ++y) {
    if (y > innerBottom) {
      lowerMarker = true;
      break;
    }
    if (terminal) wmove(stdscr, y, innerLeft);
    if (doubleByte) {
      clearEOL();
      redraw();
      // redraw may have moved the cursor to the panel's corner or middle, so it is set back to the
      // start of the row.
      if (terminal) wmove(stdscr, y, innerLeft);
    }
    std::string_view text = rows[r].text;
    for (size_t i = 0; i < text.size(); ++i) setXYChar(innerLeft + static_cast<int>(i), y, text[i]);
    clearEOL();
    // The mark goes in after clearEOL, which would otherwise blank its column; WrapLine has kept
    // that column free of text.
    if (rows[r].continued) setXYChar(innerRight, y, continuedMark);
  }
  // Rows below the end of the text are blanked, or lines from an earlier position or a longer text
  // would remain.
  for (; y <= innerBottom; ++y) {
    if (terminal) wmove(stdscr, y, innerLeft);
    clearEOL();
  }
  // The markers stay on the terminal whatever the box's geometry.
  int markerLeft = std::clamp(innerRight - moreWidth + 1, 0, std::max(0, columns - moreWidth));
  // A marker that no longer applies is overwritten with blanks. Both come after the text rows so
  // that those cannot cover them.
  auto marker = [&](int row, bool shown) {
    row = std::clamp(row, 0, lines - 1);
    for (int k = 0; k < moreWidth; ++k) setXYChar(markerLeft + k, row, shown ? more[static_cast<size_t>(k)] : ' ');
  };
  marker(top + 1, node->first > 0);
  marker(bottom - 1, lowerMarker);
  setFocus(before);
}

void QZ3IScreen::wipe(TypePanelID panel) {
  fill(GetOXLMargin(panel), GetOYTMargin(panel), GetOXRMargin(panel), GetOYBMargin(panel));
}

// The window is drawn before the panels of its chain, since its background fill would erase them.
// All appear in normal video; a caller that wants the focus highlighted activates that panel
// afterwards.
void QZ3IScreen::repaint(TypePanelID panel) {
  TypePanelID before = focus;
  deactivate(panel);
  eachInChain(GetNext(panel), [this](TypePanelID q) { deactivate(q); });
  setFocus(before);
}

void QZ3IScreen::redraw() {
  if (!terminal) return;
  if (focus != 0) {
    // With cursorText neither test matches, and the cursor stays where the text output ended.
    if (cursorMode == cursorCorner) wmove(stdscr, GetOYBMargin(focus), GetOXRMargin(focus));
    if (cursorMode == cursorMiddle) wmove(stdscr, GetOYBMargin(focus), GetOXLMargin(focus) + GetOWidth(focus) / 2);
  }
  refreshTerminal();
}

void QZ3IScreen::refreshTerminal() {
  wrefresh(stdscr);
  QZ3IPaceMeter::Refreshed();
}

void QZ3IScreen::RedrawPanel(TypePanelID panel) {
  TypePanelID before = focus;
  TypeStyle s = GetStyle(panel);
  if (isWindowStyle(s)) {
    wipe(panel);
    redraw();
    repaint(panel);
  } else if (isBracketed(s) || isLabel(s)) {
    deactivate(panel);
  }
  // The focus is restored before redraw, which places the cursor by the focused panel.
  setFocus(before);
  redraw();
}

// Reverse video is set before draw and populate because both write in the current video. The focus
// stays on the panel afterwards.
void QZ3IScreen::activate(TypePanelID panel) {
  reverseVideo();
  setFocus(panel);
  draw();
  populate();
  setCursor(panel);
  normalVideo();
}

// Takes the same path as activate but in normal video. It also moves the focus to the panel, so
// callers that only repaint must save and restore it.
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
  // Polled every 40 ms while a command runs, the indicator still turns about once a second.
  static std::chrono::steady_clock::time_point turned = std::chrono::steady_clock::now();
  auto now = std::chrono::steady_clock::now();
  // The time of the last turn decides, not the number of calls, so frequent polling does not speed
  // the indicator up.
  if (now - turned >= std::chrono::milliseconds(950)) {
    ++pmode;
    turned = now;
  }
  setXYChar(x, y, busyCharacters[pmode % 4]);
  // The terminal is refreshed directly, as redraw would first move the cursor back to the focused
  // panel.
  if (terminal) refreshTerminal();
}
