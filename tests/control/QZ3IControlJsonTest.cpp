// The controller's JSON documents: a run's outcome, written afresh beside the log (never
// through what was planted at its name), with the tasks in the order they ran.
#include "control/QZ3IControl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "define/QZ3ITask.h"

namespace {

using nlohmann::json;

bool inSandbox() { return std::getenv("QZ3_SANDBOX") != nullptr; }

std::string Read(const char* path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Outcome : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!inSandbox() || ::geteuid() != 0) GTEST_SKIP() << "writes /tmp/qz3setup.json as root: sandbox only";
    ::unlink(QZ3IControl::outcomeFile);
    QZ3IDefinition::ResetTaskProperty();
  }
  void TearDown() override {
    ::unlink(QZ3IControl::outcomeFile);
    ::unlink("/tmp/qz3setup.target");
    QZ3IDefinition::ResetTaskProperty();
  }
};

// What was planted at the name is replaced, not written through: a link to another file, a
// file of another user's; the new file is root's, mode 0600, of one name.
TEST_F(Outcome, IsMadeAfreshWhateverLiesAtItsName) {
  const struct {
    const char* name;
    const char* plant;
  } plants[] = {
      {"nothing", ":"},
      {"a link", "echo kept >/tmp/qz3setup.target; ln -s /tmp/qz3setup.target /tmp/qz3setup.json"},
      {"another user's file",
       "echo old >/tmp/qz3setup.json; chown nobody /tmp/qz3setup.json; chmod 0666 /tmp/qz3setup.json"},
  };
  for (const auto& p : plants) {
    SCOPED_TRACE(p.name);
    ::unlink(QZ3IControl::outcomeFile);
    ASSERT_EQ(std::system(p.plant), 0);
    QZ3IControl control;
    EXPECT_EQ(control.WriteOutcome(QZ3IControl::exitCompleted, "qz3rspsetup", "/tmp/.qz3inst.rsp"), 1);
    struct stat st {};
    ASSERT_EQ(::lstat(QZ3IControl::outcomeFile, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_nlink, 1u);
    json d = json::parse(Read(QZ3IControl::outcomeFile), nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d.at("program"), "qz3rspsetup");
    EXPECT_EQ(d.at("file"), "/tmp/.qz3inst.rsp");
    EXPECT_EQ(d.at("exit_status"), 0);
    if (std::string(p.name) == "a link") {
      EXPECT_EQ(Read("/tmp/qz3setup.target"), "kept\n");
    }
  }
  // No fresh name is left beside it.
  EXPECT_EQ(std::system("ls /tmp/qz3setup.json.?????? >/dev/null 2>&1"), 512);
}

// The tasks in the order they ran (not the table's), each with its time; then those taken on but
// never begun, in table order, without one; hidden tasks and those not taken on are left out.
TEST_F(Outcome, ListsTheTasksInTheOrderTheyRan) {
  QZ3IControl control;
  QZ3IControl::NoteRunStart();
  QZ3IDefinition::SetTaskStatus(Task::InstanceUser, TaskStatus::Done);
  QZ3IDefinition::SetTaskStatus(Task::FirstPackage, TaskStatus::Undone);
  QZ3IDefinition::SetTaskStatus(Task::CreateInstance, TaskStatus::Failed);
  QZ3IDefinition::SetTaskStatus(Task::StartInstance, TaskStatus::Cancelled);
  QZ3IDefinition::SetTaskStatus(Task::SampleDatabase, TaskStatus::Run);
  const double now = static_cast<double>(::time(nullptr));
  QZ3IControl::NoteTaskTime(Task::FirstPackage, now, 0.25);
  QZ3IControl::NoteTaskTime(Task::InstanceUser, now, 0.5);
  QZ3IControl::NoteTaskTime(Task::CreateInstance, now, 1.0);
  ASSERT_EQ(control.WriteOutcome(QZ3IControl::exitFailed, "qz3setup", nullptr), 1);
  json d = json::parse(Read(QZ3IControl::outcomeFile), nullptr, false);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d.at("file"), nullptr);
  EXPECT_EQ(d.at("exit_status"), 2);
  const struct {
    TypeTaskID task;
    const char* status;
    json seconds;
  } expected[] = {
      {Task::FirstPackage, "undone", 0.25},        {Task::InstanceUser, "succeeded", 0.5},
      {Task::CreateInstance, "failed", 1.0},       {Task::SampleDatabase, "not run", nullptr},
      {Task::StartInstance, "cancelled", nullptr},
  };
  const json& tasks = d.at("tasks");
  ASSERT_EQ(tasks.size(), std::size(expected)) << tasks.dump(2);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(tasks[i].at("task"), static_cast<int>(expected[i].task)) << i;
    EXPECT_EQ(tasks[i].at("status"), expected[i].status) << i;
    EXPECT_EQ(tasks[i].at("seconds"), expected[i].seconds) << i;
    EXPECT_EQ(tasks[i].at("started").is_null(), expected[i].seconds.is_null()) << i;
  }
  EXPECT_LE(d.at("started").get<std::string>(), d.at("ended").get<std::string>());
}

}  // namespace
