// The installation source checked before any change (see QZ3IControl.h): the package files
// that the planned tasks install, the tools that the objects asked for need, and the programs
// that the planned tasks start.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "control/QZ3IControl.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "define/QZ3ITask.h"

namespace {

// A file that can be read: a regular file (through links) that this process may open.
bool readable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// A program that can be started: a regular file (through links) that this process may run.
bool runnable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

int QZ3IControl::VerifyPackageFiles() {
  QZ3ITrace::Scope trace("QZ3IControl::VerifyPackageFiles()");
  sourceMessage = "";
  std::string missing;
  for (TypePackageCode code = GetPackageNext(0); code != 0; code = GetPackageNext(code)) {
    TypeTaskID task = GetPackageTask(code);
    if (GetTaskStatus(task) != TaskStatus::Run) continue;
    // The file that rpm is given: the last word of the task's command.
    const std::vector<std::string>& words = GetCommandArguments(task);
    if (words.empty() || readable(words.back())) continue;
    std::string name = words.back().substr(words.back().rfind('/') + 1);
    QZ3ITrace::String("missing", name.c_str());
    missing += missing.empty() ? name : " " + name;
  }
  if (missing.empty()) return 1;
  TypeVString source = GetValue(Item::SourcePath);
  sourceMessage = ExpandString("QZI1541E", source, missing.c_str());
  return 0;
}

int QZ3IControl::VerifyHelperPrograms() {
  QZ3ITrace::Scope trace("QZ3IControl::VerifyHelperPrograms()");
  sourceMessage = "";
  const std::string releaseTree = std::string(QZ3IInstance::GetReleaseDirectory()) + "/";
  std::string named = " ";  // each program once, however many tasks start it
  for (TypeTaskID task = Task::FirstPackage; task != 0; task = GetTaskNext(task)) {
    if (GetTaskStatus(task) != TaskStatus::Run || IsHidden(task)) continue;
    const std::vector<std::string>& words = GetCommandArguments(task);
    if (words.empty() || words.front().empty() || words.front()[0] != '/') continue;
    const std::string& program = words.front();
    if (program.rfind(releaseTree, 0) == 0 || runnable(program)) continue;
    if (named.find(" " + program + " ") != std::string::npos) continue;
    named += program + " ";
    QZ3ITrace::String("cannot start", program.c_str());
    if (sourceMessage.IsNotNull()) sourceMessage += "\n";
    sourceMessage += TypeVString(ExpandString("QZI1543E", program.c_str())).Print();
  }
  return sourceMessage.IsNull() ? 1 : 0;
}

int QZ3IControl::VerifyProductTools() {
  QZ3ITrace::Scope trace("QZ3IControl::VerifyProductTools()");
  sourceMessage = "";
  for (const TypeProductTool& row : productTool) {
    if (!IsSelected(row.create)) continue;
    std::string tool = std::string(releaseDirectory) + "/" + row.tool;
    if (::access(tool.c_str(), X_OK) == 0) continue;
    int carried = 0;
    for (TypePackageCode code = GetPackageNext(0); code != 0; code = GetPackageNext(code)) {
      if (TypeVString(GetPackageName(code)) != row.package) continue;
      carried =
          carried || product.IsPackageInstalled(code) || GetTaskStatus(GetPackageTask(code)) == TaskStatus::Run;
    }
    if (carried) continue;
    QZ3ITrace::String("no tool", tool.c_str());
    TypeVString object = ExpandString(row.label);
    if (sourceMessage.IsNotNull()) sourceMessage += "\n";
    sourceMessage += TypeVString(ExpandString("QZI1542E", object, tool.c_str(), row.package)).Print();
  }
  return sourceMessage.IsNull() ? 1 : 0;
}
