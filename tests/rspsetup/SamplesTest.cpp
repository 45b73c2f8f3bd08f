// The sample response files of samples/: every keyword recognised and valid, every one known to
// the response table, every component known with a Linux package, and no password but a placeholder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "define/QZ3IDefinition.h"
#include "rspsetup/ResponseFile.h"

namespace {

const std::filesystem::path samples = QZ3_SOURCE_DIR "/samples";

TEST(Samples, OnePerProductFamily) {
  for (const char* name : {"client.rsp", "server-team.rsp", "server-site.rsp", "server-cluster.rsp",
                           "link-file-manager.rsp", "governor.rsp"})
    EXPECT_TRUE(std::filesystem::is_regular_file(samples / name)) << name;
}

TEST(Samples, EveryKeywordIsValidAndKnown) {
  QZ3IDefinition::SetPlatform(128);
  int files = 0;
  // Going through the directory instead of a list brings each added .rsp file under the same
  // checks.
  for (const auto& entry : std::filesystem::directory_iterator(samples)) {
    if (entry.path().extension() != ".rsp") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    ResponseFile file(entry.path().c_str());
    EXPECT_EQ(file.status, ResponseFile::statusValid) << name;
    EXPECT_GT(file.keywordCount, 0) << name;
    bool product = false;
    for (int i = 0; i < file.keywordCount; ++i) {
      keyword* k = file.getKeyword(i);
      const std::string line = name + ":" + std::to_string(k->getLineNumber()) + ": " + k->getName();
      EXPECT_EQ(k->getStatus(), keyword::statusValid) << line;
      EXPECT_NE(QZ3IDefinition::GetResponseCode(k->getName()), 0) << line << " is not in the response table";
      const std::string keywordName = k->getName();
      if (keywordName == "PROD") product = true;
      if (keywordName == "COMP") {
        const TypePackageCode package = QZ3IDefinition::GetResponsePackage(k->getValue());
        EXPECT_NE(package, 0) << line << " = " << k->getValue();
        // Code 0 has already failed above, so the package name is looked up only for a code that
        // was found.
        if (package != 0) {
          EXPECT_STRNE(QZ3IDefinition::GetPackageName(package), "") << line << " has no Linux package";
        }
      }
      // The length test must come first: for a name under 8 characters, size() - 8 wraps round to
      // a huge position and compare throws. Matching the ending catches the prefixed forms, such
      // as QZ3.PASSWORD, as well.
      if (keywordName.size() >= 8 && keywordName.compare(keywordName.size() - 8, 8, "PASSWORD") == 0) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(std::string(k->getValue()).rfind("ChangeMe", 0), 0u) << line << " is not a placeholder";
      }
    }
    EXPECT_TRUE(product) << name << " selects no product";
  }
  // Had the loop found no file, it would have checked nothing and passed; six is the number of
  // samples named in the test above.
  EXPECT_GE(files, 6);
}

}  // namespace
