// The message dialogs: notice, OK/Cancel and Yes/No questions, the progress of one command,
// the wait dialog that runs a job while it shows, and the help window's preparation.
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

// A message dialog: its text label and its buttons with their width, height and offsets.
struct Button {
  TypePanelID id;
  int x, y;
};
struct MessageDialog {
  TypePanelID dialog, text;
  Button buttons[2];
};
constexpr MessageDialog messageDialogs[] = {
    {Window::Notice, Item::NoticeText, {{Item::NoticeOK, -2, -1}, {0, 0, 0}}},
    {Window::Question, Item::QuestionText, {{Item::QuestionOK, 0, -1}, {Item::QuestionCancel, -1, -1}}},
    {Window::YesNo, Item::YesNoText, {{Item::YesButton, 0, -1}, {Item::NoButton, -1, -1}}},
    {Window::Progress, Item::ProgressText, {{Item::ProgressCancel, -2, -1}, {0, 0, 0}}},
    {Window::Wait, Item::WaitText, {{0, 0, 0}, {0, 0, 0}}},
};

const MessageDialog* findDialog(TypePanelID panel) {
  for (const MessageDialog& d : messageDialogs)
    if (d.dialog == panel) return &d;
  return nullptr;
}

}  // namespace

int QZ3Installer::prepareDialog(TypePanelID panelID) {
  if (panelID == Window::Help) {
    SetLabel(Item::HelpText, title.Print());
    SetDefaultValue(Item::HelpText, LookupString(context.Print()));
    return 1;
  }
  const MessageDialog* d = findDialog(panelID);
  if (!d) return 0;
  SetLabel(d->dialog, title.Print());
  SetLabel(d->text, context.Print());
  for (const Button& b : d->buttons) {
    if (b.id == 0) continue;
    SetOWidth(b.id, 0);
    SetOHeight(b.id, 0);
    SetXOffset(b.id, b.x);
    SetYOffset(b.id, b.y);
  }
  if (panelID == Window::Wait) {
    // The job queued just before the dialog runs once it is drawn; the 10 then closes it.
    TypeMessageCode job = GetMessage();
    QZ3ITrace::Integer("job", job);
    SetMessage(Code::step(Window::Wait, 0));
    SetMessage(Code::Draw);
    SetMessage(Code::step(Window::Wait, 1));
    SetMessage(job);
    SetMessage(Code::Leave);
    return 1;
  }
  // Drawn by the opening code that follows: the dialogs' default one draws.
  SetMessage(Code::step(panelID, 0));
  return 1;
}

QZ3Installer::Step QZ3Installer::dialogEvent(TypeMessageCode code, QZ3IScreen& screen) {
  for (const MessageDialog& d : messageDialogs) {
    if (code == Code::step(d.dialog, 0)) {
      screen.Adjust(d.dialog, d.text);
      return Step::Stay;
    }
  }
  switch (code) {
    case Code::step(Window::Wait, 1): screen.RedrawPanel(Item::WaitText); return Step::Stay;
    case Code::event(Item::QuestionOK):
    case Code::event(Item::YesButton): SetMessage(Code::Affirmative); return Step::Leave;
    case Code::event(Item::QuestionCancel):
    case Code::event(Item::NoButton): SetMessage(Code::Leave); return Step::Leave;
    case Code::event(Window::Wait): return Step::Stay;  // the wait dialog's opening, taken by the loop under it
    default: return Step::Unhandled;
  }
}

void QZ3Installer::notice(const char* heading, const char* text) {
  // With the terminal gone nobody reads it: the log and the status hold the outcome.
  if (windingUp) return;
  QZ3Installer(Window::Notice, heading, text);
}

int QZ3Installer::ask(const char* heading, const char* text) {
  if (windingUp) return 0;
  QZ3Installer(Window::Question, heading, text);  // NOLINT(bugprone-unused-raii): its loop runs here
  TypeMessageCode reply = GetMessage();
  // A wind-up or an error during the question unwinds every window: the 6 stays queued.
  if (reply == Code::Unwind) {
    SetMessage(Code::Unwind);
    return 0;
  }
  return reply == Code::Affirmative ? 1 : 0;
}

void QZ3Installer::wait(TypeMessageCode job, const char* text) {
  SetMessage(job);
  QZ3Installer(Window::Wait, "L_WAIT", text);
}
