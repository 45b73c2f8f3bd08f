// The setting tasks by the object they set and the kind of their command: configuration
// parameters take their value quoted, registry variables as it is.
#include "control/QZ3IControl.h"

#include "define/QZ3ITask.h"

namespace T = Task;
using C = QZ3IControl;
using K = TypeSettingRange::Kind;

// clang-format off
const TypeSettingRange QZ3IControl::settingRange[QZ3IControl::settingRangeRows] = {
  // first task,                       last task (0: to the end of the table), object,  kind
  {T::InstanceParametersFirst,         T::InstanceParametersLast,         &C::Instance,    K::Configuration},
  {T::InstanceRegistryFirst,           T::InstanceRegistryLast,           &C::Instance,    K::Registry},
  {T::AdminParametersFirst,            T::AdminParametersLast,            &C::AdminServer, K::Configuration},
  {T::AdminRegistryFirst,              T::AdminRegistryLast,              &C::AdminServer, K::Registry},
  {T::LinkFileManagerParametersFirst,  T::LinkFileManagerParametersLast,  &C::FileRef,     K::Configuration},
  {T::LinkFileManagerRegistryFirst,    T::LinkFileManagerRegistryLast,    &C::FileRef,     K::Registry},
  {T::GlobalRegistryFirst,             0,                                 nullptr,         K::Global},
};
// clang-format on
