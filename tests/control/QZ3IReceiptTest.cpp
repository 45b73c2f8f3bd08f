// Receipts on disk: made afresh in root's own directory, never through a link, read back only
// while root's alone; and the table of the objects that a removal stops and drops.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "control/QZ3IControl.h"
#include "control/QZ3IReceipt.h"
#include "define/QZ3ITask.h"

namespace {

// Each test gets its own scratch tree under /tmp. SetUp only names dir, four levels below base,
// and leaves making it to the test, so that Create has to build the missing parents itself.
class Receipt : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "receipts are root's: run as root (the sandbox)";
    char templ[] = "/tmp/qz3receipt.XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    base = templ;
    dir = base + "/var/lib/qz3/receipts";
  }
  void TearDown() override {
    // TearDown runs even after SetUp skipped or mkdtemp failed; base is then still empty and there
    // is nothing to remove.
    if (!base.empty()) std::system(("rm -rf '" + base + "'").c_str());
  }
  static std::string mode(const std::string& path) {
    struct stat st {};
    // lstat looks at the name itself and doesn't follow a link, so "none" means that not even a
    // dangling link is there. A root-owned file of mode 0600 gives "600 0".
    if (::lstat(path.c_str(), &st) != 0) return "none";
    char text[16];
    std::snprintf(text, sizeof text, "%o %d", static_cast<unsigned>(st.st_mode & 07777), static_cast<int>(st.st_uid));
    return text;
  }
  std::string base, dir;
};

TEST_F(Receipt, IsMadeAfreshPrivateAndNamedByItsTime) {
  QZ3IReceipt first, second;
  first.document = {{"left", {100, 1000}}};
  std::string why;
  ASSERT_TRUE(first.Create(dir, "20270103T234512Z", why)) << why;
  EXPECT_EQ(first.path, dir + "/20270103T234512Z-01.json");
  EXPECT_EQ(mode(dir), "700 0");
  EXPECT_EQ(mode(base + "/var/lib/qz3"), "755 0");
  EXPECT_EQ(mode(first.path), "600 0");
  // A second run in the same second gets the next number; a link planted under a name is passed
  // over, never written through.
  ASSERT_EQ(::symlink((base + "/target").c_str(), (dir + "/20270103T234512Z-02.json").c_str()), 0);
  second.document = {{"left", {101}}};
  ASSERT_TRUE(second.Create(dir, "20270103T234512Z", why)) << why;
  EXPECT_EQ(second.path, dir + "/20270103T234512Z-03.json");
  // The link's target never existed, so a file here would show that Create had written through the
  // link.
  EXPECT_EQ(mode(base + "/target"), "none");
  // The planted link -02 is left out of the list, and the names come in order and without their
  // directory.
  EXPECT_EQ(QZ3IReceipt::List(dir), (std::vector<std::string>{"20270103T234512Z-01.json", "20270103T234512Z-03.json"}));

  QZ3IReceipt read;
  ASSERT_TRUE(read.Read(first.path, why)) << why;
  EXPECT_EQ(read.document["left"], nlohmann::ordered_json({100, 1000}));
  // Written again: the whole file replaced, still private.
  read.document["left"] = nlohmann::ordered_json::array();
  // Rewrite goes to the path that Read was given. A third object then reads the file, so the check
  // sees the disk and not the memory of the one that wrote it.
  ASSERT_TRUE(read.Rewrite(why)) << why;
  QZ3IReceipt again;
  ASSERT_TRUE(again.Read(first.path, why)) << why;
  EXPECT_TRUE(again.document["left"].empty());
  EXPECT_EQ(mode(first.path), "600 0");
}

TEST_F(Receipt, IsReadOnlyWhileRootsAlone) {
  QZ3IReceipt made;
  made.document = {{"left", {100}}};
  std::string why;
  ASSERT_TRUE(made.Create(dir, "20270103T234512Z", why)) << why;
  const std::string file = made.path;
  struct Case {
    const char* name;
    std::string shell;  // makes the receipt or its directory unfit
  } cases[] = {
      {"readable by others", "chmod 0644 '" + file + "'"},
      {"another user's", "chown 1:1 '" + file + "'"},
      {"a link", "mv '" + file + "' '" + base + "/elsewhere' && ln -s '" + base + "/elsewhere' '" + file + "'"},
      {"no JSON", "printf 'not json' >'" + file + "'"},
      {"a directory open to others", "chmod 0755 '" + dir + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the case before left behind: the link's target and the directory's mode.
    // Otherwise a Read could fail for an earlier case's reason.
    std::system(("rm -f '" + base + "/elsewhere'; chmod 0700 '" + dir + "'").c_str());
    // Must give a fit receipt again even where the last case left a file of user 1 or a link under
    // this name.
    ASSERT_TRUE(made.Rewrite(why)) << why;
    ASSERT_EQ(std::system(c.shell.c_str()), 0);
    QZ3IReceipt read;
    // Emptied so that a reason found after Read is this Read's own, not one left from an earlier
    // case.
    why.clear();
    EXPECT_FALSE(read.Read(file, why));
    EXPECT_FALSE(why.empty());
  }
}

TEST_F(Receipt, DirectoryOfAnotherUserIsNeverUsed) {
  // Only the last directory goes to user 1; its parents stay root's, so the refusal is about the
  // receipts directory itself.
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "' && chown 1:1 '" + dir + "'").c_str()), 0);
  QZ3IReceipt r;
  r.document = {{"left", {100}}};
  std::string why;
  EXPECT_FALSE(r.Create(dir, "20270103T234512Z", why));
  EXPECT_NE(why.find("not a directory of root's"), std::string::npos) << why;
  EXPECT_TRUE(QZ3IReceipt::List(dir).empty());
}

// Needs no files and no root, hence no fixture. The sequence has two digits, and nothing may stand
// before or after the name, neither a path nor the .new ending.
TEST(ReceiptName, IsTheTimeAndASequence) {
  struct Case {
    const char* name;
    int is;
  } cases[] = {{"20270103T234512Z-01.json", 1}, {"20270103T234512Z-1.json", 0}, {"20270103T234512Z.json", 0},
               {"2027010xT234512Z-01.json", 0}, {".20270103T234512Z-01.json.new", 0}, {"../20270103T2345Z-01.json", 0}};
  for (const Case& c : cases) EXPECT_EQ(QZ3IReceipt::IsReceiptName(c.name), c.is) << c.name;
}

TEST(ObjectCreation, EachRowIsAnObjectThatTheToolsMake) {
  // A row added to the table has to be counted here too; the checks by index below also rely on
  // the order of the first two rows.
  ASSERT_EQ(QZ3IControl::objectCreationRows, 6);
  const TypeObjectCreation* rows = QZ3IControl::objectCreation;
  EXPECT_EQ(rows[0].task, Task::CreateInstance);
  EXPECT_EQ(rows[0].start, Task::StartInstance);
  EXPECT_EQ(rows[0].drop, 1004);  // qz3idrop
  EXPECT_EQ(rows[1].task, Task::CreateAdminServer);
  EXPECT_EQ(rows[1].drop, 1010);  // mgsidrop
  for (const TypeObjectCreation& row : QZ3IControl::objectCreation) {
    EXPECT_NE(QZ3IInstance::locateInstanceObject(row.type), nullptr);
    // A row has a task that starts its object exactly when its running text isn't empty. That text
    // is read in every row, so it may be empty but not null.
    EXPECT_EQ(row.start == 0, *row.running == 0) << row.task;
  }
}

}  // namespace
