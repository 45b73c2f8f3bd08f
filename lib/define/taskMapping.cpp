// How each task runs at each status: execution type, command code and meta code, generated
// from the patterns of the task families.
#include "define/QZ3IDefinition.h"

#include <cstddef>
#include <iterator>

namespace {

constexpr TypeMetaCode noMeta = -1;
constexpr TypeCommandCode trueCommand = 1;  // the command "true": nothing to run
constexpr TypeMetaCode undoOffset = 29;     // a meta task's undo code is its create code + 29

// One status of a family: how its tasks run at it.
struct Step {
  TypeStatus status;
  TypeExecution execution;
  TypeCommandCode command;
};

// clang-format off
// Package tasks 100 to 201: install, remove, query installed, query the medium, undo.
constexpr Step packageSteps[]  = {{2, 1, 101}, {4, 1, -101}, {8, 2, 102}, {9, 2, 103}, {10, 2, -101}};
// Documentation tasks 1050 to 1085: install or remove one language's HTML files.
constexpr Step documentSteps[] = {{2, 1, 104}, {4, 1, -104}, {10, 2, -104}};
// The links task 1049: create, remove, query, undo.
constexpr Step linkSteps[]     = {{2, 1, 106}, {4, 1, -106}, {8, 2, 107}, {10, 2, -106}};

// Tasks done inside the installer (groups, users, passwords, services): their create codes.
struct MetaTask { TypeTaskID task; TypeMetaCode create; };
constexpr MetaTask metaTasks[] = {
  {1001, 101}, {1000, 102}, {1002, 103}, {1023, 104}, {1024, 105}, {1006, 106}, {1005, 107},
  {1007, 108}, {1009, 110}, {1008, 111}, {1010, 112}, {1012, 114}, {1011, 115}, {1013, 116},
  {1025, 117}, {1015, 118}, {1014, 119}, {1016, 120}, {1026, 121}, {1021, 122}, {1020, 123},
  {1022, 124}, {1027, 125}, {1028, 126}, {1018, 127}, {1017, 128}, {1019, 129},
};

// Instance tasks run through the product's tools: their status 2 and status 10 commands.
struct InstanceTask { TypeTaskID task; TypeCommandCode create; TypeCommandCode undo; };
constexpr InstanceTask instanceTasks[] = {
  {1031, 1001, 1},    {1033, 1007, 1},    {1035, 1012, 1},    {1038, 1017, 1018}, {1039, 1019, 1021},
  {1041, 1022, 1027}, {1045, 1005, 1},    {1046, 1006, 1},    {1047, 1011, 1},    {1048, 1028, 1},
  {1029, 1031, 1032}, {1030, 1031, 1032}, {1004, 1029, 1},    {1003, 1030, 1},    {1042, 1030, 1},
  {1032, 1002, 1003}, {1034, 1008, 1009}, {1036, 1013, 1},    {1037, 1014, 1015}, {1040, 1020, 1},
  {1044, 1024, 1025}, {1043, 1023, 1026},
};

// Parameter and registry-variable tasks: one command sets them, "true" undoes them.
struct Settings { TypeTaskID first; TypeTaskID last; TypeCommandCode command; };
constexpr Settings settings[] = {
  {2000, 2067, 2003},  // instance parameters
  {2132, 2187, 2003},  // link-file manager parameters
  {2115, 2126, 2004},  // administration-server parameters
  {2068, 2114, 2001},  // instance registry variables
  {2127, 2131, 2001},  // administration-server registry variables
  {2188, 2223, 2001},  // link-file manager registry variables
  {2224, 2275, 2002},  // global registry variables
};
// clang-format on

// The one setting task that undoes with its own command.
constexpr TypeTaskID ownUndoTask = 2101;

constexpr auto makeTaskMapping() {
  std::array<QZ3IDefinition::TypeTaskMapping, QZ3IDefinition::taskMappingRows> rows{};
  std::size_t n = 0;
  auto family = [&](TypeTaskID first, TypeTaskID last, const auto& steps) {
    for (TypeTaskID task = first; task <= last; ++task)
      for (const Step& s : steps) rows[n++] = {task, s.status, s.execution, s.command, noMeta};
  };
  family(100, 201, packageSteps);
  family(1050, 1085, documentSteps);
  family(1049, 1049, linkSteps);
  for (const MetaTask& m : metaTasks) {
    rows[n++] = {m.task, 2, 1, trueCommand, m.create};
    rows[n++] = {m.task, 10, 2, trueCommand, m.create + undoOffset};
  }
  for (const InstanceTask& t : instanceTasks) {
    rows[n++] = {t.task, 2, 1, t.create, noMeta};
    rows[n++] = {t.task, 10, 2, t.undo, noMeta};
  }
  for (const Settings& s : settings)
    for (TypeTaskID task = s.first; task <= s.last; ++task) {
      rows[n++] = {task, 2, 1, s.command, noMeta};
      rows[n++] = {task, 10, 1, task == ownUndoTask ? s.command : trueCommand, noMeta};
    }
  rows[n] = {0, 11, 0, 1, -1};
  return rows;
}

// The patterns must give exactly the rows of the table, end row included.
constexpr std::size_t patternRows() {
  std::size_t n = 102 * std::size(packageSteps) + 36 * std::size(documentSteps) + std::size(linkSteps) +
                  2 * (std::size(metaTasks) + std::size(instanceTasks));
  for (const Settings& s : settings) n += 2 * static_cast<std::size_t>(s.last - s.first + 1);
  return n + 1;
}
static_assert(patternRows() == QZ3IDefinition::taskMappingRows);

}  // namespace

constinit const std::array<QZ3IDefinition::TypeTaskMapping, QZ3IDefinition::taskMappingRows>
    QZ3IDefinition::taskMapping = makeTaskMapping();
