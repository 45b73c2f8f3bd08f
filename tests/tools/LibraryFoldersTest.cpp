// The libraries' folders: one library a folder, in the link order that lib/CMakeLists.txt lists,
// and no source of a library includes a header of a library after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folders of "foreach(sub ...)" in lib/CMakeLists.txt, in their order.
std::vector<std::string> linkOrder() {
  const std::string text = readFile(fs::path(QZ3_SOURCE_DIR) / "lib/CMakeLists.txt");
  const std::string head = "foreach(sub ";
  const size_t at = text.find(head);
  if (at == std::string::npos) return {};
  std::istringstream words(text.substr(at + head.size(), text.find(')', at) - at - head.size()));
  std::vector<std::string> folders;
  for (std::string w; words >> w;) folders.push_back(w);
  return folders;
}

}  // namespace

TEST(LibraryFolders, AreTheLinkOrderAndNoIncludeRunsUpward) {
  const std::vector<std::string> order = linkOrder();
  ASSERT_EQ(order, (std::vector<std::string>{"core", "define", "system", "config", "screen", "control"}));
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;

  // Every folder of lib/ is one of them, with a list that names its library alone.
  for (const auto& entry : fs::directory_iterator(fs::path(QZ3_SOURCE_DIR) / "lib")) {
    if (!entry.is_directory()) continue;
    const std::string folder = entry.path().filename();
    EXPECT_TRUE(rank.count(folder)) << "lib/" << folder << " is no library of the link order";
    const std::string list = readFile(entry.path() / "CMakeLists.txt");
    EXPECT_NE(list.find("qz3_library(" + folder), std::string::npos) << "lib/" << folder;
    EXPECT_EQ(list.find("EXCLUDE"), std::string::npos) << "lib/" << folder << " leaves out files of its own";
  }

  int includes = 0;
  for (const std::string& folder : order) {
    for (const auto& entry : fs::directory_iterator(fs::path(QZ3_SOURCE_DIR) / "lib" / folder)) {
      const std::string ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::istringstream lines(readFile(entry.path()));
      for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#include \"", 0) != 0) continue;
        const std::string name = line.substr(10, line.find('"', 10) - 10);
        if (name.find('/') == std::string::npos) continue;  // the platform's own, as protocfg.h
        const std::string target = name.substr(0, name.find('/'));
        ++includes;
        ASSERT_TRUE(rank.count(target)) << entry.path() << ": " << line;
        EXPECT_LE(rank[target], rank[folder]) << entry.path() << " includes upward: " << line;
      }
    }
  }
  EXPECT_GT(includes, 100);
}
