// The per-object table of the nine instance objects, and the tables that must keep their own
// form held against it: the meta operations, the meta tasks of the task mapping, the
// controller's objects.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "control/QZ3IControl.h"
#include "define/QZ3ITask.h"

namespace {

using Kind = TypeMetaOperation::Kind;

// Each slot of a row with the kind of meta operation it names.
template <typename F>
void eachSlot(const TypeInstanceObject& row, F f) {
  // Slots the row leaves at zero are handed over as well. A callback therefore tests `meta` or
  // `task` itself before it uses the slot, and each of the two tests below skips by the field it
  // looks up.
  f(row.group, Kind::Group);
  f(row.user, Kind::User);
  f(row.password, Kind::Password);
  f(row.service, Kind::Service);
  f(row.secondService, Kind::SecondService);
}

}  // namespace

TEST(InstanceObject, RowsAndTellingRows) {
  // Fatal on a mismatch, because the loop and the fixed indexes below rely on nine rows.
  ASSERT_EQ(QZ3IInstance::instanceObjectRows, 9);
  for (int i = 0; i < QZ3IInstance::instanceObjectRows; ++i) {
    // Types count from one and rows from zero, so type 3 stands in row 2. Code that indexes with
    // `type - 1` depends on this order.
    EXPECT_EQ(QZ3IInstance::instanceObject[i].type, i + 1);
    EXPECT_EQ(QZ3IInstance::locateInstanceObject(i + 1), &QZ3IInstance::instanceObject[i]);
  }
  // 0 and 10 are the first values outside the range 1 to 9. The lookup answers null for them
  // rather than a neighbouring row.
  EXPECT_EQ(QZ3IInstance::locateInstanceObject(0), nullptr);
  EXPECT_EQ(QZ3IInstance::locateInstanceObject(10), nullptr);
  const TypeInstanceObject& instance = QZ3IInstance::instanceObject[0];
  EXPECT_EQ(instance.user.task, Task::InstanceUser);
  EXPECT_EQ(instance.user.meta, 102);
  EXPECT_EQ(instance.secondService.task, Task::InstanceNodeService);
  EXPECT_EQ(instance.authentication[0], 745);
  EXPECT_EQ(instance.authentication[6], 757);
  // The fenced user and the administration server have service codes without tasks.
  EXPECT_EQ(QZ3IInstance::instanceObject[1].service.task, 0);
  EXPECT_EQ(QZ3IInstance::instanceObject[1].service.meta, 113);
  EXPECT_EQ(QZ3IInstance::instanceObject[2].service.meta, 109);
  EXPECT_EQ(QZ3IInstance::instanceObject[7].authentication[1], 1003);
  EXPECT_STREQ(authenticationValues[0], "SERVER");
  EXPECT_STREQ(authenticationValues[authenticationCount - 1], "DCE_SERVER_ENCRYPT");
}

// Holds the two tables together in both directions. Each slot with a code must find an operation
// of the same object and kind, and no code may occur twice. With distinct codes, a slot count
// equal to `metaRows` leaves no operation without a slot.
TEST(InstanceObject, MetaOperationsAreTheTablesSlots) {
  std::set<TypeMetaCode> seen;
  int slots = 0;
  for (const TypeInstanceObject& row : QZ3IInstance::instanceObject) {
    eachSlot(row, [&](const TypeMetaTask& slot, Kind kind) {
      if (!slot.meta) return;
      ++slots;
      SCOPED_TRACE(slot.meta);
      const TypeMetaOperation* op = nullptr;
      for (const TypeMetaOperation& r : QZ3IControl::metaOperation)
        if (r.code == slot.meta) op = &r;
      // A failed assertion returns from the lambda only, so the remaining slots are still checked.
      ASSERT_NE(op, nullptr);
      EXPECT_EQ(op->instance, row.type);
      EXPECT_EQ(op->kind, kind);
      EXPECT_TRUE(seen.insert(slot.meta).second);
    });
  }
  EXPECT_EQ(slots, QZ3IControl::metaRows);
}

// A task needs two rows in the mapping, one to run it and one to undo it. The set collects the
// tasks on the way, for the check in the opposite direction at the end.
TEST(InstanceObject, MetaTasksOfTheTaskMappingAreTheTablesTasks) {
  std::set<TypeTaskID> tasks;
  for (const TypeInstanceObject& row : QZ3IInstance::instanceObject) {
    eachSlot(row, [&](const TypeMetaTask& slot, Kind) {
      // A slot may have a code without a task, as the fenced user's service has with 113. Such a
      // slot has no mapping row to look for.
      if (!slot.task) return;
      SCOPED_TRACE(slot.task);
      tasks.insert(slot.task);
      int create = QZ3IDefinition::locateTaskMapping(slot.task, TaskStatus::Run);
      int undo = QZ3IDefinition::locateTaskMapping(slot.task, TaskStatus::Undo);
      // A negative result means that no row was found, and it must not be used as an index below.
      ASSERT_GE(create, 0);
      ASSERT_GE(undo, 0);
      EXPECT_EQ(QZ3IDefinition::taskMapping[create].meta, slot.meta);
      // The undo code is not stored in the slot. It follows from the creation code by a fixed
      // distance, so a new slot needs its undo row at that same distance.
      EXPECT_EQ(QZ3IDefinition::taskMapping[undo].meta, slot.meta + QZ3IControl::undoOffset);
    });
  }
  // No other task of the mapping names a meta operation.
  for (const auto& m : QZ3IDefinition::taskMapping)
    if (m.task != 0 && m.meta != QZ3IControl::noMeta) {
      EXPECT_EQ(tasks.count(m.task), 1u) << m.task;
    }
}

TEST(InstanceObject, TheControllersObjectsStandInTheTablesOrder) {
  const struct {
    const char* name;
    QZ3IInstance* object;
  } objects[] = {{"Instance", &QZ3IControl::Instance},
                 {"InstanceUDF", &QZ3IControl::InstanceUDF},
                 {"AdminServer", &QZ3IControl::AdminServer},
                 {"FileRef", &QZ3IControl::FileRef},
                 {"TLV", &QZ3IControl::TLV},
                 {"GVAgent", &QZ3IControl::GVAgent},
                 {"GVServerUse", &QZ3IControl::GVServerUse},
                 {"GVServerNew", &QZ3IControl::GVServerNew},
                 {"GVServerUDF", &QZ3IControl::GVServerUDF}};
  // Taken by reference, since the last check compares the address of the row itself and a copy
  // would fail it.
  for (const TypeInstanceObject& row : QZ3IInstance::instanceObject) {
    SCOPED_TRACE(row.name);
    const auto& o = objects[row.type - 1];
    EXPECT_STREQ(o.name, row.name);
    // The two lookups are each other's inverse: the type leads to the object, and the object leads
    // back to its row.
    EXPECT_EQ(&QZ3IControl::GetInstance(row.type), o.object);
    EXPECT_EQ(&QZ3IControl::objectRow(*o.object), &row);
  }
}
