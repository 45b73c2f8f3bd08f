// The objects that the product's tools create: the task that starts each and the file below its
// owner's home that tells it runs (a removal stops it first), and the tool that drops it where
// the creation task's own undo does not.
#include "control/QZ3IControl.h"
#include "define/QZ3ITask.h"

namespace T = Task;
using O = QZ3IInstance;

// clang-format off
const TypeObjectCreation QZ3IControl::objectCreation[QZ3IControl::objectCreationRows] = {
  // type,                          creation task,               start task,                 running when,          drop (0: the undo)
  {O::INSTANCE_DATABASE,            T::CreateInstance,           T::StartInstance,           "sqllib/active",       1004},  // qz3idrop
  {O::INSTANCE_ADMIN_SERVER,        T::CreateAdminServer,        T::StartAdminServer,        "sqllib/admin.active", 1010},  // mgsidrop
  {O::INSTANCE_LINK_FILE_MANAGER,   T::CreateLinkFileManager,    T::StartLinkFileManager,    "sqllib/rvkt.active",  1016},  // rvktdrop
  {O::INSTANCE_GV_AGENT,            T::CreateGovernorAgent,      0,                          "",                    0},
  {O::INSTANCE_GV_SERVER_USE,       T::CreateGovernorServer,     0,                          "",                    0},
  {O::INSTANCE_GV_SERVER_NEW,       T::CreateGovernorInstance,   T::StartGovernorInstance,   "sqllib/active",       0},
};
// clang-format on
