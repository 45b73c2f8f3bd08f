// The status pass of the setting tasks: the configuration parameters and registry variables
// take their statuses from their items, and no other task is touched by it.
#include <gtest/gtest.h>

#include "rspsetup/QZ3Installer.h"
#include "support/PrivateSwap.h"

QZ3_PRIVATE_SWAP;

namespace {

// A setting task's item is its ID minus 948.
constexpr TypePanelID itemOf(TypeTaskID task) { return task - 948; }

TEST(SettingStatuses, OnlySettingTasksTakeTheirItemsStatus) {
  QZ3IDefinition::ResetTaskProperty();
  QZ3IDefinition::ClearPanelValue();
  const TypeTaskID given[] = {2000, 2067, 2068, 2114, 2115, 2131, 2132, 2223, 2224, 2275};
  for (TypeTaskID task : given) QZ3IDefinition::SetApplyValue(itemOf(task), "5");
  // The administration server's password item holds a value, and its owner exists: its
  // password task was left at 11 by the owner's planning. The sample database and the
  // start tasks were planned to run, the administration server's start too.
  QZ3IDefinition::SetApplyValue(675, "Adm1.pw9");
  QZ3IDefinition::CommitValue();
  const struct {
    TypeTaskID task;
    TypeStatus planned;
  } others[] = {{1007, 11}, {1005, 11}, {1006, 11}, {1004, 2}, {1003, 2}, {1032, 2},
                {1033, 2},  {1034, 2},  {1035, 2},  {1036, 2}, {1037, 2}, {1010, 11}};
  for (const auto& o : others) QZ3IDefinition::SetTaskStatus(o.task, o.planned);

  QZ3Installer::PrepareSettingStatuses();

  for (TypeTaskID task : given) EXPECT_EQ(QZ3IDefinition::GetTaskStatus(task), 2) << task;
  EXPECT_EQ(QZ3IDefinition::GetTaskStatus(2005), 0);  // no value: nothing to set
  EXPECT_EQ(QZ3IDefinition::GetTaskStatus(2230), 0);
  for (const auto& o : others) EXPECT_EQ(QZ3IDefinition::GetTaskStatus(o.task), o.planned) << o.task;
  QZ3IDefinition::ResetTaskProperty();
  QZ3IDefinition::ClearPanelValue();
}

}  // namespace
