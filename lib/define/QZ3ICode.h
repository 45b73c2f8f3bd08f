// Message codes by name: the events the programs post and handle, the texts named by code and
// the internal errors that the logic posts.
#pragma once

#include "core/QZ3ITypes.h"
#include "define/QZ3IItem.h"

namespace Code {

// The code of step `n` of window `panel`, and of an event on panel item `panel`. The events
// lie below the steps of the first window.
constexpr TypeMessageCode eventBase = 5000, stepsPerWindow = 10000;
constexpr TypeMessageCode step(TypePanelID panel, int n) { return panel * stepsPerWindow + eventBase + n; }
constexpr TypeMessageCode event(TypePanelID panel) { return eventBase + panel; }
// The panel item whose event `code` is; 0 when the code is no item's event.
constexpr TypePanelID eventPanel(TypeMessageCode code) {
  return code > eventBase && code < eventBase + stepsPerWindow ? code - eventBase : 0;
}

// Events.
constexpr TypeMessageCode BootUp = 1;
constexpr TypeMessageCode Draw = 2;  // the unattended program verifies and plans on it
constexpr TypeMessageCode CleanUp = 3;
constexpr TypeMessageCode Start = 4;
constexpr TypeMessageCode Unwind = 6;
constexpr TypeMessageCode ShutDown = 7;
constexpr TypeMessageCode Leave = 10;
constexpr TypeMessageCode Poll = step(Window::Progress, 3);          // the screen's poll while a command runs
constexpr TypeMessageCode NextTask = step(Window::Progress, 4);      // run the next task
constexpr TypeMessageCode CommandEnded = step(Window::Progress, 5);  // the background command has ended
constexpr TypeMessageCode Affirmative = step(Window::Question, 1);   // the positive reply of a question dialog

// The key loop's own codes: the screen acts on them itself (the event table's defaults).
constexpr TypeMessageCode Repaint = 15;
constexpr TypeMessageCode LineUp = 23, LineDown = 24, Top = 25, Bottom = 26, PageUp = 27, PageDown = 28;
constexpr TypeMessageCode Toggle = 31, Choose = 32;
constexpr TypeMessageCode Previous = 41, Next = 42;
constexpr TypeMessageCode Delete = 52, Backspace = 53, Append = 54;
// Codes that the key loop takes and ignores; no row or default gives them.
constexpr TypeMessageCode Ignored[] = {21, 22, 51};

// The full-screen installer's window loop: codes outside any panel.
constexpr TypeMessageCode PrepareInstall = 5;
constexpr TypeMessageCode Summary = 8;  // open the summary window
constexpr TypeMessageCode Flush = 11;   // take the window's typed values
constexpr TypeMessageCode Commit = 12;  // commit the values and leave
constexpr TypeMessageCode Reject = 13;  // ask, then drop the values and leave
constexpr TypeMessageCode Accept = 14;  // take the values and leave
// Start-up stages, and the main window's opening.
constexpr TypeMessageCode MainOpen = event(Window::Main);
constexpr TypeMessageCode CheckCaller = step(Window::Main, 0), Rescan = step(Window::Main, 1),
                          ScanSystem = step(Window::Main, 2), FirstInstall = step(Window::Main, 3);
// The run.
constexpr TypeMessageCode RunStart = step(Window::Progress, 1), RunConfirm = step(Window::Progress, 2);
constexpr TypeMessageCode SummaryEmpty = step(Window::Summary, 0);
constexpr TypeMessageCode PrepareLog = step(Window::Status, 0), CloseRun = step(Window::Status, 1);
// The help of the run's windows, which have no Help button: their help key's step.
constexpr TypeMessageCode MediaHelp = step(Window::MediaDirectory, 9), SummaryHelp = step(Window::Summary, 9),
                          StatusHelp = step(Window::Status, 9), LogHelp = step(Window::Log, 9);

// A message dialog's first step, which fits it to its text once drawn; the wait dialog's text
// drawn before its job runs.
constexpr TypeMessageCode messageFitted(TypePanelID dialog) { return step(dialog, 0); }
constexpr TypeMessageCode WaitTextDrawn = step(Window::Wait, 1);
// The scan of the instance that the query-governor server is to use, under the wait dialog.
constexpr TypeMessageCode ScanExisting = step(Window::GovernorOnExisting, 0);

// The create window's steps: an owner dialog's OK has chosen its object, or the object is
// withdrawn as by the do-not-create radio.
constexpr TypeMessageCode InstanceChosen = step(Window::Create, 0), InstanceWithdrawn = step(Window::Create, 1);
constexpr TypeMessageCode AdminServerChosen = step(Window::Create, 2),
                          AdminServerWithdrawn = step(Window::Create, 3);
constexpr TypeMessageCode LinkFileManagerChosen = step(Window::Create, 4),
                          LinkFileManagerWithdrawn = step(Window::Create, 5);

// Texts named by code: the two start-up refusals.
constexpr TypeMessageCode NotSuperUser = 1001;
constexpr TypeMessageCode AlreadyRunning = 1002;

// The screen's refusal of a terminal smaller than the least size, a user-level error.
constexpr TypeMessageCode TerminalTooSmall = -2;

// Internal errors.
constexpr TypeMessageCode NotHandled = -1010;
constexpr TypeMessageCode InvalidPanel = -1011;  // a dialog or window asked for with a panel that is none
// ... of the screen: the terminal, the saved screens, a widget without its value.
constexpr TypeMessageCode NoTerminal = -1000, LeaveTerminal = -1001, SaveMemory = -1002;
constexpr TypeMessageCode NothingSaved = -1005, NoScrollText = -1006;
constexpr TypeMessageCode NoInputValue = -1008, NoCheckValue = -1009;
constexpr TypeMessageCode UnknownMetaCode = -1025;

}  // namespace Code

// Keys of the event table that the programs ask for.
namespace Key {

constexpr int Enter = 10, Space = 32, FullStop = '.';
constexpr int CursesEnter = 343;  // the keypad's Enter, taken as Enter
constexpr int Characters = 256;   // keys from here on are no characters
// The window's pseudo-keys, which a control's default sends on to it, and its opening.
constexpr int Cancel = 361, Help = 363, Accept = 367;
constexpr int Open = 20000;
// Character classes: a row of one matches each of its characters (eventClass).
constexpr int Letters = 10001, Digits = 10002, DashDot = 10003, Slash = 10004, Punctuation = 10005,
              Symbols = 10006;

}  // namespace Key
