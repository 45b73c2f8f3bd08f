// The meta operations: which object's account or service a meta code acts on. The undo code
// of each row is its code plus 29.
#include "control/QZ3IControl.h"

// clang-format off
const TypeMetaOperation QZ3IControl::metaOperation[QZ3IControl::metaRows] = {
  {101, 1, TypeMetaOperation::Group},    {102, 1, TypeMetaOperation::User},
  {103, 1, TypeMetaOperation::Password}, {104, 1, TypeMetaOperation::Service},
  {105, 1, TypeMetaOperation::SecondService},
  {106, 3, TypeMetaOperation::Group},    {107, 3, TypeMetaOperation::User},
  {108, 3, TypeMetaOperation::Password}, {109, 3, TypeMetaOperation::Service},
  {110, 2, TypeMetaOperation::Group},    {111, 2, TypeMetaOperation::User},
  {112, 2, TypeMetaOperation::Password}, {113, 2, TypeMetaOperation::Service},
  {114, 4, TypeMetaOperation::Group},    {115, 4, TypeMetaOperation::User},
  {116, 4, TypeMetaOperation::Password}, {117, 4, TypeMetaOperation::Service},
  {118, 5, TypeMetaOperation::Group},    {119, 5, TypeMetaOperation::User},
  {120, 5, TypeMetaOperation::Password}, {121, 5, TypeMetaOperation::Service},
  {122, 8, TypeMetaOperation::Group},    {123, 8, TypeMetaOperation::User},
  {124, 8, TypeMetaOperation::Password}, {125, 8, TypeMetaOperation::Service},
  {126, 8, TypeMetaOperation::SecondService},
  {127, 9, TypeMetaOperation::Group},    {128, 9, TypeMetaOperation::User},
  {129, 9, TypeMetaOperation::Password},
};
// clang-format on
