// The scan of the machine and the medium behind the wait dialog: installed and available
// packages on their items, the library links, the product boxes and the install window's rows.
#include "system/QZ3IIO.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "define/QZ3ITask.h"
#include "setup/QZ3Installer.h"

namespace {

// Files that stand for a governor package installed by other means.
constexpr const char* governorSetupTool = "/usr/ZALqz3/V6.1/bin/xgvsetup";
constexpr const char* governorCreateTool = "/usr/ZALqz3/V6.1/instance/xgvcrt";

// The product boxes, each enabled exactly when its key item is.
constexpr TypePanelID productBoxes[] = {
    Item::ProductClient,         Item::ProductServerDesktop,   Item::ProductGatewaySingle,
    Item::ProductServerTeam,     Item::ProductServerSite,      Item::ProductGatewayMulti,
    Item::ProductServerCluster,  Item::ProductLinkFileManager, Item::ProductGovernorAgent,
    Item::ProductGovernorServer, Item::ProductDevKit};
// The rows of the normal layout after the client's, each a box and its Customize button; the
// clustered server's and the link-file manager's only on a medium that offers the product.
struct Row {
  TypePanelID box, customize;
  TypeProductCode offered = 0;
};
constexpr Row clientRow{Item::ProductClient, Item::ClientCustomize};
constexpr Row optionalRows[] = {
    {Item::ProductServerDesktop, Item::ServerDesktopCustomize},
    {Item::ProductGatewaySingle, Item::GatewaySingleCustomize},
    {Item::ProductServerTeam, Item::ServerTeamCustomize},
    {Item::ProductServerSite, Item::ServerSiteCustomize},
    {Item::ProductGatewayMulti, Item::GatewayMultiCustomize},
    {Item::ProductServerCluster, Item::ServerClusterCustomize, QZ3IProduct::PRODUCT_SERVER_CLUSTER},
    {Item::ProductLinkFileManager, Item::LinkFileManagerCustomize, QZ3IProduct::PRODUCT_LINK_FILE_MANAGER},
    {Item::ProductDevKit, Item::DevKitCustomize}};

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
    int governorServer = package == Package::GovernorServer;
    int standsInstalled = (governorServer && QZ3IIO::IsExist(governorSetupTool)) ||
                          (package == Package::GovernorAgent && QZ3IIO::IsExist(governorCreateTool));
    if (product.IsPackageInstalled(package) || standsInstalled) {
      QZ3ITrace::Integer(product.IsPackageInstalled(package) ? "installed packageCode" : "not installed packageCode",
                         package);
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

  for (TypePanelID box : productBoxes) {
    if (IsEnabled(GetDependency(DEP_MIRROR, box)))
      Enable(box);
    else
      Disable(box);
  }
  if (product.IsPackageAvailable(Package::LinkFileManager) &&
      product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
      !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_SITE) &&
      !product.IsPackageInstalled(Package::LinkFileManager))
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

void QZ3Installer::layoutInstallWindow() {
  int governorOnly = product.IsPackageAvailable(Package::GovernorAgent) &&
                     product.IsPackageAvailable(Package::GovernorServer) &&
                     product.IsProductOffered(QZ3IProduct::PRODUCT_GOVERNOR_SERVER) &&
                     !product.IsPackageAvailable(Package::Client);
  if (governorOnly) {
    SetNext(Window::Install, Item::ProductGovernorAgent);
    SetYOffset(Item::ProductGovernorAgent, 6);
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
  TypePanelID last = clientRow.customize;
  for (const Row& r : optionalRows) {
    if (!IsEnabled(r.box) && !IsSelected(r.box)) continue;
    if (r.offered && !product.IsProductOffered(r.offered)) continue;
    SetNext(last, r.box);
    SetCirculateDown(last, r.box);
    last = r.customize;
  }
  SetNext(last, Item::DetailsText);
  SetCirculateDown(last, Item::MessagesCustomize);
}
