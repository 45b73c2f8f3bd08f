// The scan of the machine and the medium behind the wait dialog: installed and available
// packages on their items, the library links, the product boxes and the install window's rows.
#include "core/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "define/QZ3ITask.h"
#include "setup/InstallWindow.h"
#include "setup/QZ3Installer.h"
#include "setup/windowKit.h"
#include "system/QZ3IIO.h"

namespace {

// Files that stand for a governor package installed by other means.
constexpr const char* governorSetupTool = "/usr/ZALqz3/V6.1/bin/xgvsetup";
constexpr const char* governorCreateTool = "/usr/ZALqz3/V6.1/instance/xgvcrt";
// The line of the governor-only layout's first row: the agent's box.
constexpr int governorRowLine = 6;

}  // namespace

void QZ3Installer::PrepareSystem() {
  QZ3ITrace::Scope scope("QZ3Installer::PrepareSystem()");
  InitializeSystem();
  command.IncreasePriority();
  SetDefaultValue(Item::SourcePath, GetMediumPath());
  product.Initialize();
  isFirstInstall = 1;

  for (TypePackageCode package = GetPackageNext(0); package != 0; package = GetPackageNext(package)) {
    TypePanelID item = GetReference(GetPackageTask(package));
    int governorServer = package == Package::GovernorServer;
    int standsInstalled = (governorServer && QZ3IIO::IsExist(governorSetupTool)) ||
                          (package == Package::GovernorAgent && QZ3IIO::IsExist(governorCreateTool));
    if (product.IsPackageInstalled(package) || standsInstalled) {
      QZ3ITrace::Integer(
          product.IsPackageInstalled(package) ? "installed packageCode" : "not installed packageCode", package);
      SelectDefaultValue(item);
      SelectCommitValue(item);
      Disable(item);
      isFirstInstall = 0;
    } else if (governorServer && !product.IsPackageInstalled(Package::GovernorAgent) &&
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

  // The product boxes, each enabled exactly when its key item is.
  for (const InstallWindow::ProductRow& r : InstallWindow::productRows)
    if (!InstallWindow::IsLanguageOwner(r.box))
      windowKit::enable(r.box, IsEnabled(GetDependency(DEP_MIRROR, r.box)));
  if (product.IsPackageAvailable(Package::LinkFileManager) &&
      product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
      !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_SITE) &&
      !product.IsPackageInstalled(Package::LinkFileManager))
    isFirstInstall = 1;
  LayoutInstallWindow();
  command.DecreasePriority();
}

void QZ3Installer::checkLibraryLinks() {
  TypePanelID item = GetReference(Task::Links);
  SetTaskStatus(Task::Links, TaskStatus::QueryInstalled);
  SetCommand(Task::Links, releaseDirectory);
  command.Prepare(GetCommand(Task::Links), GetCommandArguments(Task::Links));
  // A query is waited for: a background start would leave its child to the next command.
  TypeExecution type = GetExecuteType(Task::Links);
  command.Execute(type == QZ3IShell::executeBackground ? QZ3IShell::executeWait : type);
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

void QZ3Installer::LayoutInstallWindow() {
  if (IsGovernorMedium()) {
    SetNext(Window::Install, Item::ProductGovernorAgent);
    SetYOffset(Item::ProductGovernorAgent, governorRowLine);
    SetCirculateDown(Item::ProductGovernorServer, Item::InstallOK);
    SetNext(Item::GovernorServerText, Item::InstallOK);
    SetCirculateDown(Item::InstallHelp, Item::ProductGovernorAgent);
    SetNext(Item::InstallText, 0);
    if (!product.IsPackageInstalled(Package::GovernorAgent) && !QZ3IIO::IsExist(governorCreateTool))
      isFirstInstall = 1;
    return;
  }
  // The client's row, then every other row whose box can be or is ticked, then messages and
  // documentation.
  SetNext(Window::Install, Item::ProductClient);
  SetCirculateDown(Item::InstallHelp, Item::ProductClient);
  SetNext(Item::InstallText, Item::InstallHintText);
  TypePanelID last = Item::ClientCustomize;
  for (const InstallWindow::ProductRow& r : InstallWindow::productRows) {
    // The rows after the client's with a Customize button, the language rows aside.
    if (r.box == Item::ProductClient || r.customize == 0 || InstallWindow::IsLanguageOwner(r.box)) continue;
    if (!IsEnabled(r.box) && !IsSelected(r.box)) continue;
    if (r.offered && !product.IsProductOffered(r.offered)) continue;
    SetNext(last, r.box);
    SetCirculateDown(last, r.box);
    last = r.customize;
  }
  SetNext(last, Item::DetailsText);
  SetCirculateDown(last, Item::MessagesCustomize);
}
