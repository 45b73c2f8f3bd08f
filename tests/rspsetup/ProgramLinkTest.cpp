// Both installers find the protocol library beside themselves, then in the product's library
// directory, and never through the current directory; the programs carry the C++ run-time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string dynamicSection(const std::string& program) {
  std::string command = "readelf -d " + program + " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string all;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) all += line;
  ::pclose(pipe);
  return all;
}

std::string runpath(const std::string& program) {
  std::string all = dynamicSection(program);
  size_t at = all.find("path: [");
  if (at == std::string::npos) return "";
  at += 7;
  return all.substr(at, all.find(']', at) - at);
}

}  // namespace

TEST(ProgramLink, LibrarySearchPath) {
  for (const char* program : {"qz3rspsetup", "qz3setup"})
    EXPECT_EQ(runpath(std::string(QZ3_BIN_DIR) + "/" + program), "$ORIGIN:/usr/ZALqz3/V6.1/lib") << program;
}

// Linked in, so that each start maps and binds no C++ library (the sanitizer builds keep the
// shared one).
TEST(ProgramLink, CxxRuntimeLinkedIn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "sanitizer build";
#endif
  for (const char* program : {"qz3rspsetup", "qz3setup", "qz3rspcheck"}) {
    std::string all = dynamicSection(std::string(QZ3_BIN_DIR) + "/" + program);
    ASSERT_NE(all.find("libc.so.6"), std::string::npos) << program;
    for (const char* library : {"libstdc++.so", "libgcc_s.so"})
      EXPECT_EQ(all.find(library), std::string::npos) << program << " needs " << library;
  }
}
