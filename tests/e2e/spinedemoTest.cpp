// The demo of tools/demo: it loads the real texts from the build and shows the spine at work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using ::testing::HasSubstr;

TEST(spinedemo, RunsOnTheBuildsTexts) {
  const std::string command =
      std::string("cd '") + QZ3_BIN_DIR + "' && env -u QZ3IRCX -u QZ3ICAT ../tools/spinedemo 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, n);
  EXPECT_EQ(::pclose(pipe), 0) << output;
  EXPECT_THAT(output, HasSubstr("  took 13465004\n  took 1\n  took 2\n  took 15000\n  took 0"));
  EXPECT_THAT(output, HasSubstr("  took 4\n  took 7\n  took 6\n  took 0"));
  EXPECT_THAT(output, HasSubstr("Internal error: QZI1501E Command code, 4711, cannot be located."));
  for (const char* status : {"exit status 24\n", "exit status 255\n", "exit status 14\n"})
    EXPECT_THAT(output, HasSubstr(status));
}

}  // namespace
