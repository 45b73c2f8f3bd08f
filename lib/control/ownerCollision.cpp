// Owners that may not be shared: an object's owner must be none of these objects' owners.
#include "control/QZ3IControl.h"

using I = QZ3IInstance;

// clang-format off
const TypeOwnerCollision QZ3IControl::ownerCollision[QZ3IControl::ownerCollisionRows] = {
  // object, the objects whose owner it must not have (0: none); the fenced user is the one
  // owner that may share an account (the instance owner's, and only when told so), and no
  // server runs in the account that the fenced routines run in
  {I::INSTANCE_ADMIN_SERVER,      {I::INSTANCE_DATABASE, I::INSTANCE_FENCED, 0}},
  {I::INSTANCE_LINK_FILE_MANAGER, {I::INSTANCE_DATABASE, I::INSTANCE_FENCED, I::INSTANCE_ADMIN_SERVER}},
  {I::INSTANCE_GV_AGENT,          {I::INSTANCE_ADMIN_SERVER, I::INSTANCE_LINK_FILE_MANAGER, 0}},
  {I::INSTANCE_GV_SERVER_USE,     {I::INSTANCE_ADMIN_SERVER, I::INSTANCE_LINK_FILE_MANAGER, 0}},
};
// clang-format on
