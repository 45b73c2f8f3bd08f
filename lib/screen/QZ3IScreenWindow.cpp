// The screen's window life: curses started and left, a window opened and closed, the cells
// under a dialog saved and restored, and every open window drawn again after a resize.
#include "screen/QZ3IScreen.h"

#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "core/QZ3ITrace.h"
#include "screen/screenKinds.h"

using namespace screenKinds;

std::vector<QZ3IScreen*> QZ3IScreen::openScreens;
int QZ3IScreen::suspended = 0;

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
    SetMessage(Code::NoTerminal);
    return;
  }
  set_term(terminal);
  // An internal error from here on leaves full-screen mode before it ends the process.
  SetExitHook(leaveTerminal);
  columns = COLS;
  lines = LINES;
  if (lines < minimumLines || columns < minimumColumns) SetMessage(Code::TerminalTooSmall);
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  catchChildren();
}

void QZ3IScreen::leaveTerminal() {
  if (!terminal) return;
  SetExitHook(nullptr);
  endwin();
  delscreen(terminal);
  terminal = nullptr;
  releaseChildren();
}

// What the layout rewrites of the window and its panels, as the table held it before.
void QZ3IScreen::keepGeometry(TypePanelID panel) {
  geometry.clear();
  auto keep = [this](TypePanelID q) {
    geometry.push_back({q, GetXOffset(q), GetYOffset(q), GetOWidth(q), GetOHeight(q)});
  };
  keep(panel);
  // The chain as the layout makes it: a control's associate label stands behind it.
  int steps = 0;
  for (TypePanelID q = GetNext(panel); q != 0 && steps < panelRows; ++steps) {
    keep(q);
    q = GetAssociate(q) != 0 ? GetAssociate(q) : GetNext(q);
  }
}

void QZ3IScreen::restoreGeometry() {
  for (const TypeGeometry& g : geometry) {
    SetXOffset(g.panel, g.x);
    SetYOffset(g.panel, g.y);
    SetOWidth(g.panel, g.width);
    SetOHeight(g.panel, g.height);
  }
}

void QZ3IScreen::Initialize(TypePanelID panel) {
  QZ3ITrace::Entry("QZ3IScreen::Initialize()");
  QZ3ITrace::Integer("panelID", panel);
  currentPanelID = panel;
  opened = panel;
  setFocus(GetNext(panel));
  keepGeometry(panel);
  if (outerPanel != 0) {
    align(panel);
    saveScreen();
    clearBeneath();
  } else {
    startTerminal();
    align(panel);
  }
  openScreens.push_back(this);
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
    openScreens.erase(std::remove(openScreens.begin(), openScreens.end(), this), openScreens.end());
  } else {
    openScreens.erase(std::remove(openScreens.begin(), openScreens.end(), this), openScreens.end());
    if (terminal) {
      wclear(stdscr);
      refreshTerminal();
      SetExitHook(nullptr);
      int rc = endwin();
      delscreen(terminal);
      terminal = nullptr;
      releaseChildren();
      suspended = 0;
      if (rc == ERR) SetMessage(Code::LeaveTerminal);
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

// A window lies inside another when its frame stays within the other's inner area.
static bool nestsIn(TypePanelID window, TypePanelID below) {
  return QZ3IDefinition::GetOXLMargin(window) >= QZ3IDefinition::GetIXLMargin(below) &&
         QZ3IDefinition::GetOXRMargin(window) <= QZ3IDefinition::GetIXRMargin(below) &&
         QZ3IDefinition::GetOYTMargin(window) >= QZ3IDefinition::GetIYTMargin(below) &&
         QZ3IDefinition::GetOYBMargin(window) <= QZ3IDefinition::GetIYBMargin(below);
}

QZ3IScreen::TypeArea QZ3IScreen::CoveredArea(TypePanelID window, const std::vector<TypePanelID>& beneath) {
  TypeStyle w = GetStyle(window);
  int left = GetOXLMargin(window) - OLG(w), right = GetOXRMargin(window) + ORG(w);
  int top = GetOYTMargin(window) - OTG(w), bottom = GetOYBMargin(window) + OBG(w);
  // A window that does not fit inside the one below takes its rows across that one too, and
  // across every one further down that it does not fit inside: no other frame shares a row
  // with its own.
  for (TypePanelID below : beneath) {
    if (below == 0 || nestsIn(window, below)) break;
    TypeStyle b = GetStyle(below);
    left = std::min(left, GetOXLMargin(below) - OLG(b));
    right = std::max(right, GetOXRMargin(below) + ORG(b));
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, columns - 1);
  bottom = std::min(bottom, lines - 1);
  return {left, top, std::max(right - left + 1, 0), std::max(bottom - top + 1, 0)};
}

// The windows open under this one, the nearest first.
std::vector<TypePanelID> QZ3IScreen::beneath() const {
  std::vector<TypePanelID> windows;
  auto at = std::find(openScreens.begin(), openScreens.end(), this);
  for (auto i = at; i != openScreens.begin();) windows.push_back((*--i)->opened);
  if (windows.empty() && outerPanel != 0) windows.push_back(outerPanel);
  return windows;
}

QZ3IScreen::TypeArea QZ3IScreen::savedArea(TypePanelID panel) {
  if (GetLocaleType() == 0) return CoveredArea(panel, beneath());
  TypeArea area{};
  TypePanelID outer = outerPanel;
  area.left = std::max(std::min(GetOXLMargin(panel), GetIXLMargin(outer)), 0);
  area.top = std::max(std::min(GetOYTMargin(panel), GetIYTMargin(outer)), 0);
  area.width = std::min(std::max(GetOWidth(panel), GetIWidth(outer)), columns - area.left);
  area.height = std::min(std::max(GetOHeight(panel), GetIHeight(outer)), lines - area.top);
  area.width = std::max(area.width, 0);
  area.height = std::max(area.height, 0);
  return area;
}

// A dialog that does not fit inside the window below is drawn on blank rows of its own.
void QZ3IScreen::clearBeneath() {
  std::vector<TypePanelID> below = beneath();
  if (GetLocaleType() != 0 || below.empty() || nestsIn(opened, below.front())) return;
  TypeArea area = savedArea(opened);
  fill(area.left, area.top, area.left + area.width - 1, area.top + area.height - 1);
}

void QZ3IScreen::saveScreen() {
  QZ3ITrace::Scope scope("QZ3IScreen::saveScreen()");
  TypeArea area = savedArea(GetParent(focus));
  size_t cells = static_cast<size_t>(area.width) * static_cast<size_t>(area.height);
  savedCells.reset(new (std::nothrow) unsigned[cells > 0 ? cells : 1]);
  if (!savedCells) {
    SetMessage(Code::SaveMemory);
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
    if (terminal) refreshTerminal();
  }
  if (!savedCells) {
    SetMessage(Code::NothingSaved);
    return;
  }
  size_t k = 0;
  for (int y = area.top; y < area.top + area.height; ++y)
    for (int x = area.left; x < area.left + area.width; ++x)
      setXYChar(x, y, static_cast<int>(savedCells[k++] & A_CHARTEXT));
  savedCells.reset();
}

// The terminal has a new size. Below the smallest that the windows need, one line asks for
// more and nothing else is drawn (the program goes on: a command runs on, keys wait); once it
// is large enough, every open window is laid out and drawn again, the lowest first, as a
// fresh start on that size would draw them.
void QZ3IScreen::resized() {
  QZ3ITrace::Scope scope("QZ3IScreen::resized()");
  QZ3ITrace::Integer("COLS", COLS);
  QZ3ITrace::Integer("LINES", LINES);
  if (COLS < minimumColumns || LINES < minimumLines) {
    suspended = 1;
    // New windows meanwhile are laid out for the smallest size, drawn once it is there.
    columns = std::max(COLS, minimumColumns);
    lines = std::max(LINES, minimumLines);
    std::string ask =
        ExpandString(tooSmallKey, std::to_string(minimumColumns).c_str(), std::to_string(minimumLines).c_str(),
                     std::to_string(COLS).c_str(), std::to_string(LINES).c_str());
    werase(stdscr);
    int x = std::max((COLS - static_cast<int>(ask.size())) / 2, 0);
    mvwaddnstr(stdscr, LINES / 2, x, ask.c_str(), COLS - x);
    refreshTerminal();
    return;
  }
  suspended = 0;
  columns = COLS;
  lines = LINES;
  werase(stdscr);
  for (QZ3IScreen* s : openScreens) s->reopen();
  if (!openScreens.empty()) {
    QZ3IScreen* innermost = openScreens.back();
    if (innermost->focus != 0) innermost->activate(innermost->focus);
    innermost->redraw();
  }
}

// The window laid out anew from its rows as they were at its opening, over the windows below
// as they are drawn now, whose cells it keeps again.
void QZ3IScreen::reopen() {
  restoreGeometry();
  align(opened);
  if (outerPanel != 0) {
    saveScreen();
    clearBeneath();
  }
  repaint(opened);
}
