// System information: host, release and platform, name service, date.
#include "system/QZ3ISystem.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "define/QZ3IDefinition.h"
#include "system/QZ3IShell.h"

namespace fs = std::filesystem;

namespace {

// Whether `text` holds a time of day such as "10:05:59".
bool hasClockTime(const std::string& text) {
  // The cast keeps the argument in the range isdigit accepts, since a plain char above 127 may be
  // negative.
  auto digit = [&](size_t at) { return std::isdigit(static_cast<unsigned char>(text[at])) != 0; };
  auto digits = [&](size_t at) { return digit(at) && digit(at + 1); };
  // A time takes eight characters, with digit pairs at i, i + 3 and i + 6, so i + 7 is the last
  // index read. Adding 8 to i rather than subtracting it from size() keeps a text shorter than
  // eight from wrapping around; it simply never enters the loop.
  for (size_t i = 0; i + 8 <= text.size(); ++i)
    if (digits(i) && text[i + 2] == ':' && digits(i + 3) && text[i + 5] == ':' && digits(i + 6)) return true;
  return false;
}

// Expected values: 2 once nis_cachemgr appears, with or without ypbind, 1 for ypbind alone, 0 for
// neither. The match is a plain, case-sensitive substring search over the whole list.
TEST(QZ3ISystem, NameServiceFromTheProcessList) {
  const char* header = "USER  PID %CPU %MEM    VSZ   RSS TTY STAT START   TIME COMMAND\n";
  struct Case {
    std::string processes;
    int expected;
    // clang-format off
  } cases[] = {
      {"", 0},
      {"root 1 0.0 0.1 16 9 ? Ss 10:00 0:01 /sbin/init\n", 0},
      {"root 412 0.0 0.0 22 2 ? Ss 10:00 0:00 /usr/sbin/ypbind -no-dbus\n", 1},
      {"root 400 0.0 0.0 22 2 ? Ss 10:00 0:00 /usr/sbin/nis_cachemgr\n"
       "root 412 0.0 0.0 22 2 ? Ss 10:00 0:00 /usr/sbin/ypbind\n", 2},  // both managers
      {"root 412 0.0 0.0 22 2 ? Ss 10:00 0:00 /usr/sbin/ypbind\n"
       "root 400 0.0 0.0 22 2 ? Ss 10:00 0:00 nis_cachemgr -i\n", 2},  // order does not matter
      {"bob 777 0.0 0.0 9 1 pts/0 S+ 10:05 0:00 vi notes-on-ypbinding.txt\n", 1},  // inside a word
      {"bob 778 0.0 0.0 9 1 pts/0 S+ 10:05 0:00 grep YPBIND\n", 0},  // case matters
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(QZ3ISystem::nameService((header + c.processes).c_str()), c.expected) << c.processes;
  // A null list counts as one that names no manager.
  EXPECT_EQ(QZ3ISystem::nameService(nullptr), 0);
}

// Digits are read up to the first other character, so "6.1.0-18-amd64" gives 6, and a text that
// does not start with a digit gives 0. Twenty nines stop at 999999999, which still fits a 32-bit
// int.
TEST(QZ3ISystem, ReleaseIsItsLeadingNumber) {
  struct Case {
    const char* text;
    int expected;
    // clang-format off
  } cases[] = {{"2.2.14", 2}, {"2.0.36", 2}, {"6.1.0-18-amd64", 6}, {"10.4", 10}, {"", 0}, {"x1", 0},
               {"99999999999999999999", 999999999}};
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(QZ3ISystem::releaseNumber(c.text), c.expected) << c.text;
}

TEST(QZ3ISystem, InitializeReadsThisMachine) {
  // mkdtemp replaces the X's in place, so this must be a writable array; afterwards it holds the
  // directory's real name.
  char pattern[] = "/tmp/qz3systemtestXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  QZ3IShell::SetSwapFile((std::string(pattern) + "/swap").c_str());

  {  // the objects end before the swap file is set back
    QZ3ISystem system;
    system.Initialize();
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_STREQ(system.GetHostName(), names.nodename);
    EXPECT_EQ(QZ3IDefinition::GetRelease(), QZ3ISystem::releaseNumber(names.release));
    EXPECT_EQ(QZ3IDefinition::GetPlatform(), 128);

    // The expected value comes from a process list taken here, so the test holds whether or not
    // this machine runs a name service.
    QZ3IShell shell;
    shell.Prepare("ps aux");
    shell.Execute(3);
    int expected = QZ3ISystem::nameService(shell.GetExecuteOutput());
    EXPECT_EQ(QZ3ISystem::SecurityPasswd(), expected);
    EXPECT_EQ(QZ3ISystem::SecurityGroup(), expected);
    EXPECT_EQ(QZ3ISystem::SecurityServices(), expected);
    EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);

    std::string date = system.GetNLDate();
    EXPECT_TRUE(hasClockTime(date)) << date;
    EXPECT_EQ(date.back(), '\n');  // as it came
  }

  // The swap file path is static and outlives the test, so it is set back for the tests that
  // follow.
  QZ3IShell::SetSwapFile("/tmp/.qz3inst.swap");
  fs::remove_all(pattern);
}

// Boot-up runs before the lock is taken: it must not touch the swap file, which may hold the
// output of another installer's command.
TEST(QZ3ISystem, InitializeLeavesTheSwapFileAlone) {
  char pattern[] = "/tmp/qz3systemtestXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string swap = std::string(pattern) + "/swap";
  QZ3IShell::SetSwapFile(swap.c_str());
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // Initialize runs.
  std::ofstream(swap) << "another installer's output\n";
  {
    QZ3ISystem system;
    system.Initialize();
  }
  std::ifstream in(swap);
  // Stream-buffer iterators keep whitespace, so the final newline is compared too.
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "another installer's output\n");
  QZ3IShell::SetSwapFile("/tmp/.qz3inst.swap");
  fs::remove_all(pattern);
}

}  // namespace
