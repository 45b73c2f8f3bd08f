// The example inventory of deploy/ansible: its hosts bear the names tools/testhosts gives its
// hosts, so that the example, the README and the fleet cases speak of the same machines.
#include <gtest/gtest.h>

#include <fstream>
// GCC 12 warns of an uninitialised std::function inside <regex> when the sanitizers are on: a
// false alarm in the library's own code.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <string>
#include <vector>

TEST(DeployExample, TheInventoryNamesTheTestHosts) {
  std::ifstream in(QZ3_SOURCE_DIR "/deploy/ansible/inventory.ini");
  ASSERT_TRUE(in) << "deploy/ansible/inventory.ini";
  std::vector<std::string> hosts;
  std::string group;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      group = line;
      continue;
    }
    if (group == "[qz3_servers]") hosts.push_back(line.substr(0, line.find(' ')));
  }
  ASSERT_FALSE(hosts.empty());
  // tools/testhosts numbers its hosts from 1, qz3host1 .. qz3hostN.
  for (std::size_t i = 0; i < hosts.size(); ++i) EXPECT_EQ(hosts[i], "qz3host" + std::to_string(i + 1));
  std::ifstream testhosts(QZ3_SOURCE_DIR "/tools/testhosts");
  std::string tool((std::istreambuf_iterator<char>(testhosts)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(std::regex_search(tool, std::regex(R"(name=qz3host\$1 )"))) << "tools/testhosts names its hosts so";
}
