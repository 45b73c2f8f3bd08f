// The screen's window life and key loop: curses started and left, a window opened and
// closed, keys read and handled, the cells under a dialog saved and restored.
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
#include "define/QZ3IRule.h"
#include "screen/screenKinds.h"

using namespace screenKinds;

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
}

void QZ3IScreen::leaveTerminal() {
  if (!terminal) return;
  SetExitHook(nullptr);
  endwin();
  delscreen(terminal);
  terminal = nullptr;
}

void QZ3IScreen::Initialize(TypePanelID panel) {
  QZ3ITrace::Entry("QZ3IScreen::Initialize()");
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

void QZ3IScreen::HandleEvent() {
  if (PeekMessage()) return;
  setReadTimeout();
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
          SetMessage(Code::Poll);
          return;
        }
        // A hang-up or a termination request is the application's to handle.
        if (IsInterrupted()) return;
        break;
      case Code::Repaint: {
        TypePanelID window = GetParent(b);
        wipe(window);
        redraw();
        repaint(window);
        activate(b);
        redraw();
        break;
      }
      case Code::Ignored[0]:
      case Code::Ignored[1]:
      case Code::Ignored[2]:
        break;
      case Code::LineUp:
      case Code::LineDown:
      case Code::Top:
      case Code::Bottom:
      case Code::PageUp:
      case Code::PageDown: {
        int page = GetIHeight(b);
        int delta = code == Code::LineUp     ? -1
                    : code == Code::LineDown ? 1
                    : code == Code::Top      ? -scrollAll
                    : code == Code::Bottom   ? scrollAll
                    : code == Code::PageUp   ? 1 - page
                                             : page - 1;
        scrollText(b, delta);
        redraw();
        break;
      }
      case Code::Toggle:
        if (enabled) {
          SetCBValue(b, GetCBValue(b) == 0 ? 1 : 0);
          activate(b);
          redraw();
        }
        break;
      case Code::Choose:
        if (enabled) {
          SetRBValue(b);
          activate(b);
          redraw();
        }
        break;
      case Code::Previous:
      case Code::Next: {
        TypePanelID n = enabledAlong(b, code == Code::Next);
        deactivate(b);
        activate(n);
        redraw();
        break;
      }
      case Code::Delete:
      case Code::Backspace:
        if (enabled) {
          TypeVString text = GetIBValue(b);
          if (text.Strlen() > 0) SetIBValue(b, text.Substr(1, text.Strlen() - 1));
          activate(b);
          redraw();
        }
        break;
      case Code::Append:
        if (enabled) {
          TypeVString text = GetIBValue(b);
          // Only what can make a valid value of the keyword that records the box, up to its
          // longest: the rest of the rule is the dialog's OK to hold.
          const TypeKeywordEntry* rule = QZ3IRule::ForItem(b);
          if (rule && !QZ3IRule::GetLimit(*rule).Takes(text.Print(), key)) break;
          text += static_cast<char>(key);
          SetIBValue(b, text.Print());
          activate(b);
          redraw();
        }
        break;
      default:
        if (enabled || (key != Key::Space && key != Key::Enter && key != KEY_ENTER)) {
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

void QZ3IScreen::setReadTimeout() {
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
    if (terminal) wrefresh(stdscr);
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
