// Task statuses, commands, the order of execution and the failure rule.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/QZ3ITrace.h"
#include "define/QZ3IDefinition.h"

using D = QZ3IDefinition;

namespace {

// Task IDs and panel IDs are keys of their own kinds: a number makes either, but neither passes
// for the other, so a panel ID handed to a task's look-up does not compile.
static_assert(std::is_convertible_v<int, TypeTaskID> && std::is_convertible_v<TypeTaskID, int>);
static_assert(!std::is_convertible_v<TypePanelID, TypeTaskID> && !std::is_convertible_v<TypeTaskID, TypePanelID>);
static_assert(std::is_invocable_v<decltype(&D::GetTaskStatus), TypeTaskID>);
static_assert(!std::is_invocable_v<decltype(&D::GetTaskStatus), TypePanelID>);
static_assert(!std::is_invocable_v<decltype(&D::GetStyle), TypeTaskID>);

// A clean task table on Linux; the tables and cursors are process-wide.
class Tasks : public ::testing::Test {
 protected:
  void SetUp() override {
    D::SetPlatform(128);
    D::ResetTaskProperty();
  }
  void TearDown() override {
    D::ResetTaskProperty();
    D::ClearPanelValue();
  }
  // Every task GetTaskNext() yields up to and including the first 0.
  static std::vector<TypeTaskID> walk() {
    std::vector<TypeTaskID> seen;
    for (int i = 0; i < 500; ++i) {
      seen.push_back(D::GetTaskNext());
      if (seen.back() == 0) break;
    }
    return seen;
  }
};

}  // namespace

TEST_F(Tasks, FieldsAndInitialState) {
  EXPECT_EQ(D::GetTaskStatus(1031), 11);
  EXPECT_EQ(D::GetSeverity(100), -1);
  EXPECT_EQ(D::GetSeverity(1031), -2);
  EXPECT_EQ(D::GetSeverity(2005), 0);
  EXPECT_EQ(D::GetReference(103), 177);
  EXPECT_EQ(D::GetTaskGroup(2224), 2000);
  EXPECT_STREQ(D::GetCommand(100), "");
  EXPECT_EQ(D::IsHidden(1032), 0);
  D::HideTask(1032);
  EXPECT_EQ(D::IsHidden(1032), 1);
  D::ResetTaskProperty();  // hidden marks survive a reset
  EXPECT_EQ(D::IsHidden(1032), 1);
  D::UnhideTask(1032);
  EXPECT_EQ(D::IsHidden(1032), 0);
}

TEST_F(Tasks, LabelsExpandThroughTheStringTable) {
  D d;
  D::SetStringCode("L_SUMMARY_INSTANCE", "Create the instance");
  EXPECT_STREQ(d.GetTaskLabel(1031), "Create the instance");
  EXPECT_STREQ(d.GetTaskLabel(2018), "DIAGLEVEL");  // no text: the key itself
  EXPECT_STREQ(d.GetTaskLabel(1002), "");
  D::ClearStringTable();
}

TEST_F(Tasks, StatusesRangesAndActivity) {
  D::SetTaskStatus(1009, 1002, 2);  // the six owner tasks of group 1001, in table order
  for (TypeTaskID t : {1009, 1008, 1010, 1001, 1000, 1002}) EXPECT_EQ(D::GetTaskStatus(t), 2) << t;
  EXPECT_EQ(D::GetTaskStatus(1024), 11);
  EXPECT_EQ(D::HasTaskStatus(1000, 2), 1);
  EXPECT_EQ(D::HasTaskStatus(1000, 4), 0);
  EXPECT_EQ(D::IsTaskActive(1049, 1024, 2), 1);
  EXPECT_EQ(D::IsTaskActive(1024, 1029, 2), 0);
  // Reached by the run: done, to undo, undone, failed or cancelled; not 2, 4 or 11.
  struct Case {
    TypeStatus status;
    int reached;
  } cases[] = {{1, 1}, {10, 1}, {12, 1}, {-1, 1}, {-2, 1}, {2, 0}, {4, 0}, {11, 0}, {8, 0}};
  for (const Case& c : cases) {
    D::SetTaskStatus(1004, c.status);
    EXPECT_EQ(D::IsTaskActive(1004), c.reached) << c.status;
    EXPECT_EQ(D::IsTaskActive(2114, 1032), c.reached) << c.status;
  }
}

TEST_F(Tasks, NextRunsFirstForwardThenRemovalsBackward) {
  D::SetTaskStatus(100, 2);
  D::SetTaskStatus(104, 4);
  D::SetTaskStatus(110, 2);
  D::SetTaskStatus(1031, 2);
  EXPECT_EQ(walk(), (std::vector<TypeTaskID>{100, 110, 1031, 104, 0}));
  EXPECT_EQ(D::GetTaskNext(), 100);  // a new pass
  // Status 3 is walked like 4, in reverse table order.
  D::ResetTaskProperty();
  D::SetTaskStatus(2275, 3);
  D::SetTaskStatus(100, 4);
  D::SetTaskStatus(1049, 4);
  EXPECT_EQ(walk(), (std::vector<TypeTaskID>{2275, 1049, 100, 0}));
  // Nothing to do: 0 at once, and again.
  D::ResetTaskProperty();
  EXPECT_EQ(D::GetTaskNext(), 0);
  EXPECT_EQ(D::GetTaskNext(), 0);
}

TEST_F(Tasks, ResetStartsANewWalkFromTheTop) {
  D::SetTaskStatus(100, 2);
  D::SetTaskStatus(2275, 2);
  EXPECT_EQ(D::GetTaskNext(), 100);  // a run cut short here
  D::ResetTaskProperty();
  D::SetTaskStatus(100, 2);
  EXPECT_EQ(D::GetTaskNext(), 100);
}

TEST_F(Tasks, GroupWalk) {
  D::SetTaskStatus(1031, 2);
  D::SetTaskStatus(100, 2);
  D::SetTaskStatus(1045, 10);
  D::SetTaskStatus(1023, 4);
  EXPECT_EQ(D::GetGroupTaskNext(1000), 1031);
  EXPECT_EQ(D::GetGroupTaskNext(1000), 1045);
  EXPECT_EQ(D::GetGroupTaskNext(1000), 1023);
  EXPECT_EQ(D::GetGroupTaskNext(1000), 0);
  EXPECT_EQ(D::GetGroupTaskNext(1000), 1031);
}

TEST_F(Tasks, TableOrderNeighbours) {
  EXPECT_EQ(D::GetTaskPrevious(0), 2275);
  EXPECT_EQ(D::GetTaskPrevious(100), 0);
  EXPECT_EQ(D::GetTaskNext(2275), 0);
  EXPECT_EQ(D::GetTaskNext(108), 112);
  EXPECT_EQ(D::GetTaskPrevious(1050), 201);
  EXPECT_EQ(D::GetTaskNext(1085), 1049);
}

TEST_F(Tasks, CriticalFailureStopsTheRunAndUndoesItsGroup) {
  D::SetTaskStatus(100, 1);   // done
  D::SetTaskStatus(102, 1);   // done
  D::SetTaskStatus(1031, 1);  // done, another group
  D::SetTaskStatus(103, 2);   // the failing task, being run
  D::SetTaskStatus(104, 2);
  D::SetTaskStatus(2005, 2);
  D::SetTaskStatus(110, 4);
  EXPECT_EQ(D::GetTaskNext(), 103);
  EXPECT_EQ(D::CanProceedFailedTask(103), 0);
  EXPECT_EQ(D::GetTaskStatus(103), -1);
  for (TypeTaskID t : {104, 2005, 110}) EXPECT_EQ(D::GetTaskStatus(t), -2) << t;
  for (TypeTaskID t : {100, 102}) EXPECT_EQ(D::GetTaskStatus(t), 10) << t;
  EXPECT_EQ(D::GetTaskStatus(1031), 1);
  EXPECT_EQ(D::GetTaskNext(), 0);  // nothing left to run
}

TEST_F(Tasks, ModerateFailureCancelsAndUndoesOnlyItsGroup) {
  D::SetTaskStatus(1024, 1);  // group 1000, done
  D::SetTaskStatus(2000, 2);  // group 1000, still to run
  D::SetTaskStatus(1032, 2);  // group 1000
  D::SetTaskStatus(1033, 2);  // group 1002
  D::SetTaskStatus(100, 1);   // group 100
  EXPECT_EQ(D::CanProceedFailedTask(1031), 1);
  EXPECT_EQ(D::GetTaskStatus(1031), -1);
  EXPECT_EQ(D::GetTaskStatus(1024), 10);
  EXPECT_EQ(D::GetTaskStatus(2000), -2);
  EXPECT_EQ(D::GetTaskStatus(1032), -2);
  EXPECT_EQ(D::GetTaskStatus(1033), 2);
  EXPECT_EQ(D::GetTaskStatus(100), 1);
}

TEST_F(Tasks, IgnorableFailureChangesOnlyTheTask) {
  D::SetTaskStatus(2004, 1);
  D::SetTaskStatus(2006, 2);
  EXPECT_EQ(D::CanProceedFailedTask(2005), 1);
  EXPECT_EQ(D::GetTaskStatus(2005), -1);
  EXPECT_EQ(D::GetTaskStatus(2004), 1);
  EXPECT_EQ(D::GetTaskStatus(2006), 2);
}

TEST_F(Tasks, CommandsFollowTheStatus) {
  D::SetTaskStatus(103, 2);
  D::SetCommand(103, "/cdrom/", "qz3rte61");
  EXPECT_STREQ(D::GetCommand(103), "/bin/rpm -ivh /cdrom/qz3rte61-6.1.0-60.i386.rpm");
  EXPECT_EQ(D::GetExecuteType(103), 1);
  EXPECT_EQ(D::GetMeta(103), -1);
  D::SetTaskStatus(103, 10);
  D::SetCommand(103, "qz3rte61");
  EXPECT_STREQ(D::GetCommand(103), "/bin/rpm -ev --nodeps qz3rte61-6.1.0-60");
  EXPECT_EQ(D::GetExecuteType(103), 2);
  // A status without a mapping row leaves the earlier command in place.
  D::SetTaskStatus(103, 0);
  D::SetCommand(103, "other");
  EXPECT_STREQ(D::GetCommand(103), "/bin/rpm -ev --nodeps qz3rte61-6.1.0-60");
  EXPECT_EQ(D::GetExecuteType(103), 0);
  EXPECT_EQ(D::GetMeta(103), 0);
  // Meta tasks run "true" and their meta operation.
  D::SetTaskStatus(1000, 2);
  D::SetCommand(1000);
  EXPECT_STREQ(D::GetCommand(1000), "true");
  EXPECT_EQ(D::GetMeta(1000), 102);
  D::SetTaskStatus(1000, 10);
  EXPECT_EQ(D::GetMeta(1000), 131);
  // A long value is never cut.
  std::string path(3000, 'p');
  D::SetTaskStatus(1050, 2);
  D::SetCommand(1050, path.c_str(), "en_US");
  EXPECT_EQ(std::string(D::GetCommand(1050)), path + "/doc/qz3insthtml en_US");
  D::ResetTaskProperty();
  EXPECT_STREQ(D::GetCommand(103), "");
  EXPECT_STREQ(D::GetCommand(1050), "");
}

// The arguments of a command: the format's words, each filled with its own values, so that a
// value with blanks or a pattern stays one argument.
TEST_F(Tasks, CommandArgumentsKeepEachValueWhole) {
  D::SetPlatform(128);
  D::SetTaskStatus(2235, 2);  // global registry variable QZ3COMM
  D::SetCommand(2235, "/usr/ZALqz3/V6.1", "QZ3COMM", "TCPIP IPXSPX");
  EXPECT_STREQ(D::GetCommand(2235), "/usr/ZALqz3/V6.1/instance/qz3iset -g QZ3COMM=TCPIP IPXSPX");
  EXPECT_EQ(D::GetCommandArguments(2235),
            (std::vector<std::string>{"/usr/ZALqz3/V6.1/instance/qz3iset", "-g", "QZ3COMM=TCPIP IPXSPX"}));
  D::SetTaskStatus(2110, 2);  // instance registry variable QZ3_PARALLEL_IO
  D::SetCommand(2110, "/r", "inst1", "QZ3_PARALLEL_IO", "*");
  EXPECT_EQ(D::GetCommandArguments(2110),
            (std::vector<std::string>{"/r/instance/qz3iset", "-i", "inst1", "QZ3_PARALLEL_IO=*"}));
  // A configuration parameter: a line for the owner's shell, through the helper of the
  // installer's directory, whose name stays one argument whatever it holds.
  D::SetTaskStatus(2004, 2);
  D::SetCommand(2004, "/media/QZ3 disc/install", "inst1", "CATALOG_NOAUTH", "'YES'");
  EXPECT_EQ(
      D::GetCommandArguments(2004),
      (std::vector<std::string>{"/media/QZ3 disc/install/qz3iexec", "inst1", ".", "sqllib/qz3profile;", "qz3",
                                "update", "dbm", "cfg", "using", "CATALOG_NOAUTH", "'YES';", "qz3", "terminate"}));
  D::SetTaskStatus(1000, 2);
  D::SetCommand(1000);
  EXPECT_EQ(D::GetCommandArguments(1000), (std::vector<std::string>{"true"}));
  D::ResetTaskProperty();
  EXPECT_TRUE(D::GetCommandArguments(2235).empty());
}

TEST_F(Tasks, PasswordsAreMaskedWhereverTheCommandIsShown) {
  D::SetTaskStatus(1029, 2);
  D::SetCommand(1029, "/m/install", "qz3inst1", "nwuser", "Secret#1");
  EXPECT_STREQ(D::GetCommand(1029),
               "/m/install/qz3iexec qz3inst1 . sqllib/qz3profile; qz3 register nwbindery user 'nwuser' password "
               "\\'Secret#1\\'; qz3 terminate");
  std::string shown = D::GetMaskedCommand(1029);
  EXPECT_EQ(shown.find("Secret#1"), std::string::npos);
  EXPECT_EQ(shown,
            "/m/install/qz3iexec qz3inst1 . sqllib/qz3profile; qz3 register nwbindery user 'nwuser' password "
            "\\'********\\'; qz3 terminate");
  // A command without a password is shown as it is.
  D::SetTaskStatus(1032, 2);
  D::SetCommand(1032, "/m/install", "qz3inst1");
  EXPECT_STREQ(D::GetMaskedCommand(1032), D::GetCommand(1032));
  EXPECT_STREQ(D::GetMaskedCommand(1031), "");
}

TEST_F(Tasks, PasswordsNeverReachTheTrace) {
  char dir[] = "/tmp/qz3tasktrcXXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/trace";
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(path.c_str());
  ASSERT_TRUE(QZ3ITrace::IsOn());
  D::SetTaskStatus(1030, 10);
  D::SetCommand(1030, "/m/install", "admin", "nwuser", "Secret#1");
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");
  std::stringstream trace;
  trace << std::ifstream(path).rdbuf();
  ::unlink(path.c_str());
  ::rmdir(dir);
  EXPECT_NE(trace.str().find("commandString"), std::string::npos) << trace.str();
  EXPECT_NE(trace.str().find("deregister nwbindery user 'nwuser' password \\'********\\'"), std::string::npos);
  EXPECT_EQ(trace.str().find("Secret#1"), std::string::npos);
}

TEST_F(Tasks, LocateCommandFollowsThePlatform) {
  D::SetPlatform(511);
  EXPECT_EQ(D::locateCommand(101), 0);  // the first row of 101 serves another platform
  D::SetPlatform(128);
  int row = D::locateCommand(101);
  EXPECT_EQ(D::commandTable[row].platform, 128);
  EXPECT_STREQ(D::commandTable[row].format, "/bin/rpm -ivh %s%s-6.1.0-60.i386.rpm");
  D::SetPlatform(511);  // a row remembered under Linux is not the first under 511
  EXPECT_EQ(D::locateCommand(101), 0);
  D::SetPlatform(128);
  EXPECT_EQ(D::locateCommand(-101), 37);
  EXPECT_EQ(D::locateCommand(101), row);
  EXPECT_EQ(D::locateCommand(-101), 37);
}

TEST_F(Tasks, LocateTaskRemembersWithoutChangingTheAnswer) {
  const TypeTaskID probes[] = {2275, 100, 2275, 100, 1031, 1031, 2275};
  for (TypeTaskID t : probes) EXPECT_EQ(D::taskProperty[D::locateTask(t)].taskID, t);
}

// Every task of the table is found at its first row from row 1, whatever was looked up before.
TEST_F(Tasks, LocateTaskFindsTheFirstRowOfEveryTask) {
  constexpr int end = D::taskRows - 1;
  for (int row = 1; row < end; ++row) {
    TypeTaskID task = D::taskProperty[row].taskID;
    int first = 1;
    while (D::taskProperty[first].taskID != task) ++first;
    EXPECT_EQ(D::locateTask(task), first) << task;
    EXPECT_EQ(D::locateTask(D::taskProperty[end - 1 - row / 2].taskID), end - 1 - row / 2);
    EXPECT_EQ(D::locateTask(task), first) << task;
  }
}

TEST(TasksDeathTest, UnknownCodesAreInternalErrors) {
  D::SetPlatform(128);
  EXPECT_EXIT(D::GetTaskStatus(4711), ::testing::ExitedWithCode(-1016 & 0xff), "");
  EXPECT_EXIT(D::locateCommand(4711), ::testing::ExitedWithCode(255), "");
  // -1024 has low bits 0: it ends with 255, not with success. The end row is never found.
  EXPECT_EXIT(D::locateCommand(0), ::testing::ExitedWithCode(255), "");
}

TEST(ItemTaskStatus, Rule) {
  struct Case {
    TypeStyle style;
    const char* defaultValue;
    const char* value;
    int touched;
    TypeStatus status;
  } cases[] = {
      {40, "YES", "YES", 0, 0},  {40, "YES", "NO", 0, 4},  {40, "NO", "YES", 0, 2},  {40, "", "NO", 1, 0},
      {-40, "", "YES", 0, 2},    {60, "YES", "NO", 0, 4},  {-60, "NO", "NO", 0, 0},  {50, "abc", "", 0, 4},
      {50, "", "abc", 0, 2},     {50, "abc", "abc", 0, 0}, {50, "abc", "abc", 1, 2}, {55, "abc", "xyz", 0, 11},
      {-55, "abc", "xyz", 1, 2}, {-50, "", "", 0, 0},      {30, "YES", "NO", 1, 11}, {70, "", "abc", 0, 11},
  };
  for (const Case& c : cases)
    EXPECT_EQ(D::itemTaskStatus(c.style, c.defaultValue, c.value, c.touched), c.status)
        << c.style << " '" << c.defaultValue << "' '" << c.value << "' " << c.touched;
}

TEST_F(Tasks, ItemTaskStatusReadsThePanelValues) {
  D d;
  ASSERT_EQ(D::GetStyle(12), 50);
  ASSERT_EQ(D::GetStyle(615), 60);
  D::SetDefaultValue(12, "");
  D::SetCommitValue(12, "/cdrom/");
  D::CommitValue();
  EXPECT_EQ(d.GetItemTaskStatus(12), 2);
  D::SetDefaultValue(615, "YES");
  D::DeselectCommitValue(615);
  EXPECT_EQ(d.GetItemTaskStatus(615), 4);
  D::SelectCommitValue(615);
  EXPECT_EQ(d.GetItemTaskStatus(615), 0);
  EXPECT_EQ(d.GetItemTaskStatus(14), 11);  // a button decides nothing
}
