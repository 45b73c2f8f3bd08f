// The main menu's buttons (Install, Create, Set-up, Help, Close with its warnings), the
// closing of the window chain after a run, and the notice of an empty summary.
#include "base/QZ3ITrace.h"
#include "setup/QZ3Installer.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3ITask.h"
#include "setup/names.h"

using namespace setup;

QZ3Installer::Step QZ3Installer::menuEvent(TypeMessageCode code) {
  switch (code) {
    case event(buttonInstall): openInstallWindow(); return Step::Stay;
    case event(buttonCreate):
      winCloseCount = 0;
      openWindow(panelCreate);
      return Step::Stay;
    case event(buttonSetup): openGovernorSetup(); return Step::Stay;
    case event(buttonHelp): mainMenuHelp(); return Step::Stay;
    case event(buttonClose): closeMainMenu(); return Step::Stay;
    case mcCloseRun:
      // One 10 a window still open above the main menu, innermost first; then the main
      // menu's loop cleans up and scans again.
      for (; winCloseCount > 0; --winCloseCount) SetMessage(Code::Leave);
      winCloseCount = 0;
      if (isFirstInstall) SetMessage(Code::Leave);
      SetMessage(Code::Leave);
      SetMessage(Code::Leave);
      SetMessage(mcRescan);
      return Step::Stay;
    case mcSummaryEmpty: notice("L_NOTICE", "L_SUMMARY_EMPTY"); return Step::Stay;
    default: return Step::Unhandled;
  }
}

void QZ3Installer::mainMenuHelp() {
  if (product.IsPackageAvailable(pkgGovernorAgent) && !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_CLUSTER)) {
    showHelp("M_W", {"HELP_M_XGV"});
  } else if (IsEnabled(39)) {
    showHelp("M_W", {"HELP_M", "HELP_M_I", "HELP_M_T", "HELP_M_D"});
  } else {
    showHelp("M_W", {"HELP_M", "HELP_M_I", "HELP_M_T"});
  }
}

void QZ3Installer::closeMainMenu() {
  int stay = 0;
  int governorOnly = product.IsPackageAvailable(pkgGovernorAgent) &&
                     product.IsPackageAvailable(pkgGovernorServer) && !product.IsPackageAvailable(pkgClient);
  if (!governorOnly) {
    int linkFileMedium = product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
                         !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_SITE);
    if (!linkFileMedium) {
      if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_CLIENT) && !Instance.IsExist() &&
          !ask("L_WARNING", "QZI1756W"))
        stay = 1;
      if (IsSelected(itemAdminServer) && !AdminServer.IsExist() && !stay && !ask("L_WARNING", "QZI1755W")) stay = 1;
    }
    if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER)) {
      if (stay) return;
      if ((product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) ||
           !product.IsPackageAvailable(pkgClient)) &&
          !FileRef.IsExist() && !ask("L_WARNING", "QZI1754W"))
        stay = 1;
    }
    if (stay) return;
  }
  if (ask("L_NOTICE", "M_B_CLOSE")) SetMessage(Code::ShutDown);
}

void QZ3Installer::openGovernorSetup() {
  winCloseCount = 0;
  TypePanelID window = 0;
  if (TypeVString(GetCommitValue(Item::ProductGovernorServer)) == "YES")
    window = panelGovernorChoice;
  else if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_SERVER) &&
           (!product.IsPackageInstalled(pkgGovernorServer) ||
            !product.IsProductOffered(QZ3IProduct::PRODUCT_GOVERNOR_SERVER)))
    window = panelGovernorServer;
  else if (TypeVString(GetCommitValue(Item::ProductGovernorAgent)) == "YES")
    window = panelGovernorAgent;
  else if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_AGENT) &&
           !product.IsPackageInstalled(pkgGovernorAgent))
    window = panelGovernorAgentNew;
  QZ3ITrace::Integer("governor window", window);
  if (window != 0) openWindow(window);
}
