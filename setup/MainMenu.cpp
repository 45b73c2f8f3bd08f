// The main menu's start-up stages and buttons, and the closing of the windows above it after a run.
#include "setup/MainMenu.h"

#include "config/QZ3ISecurity.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

SetupWindow::Step MainMenu::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (Step step = startEvent(code, screen); step != Step::Unhandled) return step;
  switch (code) {
    case Code::event(Item::InstallButton): run.OpenWindow(Window::Install); return Step::Stay;
    case Code::event(Item::CreateButton): run.OpenWindow(Window::Create); return Step::Stay;
    case Code::event(Item::SetupButton): openGovernorSetup(); return Step::Stay;
    case Code::event(Item::RemoveButton): run.OpenWindow(Window::Remove); return Step::Stay;
    case Code::event(Item::CloseButton): close(); return Step::Stay;
    case Code::CloseRun:
      // Every window still open above the main menu closes, innermost first; then the main
      // menu's loop cleans up and scans again.
      run.windows.UnwindTo(Window::Main);
      SetMessage(Code::Rescan);
      return Step::Stay;
    case Code::SummaryEmpty: run.Notice("L_NOTICE", "L_SUMMARY_EMPTY"); return Step::Stay;
    default: return Step::Unhandled;
  }
}

SetupWindow::Step MainMenu::startEvent(TypeMessageCode code, QZ3IScreen& screen) {
  // A start-up stage after an error (a terminal too small) does nothing: the queued
  // shut-down follows.
  bool stage =
      code == Code::CheckCaller || code == Code::ScanSystem || code == Code::FirstInstall || code == Code::Rescan;
  if (stage && QZ3Installer::UserErrorPending()) return Step::Stay;
  switch (code) {
    case Code::MainOpen:
      SetMessage(Code::BootUp);
      SetMessage(Code::Draw);
      SetMessage(Code::CheckCaller);
      return Step::Stay;
    case Code::CheckCaller: checkCaller(); return Step::Stay;
    case Code::ScanSystem:
      if (TypeVString(run.command.GetCurrentPath()).IsNull()) {
        run.Notice("L_NOTICE", ExpandString("L_TERMINATE"));
        SetMessage(Code::ShutDown);
        return Step::Stay;
      }
      run.Wait(Code::Start, "L_SCAN_SYSTEM");
      // The menu fitted to the medium once, from the lists of that scan (made by the lock's
      // holder alone, through the shell whose output file is its own), then shown again.
      if (!fitted && !QZ3Installer::UserErrorPending()) {
        fitted = 1;
        fitToMedium();
        screen.RedrawPanel(Window::Main);
      }
      // After a removal the machine may be bare again: the install window waits to be chosen.
      if (int afterRemoval = run.TakeAfterRemoval();
          run.isFirstInstall && !afterRemoval && !QZ3Installer::UserErrorPending())
        SetMessage(Code::FirstInstall);
      return Step::Stay;
    case Code::FirstInstall:
      if (!product.IsPackageAvailable(Package::GovernorAgent) && !product.IsPackageInstalled(Package::Client) &&
          run.Instance.IsRegistryCorrupted() && run.Ask("L_WARNING", "QZI1767W"))
        run.Instance.FixRegistry();
      SetMessage(GetEventMapping(Item::InstallButton, Key::Enter));
      return Step::Stay;
    case Code::Rescan:
      run.Wait(Code::CleanUp, "L_CLEANUP_SYSTEM");
      SetMessage(Code::ScanSystem);
      return Step::Stay;
    default: return Step::Unhandled;
  }
}

void MainMenu::checkCaller() {
  int uid = QZ3ISecurity::GetEUID();
  QZ3ITrace::Integer("uid", uid);
  run.SetExitStatus(QZ3IControl::exitRefused);
  if (uid != 0) {
    run.Notice("L_ERROR", ExpandString(Code::NotSuperUser));
    SetMessage(Code::Leave);
  } else if (!run.TakeLock()) {
    // LockSystem's own answer decides: of two installers started together one runs.
    run.Notice("L_ERROR", ExpandString(Code::AlreadyRunning));
    SetMessage(Code::Leave);
  } else {
    // The run holds the lock: the trace file is now its own.
    QZ3ITrace::Claim();
    run.SetExitStatus(QZ3IControl::exitCompleted);
    SetMessage(Code::ScanSystem);
  }
}

void MainMenu::fitToMedium() {
  QZ3ITrace::Scope scope("MainMenu::fitToMedium()");
  if (run.IsGovernorMedium()) {
    // A governor-only medium: Install leads to Set-up; Create and its text are not shown.
    SetCirculateDown(Item::InstallButton, Item::SetupButton);
    SetNext(Item::InstallButton, Item::SetupButton);
  } else if (!(product.IsPackageInstalled(Package::GovernorAgent) &&
               (!product.IsPackageAvailable(Package::Client) ||
                product.IsPackageAvailable(Package::GovernorAgent)))) {
    // No set-up of the governor: Set-up and its text are not shown, and Remove takes their row.
    SetCirculateDown(Item::CreateButton, Item::RemoveButton);
    SetNext(Item::CreateText, Item::RemoveButton);
    SetYOffset(Item::RemoveButton, GetYOffset(Item::SetupButton));
    SetYOffset(Item::RemoveText, GetYOffset(Item::SetupText));
  }
}

void MainMenu::Help() {
  if (product.IsPackageAvailable(Package::GovernorAgent) &&
      !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_CLUSTER)) {
    run.ShowHelp("M_W", {"HELP_M_XGV"});
  } else if (IsEnabled(Item::ProductLinkFileManager)) {
    run.ShowHelp("M_W", {"HELP_M", "HELP_M_I", "HELP_M_T", "HELP_M_D", "HELP_M_R"});
  } else {
    run.ShowHelp("M_W", {"HELP_M", "HELP_M_I", "HELP_M_T", "HELP_M_R"});
  }
}

void MainMenu::close() {
  // On a governor-only medium nothing is created.
  if (!run.IsGovernorMedium() && run.StaysForUncreated([](TypeInstance) { return 0; })) return;
  if (run.Ask("L_NOTICE", "M_B_CLOSE")) SetMessage(Code::ShutDown);
}

void MainMenu::openGovernorSetup() {
  TypePanelID window = 0;
  if (TypeVString(GetCommitValue(Item::ProductGovernorServer)) == "YES")
    window = Window::GovernorChoice;
  else if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_SERVER) &&
           (!product.IsPackageInstalled(Package::GovernorServer) ||
            !product.IsProductOffered(QZ3IProduct::PRODUCT_GOVERNOR_SERVER)))
    window = Window::GovernorServer;
  else if (TypeVString(GetCommitValue(Item::ProductGovernorAgent)) == "YES")
    window = Window::GovernorAgent;
  else if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_AGENT) &&
           !product.IsPackageInstalled(Package::GovernorAgent))
    window = Window::GovernorAgentNew;
  QZ3ITrace::Integer("governor window", window);
  if (window != 0) run.OpenWindow(window);
}
