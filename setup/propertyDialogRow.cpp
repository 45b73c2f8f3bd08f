// The property dialogs of the owner dialogs: the protocols an object uses, with their dialogs.
#include "config/QZ3IInstance.h"
#include "define/QZ3IItem.h"
#include "setup/PropertyDialog.h"

using I = QZ3IInstance;

// clang-format off
const PropertyDialog::Row PropertyDialog::rows[PropertyDialog::rowCount] = {
  // dialog, object, TCP/IP check, Properties, detected text, dialog, the same for IPX/SPX, Help, help keys
  {Window::InstanceProperties,         I::INSTANCE_DATABASE,          Item::InstanceUsesTcpIp,         Item::InstanceTcpIpProperties,         Item::InstanceTcpIpDetected,         Window::InstanceTcpIp,         Item::InstanceUsesIpxSpx, Item::InstanceIpxSpxProperties, Item::InstanceIpxSpxDetected, Window::InstanceIpxSpx, Item::InstancePropertiesHelp,         {"HELP_AUTH_TYPE", "MSPP_I_B_HELP", "HELP_AUTO", "HELP_SAMPLE"}},
  {Window::AdminProperties,            I::INSTANCE_ADMIN_SERVER,      Item::AdminUsesTcpIp,            Item::AdminTcpIpProperties,            Item::AdminTcpIpDetected,            Window::AdminTcpIp,            Item::AdminUsesIpxSpx,    Item::AdminIpxSpxProperties,    Item::AdminIpxSpxDetected,    Window::AdminIpxSpx,    Item::AdminPropertiesHelp,            {"MSPP_T_B_HELP"}},
  {Window::LinkFileManagerProperties,  I::INSTANCE_LINK_FILE_MANAGER, Item::LinkFileManagerUsesTcpIp,  Item::LinkFileManagerTcpIpProperties,  Item::LinkFileManagerTcpIpDetected,  Window::LinkFileManagerTcpIp,  0,                        0,                              0,                            0,                      Item::LinkFileManagerPropertiesHelp,  {"MSPP_D_B_HELP"}},
  {Window::GovernorInstanceProperties, I::INSTANCE_GV_SERVER_NEW,     Item::GovernorInstanceUsesTcpIp, Item::GovernorInstanceTcpIpProperties, Item::GovernorInstanceTcpIpDetected, Window::GovernorInstanceTcpIp, 0,                        0,                              0,                            0,                      Item::GovernorInstancePropertiesHelp, {"HELP_AUTH_TYPE", "MSPP_I_B_HELP", "HELP_AUTO"}},
};
// clang-format on
