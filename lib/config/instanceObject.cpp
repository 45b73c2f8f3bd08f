// The nine instance objects: what each owns among the tasks done inside the installer, and
// the items that choose its authentication. The meta operations and the task mapping are held
// against this table by a test.
#include "config/QZ3IInstance.h"
#include "define/QZ3IItem.h"
#include "define/QZ3ITask.h"

namespace T = Task;
namespace I = Item;

// clang-format off
const TypeInstanceObject QZ3IInstance::instanceObject[QZ3IInstance::instanceObjectRows] = {
  // type, name, and the (task, meta code) of group, user, password, service and second service;
  // the authentication items in the order of authenticationValues.
  {1, "Instance",    {T::InstanceGroup, 101},         {T::InstanceUser, 102},         {T::InstancePassword, 103},         {T::InstanceService, 104},         {T::InstanceNodeService, 105},         {I::InstanceAuthServer, I::InstanceAuthClient, I::InstanceAuthDcs, I::InstanceAuthDce, I::InstanceAuthServerEncrypt, I::InstanceAuthDcsEncrypt, I::InstanceAuthDceServerEncrypt}},
  {2, "InstanceUDF", {T::FencedGroup, 110},           {T::FencedUser, 111},           {T::FencedPassword, 112},           {0, 113},                          {0, 0},                                {}},
  {3, "AdminServer", {T::AdminGroup, 106},            {T::AdminUser, 107},            {T::AdminPassword, 108},            {0, 109},                          {0, 0},                                {}},
  {4, "FileRef",     {T::LinkFileManagerGroup, 114},  {T::LinkFileManagerUser, 115},  {T::LinkFileManagerPassword, 116},  {T::LinkFileManagerService, 117},  {0, 0},                                {}},
  {5, "TLV",         {T::WorkloadGroup, 118},         {T::WorkloadUser, 119},         {T::WorkloadPassword, 120},         {T::WorkloadService, 121},         {0, 0},                                {}},
  {6, "GVAgent",     {0, 0},                          {0, 0},                         {0, 0},                             {0, 0},                            {0, 0},                                {}},
  {7, "GVServerUse", {0, 0},                          {0, 0},                         {0, 0},                             {0, 0},                            {0, 0},                                {}},
  {8, "GVServerNew", {T::GovernorInstanceGroup, 122}, {T::GovernorInstanceUser, 123}, {T::GovernorInstancePassword, 124}, {T::GovernorInstanceService, 125}, {T::GovernorInstanceNodeService, 126}, {I::GovernorAuthServer, I::GovernorAuthClient, I::GovernorAuthDcs, I::GovernorAuthDce, I::GovernorAuthServerEncrypt, I::GovernorAuthDcsEncrypt, I::GovernorAuthDceServerEncrypt}},
  {9, "GVServerUDF", {T::GovernorFencedGroup, 127},   {T::GovernorFencedUser, 128},   {T::GovernorFencedPassword, 129},   {0, 0},                            {0, 0},                                {}},
};
// clang-format on
