// The screen's key loop: keys read as they come, the codes the screen handles itself
// (navigation, editing, toggling, scrolling), and the rest handed to the application.
#include "screen/QZ3IScreen.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "core/QZ3IPaceMeter.h"
#include "define/QZ3IRule.h"
#include "screen/screenKinds.h"

using namespace screenKinds;

namespace {

// Set when a child has ended since the key wait last looked: the wait ends at once.
volatile sig_atomic_t childEnded = 0;
struct sigaction childBefore {};

// A child's end only wakes the key wait (and is stamped for the pace meter); the child is
// reaped by its shell.
extern "C" void noteChild(int, siginfo_t* info, void*) {
  childEnded = 1;
  if (info) QZ3IPaceMeter::ChildEnded(info->si_pid);
}

// The signals that end a key wait: held from the look at curses' input to the wait itself,
// so that one arriving in between still ends the wait at once.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGCHLD, SIGWINCH, SIGHUP, SIGTERM}) sigaddset(&held, s);
    ::sigprocmask(SIG_BLOCK, &held, &before);
    during = before;
    for (int s : {SIGCHLD, SIGWINCH, SIGHUP, SIGTERM}) sigdelset(&during, s);
  }
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  const sigset_t* whileWaiting() const { return &during; }

 private:
  sigset_t before, during;
};

using Clock = std::chrono::steady_clock;
Clock::time_point escapeAt;
bool escapePending = false;

}  // namespace

void QZ3IScreen::catchChildren() {
  struct sigaction action {};
  action.sa_sigaction = noteChild;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP | SA_SIGINFO;
  ::sigaction(SIGCHLD, &action, &childBefore);
}

void QZ3IScreen::releaseChildren() { ::sigaction(SIGCHLD, &childBefore, nullptr); }

void QZ3IScreen::HandleEvent() {
  if (PeekMessage()) return;
  setReadTimeout();
  if (focus != 0) activate(focus);
  redraw();
  for (;;) {
    int key = getKey();
    if (key == KEY_RESIZE) {
      resized();
      key = 0;
    } else if (suspended && key > 0) {
      key = 0;  // no window is shown to take it
    }
    if (handleKey(key)) return;
  }
}

// One pass of the key loop for `key` (0 or below: none came); true when a code waits for the
// application.
bool QZ3IScreen::handleKey(int key) {
  TypePanelID b = focus;
  TypeMessageCode code = GetEventMapping(b, key);
  switch (code) {
    case 0: return idlePass();
    case Code::Repaint: repaintWindow(b); return false;
    case Code::Ignored[0]:
    case Code::Ignored[1]:
    case Code::Ignored[2]: return false;
    case Code::LineUp:
    case Code::LineDown:
    case Code::Top:
    case Code::Bottom:
    case Code::PageUp:
    case Code::PageDown: scrollBy(b, code); return false;
    case Code::Toggle:
    case Code::Choose: toggle(b, code); return false;
    case Code::Previous:
    case Code::Next: moveFocus(b, code == Code::Next); return false;
    case Code::Delete:
    case Code::Backspace:
    case Code::Append: edit(b, code, key); return false;
    default: return handOver(b, code, key);
  }
}

// While a command runs, an idle pass turns the indicator and hands over at once; a hang-up
// or a termination request is the application's to handle.
bool QZ3IScreen::idlePass() {
  if (IsRunning()) {
    floatCursor();
    SetMessage(Code::Poll);
    return true;
  }
  return IsInterrupted() != 0;
}

void QZ3IScreen::repaintWindow(TypePanelID b) {
  TypePanelID parent = GetParent(b);
  wipe(parent);
  redraw();
  repaint(parent);
  activate(b);
  redraw();
}

void QZ3IScreen::scrollBy(TypePanelID b, TypeMessageCode code) {
  int page = GetIHeight(b);
  int delta = code == Code::LineUp     ? -1
              : code == Code::LineDown ? 1
              : code == Code::Top      ? -scrollAll
              : code == Code::Bottom   ? scrollAll
              : code == Code::PageUp   ? 1 - page
                                       : page - 1;
  scrollText(b, delta);
  redraw();
}

void QZ3IScreen::toggle(TypePanelID b, TypeMessageCode code) {
  if (!IsEnabled(b)) return;
  if (code == Code::Toggle)
    SetCBValue(b, GetCBValue(b) == 0 ? 1 : 0);
  else
    SetRBValue(b);
  activate(b);
  redraw();
}

void QZ3IScreen::moveFocus(TypePanelID b, bool down) {
  TypePanelID n = enabledAlong(b, down);
  deactivate(b);
  activate(n);
  redraw();
}

void QZ3IScreen::edit(TypePanelID b, TypeMessageCode code, int key) {
  if (!IsEnabled(b)) return;
  TypeVString text = GetIBValue(b);
  if (code == Code::Append) {
    // Only what can make a valid value of the keyword that records the box, up to its
    // longest: the rest of the rule is the dialog's OK to hold.
    const TypeKeywordEntry* rule = QZ3IRule::ForItem(b);
    if (rule && !QZ3IRule::GetLimit(*rule).Takes(text.Print(), key)) return;
    text += static_cast<char>(key);
    SetIBValue(b, text.Print());
  } else if (text.Strlen() > 0) {
    SetIBValue(b, text.Substr(1, text.Strlen() - 1));
  }
  activate(b);
  redraw();
}

// Any other code goes to the application, but space or Enter on a disabled panel does nothing.
bool QZ3IScreen::handOver(TypePanelID b, TypeMessageCode code, int key) {
  if (!IsEnabled(b) && (key == Key::Space || key == Key::Enter || key == KEY_ENTER)) return false;
  deactivate(b);
  redraw();
  UngetMessage(code);
  return true;
}

// Waits for a key at most one pass of the idle loop: a tenth of a second, 40 ms while a
// command runs (so that its output is read on). A key, a child's end, a resize or a signal
// ends the wait at once. Escape and then a digit is a function key, for terminals without
// them: Escape 1 is F1, Escape 0 F10.
int QZ3IScreen::getKey() {
  int key = readKey(IsRunning() ? commandReadTimeout : readTimeout);
  Clock::time_point now = Clock::now();
  if (key == escapeKey) {
    escapePending = true;
    escapeAt = now;
    return 0;
  }
  if (key <= 0) return key;
  bool function = escapePending && now - escapeAt <= std::chrono::milliseconds(escapeDigitTime);
  escapePending = false;
  if (function && key >= '0' && key <= '9') return KEY_F(key == '0' ? 10 : key - '0');
  return key;
}

int QZ3IScreen::readKey(int milliseconds) {
  if (!terminal) {
    pause(milliseconds * 1000L);
    return ERR;
  }
  int key = ERR;
  bool ended = false;
  {
    HeldSignals held;
    wtimeout(stdscr, 0);
    key = wgetch(stdscr);
    if (key == ERR && !childEnded) {
      pollfd input{::fileno(terminalInput ? terminalInput : stdin), POLLIN, 0};
      timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
      QZ3IPaceMeter::Waiting();
      int ready = ::ppoll(&input, 1, &wait, held.whileWaiting());
      QZ3IPaceMeter::Woken();
      if (ready > 0 || (ready < 0 && errno == EINTR)) key = wgetch(stdscr);
      // Ready and yet no key: the input is at its end (a terminal gone without a hang-up).
      ended = ready > 0 && key == ERR;
    }
    childEnded = 0;
    wtimeout(stdscr, readTimeout);
  }
  if (key != ERR && key != KEY_RESIZE) QZ3IPaceMeter::KeyRead();
  // An input at its end is always ready: the pass still takes its time instead of spinning.
  if (ended) pause(milliseconds * 1000L);
  return key;
}

void QZ3IScreen::setReadTimeout() {
  if (terminal) wtimeout(stdscr, readTimeout);
}
