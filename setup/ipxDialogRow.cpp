// The IPX/SPX dialogs of the property dialogs: socket and NetWare registration, with their proposals.
#include "config/QZ3IInstance.h"
#include "define/QZ3IItem.h"
#include "setup/IpxDialog.h"

using I = QZ3IInstance;

// clang-format off
const IpxDialog::Row IpxDialog::rows[IpxDialog::rowCount] = {
  // dialog, object, check, items, Default, OK, Help, fixed proposals (socket, file server, object name), help key
  {Window::InstanceIpxSpx, I::INSTANCE_DATABASE,     Item::InstanceUsesIpxSpx, Item::InstanceIpx, Item::InstanceIpxSpxDefault, Item::InstanceIpxSpxOK, Item::InstanceIpxSpxHelp, nullptr, nullptr, nullptr, "MSPPI_I_B_HELP"},
  {Window::AdminIpxSpx,    I::INSTANCE_ADMIN_SERVER, Item::AdminUsesIpxSpx,    Item::AdminIpx,    Item::AdminIpxSpxDefault,    Item::AdminIpxSpxOK,    Item::AdminIpxSpxHelp,    "87A2",  "*",     "*",     "MSPPI_T_B_HELP"},
};
// clang-format on
