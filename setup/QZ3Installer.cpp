// The window loop of the interactive installer, its codes outside any panel, the start-up
// stages, the main menu's adaptation to the medium and the wind-up on a hang-up.
#include "setup/QZ3Installer.h"

#include <signal.h>

#include "core/QZ3ITrace.h"
#include "config/QZ3ISecurity.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "screen/QZ3IScreen.h"

QZ3IShell QZ3Installer::command;
int QZ3Installer::isFirstInstall = 0;
int QZ3Installer::isTLVInstalled = 0;
int QZ3Installer::isXGVServer = 0;
int QZ3Installer::winCloseCount = 0;
int QZ3Installer::exitStatus = QZ3IControl::exitRefused;
int QZ3Installer::runStarted = 0;
int QZ3Installer::runStopped = 0;
int QZ3Installer::runLogged = 0;
int QZ3Installer::runActive = 0;
int QZ3Installer::windingUp = 0;
TypeVString QZ3Installer::lastWords;
QZ3Installer::TypeWindowHook QZ3Installer::windowHook = nullptr;

namespace {

int menuFitted = 0;  // 1 once the main menu has been fitted to the medium

// A window that the tests' hook stands in for: 1 when it did, its answer queued.
int hooked(TypePanelID panelID, const char* label = nullptr, const char* context = nullptr) {
  if (!QZ3Installer::windowHook) return 0;
  if (TypeMessageCode answer = QZ3Installer::windowHook(panelID, label, context)) QZ3IMessage::SetMessage(answer);
  return 1;
}

}  // namespace

QZ3Installer::QZ3Installer(TypePanelID panelID) {
  QZ3ITrace::Scope scope("QZ3Installer::QZ3Installer()");
  QZ3ITrace::Integer("panelID", panelID);
  if (hooked(panelID)) return;
  SetMessage(GetEventMapping(panelID, Key::Open));
  handleEvent(panelID);
}

QZ3Installer::QZ3Installer(TypePanelID panelID, const char* label, const char* text) {
  QZ3ITrace::Entry("QZ3Installer::QZ3Installer(,,)");
  QZ3ITrace::Integer("panelID", panelID);
  QZ3ITrace::String("label", label ? label : "");
  QZ3ITrace::String("context", text ? text : "");
  title = label ? label : "";
  context = text ? text : "";
  if (hooked(panelID, label, text)) {
    QZ3ITrace::Exit("QZ3Installer::QZ3Installer");
    return;
  }
  if (prepareDialog(panelID)) {
    SetMessage(GetEventMapping(panelID, Key::Open));
    handleEvent(panelID);
  } else {
    SetMessage(Code::InvalidPanel, panelID);
  }
  QZ3ITrace::Exit("QZ3Installer::QZ3Installer");
}

void QZ3Installer::handleEvent(TypePanelID panelID) {
  QZ3IScreen screen;
  for (;;) {
    screen.HandleEvent();
    if (IsInterrupted() && !windingUp) windUp();
    TypeMessageCode code = GetMessage();
    if (code == 0) continue;  // the key loop handed over with nothing queued
    if (dispatch(code, panelID, screen) == Step::Leave) return;
  }
}

QZ3Installer::Step QZ3Installer::dispatch(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen) {
  Step step = loopEvent(code, panelID, screen);
  if (step == Step::Unhandled) step = startEvent(code, screen);
  if (step == Step::Unhandled) step = ruleEvent(code, panelID, screen);
  if (step == Step::Unhandled) step = dialogEvent(code, screen);
  if (step == Step::Unhandled) step = menuEvent(code);
  if (step == Step::Unhandled) step = installEvent(code, screen);
  if (step == Step::Unhandled) step = componentEvent(code, screen);
  if (step == Step::Unhandled) step = createEvent(code, screen);
  if (step == Step::Unhandled) step = ownerEvent(code, screen);
  if (step == Step::Unhandled) step = propertyEvent(code, screen);
  if (step == Step::Unhandled) step = governorEvent(code, screen);
  if (step == Step::Unhandled) step = runEvent(code, screen);
  if (step == Step::Unhandled) step = commandEvent(code);
  if (step == Step::Unhandled) step = helpEvent(code);
  if (step == Step::Unhandled) SetMessage(Code::NotHandled, code);  // ends the process
  return step;
}

QZ3Installer::Step QZ3Installer::loopEvent(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen) {
  switch (code) {
    case Code::BootUp: BootupSystem(); return Step::Stay;
    case Code::Draw: screen.Initialize(panelID); return Step::Stay;
    case Code::CleanUp: CleanupSystem(); return Step::Stay;
    case Code::Start: prepareSystem(); return Step::Stay;
    case Code::PrepareInstall: product.PrepareInstall(Log); return Step::Stay;
    case Code::Unwind: SetMessage(Code::Unwind); return Step::Leave;
    case Code::ShutDown:
      // Expanded now: the shut-down empties the string table.
      if (runStarted) lastWords = LastLine(exitStatus, runLogged);
      ShutdownSystem();
      // The shut-down empties the queue: the enclosing loops still have to close.
      SetMessage(Code::Unwind);
      return Step::Leave;
    case Code::Summary:
      screen.Flush();
      openWindow(Window::Summary);
      return Step::Stay;
    case Code::Leave: return Step::Leave;
    case Code::Flush: screen.Flush(); return Step::Stay;
    case Code::Commit:
      screen.Flush();
      CommitValue();
      return Step::Leave;
    case Code::Reject:
      if (!ask("L_WARNING", "L_REJECT")) return Step::Stay;
      RejectValue();
      return Step::Leave;
    case Code::Accept: screen.Flush(); return Step::Leave;
    default: return Step::Unhandled;
  }
}

QZ3Installer::Step QZ3Installer::startEvent(TypeMessageCode code, QZ3IScreen& screen) {
  // A start-up stage after an error (a terminal too small) does nothing: the queued
  // shut-down follows.
  bool stage =
      code == Code::CheckCaller || code == Code::ScanSystem || code == Code::FirstInstall || code == Code::Rescan;
  if (stage && userErrorPending()) return Step::Stay;
  switch (code) {
    case Code::MainOpen:
      SetMessage(Code::BootUp);
      SetMessage(Code::Draw);
      SetMessage(Code::CheckCaller);
      return Step::Stay;
    case Code::CheckCaller: {
      int uid = QZ3ISecurity::GetEUID();
      QZ3ITrace::Integer("uid", uid);
      exitStatus = exitRefused;
      if (uid != 0) {
        notice("L_ERROR", ExpandString(Code::NotSuperUser));
        SetMessage(Code::Leave);
      } else if (!TakeLock()) {
        // LockSystem's own answer decides: of two installers started together one runs.
        notice("L_ERROR", ExpandString(Code::AlreadyRunning));
        SetMessage(Code::Leave);
      } else {
        // The run holds the lock: the trace file is now its own.
        QZ3ITrace::Claim();
        exitStatus = exitCompleted;
        SetMessage(Code::ScanSystem);
      }
      return Step::Stay;
    }
    case Code::ScanSystem:
      if (TypeVString(command.GetCurrentPath()).IsNull()) {
        notice("L_NOTICE", ExpandString("L_TERMINATE"));
        SetMessage(Code::ShutDown);
        return Step::Stay;
      }
      wait(Code::Start, "L_SCAN_SYSTEM");
      // The menu fitted to the medium once, from the lists of that scan (made by the lock's
      // holder alone, through the shell whose output file is its own), then shown again.
      if (!menuFitted && !userErrorPending()) {
        menuFitted = 1;
        initScreen();
        screen.RedrawPanel(Window::Main);
      }
      if (isFirstInstall && !userErrorPending()) SetMessage(Code::FirstInstall);
      return Step::Stay;
    case Code::FirstInstall:
      if (!product.IsPackageAvailable(Package::GovernorAgent) && !product.IsPackageInstalled(Package::Client) &&
          Instance.IsRegistryCorrupted() && ask("L_WARNING", "QZI1767W"))
        Instance.FixRegistry();
      SetMessage(GetEventMapping(Item::InstallButton, Key::Enter));
      return Step::Stay;
    case Code::Rescan:
      wait(Code::CleanUp, "L_CLEANUP_SYSTEM");
      SetMessage(Code::ScanSystem);
      return Step::Stay;
    default: return Step::Unhandled;
  }
}

void QZ3Installer::initScreen() {
  QZ3ITrace::Scope scope("QZ3Installer::initScreen()");
  int agent = product.IsPackageAvailable(Package::GovernorAgent),
      client = product.IsPackageAvailable(Package::Client);
  if (agent && product.IsPackageAvailable(Package::GovernorServer) &&
      product.IsProductOffered(QZ3IProduct::PRODUCT_GOVERNOR_SERVER) && !client) {
    // A governor-only medium: Install leads to Set-up; Create and its text are not shown.
    SetCirculateDown(Item::InstallButton, Item::SetupButton);
    SetNext(Item::InstallButton, Item::SetupButton);
  } else if (!(product.IsPackageInstalled(Package::GovernorAgent) && (!client || agent))) {
    // No set-up of the governor: Set-up and its text are not shown.
    SetCirculateDown(Item::CreateButton, Item::CloseButton);
    SetNext(Item::CreateText, Item::MenuText);
  }
}

void QZ3Installer::windUp() {
  QZ3ITrace::Scope scope("QZ3Installer::windUp()");
  QZ3ITrace::Integer("signal", IsInterrupted());
  windingUp = 1;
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
