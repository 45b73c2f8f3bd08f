// The run of the interactive installer: the main window, each window's loop on the window stack,
// the codes outside any window, the message dialogs it asks, and the wind-up on a hang-up.
#include "setup/QZ3Installer.h"

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "screen/QZ3IScreen.h"

QZ3Installer::TypeWindowHook QZ3Installer::windowHook = nullptr;

void QZ3Installer::Run() {
  QZ3ITrace::Scope scope("QZ3Installer::Run()");
  OpenWindow(Window::Main);
}

void QZ3Installer::OpenDialog(TypePanelID panel, const char* label, const char* context) {
  QZ3ITrace::Scope scope("QZ3Installer::OpenDialog()");
  QZ3ITrace::Integer("panelID", panel);
  // A window that the tests' hook stands in for: its answer queued.
  if (windowHook) {
    if (TypeMessageCode answer = windowHook(panel, label, context)) SetMessage(answer);
    return;
  }
  std::unique_ptr<SetupWindow> window = WindowStack::Make(*this, panel, label, context);
  if (!window || !window->Open()) {
    SetMessage(Code::InvalidPanel, panel);
    return;
  }
  SetupWindow& opened = *window;
  windows.Push(std::move(window));
  runLoop(opened);
  windows.Pop();
}

void QZ3Installer::runLoop(SetupWindow& window) {
  QZ3IScreen screen;
  for (;;) {
    screen.HandleEvent();
    if (IsInterrupted() && !windingUp) windUp();
    TypeMessageCode code = GetMessage();
    if (code == 0) continue;  // the key loop handed over with nothing queued
    if (dispatch(code, window.Panel(), screen) == Step::Leave) return;
    if (windows.IsUnwinding(window)) return;
  }
}

QZ3Installer::Step QZ3Installer::dispatch(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen) {
  Step step = loopEvent(code, panelID, screen);
  if (step == Step::Unhandled) step = ruleEvent(code, panelID, screen);
  if (step == Step::Unhandled) step = windows.Dispatch(code, screen);
  if (step == Step::Unhandled) step = commandEvent(code);
  if (step == Step::Unhandled) SetMessage(Code::NotHandled, code);  // ends the process
  return step;
}

QZ3Installer::Step QZ3Installer::loopEvent(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen) {
  switch (code) {
    case Code::BootUp: BootupSystem(); return Step::Stay;
    case Code::Draw: screen.Initialize(panelID); return Step::Stay;
    case Code::CleanUp:
      // A removal planned but not run changes nothing: its steps are no run's to undo.
      DropRemoval();
      CleanupSystem();
      // The run's outcome again, with what its clean-up undid and what it could not.
      if (outcomeOwed) {
        outcomeOwed = 0;
        WriteOutcome(exitStatus, "qz3setup", nullptr);
      }
      return Step::Stay;
    case Code::Start: PrepareSystem(); return Step::Stay;
    case Code::PrepareInstall: product.PrepareInstall(Log); return Step::Stay;
    case Code::Unwind: SetMessage(Code::Unwind); return Step::Leave;
    case Code::ShutDown:
      // Expanded now: the shut-down empties the string table.
      if (runStarted) lastWords = LastLine(exitStatus, runLogged, runWords);
      ShutdownSystem();
      // The shut-down empties the queue: the enclosing loops still have to close.
      SetMessage(Code::Unwind);
      return Step::Leave;
    case Code::Summary:
      screen.Flush();
      OpenWindow(Window::Summary);
      return Step::Stay;
    case Code::Leave: return Step::Leave;
    case Code::Flush: screen.Flush(); return Step::Stay;
    case Code::Commit:
      screen.Flush();
      CommitValue();
      return Step::Leave;
    case Code::Reject:
      if (!Ask("L_WARNING", "L_REJECT")) return Step::Stay;
      RejectValue();
      return Step::Leave;
    case Code::Accept: screen.Flush(); return Step::Leave;
    case Code::event(Window::Wait): return Step::Stay;  // the wait dialog's opening, taken by the loop under it
    default: return Step::Unhandled;
  }
}

QZ3Installer::Step QZ3Installer::commandEvent(TypeMessageCode code) {
  switch (code) {
    case Code::Poll:
      command.Peek();
      Log.Log(command.GetExecuteOutput());
      return Step::Stay;
    case Code::event(Item::ProgressCancel):
      // A removal's Cancel that comes once its step has ended still stops it before the next.
      if (removal) {
        removalStop = 1;
        return Step::Stay;
      }
      command.Kill();
      SetMessage(Code::CommandEnded);
      return Step::Stay;
    case Code::CommandEnded:
      // Once only: a Cancel or a wind-up right after the end may post it a second time.
      if (!IsRunning()) return Step::Stay;
      SetCommandModeOff();
      return Step::Leave;
    default: return Step::Unhandled;
  }
}

void QZ3Installer::Notice(const char* heading, const char* text) {
  // With the terminal gone nobody reads it: the log and the status hold the outcome.
  if (windingUp) return;
  OpenDialog(Window::Notice, heading, text);
}

int QZ3Installer::Ask(const char* heading, const char* text) {
  if (windingUp) return 0;
  OpenDialog(Window::Question, heading, text);
  TypeMessageCode reply = GetMessage();
  // A wind-up or an error during the question unwinds every window: the 6 stays queued.
  if (reply == Code::Unwind) {
    SetMessage(Code::Unwind);
    return 0;
  }
  return reply == Code::Affirmative ? 1 : 0;
}

void QZ3Installer::Wait(TypeMessageCode job, const char* text) {
  SetMessage(job);
  OpenDialog(Window::Wait, "L_WAIT", text);
}

void QZ3Installer::windUp() {
  QZ3ITrace::Scope scope("QZ3Installer::windUp()");
  QZ3ITrace::Integer("signal", IsInterrupted());
  windingUp = 1;
  // A removal's step is never cut off: the removal stops after it.
  if (IsRunning() && removal) return;
  if (IsRunning()) {
    // As Cancel: the command's processes end, and the run's end undoes what it must.
    command.Kill();
    SetMessage(Code::CommandEnded);
    return;
  }
  // Between two tasks the next one is queued: it and the later ones are cancelled there.
  if (runActive) return;
  // Whatever a failed or cancelled run left to undo is undone before the shut-down.
  ClearMessage();
  SetMessage(Code::CleanUp);
  SetMessage(Code::ShutDown);
}

int QZ3Installer::IsGovernorMedium() {
  return product.IsPackageAvailable(Package::GovernorAgent) &&
         product.IsPackageAvailable(Package::GovernorServer) &&
         product.IsProductOffered(QZ3IProduct::PRODUCT_GOVERNOR_SERVER) &&
         !product.IsPackageAvailable(Package::Client);
}

int QZ3Installer::StaysForUncreated(const std::function<int(TypeInstance)>& chosen) {
  using I = QZ3IInstance;
  // A medium of the link-file manager alone creates no instance and no administration server.
  int linkFileMedium = product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
                       !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_SITE);
  if (!linkFileMedium) {
    if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_CLIENT) && !Instance.IsExist() &&
        !chosen(I::INSTANCE_DATABASE) && !Ask("L_WARNING", "QZI1756W"))
      return 1;
    if (IsSelected(Item::AdminServer) && !AdminServer.IsExist() && !chosen(I::INSTANCE_ADMIN_SERVER) &&
        !Ask("L_WARNING", "QZI1755W"))
      return 1;
  }
  if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
      (product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) ||
       !product.IsPackageAvailable(Package::Client)) &&
      !FileRef.IsExist() && !chosen(I::INSTANCE_LINK_FILE_MANAGER) && !Ask("L_WARNING", "QZI1754W"))
    return 1;
  return 0;
}

int QZ3Installer::ProtocolChecked(int passed, QZ3IProtocol& checked) {
  if (!passed) Notice("L_ERROR", TypeVString(checked.GetVerifyMessage()).Print());
  return passed;
}

int QZ3Installer::VerifyProtocols(QZ3IInstance& object, const char* service, const char* port,
                                  const TypeIpxValues* ipx, const char* nodePort) {
  // A dialog shows the first refusal and stays open.
  return object.VerifyProtocols(service, port, ipx, nodePort,
                                [this](QZ3IInstance::ProtocolCheck, QZ3IProtocol& checked) {
                                  ProtocolChecked(0, checked);
                                  return 0;
                                });
}

int QZ3Installer::IsProposal(TypePanelID item, const char* text) const {
  auto noted = proposals.find(item);
  return noted != proposals.end() && noted->second == (text ? text : "") ? 1 : 0;
}
