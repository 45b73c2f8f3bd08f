// The scan of the machine and the medium behind the wait dialog: installed and available
// packages on their items, the library links, the product boxes and the install window's rows.
#include "base/QZ3IIO.h"
#include "base/QZ3ITrace.h"
#include "setup/QZ3Installer.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3ITask.h"
#include "setup/names.h"

using namespace setup;

namespace {

// Files that stand for a governor package installed by other means.
constexpr const char* governorSetupTool = "/usr/ZALqz3/V6.1/bin/xgvsetup";
constexpr const char* governorCreateTool = "/usr/ZALqz3/V6.1/instance/xgvcrt";

// The product boxes, each enabled exactly when its key item is.
constexpr TypePanelID productBoxes[] = {18, 21, 24, 27, 30, 33, 36, 39, 42, 44, 46};
// The rows of the normal layout after the client's, each a box and its Customize button.
struct Row {
  TypePanelID box, customize;
};
constexpr Row clientRow{18, 20};
constexpr Row optionalRows[] = {{21, 23}, {24, 26}, {27, 29}, {30, 32}, {33, 35}, {46, 48}};

}  // namespace

void QZ3Installer::prepareSystem() {
  QZ3ITrace::Scope scope("QZ3Installer::prepareSystem()");
  InitializeSystem();
  command.IncreasePriority();
  SetDefaultValue(Item::SourcePath, GetMediumPath());
  product.Initialize();
  isFirstInstall = 1;
  winCloseCount = 0;

  for (TypePackageCode package = GetPackageNext(0); package != 0; package = GetPackageNext(package)) {
    TypePanelID item = GetReference(GetPackageTask(package));
    int governorServer = package == pkgGovernorServer;
    int standsInstalled = (governorServer && QZ3IIO::IsExist(governorSetupTool)) ||
                          (package == pkgGovernorAgent && QZ3IIO::IsExist(governorCreateTool));
    if (product.IsPackageInstalled(package) || standsInstalled) {
      QZ3ITrace::Integer(product.IsPackageInstalled(package) ? "installed packageCode" : "not installed packageCode",
                         package);
      SelectDefaultValue(item);
      SelectCommitValue(item);
      Disable(item);
      isFirstInstall = 0;
    } else if (governorServer && !product.IsPackageInstalled(pkgGovernorAgent) &&
               QZ3IIO::IsExist(governorCreateTool)) {
      QZ3ITrace::Integer("not installed packageCode", package);
      Disable(item);
    } else {
      QZ3ITrace::Integer("not installed packageCode", package);
      DeselectDefaultValue(item);
      DeselectCommitValue(item);
      Enable(item);
    }
    if (IsCDROMRunning() && !product.IsPackageAvailable(package)) {
      QZ3ITrace::Integer("not available packageCode", package);
      Disable(item);
    }
  }
  checkLibraryLinks();

  for (TypePanelID box : productBoxes) {
    if (IsEnabled(GetDependency(DEP_MIRROR, box)))
      Enable(box);
    else
      Disable(box);
  }
  if (product.IsPackageAvailable(pkgLinkFile) && product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
      !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_SITE) && !product.IsPackageInstalled(pkgLinkFile))
    isFirstInstall = 1;
  layoutInstallWindow();
  command.DecreasePriority();
}

void QZ3Installer::checkLibraryLinks() {
  TypePanelID item = GetReference(Task::Links);
  SetTaskStatus(Task::Links, TaskStatus::QueryInstalled);
  SetCommand(Task::Links, releaseDirectory);
  command.Prepare(GetCommand(Task::Links), GetCommandArguments(Task::Links));
  // A query is waited for: a background start would leave its child to the next command.
  TypeExecution type = GetExecuteType(Task::Links);
  command.Execute(type == 1 ? 2 : type);
  if (command.IsSuccessful()) {
    QZ3ITrace::Log("/usr/lib links found.");
    SelectDefaultValue(item);
    SelectCommitValue(item);
    Disable(item);
  } else {
    QZ3ITrace::Log("/usr/lib links not found.");
    DeselectDefaultValue(item);
    DeselectCommitValue(item);
    Enable(item);
  }
}

void QZ3Installer::layoutInstallWindow() {
  int governorOnly = product.IsPackageAvailable(pkgGovernorAgent) &&
                     product.IsPackageAvailable(pkgGovernorServer) &&
                     product.IsProductOffered(QZ3IProduct::PRODUCT_GOVERNOR_SERVER) &&
                     !product.IsPackageAvailable(pkgClient);
  if (governorOnly) {
    SetNext(panelInstall, Item::ProductGovernorAgent);
    SetYOffset(Item::ProductGovernorAgent, 6);
    SetCirculateDown(Item::ProductGovernorServer, buttonInstallOK);
    SetNext(textGovernorServer, buttonInstallOK);
    SetCirculateDown(buttonInstallHelp, Item::ProductGovernorAgent);
    SetNext(textInstallLast, 0);
    if (!product.IsPackageInstalled(pkgGovernorAgent) && !QZ3IIO::IsExist(governorCreateTool)) isFirstInstall = 1;
    return;
  }
  // The client's row, then every other row whose box can be or is ticked, then messages and
  // documentation.
  SetNext(panelInstall, Item::ProductClient);
  SetCirculateDown(buttonInstallHelp, Item::ProductClient);
  SetNext(textInstallLast, 60);
  TypePanelID last = clientRow.customize;
  for (const Row& r : optionalRows) {
    if (!IsEnabled(r.box) && !IsSelected(r.box)) continue;
    SetNext(last, r.box);
    SetCirculateDown(last, r.box);
    last = r.customize;
  }
  SetNext(last, textDetails);
  SetCirculateDown(last, buttonMessages);
}
