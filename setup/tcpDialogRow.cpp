// The TCP/IP dialogs of the property dialogs: service name and port, with their proposals.
#include "config/QZ3IInstance.h"
#include "define/QZ3IItem.h"
#include "setup/TcpDialog.h"

using I = QZ3IInstance;

// clang-format off
const TcpDialog::Row TcpDialog::rows[TcpDialog::rowCount] = {
  // dialog, object, check, service, port, inter-node port, Default, OK, Help, fixed proposals, OK verifies, help key
  {Window::InstanceTcpIp,         I::INSTANCE_DATABASE,          Item::InstanceUsesTcpIp,         Item::InstanceService,         Item::InstancePort,              Item::InstanceNodePort,         Item::InstanceTcpIpDefault,         Item::InstanceTcpIpOK,         Item::InstanceTcpIpHelp,         nullptr, nullptr, 1, "MSPPT_I_B_HELP"},
  {Window::AdminTcpIp,            I::INSTANCE_ADMIN_SERVER,      Item::AdminUsesTcpIp,            Item::AdminService,            Item::AdminPort,                 0,                              Item::AdminTcpIpDefault,            Item::AdminTcpIpOK,            Item::AdminTcpIpHelp,            "",      "523",   0, "MSPPT_T_B_HELP"},
  {Window::LinkFileManagerTcpIp,  I::INSTANCE_LINK_FILE_MANAGER, Item::LinkFileManagerUsesTcpIp,  Item::LinkFileManagerService,  Item::LinkFileManagerDialogPort, 0,                              Item::LinkFileManagerTcpIpDefault,  Item::LinkFileManagerTcpIpOK,  Item::LinkFileManagerTcpIpHelp,  "rvktd", "50100", 1, "MSPPT_D_B_HELP"},
  {Window::GovernorInstanceTcpIp, I::INSTANCE_GV_SERVER_NEW,     Item::GovernorInstanceUsesTcpIp, Item::GovernorInstanceService, Item::GovernorInstancePort,      Item::GovernorInstanceNodePort, Item::GovernorInstanceTcpIpDefault, Item::GovernorInstanceTcpIpOK, Item::GovernorInstanceTcpIpHelp, nullptr, nullptr, 1, "MSPPT_I_B_HELP"},
};
// clang-format on
