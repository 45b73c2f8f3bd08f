// The install window's product rows, in the order of the window.
#include "config/QZ3IProduct.h"
#include "define/QZ3IItem.h"
#include "setup/InstallWindow.h"

using P = QZ3IProduct;

// clang-format off
const InstallWindow::ProductRow InstallWindow::productRows[InstallWindow::productRowCount] = {
  // box,                       Customize,                      dialog,                        offered by the medium
  {Item::ProductClient,          Item::ClientCustomize,          Window::ClientDialog,          0},
  {Item::ProductServerDesktop,   Item::ServerDesktopCustomize,   Window::ServerDesktopDialog,   0},
  {Item::ProductGatewaySingle,   Item::GatewaySingleCustomize,   Window::GatewaySingleDialog,   0},
  {Item::ProductServerTeam,      Item::ServerTeamCustomize,      Window::ServerTeamDialog,      0},
  {Item::ProductServerSite,      Item::ServerSiteCustomize,      Window::ServerSiteDialog,      0},
  {Item::ProductGatewayMulti,    Item::GatewayMultiCustomize,    Window::GatewayMultiDialog,    0},
  {Item::ProductServerCluster,   Item::ServerClusterCustomize,   Window::ServerClusterDialog,   P::PRODUCT_SERVER_CLUSTER},
  {Item::ProductLinkFileManager, Item::LinkFileManagerCustomize, Window::LinkFileManagerDialog, P::PRODUCT_LINK_FILE_MANAGER},
  {Item::ProductGovernorAgent,   0,                              0,                             0},
  {Item::ProductGovernorServer,  0,                              0,                             0},
  {Item::ProductDevKit,          Item::DevKitCustomize,          Window::DevKitDialog,          0},
  {Item::MessageLanguages,       Item::MessagesCustomize,        Window::MessagesDialog,        0},
  {Item::DocumentLanguages,      Item::DocumentsCustomize,       Window::DocumentationDialog,   0},
};
// clang-format on
