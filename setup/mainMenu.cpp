// The main menu's buttons (Install, Create, Set-up, Help, Close with its warnings), the
// closing of the window chain after a run, and the notice of an empty summary.
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "setup/QZ3Installer.h"

// Also answers codes that no button sent: installWindowOK() queues the Create and Set-up events to
// move on from the install window.
QZ3Installer::Step QZ3Installer::menuEvent(TypeMessageCode code) {
  switch (code) {
    case Code::event(Item::InstallButton): openInstallWindow(); return Step::Stay;
    case Code::event(Item::CreateButton):
      winCloseCount = 0;
      openWindow(Window::Create);
      return Step::Stay;
    case Code::event(Item::SetupButton): openGovernorSetup(); return Step::Stay;
    case Code::event(Item::HelpButton): mainMenuHelp(); return Step::Stay;
    case Code::event(Item::CloseButton): closeMainMenu(); return Step::Stay;
    case Code::CloseRun:
      // One 10 a window still open above the main menu, innermost first; then the main
      // menu's loop cleans up and scans again.
      for (; winCloseCount > 0; --winCloseCount) SetMessage(Code::Leave);
      // The loop ends at 0 by itself; this matters only for a count that was below 0. With a count
      // of 2, a first install queues five Leaves before the Rescan (2 + 1 + 2), a later one four.
      winCloseCount = 0;
      if (isFirstInstall) SetMessage(Code::Leave);
      SetMessage(Code::Leave);
      SetMessage(Code::Leave);
      SetMessage(Code::Rescan);
      return Step::Stay;
    case Code::SummaryEmpty: notice("L_NOTICE", "L_SUMMARY_EMPTY"); return Step::Stay;
    default: return Step::Unhandled;
  }
}

void QZ3Installer::mainMenuHelp() {
  if (product.IsPackageAvailable(Package::GovernorAgent) &&
      !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_CLUSTER)) {
    // A medium with the governor agent but no cluster server gets one text of its own;
    // installWindowHelp() makes the same test.
    showHelp("M_W", {"HELP_M_XGV"});
  } else if (IsEnabled(Item::ProductLinkFileManager)) {
    showHelp("M_W", {"HELP_M", "HELP_M_I", "HELP_M_T", "HELP_M_D"});
  } else {
    showHelp("M_W", {"HELP_M", "HELP_M_I", "HELP_M_T"});
  }
}

// Each warning is a question, and the first one declined ends the closing: stay suppresses the
// later questions and the final one. A medium with the governor alone goes straight to the final
// question.
void QZ3Installer::closeMainMenu() {
  int stay = 0;
  int governorOnly = product.IsPackageAvailable(Package::GovernorAgent) &&
                     product.IsPackageAvailable(Package::GovernorServer) &&
                     !product.IsPackageAvailable(Package::Client);
  if (!governorOnly) {
    int linkFileMedium = product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
                         !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_SITE);
    // A medium that offers the link-file manager without the site server skips the warnings about
    // a missing instance and administration server.
    if (!linkFileMedium) {
      if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_CLIENT) && !Instance.IsExist() &&
          !ask("L_WARNING", "QZI1756W"))
        stay = 1;
      if (IsSelected(Item::AdminServer) && !AdminServer.IsExist() && !stay && !ask("L_WARNING", "QZI1755W"))
        stay = 1;
    }
    if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER)) {
      if (stay) return;
      if ((product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) ||
           !product.IsPackageAvailable(Package::Client)) &&
          !FileRef.IsExist() && !ask("L_WARNING", "QZI1754W"))
        stay = 1;
    }
    // Reached with stay set when the link-file manager is not selected, or when its own warning
    // has just been declined.
    if (stay) return;
  }
  if (ask("L_NOTICE", "M_B_CLOSE")) SetMessage(Code::ShutDown);
}

// The first case that holds decides, so the server goes before the agent: with YES committed for
// both, the choice window opens. A selected server that is installed but not offered on this
// medium still gets the server window. If no case holds, window stays 0 and nothing opens.
void QZ3Installer::openGovernorSetup() {
  winCloseCount = 0;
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
  if (window != 0) openWindow(window);
}
