// The commands' environment: the table's rows, and entries that are those rows alone whatever
// the installer's caller set.
#include "system/QZ3ICommandEnvironment.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/CallerEnvironment.h"

namespace {

using Source = QZ3ICommandEnvironment::Source;

std::vector<std::string> entries(QZ3ICommandEnvironment& environment) {
  std::vector<std::string> list;
  for (char* const* e = environment.Entries(); *e; ++e) list.emplace_back(*e);
  return list;
}

std::string rootHome() {
  const passwd* root = ::getpwuid(0);
  return root && root->pw_dir && *root->pw_dir ? root->pw_dir : "/root";
}

}  // namespace

// Each row names what it passes and why, once; the PATH is the system's own directories, each
// absolute and written by root alone, so that no one else can put a program in a command's way.
TEST(CommandEnvironment, TheRows) {
  struct Expected {
    const char* name;
    Source source;
    const char* value;
  } expected[] = {
      {"PATH", Source::Fixed, "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"},
      {"HOME", Source::RootHome, "/root"},
      {"LANG", Source::Own, nullptr},
  };
  ASSERT_EQ(QZ3ICommandEnvironment::rowCount, static_cast<int>(std::size(expected)));
  std::set<std::string> names;
  for (int i = 0; i < QZ3ICommandEnvironment::rowCount; ++i) {
    const auto& row = QZ3ICommandEnvironment::rows[i];
    EXPECT_STREQ(row.name, expected[i].name) << i;
    EXPECT_EQ(row.source, expected[i].source) << row.name;
    if (expected[i].value) {
      EXPECT_STREQ(row.value, expected[i].value) << row.name;
    } else {
      EXPECT_EQ(row.value, nullptr) << row.name;
    }
    ASSERT_NE(row.why, nullptr) << row.name;
    EXPECT_GT(std::string(row.why).size(), 10u) << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
  }
  std::string path = QZ3ICommandEnvironment::rows[0].value;
  size_t from = 0;
  for (;;) {
    size_t colon = path.find(':', from);
    std::string directory = path.substr(from, colon == std::string::npos ? colon : colon - from);
    ASSERT_EQ(directory.front(), '/') << directory;
    struct stat st {};
    if (::lstat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      EXPECT_EQ(st.st_uid, 0u) << directory;
      EXPECT_EQ(st.st_mode & 022, 0u) << directory;
    }
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
}

// Whatever the caller set (a start-up file for every shell, a preloaded library, a PATH of its
// own, the remote-login marks that make bash read ~/.bashrc, the installer's own secret), the
// entries are the rows and nothing else; LANG only when the installer has one.
TEST(CommandEnvironment, TheEntriesAreTheRowsWhateverTheCallerSet) {
  const std::string fixedPath = QZ3ICommandEnvironment::rows[0].value;
  struct Case {
    const char* name;
    const char* lang;  // nullptr: unset
    std::vector<std::string> expected;
  } cases[] = {
      {"WithALocale", "ja_JP.ujis", {"PATH=" + fixedPath, "HOME=" + rootHome(), "LANG=ja_JP.ujis"}},
      {"WithoutALocale", nullptr, {"PATH=" + fixedPath, "HOME=" + rootHome()}},
      {"WithAnEmptyLocale", "", {"PATH=" + fixedPath, "HOME=" + rootHome()}},
  };
  for (const Case& c : cases) {
    CallerEnvironment caller;
    caller.Set("LANG", c.lang);
    QZ3ICommandEnvironment environment;
    EXPECT_EQ(entries(environment), c.expected) << c.name;
    EXPECT_STREQ(environment.Find("PATH"), fixedPath.c_str()) << c.name;
    for (const char* name : CallerEnvironment::hostileNames) EXPECT_EQ(environment.Find(name), nullptr) << name;
  }
}

// A program is found in the table's PATH only: never through the caller's, never in the
// current directory.
TEST(CommandEnvironment, ProgramsAreFoundInTheCommandsPath) {
  CallerEnvironment caller;
  QZ3ICommandEnvironment environment;
  const std::string sh = environment.Locate("sh");
  ASSERT_FALSE(sh.empty());
  EXPECT_EQ(sh.front(), '/');
  EXPECT_EQ(sh.substr(sh.size() - 3), "/sh");
  EXPECT_EQ(environment.Locate("/bin/sh"), "/bin/sh");
  EXPECT_EQ(environment.Locate("./here"), "./here");
  EXPECT_EQ(environment.Locate(caller.PlantedName()), "");
  EXPECT_EQ(environment.Locate(""), "");
  // The tests' own stand-ins, first in the commands' PATH until they put the table's back.
  QZ3ICommandEnvironment::SetPath("/qz3-stand-ins:/usr/bin:/bin");
  QZ3ICommandEnvironment forTests;
  EXPECT_STREQ(forTests.Find("PATH"), "/qz3-stand-ins:/usr/bin:/bin");
  QZ3ICommandEnvironment::SetPath("");
  QZ3ICommandEnvironment again;
  EXPECT_STREQ(again.Find("PATH"), QZ3ICommandEnvironment::rows[0].value);
}
