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
  {Window::InstanceOwner,         I::INSTANCE_DATABASE,          Item::InstanceOwner,         Item::InstanceOwnerAgain,         Item::InstanceProperties,              Item::InstanceOwnerDefault,         Item::InstanceOwnerOK,         Item::InstanceOwnerCancel,         Item::InstanceOwnerHelp,         Item::CreateInstance,        Code::InstanceChosen,        "qz3inst", "qz3iadm",  1, {"HELP_MSP_I", "HELP_AUTHENTICATION"}},
  {Window::AdminOwner,            I::INSTANCE_ADMIN_SERVER,      Item::AdminOwner,            Item::AdminOwnerAgain,            Item::AdminOwnerProperties,            Item::AdminOwnerDefault,            Item::AdminOwnerOK,            Item::AdminOwnerCancel,            Item::AdminOwnerHelp,            Item::CreateAdminServer,     Code::AdminServerChosen,     "qz3as",   "qz3asgrp", 0, {"HELP_MSP_T", "HELP_AUTHENTICATION", "HELP_SECURITY", "HELP_BOOT"}},
  {Window::FencedUser,            I::INSTANCE_FENCED,            Item::FencedUser,            Item::FencedUserAgain,            0,                                     Item::FencedUserDefault,            Item::FencedUserOK,            Item::FencedUserCancel,            Item::FencedUserHelp,            Item::CreateInstance,        Code::InstanceChosen,        "qz3fenc", "qz3fadm",  1, {"HELP_MSPU", "HELP_AUTHENTICATION", "HELP_SECURITY"}},
  {Window::LinkFileManagerOwner,  I::INSTANCE_LINK_FILE_MANAGER, Item::LinkFileManagerOwner,  Item::LinkFileManagerOwnerAgain,  Item::LinkFileManagerOwnerProperties,  Item::LinkFileManagerOwnerDefault,  Item::LinkFileManagerOwnerOK,  Item::LinkFileManagerOwnerCancel,  Item::LinkFileManagerOwnerHelp,  Item::CreateLinkFileManager, Code::LinkFileManagerChosen, "rvkt",    "rvktgrp",  0, {"HELP_MSP_D", "HELP_AUTHENTICATION"}},
  {Window::GovernorInstanceOwner, I::INSTANCE_GV_SERVER_NEW,     Item::GovernorInstanceOwner, Item::GovernorInstanceOwnerAgain, Item::GovernorInstanceOwnerProperties, Item::GovernorInstanceOwnerDefault, Item::GovernorInstanceOwnerOK, Item::GovernorInstanceOwnerCancel, Item::GovernorInstanceOwnerHelp, 0,                           0,                           "xgvinst", "xgvigrp",  1, {"HELP_MSP_I", "HELP_AUTHENTICATION"}},
  {Window::GovernorFencedUser,    I::INSTANCE_GV_SERVER_FENCED,  Item::GovernorFencedUser,    Item::GovernorFencedUserAgain,    0,                                     Item::GovernorFencedUserDefault,    Item::GovernorFencedUserOK,    Item::GovernorFencedUserCancel,    Item::GovernorFencedUserHelp,    0,                           0,                           "xgvfenc", "xgvfgrp",  1, {"HELP_MSPU", "HELP_AUTHENTICATION", "HELP_SECURITY"}},
};
// clang-format on
