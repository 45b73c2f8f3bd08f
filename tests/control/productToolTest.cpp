// The tools that create the instance objects, held against the list of what each package
// carries (platform/product/carriers) and the package table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "control/QZ3IControl.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPlatform.h"

TEST(ProductTool, RowsAndTellingRows) {
  // Fatal on a mismatch, because rows 0 to 2 are read by index below.
  ASSERT_EQ(QZ3IControl::productToolRows, 3);
  const TypeProductTool* rows = QZ3IControl::productTool;
  EXPECT_EQ(rows[0].create, Item::CreateInstance);
  EXPECT_STREQ(rows[0].tool, "instance/qz3icrt");
  EXPECT_STREQ(rows[0].package, "qz3rte61");
  EXPECT_EQ(rows[1].create, Item::CreateAdminServer);
  EXPECT_STREQ(rows[1].package, "qz3mgs61");
  EXPECT_EQ(rows[2].create, Item::CreateLinkFileManager);
  EXPECT_STREQ(rows[2].tool, "instance/rvktcrt");
}

TEST(ProductTool, EachToolIsCarriedByItsPackage) {
  // Package names depend on the platform, so it is set before the package table is searched.
  QZ3IDefinition::SetPlatform(Platform::Linux);
  std::ifstream carriers(QZ3_SOURCE_DIR "/platform/product/carriers");
  ASSERT_TRUE(carriers);
  // The list is read once and parsed again for each tool. The extra parentheses around the first
  // iterator keep the line from being read as a function declaration.
  std::string text((std::istreambuf_iterator<char>(carriers)), std::istreambuf_iterator<char>());
  for (const TypeProductTool& row : QZ3IControl::productTool) {
    std::string tool = row.tool;
    // "instance/qz3icrt" is split at its slash into the directory "instance" and the file
    // "qz3icrt", which the list keeps in separate columns.
    std::string file = tool.substr(tool.find('/') + 1), directory = tool.substr(0, tool.find('/'));
    bool found = false, named = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string f, package, dir;
      // A line with fewer than three words is passed over. If a file is listed more than once, its
      // last line decides.
      if (words >> f >> package >> dir && f == file) found = package == row.package && dir == directory;
    }
    // Code 0 both starts the walk through the packages and marks its end.
    for (TypePackageCode code = QZ3IDefinition::GetPackageNext(0); code != 0;
         code = QZ3IDefinition::GetPackageNext(code))
      named = named || std::string(QZ3IDefinition::GetPackageName(code)) == row.package;
    EXPECT_TRUE(found) << row.tool << " is not carried by " << row.package << " in the carriers list";
    EXPECT_TRUE(named) << row.package << " is not in the package table";
  }
}
