// The developer trace: off without QZ3ITRC, exact indented lines, a file only root can read
// that no planted name in /tmp can redirect.
#include "core/QZ3ITrace.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/TempDir.h"

namespace {

class QZ3ITraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("QZ3ITRC");
    hadSetting = old != nullptr;
    if (old) oldSetting = old;
    ::setenv("QZ3ITRC", "1", 1);
    path = dir.Path("qz3setup.trc");
  }
  void TearDown() override {
    QZ3ITrace::Stop();
    if (hadSetting)
      ::setenv("QZ3ITRC", oldSetting.c_str(), 1);
    else
      ::unsetenv("QZ3ITRC");
  }

  TempDir dir;
  std::string path;
  bool hadSetting = false;
  std::string oldSetting;
};

TEST_F(QZ3ITraceTest, OffWithoutASetting) {
  for (const char* setting : {static_cast<const char*>(nullptr), ""}) {
    if (setting)
      ::setenv("QZ3ITRC", setting, 1);
    else
      ::unsetenv("QZ3ITRC");
    QZ3ITrace::Start(path.c_str());
    EXPECT_FALSE(QZ3ITrace::IsOn());
    {
      QZ3ITrace::Scope scope("QZ3IIO::Open(,)");
      QZ3ITrace::Log("line %d", 1);
    }
    QZ3ITrace::Stop();
    EXPECT_NE(::access(path.c_str(), F_OK), 0)
        << "a file was created with QZ3ITRC " << (setting ? "empty" : "unset");
  }
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(nullptr);
  EXPECT_FALSE(QZ3ITrace::IsOn());
  QZ3ITrace::Start(dir.Path("no/such/dir/trace").c_str());  // cannot be created: stays off
  EXPECT_FALSE(QZ3ITrace::IsOn());
}

TEST_F(QZ3ITraceTest, NestedEntriesAndExitsIndentByDepth) {
  QZ3ITrace::Start(path.c_str());
  ASSERT_TRUE(QZ3ITrace::IsOn());
  {
    QZ3ITrace::Scope outer("QZ3IControl::BootupSystem()");
    {
      QZ3ITrace::Scope inner("QZ3IDefinition::SetTaskStatus(,)");
      QZ3ITrace::Integer("taskID", 1031);
      QZ3ITrace::Integer("status", 1);
      {
        QZ3ITrace::Scope innermost("QZ3IIO::Open(,)");
        QZ3ITrace::String("command", "rpm -q %s 100%");
      }
    }
    QZ3ITrace::Log("%s", "back at depth one");
  }
  QZ3ITrace::Log("Terminating...");
  QZ3ITrace::Stop();
  EXPECT_EQ(TempDir::Read(path),
            "+- ENTRY into <QZ3IControl::BootupSystem()>\n"
            "| +- ENTRY into <QZ3IDefinition::SetTaskStatus(,)>\n"
            "| | taskID = (int) '1031'\n"
            "| | status = (int) '1'\n"
            "| | +- ENTRY into <QZ3IIO::Open(,)>\n"
            "| | | command = (str) 'rpm -q %s 100%'\n"
            "| | +- EXIT from <QZ3IIO::Open(,)>\n"
            "| +- EXIT from <QZ3IDefinition::SetTaskStatus(,)>\n"
            "| back at depth one\n"
            "+- EXIT from <QZ3IControl::BootupSystem()>\n"
            "Terminating...\n");
}

TEST_F(QZ3ITraceTest, LinesAreOnDiskAtOnceAndStopResetsTheDepth) {
  QZ3ITrace::Start(path.c_str());
  QZ3ITrace::Entry("QZ3Installer::QZ3Installer()");  // left open, as an internal error leaves it
  EXPECT_EQ(TempDir::Read(path), "+- ENTRY into <QZ3Installer::QZ3Installer()>\n");
  QZ3ITrace::Stop();
  EXPECT_FALSE(QZ3ITrace::IsOn());
  QZ3ITrace::Start(path.c_str());  // truncates and starts at depth 0
  QZ3ITrace::Integer("rc", -1);
  QZ3ITrace::Exit("QZ3IIO::Open(,)");  // an unmatched exit never goes below depth 0
  QZ3ITrace::Integer("rc", 0);
  QZ3ITrace::Stop();
  EXPECT_EQ(TempDir::Read(path), "rc = (int) '-1'\n+- EXIT from <QZ3IIO::Open(,)>\nrc = (int) '0'\n");
}

TEST_F(QZ3ITraceTest, TheFileIsReadableByItsOwnerAlone) {
  mode_t old = ::umask(0);
  QZ3ITrace::Start(path.c_str());
  ::umask(old);
  ASSERT_TRUE(QZ3ITrace::IsOn());
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  QZ3ITrace::Stop();

  // A trace of an earlier run, left readable by all, is truncated and closed to others.
  ASSERT_EQ(::chmod(dir.Write("qz3setup.trc", "old run\n").c_str(), 0644), 0);
  QZ3ITrace::Start(path.c_str());
  ASSERT_TRUE(QZ3ITrace::IsOn());
  QZ3ITrace::Log("new run");
  QZ3ITrace::Stop();
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(TempDir::Read(path), "new run\n");
}

// Someone plants a name at the trace path before root starts: a symbolic link or a hard
// link to a precious file, or a FIFO. The trace stays off and the file stays whole.
TEST_F(QZ3ITraceTest, APlantedNameIsNeverWrittenThrough) {
  std::string victim = dir.Write("shadow", "root:$6$hash:19000:0:99999:7:::\n");
  ASSERT_EQ(::chmod(victim.c_str(), 0640), 0);
  struct Plant {
    const char* kind;
    int (*make)(const char* target, const char* at);
  } plants[] = {
      {"symbolic link", [](const char* t, const char* at) { return ::symlink(t, at); }},
      {"dangling symbolic link", [](const char*, const char* at) { return ::symlink("/nonexistent/qz3", at); }},
      {"hard link", [](const char* t, const char* at) { return ::link(t, at); }},
      {"fifo", [](const char*, const char* at) { return ::mkfifo(at, 0666); }},
      {"directory", [](const char*, const char* at) { return ::mkdir(at, 0755); }},
  };
  for (const Plant& p : plants) {
    ASSERT_EQ(p.make(victim.c_str(), path.c_str()), 0) << p.kind;
    QZ3ITrace::Start(path.c_str());
    EXPECT_FALSE(QZ3ITrace::IsOn()) << p.kind;
    QZ3ITrace::Log("written through the %s", p.kind);
    QZ3ITrace::Stop();
    EXPECT_EQ(TempDir::Read(victim), "root:$6$hash:19000:0:99999:7:::\n") << p.kind;
    struct stat st;
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << p.kind;
    if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
  }
  EXPECT_NE(::access("/nonexistent/qz3", F_OK), 0);
}

TEST_F(QZ3ITraceTest, SecretShowsNoPassword) {
  QZ3ITrace::Start(path.c_str());
  QZ3ITrace::Secret("password", "Pa55w0rd!");
  QZ3ITrace::Secret("password", "");
  QZ3ITrace::Secret("password", nullptr);
  QZ3ITrace::Stop();
  std::string trace = TempDir::Read(path);
  EXPECT_EQ(trace.find("Pa55"), std::string::npos);
  EXPECT_EQ(trace,
            "password = (str) '********'\n"
            "password = (str) '********'\n"
            "password = (str) '********'\n");
}

// An installer refused because another runs must not truncate that one's trace: a deferred
// trace holds its lines until the program claims the file, and drops them without a claim.
TEST_F(QZ3ITraceTest, ADeferredTraceTouchesItsFileOnlyWhenClaimed) {
  dir.Write("qz3setup.trc", "the running installer's trace\n");
  QZ3ITrace::Defer(path.c_str());
  ASSERT_TRUE(QZ3ITrace::IsOn());
  {
    QZ3ITrace::Scope scope("QZ3IControl::BootupSystem()");
    QZ3ITrace::Integer("rc", 1);
  }
  QZ3ITrace::Stop();
  EXPECT_EQ(TempDir::Read(path), "the running installer's trace\n");

  QZ3ITrace::Defer(path.c_str());
  {
    QZ3ITrace::Scope scope("QZ3IControl::BootupSystem()");
    QZ3ITrace::Integer("rc", 1);
  }
  QZ3ITrace::Claim();
  QZ3ITrace::Integer("after", 2);
  QZ3ITrace::Stop();
  EXPECT_EQ(TempDir::Read(path),
            "+- ENTRY into <QZ3IControl::BootupSystem()>\n| rc = (int) '1'\n"
            "+- EXIT from <QZ3IControl::BootupSystem()>\nafter = (int) '2'\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
