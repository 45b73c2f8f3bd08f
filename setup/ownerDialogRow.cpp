// The owner dialogs of the create window: one layout, each for its object.
#include "config/QZ3IInstance.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "setup/OwnerDialog.h"

using I = QZ3IInstance;

// clang-format off
const OwnerDialog::Row OwnerDialog::rows[OwnerDialog::rowCount] = {
  // dialog, object, owner items, repetition, Properties, Default, OK, Cancel, Help, create radio and the step
  // that sets it (the query-governor server's dialogs: none), proposed names, generated, help keys
  {Window::InstanceOwner,        I::INSTANCE_DATABASE,          Item::InstanceOwner,        649, 652, 654, 655, 656, 657, Item::CreateInstance,        Code::InstanceChosen,        "qz3inst", "qz3iadm",  1, {"HELP_MSP_I", "HELP_AUTHENTICATION"}},
  {Window::AdminOwner,           I::INSTANCE_ADMIN_SERVER,      Item::AdminOwner,           677, 680, 682, 684, 685, 686, Item::CreateAdminServer,     Code::AdminServerChosen,     "qz3as",   "qz3asgrp", 0, {"HELP_MSP_T", "HELP_AUTHENTICATION", "HELP_SECURITY", "HELP_BOOT"}},
  {Window::FencedUser,           I::INSTANCE_FENCED,            Item::FencedUser,           706,   0, 709, 710, 711, 712, Item::CreateInstance,        Code::InstanceChosen,        "qz3fenc", "qz3fadm",  1, {"HELP_MSPU", "HELP_AUTHENTICATION", "HELP_SECURITY"}},
  {Window::LinkFileManagerOwner, I::INSTANCE_LINK_FILE_MANAGER, Item::LinkFileManagerOwner, 733, 736, 738, 739, 740, 741, Item::CreateLinkFileManager, Code::LinkFileManagerChosen, "rvkt",    "rvktgrp",  0, {"HELP_MSP_D", "HELP_AUTHENTICATION"}},
  {Window::GovernorInstanceOwner, I::INSTANCE_GV_SERVER_NEW,    Item::GovernorInstanceOwner, 962, 965, 967, 968, 969, 970, 0,                           0,                           "xgvinst", "xgvigrp",  1, {"HELP_MSP_I", "HELP_AUTHENTICATION"}},
  {Window::GovernorFencedUser,   I::INSTANCE_GV_SERVER_FENCED,  Item::GovernorFencedUser,    990,   0, 993, 994, 995, 996, 0,                           0,                           "xgvfenc", "xgvfgrp",  1, {"HELP_MSPU", "HELP_AUTHENTICATION", "HELP_SECURITY"}},
};
// clang-format on
