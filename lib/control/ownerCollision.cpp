// Owners that may not be shared: an object's owner must be none of these objects' owners.
#include "control/QZ3IControl.h"

using I = QZ3IInstance;

const TypeOwnerCollision QZ3IControl::ownerCollision[QZ3IControl::ownerCollisionRows] = {
  // object, the objects whose owner it must not have (0: none)
  {I::INSTANCE_ADMIN_SERVER,      {I::INSTANCE_DATABASE, 0}},
  {I::INSTANCE_LINK_FILE_MANAGER, {I::INSTANCE_DATABASE, I::INSTANCE_ADMIN_SERVER}},
  {I::INSTANCE_GV_AGENT,          {I::INSTANCE_ADMIN_SERVER, I::INSTANCE_LINK_FILE_MANAGER}},
  {I::INSTANCE_GV_SERVER_USE,     {I::INSTANCE_ADMIN_SERVER, I::INSTANCE_LINK_FILE_MANAGER}},
};
