// The tools that create the instance objects a response file or the create window names, and
// the packages that carry them (as platform/product/carriers has them).
#include "control/QZ3IControl.h"

#include "define/QZ3IItem.h"

// clang-format off
const TypeProductTool QZ3IControl::productTool[QZ3IControl::productToolRows] = {
  {Item::CreateInstance,        "L_SUMMARY_CREATE_I", "instance/qz3icrt", "qz3rte61"},
  {Item::CreateAdminServer,     "L_SUMMARY_CREATE_T", "instance/mgsicrt", "qz3mgs61"},
  {Item::CreateLinkFileManager, "L_SUMMARY_CREATE_D", "instance/rvktcrt", "qz3fref61"},
};
// clang-format on
