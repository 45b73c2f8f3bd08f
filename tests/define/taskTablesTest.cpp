// The task, task-mapping and command tables: their counts, order and the rows others rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "define/QZ3IDefinition.h"

using D = QZ3IDefinition;

namespace {

// Linear search over the whole table that returns a reference to the first match. An unknown task
// gives a reference to an empty placeholder row instead, so a caller compares taskID before it
// trusts the other members.
const D::TypeTaskProperty& taskRow(TypeTaskID task) {
  for (const D::TypeTaskProperty& row : D::taskProperty)
    if (row.taskID == task) return row;
  // Static, so that the reference returned still refers to a live object after the call.
  static const D::TypeTaskProperty none{};
  return none;
}

// Gives the row number of a task, leaving out row 0 and the last of the taskRows rows. An unknown
// task gives -1, which fails a test for an index greater than 0 as well as one for a particular
// place.
int taskIndex(TypeTaskID task) {
  for (int i = 1; i < D::taskRows - 1; ++i)
    if (D::taskProperty[i].taskID == task) return i;
  return -1;
}

}  // namespace

TEST(TaskProperty, HoldsEveryTaskOnceBetweenPlaceholderAndEndRow) {
  // The count is an ASSERT because the lines below read row 465 directly: a shorter table must end
  // the test here.
  ASSERT_EQ(std::size(D::taskProperty), 466u);
  EXPECT_EQ(D::taskProperty[0].taskID, 0);
  EXPECT_EQ(D::taskProperty[465].taskID, 0);
  std::set<TypeTaskID> ids;
  // The set drops repeats, so 464 distinct IDs from the 464 inner rows prove that no task stands
  // twice.
  for (int i = 1; i < 465; ++i) ids.insert(D::taskProperty[i].taskID);
  EXPECT_EQ(ids.size(), 464u);
  EXPECT_EQ(ids.count(0), 0u);
  // Every task of 100-201, 1000-1085 and 2000-2275 is there.
  for (TypeTaskID t = 100; t <= 201; ++t) EXPECT_EQ(ids.count(t), 1u) << t;
  for (TypeTaskID t = 1000; t <= 1085; ++t) EXPECT_EQ(ids.count(t), 1u) << t;
  // The three ranges hold 102 + 86 + 276 = 464 IDs, which is the size of the set, so together with
  // the checks above they leave no room for a task outside them.
  for (TypeTaskID t = 2000; t <= 2275; ++t) EXPECT_EQ(ids.count(t), 1u) << t;
}

TEST(TaskProperty, ComesInTheOrderOfExecution) {
  // The package tasks, then documentation and links, then each instance object's tasks.
  const TypeTaskID order[] = {100,  101,  102,  103,  104,  105,  106,  107,  108,  112,  125,  114,
                              115,  116,  117,  109,  110,  111,  113,  118,  124,  126,  201,  1050,
                              1071, 1072, 1085, 1049, 1009, 1008, 1010, 1001, 1000, 1002, 1024, 1031,
                              1023, 1045, 1046, 1029, 2000, 2114, 1004, 1003, 1032, 1006, 1005, 1007,
                              1033, 1047, 1030, 2115, 2131, 1034, 1012, 1011, 1013, 1035, 1025, 2132,
                              2223, 1036, 1037, 1015, 1014, 1016, 1026, 1018, 1017, 1019, 1021, 1020,
                              1022, 1038, 1039, 1040, 1028, 1041, 1027, 1048, 1042, 1044, 1043, 2224,
                              2275};
  // Starting at 0, the placeholder's row, makes the first task checked lie behind it.
  int last = 0;
  for (TypeTaskID t : order) {
    int i = taskIndex(t);
    // Only the relative order is checked: other rows may stand between two listed tasks. A task
    // missing from the table has index -1 and fails here too.
    EXPECT_GT(i, last) << "task " << t;
    last = i;
  }
  // The two ends are fixed exactly, since the loop above would accept any rows before 100 or after
  // 2275.
  EXPECT_EQ(D::taskProperty[1].taskID, 100);
  EXPECT_EQ(D::taskProperty[464].taskID, 2275);
}

TEST(TaskProperty, TellingRows) {
  struct Case {
    TypeTaskID task;
    int severity;
    std::string label;
    TypePanelID reference;
    TypeTaskGroup group;
  } cases[] = {
      {100, -1, "P_RTX", 72, 100},
      {101, -1, "P_QZ3CONVUCS", 74, 100},  // not the package's empty label
      {103, -1, "P_QZ3RTE", 177, 100},
      {122, -1, "", 0, 100},  // a package task without a package
      {132, -1, "P_QZ3ADTSP", 428, 100},
      {133, -1, "P_MSGEN", 447, 100},
      {135, -1, "P_MSGFRI", 451, 100},
      {144, -1, "P_MSGJAE", 469, 100},
      {166, -1, "P_DOCHTEN", 525, 100},
      {201, -1, "P_DOCWHSV", 595, 100},
      {1050, 0, "L_SUMMARY_DOCHTEN", 525, 101},
      {1071, 0, "L_SUMMARY_DOCHTNL", 567, 101},
      {1072, 0, "L_SUMMARY_DOCWHEN", 64, 101},
      {1073, 0, "L_SUMMARY_DOCWHFR", 571, 101},
      {1085, 0, "L_SUMMARY_DOCWHSV", 595, 101},
      {1049, -1, "L_SUMMARY_LN", 430, 100},
      {1009, -2, "MSP_I_L_GNAME", 696, 1001},
      {1002, -2, "", 647, 1001},
      {1031, -2, "L_SUMMARY_INSTANCE", 615, 1000},
      {1029, -2, "MSPPI_I_L_REGISTER", 840, 1000},
      {2000, 0, "AGENTPRI", 1052, 1000},
      {2018, 0, "DIAGLEVEL", 1070, 1000},
      {2078, 0, "QZ3COMM", 1130, 1000},
      {1032, 0, "L_SUMMARY_INSTANCE_START", 769, 1000},
      {1007, -2, "", 675, 1003},
      {1047, -2, "L_SUMMARY_DBM_IPX", 783, 1002},
      {2115, 0, "AUTHENTICATION", 1167, 1002},
      {2131, 0, "QZ3PRIORITIES", 1183, 1002},
      {1034, 0, "L_SUMMARY_TOOL_START", 621, 1002},
      {1013, -2, "", 731, 1005},
      {1025, -2, "", 827, 1004},
      {2223, 0, "RVKT_PORT", 1275, 1004},
      {1036, -2, "L_SUMMARY_FILEREF_SETUP", 627, 1004},
      {1037, 0, "L_SUMMARY_FILEREF_START", 627, 1004},
      {1015, -2, "MSP_I_L_GNAME", 0, 1007},
      {1026, -2, "", 0, 1006},
      {1022, -2, "", 960, 1007},
      {1038, -2, "L_SUMMARY_GVA_T", 42, 1006},
      {1048, -2, "L_SUMMARY_DBM_TCP", 1019, 1006},
      {1042, 0, "L_SUMMARY_GVS_NEW_AUTO", 1021, 1006},
      {1043, -2, "L_SUMMARY_GVS_T", 910, 1006},
      {2224, 0, "QZ3ACCOUNT", 1276, 2000},
      {2260, 0, "QZ3_HASH_JOIN", 1312, 2000},
      {2275, 0, "QZ3_STRIPED_CONTAINERS", 1327, 2000},
  };
  for (const Case& c : cases) {
    const D::TypeTaskProperty& row = taskRow(c.task);
    // Ends the test for a task that is not in the table, before the members of the placeholder row
    // are compared.
    ASSERT_EQ(row.taskID, c.task);
    EXPECT_EQ(row.severity, c.severity) << c.task;
    // Converted to std::string so that the text is compared and not an address.
    EXPECT_EQ(std::string(row.label), c.label) << c.task;
    EXPECT_EQ(row.reference, c.reference) << c.task;
    EXPECT_EQ(row.group, c.group) << c.task;
  }
}

TEST(TaskProperty, SettingTasksAreDecidedByTaskMinus948) {
  for (TypeTaskID t = 2000; t <= 2275; ++t) {
    // Task 2000 has reference 1052 and task 2275 has 1327. Inserting a setting task means moving
    // both number ranges alike.
    EXPECT_EQ(taskRow(t).reference, t - 948) << t;
    EXPECT_NE(std::string(taskRow(t).label), "") << t;
  }
}

TEST(TaskMapping, CountsAndEndRow) {
  // 1272 mappings and the end row. The counts by status below add up to the same: 464 + 139 + 103
  // + 102 + 464 = 1272, so no mapping has a status other than 2, 4, 8, 9 or 10.
  ASSERT_EQ(D::taskMapping.size(), 1273u);
  const D::TypeTaskMapping& end = D::taskMapping.back();
  EXPECT_EQ(end.task, 0);
  EXPECT_EQ(end.status, 11);
  EXPECT_EQ(end.execution, 0);
  EXPECT_EQ(end.command, 1);
  EXPECT_EQ(end.meta, -1);
  // No (task, status) has two rows, and every mapped task is a task of the table.
  std::set<std::pair<TypeTaskID, TypeStatus>> keys;
  std::map<TypeStatus, int> byStatus;
  // Stops one short of the size to leave out the end row, whose task 0 is not in the task table
  // and would fail the check on taskIndex.
  for (std::size_t i = 0; i + 1 < D::taskMapping.size(); ++i) {
    const D::TypeTaskMapping& r = D::taskMapping[i];
    // insert() reports false in second when the pair is there already, which is how a duplicate
    // row shows.
    EXPECT_TRUE(keys.insert({r.task, r.status}).second) << r.task << "/" << r.status;
    EXPECT_GT(taskIndex(r.task), 0) << r.task;
    ++byStatus[r.status];
  }
  // The addends are families of tasks: 102 for 100-201, 36 for 1050-1085, 1 for 1049, 27 with a
  // meta code, 22 for the rest of 1000-1048, and 276 for 2000-2275. A new task changes its
  // family's addend in each status that the family runs at.
  EXPECT_EQ(byStatus[2], 102 + 36 + 1 + 27 + 22 + 276);
  EXPECT_EQ(byStatus[4], 102 + 36 + 1);
  EXPECT_EQ(byStatus[8], 102 + 1);
  EXPECT_EQ(byStatus[9], 102);
  EXPECT_EQ(byStatus[10], 102 + 36 + 1 + 27 + 22 + 276);
}

TEST(TaskMapping, TellingRows) {
  struct Case {
    TypeTaskID task;
    TypeStatus status;
    TypeExecution execution;
    TypeCommandCode command;
    TypeMetaCode meta;
  } cases[] = {
      {100, 2, 1, 101, -1},   {100, 4, 1, -101, -1},  {100, 8, 2, 102, -1},   {100, 9, 2, 103, -1},
      {201, 10, 2, -101, -1}, {1050, 2, 1, 104, -1},  {1085, 4, 1, -104, -1}, {1071, 10, 2, -104, -1},
      {1049, 2, 1, 106, -1},  {1049, 4, 1, -106, -1}, {1049, 8, 2, 107, -1},  {1049, 10, 2, -106, -1},
      {1001, 2, 1, 1, 101},   {1001, 10, 2, 1, 130},  {1009, 2, 1, 1, 110},   {1019, 10, 2, 1, 158},
      {1031, 2, 1, 1001, -1}, {1031, 10, 2, 1, -1},   {1038, 10, 2, 1018, -1}, {1029, 2, 1, 1031, -1},
      {1030, 10, 2, 1032, -1}, {1042, 2, 1, 1030, -1}, {1043, 10, 2, 1026, -1}, {2000, 2, 1, 2003, -1},
      {2000, 10, 1, 1, -1},   {2187, 2, 1, 2003, -1}, {2115, 2, 1, 2004, -1}, {2068, 2, 1, 2001, -1},
      {2101, 10, 1, 2001, -1}, {2102, 10, 1, 1, -1},  {2223, 2, 1, 2001, -1}, {2275, 2, 1, 2002, -1},
  };
  for (const Case& c : cases) {
    int row = D::locateTaskMapping(c.task, c.status);
    // A pair without a row gives -1, which must not be used as an index in the lines below.
    ASSERT_GE(row, 0) << c.task << "/" << c.status;
    EXPECT_EQ(D::taskMapping[row].execution, c.execution) << c.task << "/" << c.status;
    EXPECT_EQ(D::taskMapping[row].command, c.command) << c.task << "/" << c.status;
    EXPECT_EQ(D::taskMapping[row].meta, c.meta) << c.task << "/" << c.status;
  }
  // Statuses that a family does not run at have no row.
  EXPECT_EQ(D::locateTaskMapping(1050, 8), -1);
  EXPECT_EQ(D::locateTaskMapping(1031, 4), -1);
  EXPECT_EQ(D::locateTaskMapping(2000, 4), -1);
  // Status 11 stands in the end row under task 0, so a search for it with a real task must still
  // find nothing.
  EXPECT_EQ(D::locateTaskMapping(1003, 11), -1);
}

TEST(TaskMapping, MetaUndoIsCreatePlus29) {
  int metaTasks = 0;
  for (const D::TypeTaskMapping& r : D::taskMapping) {
    // Starts from the status 2 rows alone; the status 10 row of the same task is looked up from
    // there. Rows with meta -1 have no code to pair.
    if (r.status != 2 || r.meta == -1) continue;
    ++metaTasks;
    int undo = D::locateTaskMapping(r.task, 10);
    ASSERT_GE(undo, 0);
    // Task 1001 has 101 at status 2 and 130 at status 10; task 1019 has 158 at status 10, hence
    // 129 at status 2. With the bounds below, the second range, 130-158, begins just after the
    // first and never overlaps it.
    EXPECT_EQ(D::taskMapping[undo].meta, r.meta + 29) << r.task;
    EXPECT_GE(r.meta, 101);
    EXPECT_LE(r.meta, 129);
  }
  // Keeps the test from passing without having compared anything, should the filter above match no
  // row.
  EXPECT_EQ(metaTasks, 27);
}

TEST(CommandTable, CountsOrderAndMasks) {
  // 84 commands and the end row, which the next line reads by its fixed index.
  ASSERT_EQ(std::size(D::commandTable), 85u);
  const D::TypeCommand& end = D::commandTable[84];
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.platform, 0);
  EXPECT_STREQ(end.format, "true");
  // Codes in row order, each with its masks.
  // clang-format off
  std::vector<std::pair<TypeCommandCode, std::vector<TypePlatform>>> expected = {
      {101, {1, 2, 4, 24, 32, 64, 128, 256}}, {103, {3, 4, 24, 32, 64, 128, 256}}, {104, {511}},
      {102, {3, 4, 24, 32, 64, 128, 256}},    {106, {511}},  {107, {3, 4, 24, 32, 64, 128, 256}},
      {-101, {1, 2, 4, 24, 32, 64, 128, 256}}, {-104, {3, 4, 24, 32, 64, 128, 256}}, {-106, {511}}};
  // clang-format on
  for (TypeCommandCode c : {1001, 1002, 1003, 1004, 1007, 1008, 1009, 1010}) expected.push_back({c, {511}});
  // 1011 is not in this run of codes: its row comes later, after 1006, and the order of the list
  // is the order of the rows.
  for (TypeCommandCode c = 1012; c <= 1027; ++c) expected.push_back({c, {511}});
  for (TypeCommandCode c : {1005, 1006, 1011, 1028, 1029, 1030, 1031, 1032, 2001, 2002, 2003, 2004, 1})
    expected.push_back({c, {511}});
  int row = 0;
  for (const auto& [code, masks] : expected)
    for (TypePlatform mask : masks) {
      EXPECT_EQ(D::commandTable[row].code, code) << "row " << row;
      // A mask is a sum of platform bits: 3 covers 1 and 2, 24 covers 8 and 16, and 511 covers all
      // nine bits from 1 to 256. The masks listed for a code share no bit, so a platform finds at
      // most one row for it.
      EXPECT_EQ(D::commandTable[row].platform, mask) << "row " << row;
      ++row;
    }
  // The nine codes listed with their masks take 47 rows and the 37 others one each, which makes 84
  // and leaves row 84 to the end row.
  EXPECT_EQ(row, 84);
}

TEST(CommandTable, LinuxFormats) {
  struct Case {
    TypeCommandCode code;
    const char* format;
    // clang-format off
  } cases[] = {
      {101, "/bin/rpm -ivh %s%s-6.1.0-60.i386.rpm"},
      {-101, "/bin/rpm -ev --nodeps %s-6.1.0-60"},
      {102, "/bin/rpm -q %s-6.1.0-60"},
      {103, "/bin/ls -d %s/%s"},
      {104, "%s/doc/qz3insthtml %s"},
      {-104, "/bin/rm -rf %s/doc/%s/html"},
      {107, "/bin/ls -L /usr/lib/libqz3.so"},
      {1020, "%s/qz3iexec %s . sqllib/qz3profile; xgvsetup -D %s -g %s -n %s -t %s -r %s -l %s%s%s"},
      {1028, "%s/qz3iexec %s . sqllib/qz3profile; qz3 update dbm cfg using svcename %s; qz3set -i %s "
             "qz3comm=%s; qz3 terminate"},
      {1031, "%s/qz3iexec %s . sqllib/qz3profile; qz3 register nwbindery user '%s' password \\'%s\\'; qz3 "
             "terminate"},
      {2002, "%s/instance/qz3iset -g %s=%s"},
      {1, "true"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Stays null when no row of the code has bit 128, the platform whose formats are listed above.
    const D::TypeCommand* linux = nullptr;
    for (const D::TypeCommand& row : D::commandTable)
      if (row.code == c.code && (row.platform & 128)) {
        linux = &row;
        break;
      }
    ASSERT_NE(linux, nullptr) << c.code;
    EXPECT_STREQ(linux->format, c.format) << c.code;
  }
  // Every program is started by its absolute path (a directory slot, or a fixed path), never
  // through the current directory or PATH: "true" alone runs nothing of the system's.
  for (const D::TypeCommand& row : D::commandTable) {
    // Takes the format up to its first blank, or whole if it has none: "%s/doc/qz3insthtml %s"
    // gives "%s/doc/qz3insthtml".
    std::string program(row.format, std::strcspn(row.format, " "));
    if (program.empty() || program == "true") continue;
    // rfind with position 0 can match only at the start, so it serves as a test for the prefix
    // "%s/".
    EXPECT_TRUE(program[0] == '/' || program.rfind("%s/", 0) == 0) << row.code << ": " << row.format;
  }
  // The password slot of the NetWare commands is framed by a backslash and a quote each side.
  for (const D::TypeCommand& row : D::commandTable) {
    if (row.code != 1031 && row.code != 1032) continue;
    // \x5c is the backslash, so the text sought is \'%s\'. The user slot of 1031, framed by plain
    // quotes, does not satisfy it.
    EXPECT_NE(std::string(row.format).find("\x5c'%s\x5c'"), std::string::npos) << row.code;
  }
}
