// The screen's layout: a window's placement codes, sizes and links made concrete, and a
// message dialog sized around its text.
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

// Layout: placement codes, zero sizes and links of the window's rows made concrete.

void QZ3IScreen::align(TypePanelID window) {
  QZ3ITrace::Scope scope("QZ3IScreen::align()");
  QZ3ITrace::Integer("panelID", window);
  TypeStyle w = GetStyle(window);
  if (isWindowStyle(w)) {
    int width = GetOWidth(window);
    // A width or height of zero or below counts back from the terminal's size: on 80 columns, 0
    // and fullSize both give 80, and -4 gives 76.
    if (width == fullSize) width = 0;
    if (width < 1) width += columns;
    SetOWidth(window, width);
    int height = GetOHeight(window);
    if (height == fullSize) height = 0;
    if (height < 1) height += lines;
    SetOHeight(window, height);
  } else if (isControl(w)) {
    // A control is refused before anything is written, so its row and the links around it stay as
    // they were.
    SetMessage(Code::InvalidPanel);
    return;
  }
  TypePanelID first = GetNext(window);

  // Associate labels join the chain behind their controls.
  eachInChain(first, [](TypePanelID q) {
    // The walk reads the next link only after this call, so it goes on through the label just
    // linked and reaches the following control by the label's own next link.
    if (TypePanelID a = GetAssociate(q)) SetNext(q, a);
  });
  // The focus ring, backwards.
  if (first != 0) {
    TypePanelID p = first;
    // The step limit covers a ring that never leads back to its first panel; a ring cut short by 0
    // simply ends the walk.
    for (int steps = 0; steps < panelRows; ++steps) {
      TypePanelID down = GetCirculateDown(p);
      if (down == 0) break;
      SetCirculateUp(down, p);
      p = down;
      if (p == first) break;
    }
  }
  // Needed beyond the layout: saveScreen and loadScreen find the window to save through the
  // focused panel's parent.
  eachInChain(first, [window](TypePanelID q) { SetParent(q, window); });
  // The order matters. End and centre columns are computed from widths, so sizes come first; group
  // boxes can shift controls only once those have real offsets; the labels follow last, because
  // they are placed from their control's final position.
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
      // The gap is the larger of the two facing gutters, not their sum: an input at column 20 with
      // a label 8 wide and a gap of 1 puts the label at 11.
      SetXOffset(a, GetXOffset(q) - GetOWidth(a) - std::max(OLG(s), ORG(labelStyle(a))));
      SetYOffset(a, GetYOffset(q));
    }
  });
  // Centred on its parent, or on the terminal.
  if (TypePanelID p = GetParent(window)) {
    // This equals the parent's offset plus half the difference in widths: a parent at 10 and 60
    // wide centres a window of 40 at (60 + 20 - 40) / 2 = 20.
    SetXOffset(window, (GetOWidth(p) + 2 * GetXOffset(p) - GetOWidth(window)) / 2);
    SetYOffset(window, (GetOHeight(p) + 2 * GetYOffset(p) - GetOHeight(window)) / 2);
  } else {
    SetXOffset(window, (columns - GetOWidth(window)) / 2);
    SetYOffset(window, (lines - GetOHeight(window)) / 2);
  }
}

// Buttons, inputs, check and radio boxes and labels get sizes from their style and text; text and
// group boxes keep the table's sizes unless they overrun the window.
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
      // A label that already holds its text over its rows keeps its width; otherwise the text is
      // shared out, 40 columns over 2 rows giving 20.
      if (GetIWidth(q) * r < n) SetOWidth(q, n / r);
      if (GetOHeight(q) < 2) SetOHeight(q, 1);
    }
  });
  // Text and group boxes kept inside the window.
  eachInChain(first, [window, w](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    if (s != STYLE_TEXT_BOX && s != STYLE_GROUP_BOX) return;
    // The offset is raised before the far edge is measured, since moving the box moves that edge
    // too. Whatever then sticks out is taken off its size.
    SetXOffset(q, std::max(GetXOffset(q), std::max(OLG(s), ILG(w)) + 1));
    SetYOffset(q, std::max(GetYOffset(q), std::max(OTG(s), ITG(w)) + 1));
    int right = GetOXRMargin(window) - std::max(ORG(s), IRG(w)) - 1;
    if (GetOXRMargin(q) > right) SetOWidth(q, GetOWidth(q) - (GetOXRMargin(q) - right));
    int bottom = GetOYBMargin(window) - std::max(OBG(s), IBG(w)) - 1;
    if (GetOYBMargin(q) > bottom) SetOHeight(q, GetOHeight(q) - (GetOYBMargin(q) - bottom));
  });
}

// Columns count from the window's own edge, so the window can be centred afterwards without
// touching its controls. An offset that is no placement code is left alone.
void QZ3IScreen::alignColumns(TypePanelID window, TypePanelID first) {
  TypeStyle w = GetStyle(window);
  int outer = GetOWidth(window), inner = GetIWidth(window);
  eachInChain(first, [=](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    int code = GetXOffset(q);
    if (!isPlacementCode(code)) return;
    int wq = GetOWidth(q);
    TypePanelID a = GetAssociate(q);
    TypeStyle l = labelStyle(a);
    int wa = GetOWidth(a);
    int x = code;
    if (isFree(s)) {
      if (code == placeStart) x = std::max(OLG(s), ILG(w)) + 1;
      // With a window 60 wide, a gutter of 1 and a panel of 10, this gives 48: the panel ends at
      // 57, leaving 58 for the gutter and 59 for the frame.
      if (code == placeEnd) x = outer - 1 - std::max(ORG(s), IRG(w)) - wq;
      if (code == placeCentre) x = ILG(w) + (inner - wq) / 2 + 1;
    } else if (isBox(s)) {
      if (code == placeStart) x = std::max(OLG(s), ILG(w)) + 1;
      if (code == placeEnd) x = outer - 1 - std::max(ORG(l), IRG(w)) - wa - std::max(ORG(s), OLG(l)) - wq;
      // The box and the label to its right are centred as one unit, with the gap between them
      // counted in.
      if (code == placeCentre) x = (inner - wa - std::max(ORG(s), OLG(l)) - wq) / 2 + 1 + ILG(w);
    } else if (isInput(s)) {
      // Room is left for the label on the left: a label of 8 and gutters of 1 put the input at 11,
      // and align then sets the label at 2.
      if (code == placeStart) x = wa + std::max(OLG(l), ILG(w)) + std::max(ORG(l), OLG(s)) + 1;
      if (code == placeEnd) x = outer - 1 - std::max(ORG(s), IRG(w)) - wq;
      if (code == placeCentre) x = (inner - wa - std::max(ORG(l), OLG(s)) - wq) / 2 + 1 + ILG(w);
    }
    SetXOffset(q, x);
  });
}

// Rows are settled in chain order, so a row relative to the previous sibling builds on one already
// made concrete.
void QZ3IScreen::alignRows(TypePanelID window, TypePanelID first) {
  TypeStyle w = GetStyle(window);
  int height = GetOHeight(window), inner = GetIHeight(window);
  eachInChain(first, [=](TypePanelID q) {
    TypeStyle s = GetStyle(q);
    if (!isPlaced(s)) return;
    int code = GetYOffset(q);
    int y = code;
    if (code == placeStart) y = std::max(OTG(s), ITG(w)) + 1;
    if (code == placeEnd) y = height - 1 - std::max(OBG(s), IBG(w)) - GetOHeight(q);
    if (code == placeCentre) y = ITG(w) + (inner - GetOHeight(q)) / 2 + 1;
    if (code == placeBesidePrevious) y = GetYOffset(GetPrevious(q));
    // Code -13 means 3 rows below the previous sibling, as -10 - (-13) = 3; likewise -33 means 3
    // rows above the next.
    if (int n = rowsBelowPrevious(code)) y = GetYOffset(GetPrevious(q)) + n;
    // The next sibling has not been visited yet in this pass, so its offset must already be a real
    // row.
    if (int n = rowsAboveNext(code)) y = GetYOffset(GetNext(q)) - n;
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
      // Only controls whose rows meet the frame's, give or take the larger gutter, are moved
      // across.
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
        // The margins are read again after the left-edge test, so a control that touches both
        // edges ends up against the right one.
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
        // Computed afresh because the left-edge test may just have moved the input.
        labelLeft = GetOXLMargin(q) - std::max(ORG(l), OLG(s)) - wa;
        if (GetOXRMargin(p) + std::max(OLG(s), ORG(g)) >= labelLeft &&
            GetOXRMargin(q) >= GetOXRMargin(p) - std::max(ORG(s), IRG(g)) - 1)
          SetXOffset(q, xp + wp - 1 - std::max(ORG(s), IRG(g)) - wq);
      }
    });
  });
  // The second pass tests against the columns that the first one settled, so it must come after
  // it.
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

// The dialog sized around its text: one row per line, as wide as the longest line, and a
// blank row under a text that does not end its last line. A text too wide for the terminal is
// wrapped at its words, and one too long is cut, so that the dialog always fits inside the
// terminal with a margin.
void QZ3IScreen::Adjust(TypePanelID dialog, TypePanelID label) {
  QZ3ITrace::Scope scope("QZ3IScreen::Adjust(,)");
  QZ3ITrace::Integer("panelID", dialog);
  std::string text = GetLabel(label);
  int n = static_cast<int>(text.size());
  int longest = 0, count = 0, lastEnd = 0;
  for (int i = 1; i <= n; ++i) {
    if (text[i - 1] == '\n' || i == n) {
      // A last line without its newline keeps its last character: one column less would
      // wrap a one-word text inside the word.
      int end = text[i - 1] == '\n' ? i - 1 : i;
      longest = std::max(longest, end - lastEnd);
      lastEnd = i;
      ++count;
    }
  }
  // A leading newline already gives a blank first row, so either way the first words stand on row
  // 2.
  SetYOffset(label, !text.empty() && text.front() == '\n' ? 1 : 2);
  bool open = text.empty() || text.back() != '\n';
  if (open) ++count;

  TypeStyle ls = GetStyle(label), ds = GetStyle(dialog);
  int gutters = std::max(OLG(ls), IRG(ds)) + std::max(ORG(ls), ILG(ds));
  int title = displayWidth(GetLabel(dialog));
  int widest = columns - 2 * dialogMargin - gutters - 2;
  if (longest > widest && widest > 0) {
    // The row limit is left open so that the last cell's row tells how many rows the wrapped text
    // needs; the cut to the terminal follows below.
    std::vector<TypeTextCell> cells = placeText(text, 0, 0, 0, widest - 1, INT_MAX, ls);
    longest = widest;
    count = (cells.empty() ? 1 : cells.back().y + 1) + (open ? 1 : 0);
  }
  int rows =
      std::max(OBG(ls), OTG(STYLE_BUTTON)) + std::max(IBG(ds), OBG(STYLE_BUTTON)) + std::max(OBG(ls), IBG(ds)) + 4;
  // With 24 lines and 4 further rows the text gets at most 18, which makes a dialog of 22 and
  // leaves one row free above and below.
  count = std::max(1, std::min(count, lines - 2 * dialogMargin - rows));
  // Never narrower than its buttons side by side, a column apart.
  int buttons = -1;
  eachInChain(GetNext(dialog), [&](TypePanelID q) {
    // The sum starts at -1 to cancel the last separator: two buttons of 10 need -1 + 11 + 11 = 21
    // columns.
    if (isButton(GetStyle(q))) buttons += buttonWidth(GetStyle(q), displayWidth(GetLabel(q))) + 1;
  });
  SetOWidth(label, longest);
  SetOHeight(label, count);
  int width = std::max({longest + gutters + 2, title + 2 * gutters + 2, buttons + ILG(ds) + IRG(ds) + 2});
  // The cap comes last, so a long title or a wide row of buttons cannot push the dialog past the
  // margin either.
  SetOWidth(dialog, std::min(width, columns - 2 * dialogMargin));
  SetOHeight(dialog, count + rows);
}
