// The installation log: spooling, echo, reading back, and files it must not follow.
#include "system/QZ3ILog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qz3logtestXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "qz3setup.log";
    QZ3IMessage::ClearMessage();
  }
  void TearDown() override {
    QZ3IMessage::ClearMessage();
    QZ3IMessage::ClearStringTable();
    fs::remove_all(dir);
  }
  fs::path dir;
  fs::path file;
};

// A log whose file runs out of space (here: a file-size limit of 4 KB): the first write that
// fails posts the file's error, once, and nothing more goes into the cut-off file; the echo
// goes on.
TEST_F(LogTest, AWriteThatFailsIsAUserLevelErrorWithTheFileName) {
  QZ3IMessage::SetStringCode("QZI1502E", "QZI1502E Cannot write %s.");
  QZ3ILog log;
  log.SpoolOn(file.c_str());
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4096;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string line(99, 'x');
  for (int i = 0; i < 50; ++i) {
    log.Log(line.c_str());
    log.Log();
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 7);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 6);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 0);  // once
  EXPECT_EQ(std::string(QZ3IMessage::GetErrorString()), "QZI1502E Cannot write " + file.string() + ".");
  QZ3IMessage::ClearErrorString();
  uintmax_t size = fs::file_size(file);
  EXPECT_LE(size, 4096u);
  // Space again: the file still takes nothing, so its gap is never hidden; the echo goes on.
  log.EchoOn();
  testing::internal::CaptureStdout();
  log.Log("after the gap\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "after the gap\n");
  EXPECT_EQ(fs::file_size(file), size);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 0);
  log.SpoolOff();
}

TEST_F(LogTest, TextGoesUnchangedToTheFileAndStandardOutput) {
  const char* text = "100% done: %s %d %n%%";
  QZ3ILog log;
  log.SpoolOn(file.c_str());
  log.EchoOn();
  testing::internal::CaptureStdout();
  log.Log(text);
  log.Log();
  std::string echoed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(echoed, std::string(text) + "\n");
  EXPECT_EQ(TempDir::Read(file), std::string(text) + "\n");  // flushed at once, still open

  log.EchoOff();
  testing::internal::CaptureStdout();
  log.Log("quiet");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  log.SpoolOff();
  EXPECT_EQ(TempDir::Read(file), std::string(text) + "\nquiet");
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);
}

TEST_F(LogTest, NothingIsWrittenWhenNeitherSpoolingNorEchoing) {
  QZ3ILog log;
  testing::internal::CaptureStdout();
  log.Log();
  log.Log("lost");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  log.SpoolOn(file.c_str());
  log.SpoolOff();
  log.Log("after");
  EXPECT_EQ(TempDir::Read(file), "");
}

TEST_F(LogTest, RetrieveReturnsTheWholeRun) {
  std::string longLine(3000, 'x');  // longer than one line read
  {
    std::ofstream old(file);
    old << "an earlier run\n";
  }
  QZ3ILog log;
  log.SpoolOn(file.c_str());  // truncates
  log.Log("first line");
  log.Log();
  log.Log(longLine.c_str());
  log.Log();
  EXPECT_EQ(std::string(log.Retrieve()), "first line\n" + longLine + "\n");  // while spooling
  log.Log("last");
  log.SpoolOff();
  EXPECT_EQ(std::string(log.Retrieve()), "first line\n" + longLine + "\nlast");
  EXPECT_EQ(QZ3IMessage::PeekMessage(), 0);
}

// A long log is read back for display in time: it grows by a line at a time.
TEST_F(LogTest, RetrieveOfALongLogTakesLinearTime) {
  std::string content;
  for (int i = 0; i < 300000; ++i) content += "line " + std::to_string(i) + "\n";
  QZ3ILog log;
  log.SpoolOn(file.c_str());
  log.Log(content.c_str());
  log.SpoolOff();
  auto start = std::chrono::steady_clock::now();
  std::string back = log.Retrieve();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(back, content);
}

TEST_F(LogTest, FilesThatCannotBeUsedAreUserLevelErrors) {
  QZ3IMessage::SetStringCode("QZI1502E", "QZI1502E Cannot open %s.");
  struct Case {
    const char* what;
    fs::path path;
  } cases[] = {
      {"no such directory", dir / "missing" / "qz3setup.log"},
      {"a planted link", dir / "link.log"},
      {"a directory", dir / "directory.log"},
      {"a second name of another file", dir / "hardlink.log"},
      {"a named pipe that someone reads", dir / "fifo.log"},
  };
  fs::path victim = dir / "victim";
  std::ofstream(victim) << "precious\n";
  fs::create_symlink(victim, dir / "link.log");
  fs::create_directory(dir / "directory.log");
  fs::create_hard_link(victim, dir / "hardlink.log");
  ASSERT_EQ(::mkfifo((dir / "fifo.log").c_str(), 0600), 0);
  // A reader holds the pipe open, so that opening it for writing would not fail by itself.
  int reader = ::open((dir / "fifo.log").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  for (const Case& c : cases) {
    QZ3ILog log;
    log.SpoolOn(c.path.c_str());
    EXPECT_FALSE(log.IsOpen()) << c.what;
    EXPECT_EQ(QZ3IMessage::GetMessage(), 7) << c.what;
    EXPECT_EQ(QZ3IMessage::GetMessage(), 6) << c.what;
    EXPECT_EQ(std::string(QZ3IMessage::GetErrorString()), "QZI1502E Cannot open " + c.path.string() + ".");
    log.Log("goes nowhere");  // spooling is on, but no file is open
    log.SpoolOff();
  }
  ::close(reader);
  EXPECT_EQ(TempDir::Read(victim), "precious\n");

  QZ3ILog log;
  log.SpoolOn(file.c_str());
  log.SpoolOff();
  fs::remove(file);
  EXPECT_EQ(std::string(log.Retrieve()), "");
  EXPECT_EQ(QZ3IMessage::GetMessage(), 7);
  EXPECT_EQ(QZ3IMessage::GetMessage(), 6);
  EXPECT_EQ(std::string(QZ3IMessage::GetErrorString()), "QZI1502E Cannot open " + file.string() + ".");
}

}  // namespace
