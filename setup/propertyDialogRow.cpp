// The property dialogs of the owner dialogs: the protocols an object uses, with their dialogs.
#include "config/QZ3IInstance.h"
#include "define/QZ3IItem.h"
#include "setup/PropertyDialog.h"

using I = QZ3IInstance;

// clang-format off
const PropertyDialog::Row PropertyDialog::rows[PropertyDialog::rowCount] = {
  // dialog, object, TCP/IP check, Properties, detected text, dialog, the same for IPX/SPX, Help, help keys
  {Window::InstanceProperties,         I::INSTANCE_DATABASE,          Item::InstanceUsesTcpIp,         763,  764,  Window::InstanceTcpIp,         Item::InstanceUsesIpxSpx, 767, 768, Window::InstanceIpxSpx, 775,  {"HELP_AUTH_TYPE", "MSPP_I_B_HELP", "HELP_AUTO", "HELP_SAMPLE"}},
  {Window::AdminProperties,            I::INSTANCE_ADMIN_SERVER,      Item::AdminUsesTcpIp,            781,  782,  Window::AdminTcpIp,            Item::AdminUsesIpxSpx,    785, 786, Window::AdminIpxSpx,    789,  {"MSPP_T_B_HELP"}},
  {Window::LinkFileManagerProperties,  I::INSTANCE_LINK_FILE_MANAGER, Item::LinkFileManagerUsesTcpIp,  795,  796,  Window::LinkFileManagerTcpIp,  0,                        0,   0,   0,                      799,  {"MSPP_D_B_HELP"}},
  {Window::GovernorInstanceProperties, I::INSTANCE_GV_SERVER_NEW,     Item::GovernorInstanceUsesTcpIp, 1019, 1020, Window::GovernorInstanceTcpIp, 0,                        0,   0,   0,                      1025, {"HELP_AUTH_TYPE", "MSPP_I_B_HELP", "HELP_AUTO"}},
};
// clang-format on
