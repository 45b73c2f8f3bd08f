// The window table: the class of each window and dialog by its panel ID, one a line, as the
// event table's window rows list them.
#include <memory>
#include <type_traits>

#include "define/QZ3IItem.h"
#include "setup/ComponentDialog.h"
#include "setup/CreateWindow.h"
#include "setup/GovernorAgent.h"
#include "setup/GovernorAgentNew.h"
#include "setup/GovernorChoice.h"
#include "setup/GovernorOnExisting.h"
#include "setup/GovernorSchemaClean.h"
#include "setup/GovernorServer.h"
#include "setup/GovernorService.h"
#include "setup/HelpOnHelp.h"
#include "setup/HelpWindow.h"
#include "setup/InstallWindow.h"
#include "setup/IpxDialog.h"
#include "setup/LogWindow.h"
#include "setup/MainMenu.h"
#include "setup/MediaWindow.h"
#include "setup/MessageDialog.h"
#include "setup/OwnerDialog.h"
#include "setup/ProgressDialog.h"
#include "setup/PropertyDialog.h"
#include "setup/RemoveWindow.h"
#include "setup/StatusWindow.h"
#include "setup/SummaryWindow.h"
#include "setup/TcpDialog.h"
#include "setup/WindowStack.h"

namespace {

using Make = std::unique_ptr<SetupWindow> (*)(QZ3Installer&, TypePanelID, const char*, const char*);

// A window of class W: a message dialog takes its title and text, the others their panel alone.
template <typename W>
std::unique_ptr<SetupWindow> make(QZ3Installer& run, TypePanelID panel, const char* label, const char* context) {
  // The choice is made per class at compile time, and the branch not taken is never instantiated;
  // with a plain if, a class that has only the two-argument constructor would not compile. For
  // such a class label and context are dropped without notice. A class with neither constructor
  // fails to compile once a table row names it.
  if constexpr (std::is_constructible_v<W, QZ3Installer&, TypePanelID, const char*, const char*>)
    return std::make_unique<W>(run, panel, label, context);
  else
    return std::make_unique<W>(run, panel);
}

// One panel ID with the function that builds its window. Every instance of the template has the
// same signature, so windows of unrelated constructors fit one constant table of plain function
// pointers. A class may serve several rows, as TcpDialog does for four panels; it learns which one
// it stands for from the panel passed to its constructor.
struct WindowRow {
  TypePanelID panel;
  Make make;
};

// clang-format off
constexpr WindowRow windowTable[] = {
  {Window::Main,                       make<MainMenu>},
  {Window::MediaDirectory,             make<MediaWindow>},
  {Window::Install,                    make<InstallWindow>},
  {Window::ClientDialog,               make<ComponentDialog>},
  {Window::ServerDesktopDialog,        make<ComponentDialog>},
  {Window::GatewaySingleDialog,        make<ComponentDialog>},
  {Window::ServerTeamDialog,           make<ComponentDialog>},
  {Window::ServerSiteDialog,           make<ComponentDialog>},
  {Window::GatewayMultiDialog,         make<ComponentDialog>},
  {Window::ServerClusterDialog,        make<ComponentDialog>},
  {Window::LinkFileManagerDialog,      make<ComponentDialog>},
  {Window::DevKitDialog,               make<ComponentDialog>},
  {Window::MessagesDialog,             make<ComponentDialog>},
  {Window::DocumentationDialog,        make<ComponentDialog>},
  {Window::Create,                     make<CreateWindow>},
  {Window::InstanceOwner,              make<OwnerDialog>},
  {Window::AdminOwner,                 make<OwnerDialog>},
  {Window::FencedUser,                 make<OwnerDialog>},
  {Window::LinkFileManagerOwner,       make<OwnerDialog>},
  {Window::InstanceProperties,         make<PropertyDialog>},
  {Window::AdminProperties,            make<PropertyDialog>},
  {Window::LinkFileManagerProperties,  make<PropertyDialog>},
  {Window::InstanceTcpIp,              make<TcpDialog>},
  {Window::AdminTcpIp,                 make<TcpDialog>},
  {Window::LinkFileManagerTcpIp,       make<TcpDialog>},
  {Window::InstanceIpxSpx,             make<IpxDialog>},
  {Window::AdminIpxSpx,                make<IpxDialog>},
  {Window::GovernorChoice,             make<GovernorChoice>},
  {Window::GovernorAgentNew,           make<GovernorAgentNew>},
  {Window::GovernorAgent,              make<GovernorAgent>},
  {Window::GovernorServer,             make<GovernorServer>},
  {Window::GovernorOnExisting,         make<GovernorOnExisting>},
  {Window::GovernorSchemaClean,        make<GovernorSchemaClean>},
  {Window::GovernorInstanceOwner,      make<OwnerDialog>},
  {Window::GovernorFencedUser,         make<OwnerDialog>},
  {Window::GovernorInstanceProperties, make<PropertyDialog>},
  {Window::GovernorInstanceTcpIp,      make<TcpDialog>},
  {Window::GovernorService,            make<GovernorService>},
  {Window::Summary,                    make<SummaryWindow>},
  {Window::Status,                     make<StatusWindow>},
  {Window::Log,                        make<LogWindow>},
  {Window::Remove,                     make<RemoveWindow>},
  {Window::Help,                       make<HelpWindow>},
  {Window::HelpOnHelp,                 make<HelpOnHelp>},
  {Window::Notice,                     make<MessageDialog>},
  {Window::Question,                   make<MessageDialog>},
  {Window::YesNo,                      make<MessageDialog>},
  {Window::Progress,                   make<ProgressDialog>},
  {Window::Wait,                       make<MessageDialog>},
};
// clang-format on

const WindowRow* locate(TypePanelID panel) {
  // The rows are tried from the top and the first match wins, so a second row for the same panel
  // would never be reached. The order of the rows has no other effect. The pointer handed out
  // stays valid, since the table lives as long as the program.
  for (const WindowRow& r : windowTable)
    if (r.panel == panel) return &r;
  // Null is an ordinary answer, for an ID that has no row here; both callers below test for it.
  return nullptr;
}

}  // namespace

// Builds a new window object on each call and hands its ownership to the caller; nothing is kept
// here, so two calls for one panel give two independent objects. The label and context pointers
// are passed on as they come, without a check for null.
std::unique_ptr<SetupWindow> WindowStack::Make(QZ3Installer& run, TypePanelID panel, const char* label,
                                               const char* context) {
  const WindowRow* row = locate(panel);
  // A panel without a row gives an empty pointer instead of an error, so the result has to be
  // tested before it is used.
  return row ? row->make(run, panel, label, context) : nullptr;
}

// Asks the same table as Make, so the two cannot disagree: 1 means that Make has a row to build
// from, 0 that it would return an empty pointer. A new window needs just its one row to be known
// to both. No window is built for the answer.
int WindowStack::IsWindow(TypePanelID panel) { return locate(panel) ? 1 : 0; }
