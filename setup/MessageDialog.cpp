// The message dialogs: their title, text and buttons, the answers of the questions, and the wait
// dialog's job.
#include "setup/MessageDialog.h"

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "screen/screenKinds.h"

namespace {

using screenKinds::placeCentre, screenKinds::placeEnd, screenKinds::placeStart;

// A message dialog: its text label and its buttons with their placement, on the dialog's last row.
struct Button {
  TypePanelID id;
  int x, y;
};
struct Layout {
  TypePanelID dialog, text;
  Button buttons[2];
};
constexpr Layout layouts[] = {
    {Window::Notice, Item::NoticeText, {{Item::NoticeOK, placeCentre, placeEnd}, {}}},
    {Window::Question,
     Item::QuestionText,
     {{Item::QuestionOK, placeStart, placeEnd}, {Item::QuestionCancel, placeEnd, placeEnd}}},
    {Window::YesNo,
     Item::YesNoText,
     {{Item::YesButton, placeStart, placeEnd}, {Item::NoButton, placeEnd, placeEnd}}},
    {Window::Progress, Item::ProgressText, {{Item::ProgressCancel, placeCentre, placeEnd}, {}}},
    {Window::Wait, Item::WaitText, {{}, {}}},
};

const Layout* findLayout(TypePanelID panel) {
  for (const Layout& d : layouts)
    if (d.dialog == panel) return &d;
  return nullptr;
}

}  // namespace

MessageDialog::MessageDialog(QZ3Installer& installer, TypePanelID id, const char* label, const char* context)
    : SetupWindow(installer, id), title(label ? label : ""), text(context ? context : "") {
  QZ3ITrace::String("label", title.Print());
  QZ3ITrace::String("context", text.Print());
}

void MessageDialog::place() {
  const Layout* d = findLayout(Panel());
  SetLabel(d->text, text.Print());
  for (const Button& b : d->buttons) {
    if (b.id == 0) continue;
    SetOWidth(b.id, 0);
    SetOHeight(b.id, 0);
    SetXOffset(b.id, b.x);
    SetYOffset(b.id, b.y);
  }
}

void MessageDialog::Retext(const char* context) {
  text = context ? context : "";
  place();
  SetMessage(Code::messageFitted(Panel()));
  SetMessage(Code::Draw);
}

int MessageDialog::Open() {
  const Layout* d = findLayout(Panel());
  if (!d) return 0;
  SetLabel(d->dialog, title.Print());
  place();
  if (Panel() == Window::Wait) {
    // The job queued just before the dialog runs once it is drawn; the 10 then closes it.
    TypeMessageCode job = GetMessage();
    QZ3ITrace::Integer("job", job);
    SetMessage(Code::messageFitted(Window::Wait));
    SetMessage(Code::Draw);
    SetMessage(Code::WaitTextDrawn);
    SetMessage(job);
    SetMessage(Code::Leave);
  } else {
    // Drawn by the opening code that follows: the dialogs' default one draws.
    SetMessage(Code::messageFitted(Panel()));
  }
  return SetupWindow::Open();
}

SetupWindow::Step MessageDialog::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (const Layout* d = findLayout(Panel()); d && code == Code::messageFitted(d->dialog)) {
    screen.Adjust(d->dialog, d->text);
    return Step::Stay;
  }
  switch (code) {
    case Code::WaitTextDrawn: screen.RedrawPanel(Item::WaitText); return Step::Stay;
    case Code::event(Item::QuestionOK):
    case Code::event(Item::YesButton): SetMessage(Code::Affirmative); return Step::Leave;
    case Code::event(Item::QuestionCancel):
    case Code::event(Item::NoButton): SetMessage(Code::Leave); return Step::Leave;
    default: return Step::Unhandled;
  }
}
