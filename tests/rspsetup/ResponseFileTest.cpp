// Reading response files: order, duplicates, bad keywords, checks across keywords, trust.
#include "rspsetup/ResponseFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

namespace {

// A response file read from the given text through a stream.
struct Parsed {
  // The stream is handed on without a rewind, so it stands after the written text when the
  // constructor gets it. The line numbers expected in these tests, counted from 1, hold only if
  // reading begins at the start of the stream.
  explicit Parsed(const std::string& text) {
    stream = std::tmpfile();
    std::fputs(text.c_str(), stream);
    file = std::make_unique<ResponseFile>(stream);
  }
  // The stream is closed here, so a ResponseFile built on a stream must leave it open. This body
  // runs before the members are destroyed, so the destructor of the ResponseFile must not use the
  // stream either.
  ~Parsed() { std::fclose(stream); }
  ResponseFile* operator->() { return file.get(); }
  std::FILE* stream;
  std::unique_ptr<ResponseFile> file;
};

}  // namespace

TEST(ResponseFile, KeepsRepeatableKeywordsInOrder) {
  Parsed f("PROD = SERVER_SITE\n  # comment\nprod=CLIENT_ADMIN\n");
  ASSERT_EQ(f->keywordCount, 2);
  EXPECT_STREQ(f->getKeyword(0)->getValue(), "SERVER_SITE");
  EXPECT_STREQ(f->getKeyword(1)->getValue(), "CLIENT_ADMIN");
  EXPECT_EQ(f->getKeyword(1)->getLineNumber(), 3);
  EXPECT_EQ(f->status, 0);
  // The second argument picks the occurrence, counted from 0, among the keywords of that name,
  // compared without regard to letter case. With two entries, occurrence 2 gives -1.
  EXPECT_EQ(f->getKeywordIndex("prod", 0), 0);
  EXPECT_EQ(f->getKeywordIndex("prod", 1), 1);
  EXPECT_EQ(f->getKeywordIndex("prod", 2), -1);
  EXPECT_EQ(f->getKeywordIndex(nullptr, 0), -1);
  EXPECT_EQ(f->getKeyword(2), nullptr);
  EXPECT_EQ(f->getKeyword(-1), nullptr);
}

// A keyword that may not repeat keeps one entry: the later line replaces both the value and the
// line number, and the lower-case spelling counts as the same name.
TEST(ResponseFile, LaterLineWins) {
  Parsed f("INSTALL_SOURCE_PATH=/a\ninstall_source_path = /b\n");
  ASSERT_EQ(f->keywordCount, 1);
  EXPECT_STREQ(f->getKeyword(0)->getValue(), "/b");
  EXPECT_EQ(f->getKeyword(0)->getLineNumber(), 2);
}

TEST(ResponseFile, BadKeywordsAndTheirCount) {
  // Bad lines are stored and counted too, and the file's status follows the entries left at the
  // end: 9 then 3 leaves one good entry and status 0, while 3 then 9 leaves one bad entry and
  // status 1. An empty value stores nothing and is no error.
  struct {
    const char* text;
    int count;
    int status;
  } cases[] = {
      {"QZ3.DIAGLEVEL=9\n", 1, 1},
      {"NO_SUCH_KEYWORD=1\n", 1, 1},
      {"QZ3.DIAGLEVEL=\n", 0, 0},
      {"QZ3.DIAGLEVEL=9\nQZ3.DIAGLEVEL=3\n", 1, 0},  // the bad one replaced by a good one
      {"QZ3.DIAGLEVEL=3\nQZ3.DIAGLEVEL=9\n", 1, 1},
      {"garbage line\n", 1, 1},
      {"\n\n   \n# x\n", 0, 0},
  };
  for (const auto& c : cases) {
    Parsed f(c.text);
    EXPECT_EQ(f->keywordCount, c.count) << c.text;
    EXPECT_EQ(f->status, c.status) << c.text;
  }
  Parsed f("a=1\nb=2\nc=3\nd=4\ne=5\nf=6\nNO_SUCH_KEYWORD=1\n");
  EXPECT_EQ(f->getKeyword("NO_SUCH_KEYWORD", 0)->getLineNumber(), 7);
}

TEST(ResponseFile, LinesAsRead) {
  Parsed f("# head\r\nNO_SUCH = 1 ** note\n\nQZ3.DIAGLEVEL=3");
  EXPECT_STREQ(f->getLine(1), "# head");
  EXPECT_STREQ(f->getLine(2), "NO_SUCH = 1 ** note");
  EXPECT_STREQ(f->getLine(3), "");
  EXPECT_STREQ(f->getLine(4), "QZ3.DIAGLEVEL=3");  // the last line without a line end
  EXPECT_STREQ(f->getLine(0), "");
  EXPECT_STREQ(f->getLine(5), "");
  EXPECT_STREQ(f->getLine(-1), "");
}

TEST(ResponseFile, OverlongLineCountsAsSeveral) {
  // The first line has 15 + 1100 = 1115 characters and takes up two line numbers, so the keyword
  // on the second physical line is reported at 3.
  std::string text = "QZ3.DIAGLEVEL=3" + std::string(1100, ' ') + "\nQZ3.SVCENAME=x\n";
  Parsed f(text);
  ASSERT_NE(f->getKeyword("QZ3.SVCENAME", 0), nullptr);
  EXPECT_EQ(f->getKeyword("QZ3.SVCENAME", 0)->getLineNumber(), 3);
}

TEST(ResponseFile, ChecksAcrossKeywords) {
  // A conflict marks each keyword that takes part in it, not just the last one. Two values of 6
  // each stay under MAXAGENTS=10 but make 12 together, so all three are invalid. In the FCM row
  // 300 anchors exceed 200, while 150 connects fit and stay valid.
  struct {
    const char* text;
    const char* invalid;  // names that end up invalid, blank separated
    int status;
  } cases[] = {
      {"QZ3.MAXAGENTS=10\nQZ3.MAXCAGENTS=20\n", "QZ3.MAXAGENTS QZ3.MAXCAGENTS", 1},
      {"QZ3.MAXAGENTS=10\nQZ3.MAXCAGENTS=5\n", "", 0},
      {"QZ3.MAXAGENTS=10\nQZ3.MAXCAGENTS=20\nQZ3.MAXDARI=30\n", "QZ3.MAXAGENTS QZ3.MAXCAGENTS QZ3.MAXDARI", 1},
      {"QZ3.MAXAGENTS=10\nQZ3.MAX_COORDAGENTS=6\nQZ3.NUM_INITAGENTS=6\n",
       "QZ3.MAXAGENTS QZ3.MAX_COORDAGENTS QZ3.NUM_INITAGENTS", 1},
      {"QZ3.MAXAGENTS=10\nQZ3.MAX_COORDAGENTS=-1\nQZ3.NUM_INITAGENTS=6\n", "", 0},
      {"QZ3.MAXAGENTS=10\nQZ3.MAX_COORDAGENTS=-1\nQZ3.NUM_INITAGENTS=6\nQZ3.MAXCAGENTS=5\n",
       "QZ3.MAX_COORDAGENTS QZ3.MAXCAGENTS", 1},
      {"QZ3.MAX_COORDAGENTS=-1\nQZ3.MAXCAGENTS=500\n", "", 0},
      {"QZ3.MAX_COORDAGENTS=4\nQZ3.MAXDARI=5\n", "QZ3.MAX_COORDAGENTS QZ3.MAXDARI", 1},
      {"QZ3.FCM_NUM_RQB=200\nQZ3.FCM_NUM_ANCHORS=300\nQZ3.FCM_NUM_CONNECT=150\n",
       "QZ3.FCM_NUM_RQB QZ3.FCM_NUM_ANCHORS", 1},
      {"MAXAGENTS=10\nMAXCAGENTS=20\n", "MAXAGENTS MAXCAGENTS", 1},  // unknown names anyway
  };
  for (const auto& c : cases) {
    Parsed f(c.text);
    EXPECT_EQ(f->status, c.status) << c.text;
    std::string invalid;
    for (int i = 0; i < f->keywordCount; ++i)
      if (f->getKeyword(i)->getStatus() != 0)
        invalid += std::string(invalid.empty() ? "" : " ") + f->getKeyword(i)->getName();
    EXPECT_EQ(invalid, c.invalid) << c.text;
  }
  // The values have 200 and 4 + 60 = 64 characters, 264 together, and both entries are marked. A
  // refused value is status 2 on the keyword but status 1 on the file.
  std::string names =
      "QZ3.DIR_OBJ_NAME=" + std::string(200, 'a') + "\nQZ3.DIR_PATH_NAME=/.:/" + std::string(60, 'b') + "\n";
  Parsed f(names);
  EXPECT_EQ(f->status, 1);
  EXPECT_EQ(f->getKeyword(0)->getStatus(), 2);
  EXPECT_EQ(f->getKeyword(1)->getStatus(), 2);
}

TEST(ResponseFile, MissingFile) {
  ResponseFile f("/nonexistent/qz3/response");
  EXPECT_EQ(f.status, 2);
  EXPECT_EQ(f.keywordCount, 0);
  // The cast chooses the path constructor; a bare nullptr would fit the stream constructor equally
  // well and would not compile.
  ResponseFile none(static_cast<const char*>(nullptr));
  EXPECT_EQ(none.status, 2);
}

TEST(ResponseFile, StrcmpCi) {
  EXPECT_EQ(ResponseFile::strcmp_ci("prod", "PROD"), 0);
  EXPECT_LT(ResponseFile::strcmp_ci("PRO", "PROD"), 0);
  EXPECT_GT(ResponseFile::strcmp_ci("PROE", "prod"), 0);
  EXPECT_EQ(ResponseFile::strncmp_ci("QZ3.x", "qz3.y", 4), 0);
  EXPECT_EQ(ResponseFile::strncmp_ci("ab", "AB", 10), 0);
  EXPECT_NE(ResponseFile::strncmp_ci("ab", "ABC", 10), 0);
}

TEST(ResponseFile, TrustedOnlyRefusesFilesOthersControl) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qz3rsp" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::path good = dir / "good", open = dir / "open", link = dir / "link", other = dir / "other";
  for (const auto& p : {good, open, other}) std::ofstream(p) << "QZ3.DIAGLEVEL=3\n";
  ::chmod(good.c_str(), 0600);
  ::chmod(open.c_str(), 0666);
  std::filesystem::create_symlink(good, link);
  std::filesystem::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A named pipe in the file's place is refused at once, not waited on for a writer.
  auto reading = std::async(std::launch::async, [&fifo] {
    // Opening a pipe for reading can block until a writer appears, so it is done on another
    // thread, where the test can put a time limit on it.
    ResponseFile f(fifo.c_str(), true);
    return std::pair{f.status, f.getRefusal()};
  });
  bool answered = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  EXPECT_TRUE(answered) << "reading a named pipe hangs";
  // A reader still blocked would make the get() below wait forever.
  if (!answered) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the reader go
  auto [fifoStatus, fifoRefusal] = reading.get();
  EXPECT_EQ(fifoStatus, 2);
  EXPECT_EQ(fifoRefusal, "not a regular file");
  EXPECT_EQ(ResponseFile(good.c_str(), true).keywordCount, 1);
  EXPECT_EQ(ResponseFile(link.c_str(), false).keywordCount, 1);
  // An empty reason means that the wording is not compared, only that some refusal text is given.
  struct {
    std::filesystem::path path;
    const char* reason;
  } refused[] = {{open, "writable by others than root"}, {link, ""}, {dir, "not a regular file"}};
  for (const auto& c : refused) {
    ResponseFile f(c.path.c_str(), true);
    EXPECT_EQ(f.status, 2) << c.path;
    EXPECT_EQ(f.keywordCount, 0) << c.path;
    EXPECT_FALSE(f.getRefusal().empty()) << c.path;
    if (*c.reason) {
      EXPECT_EQ(f.getRefusal(), c.reason) << c.path;
    }
  }
  // Giving a file away needs root, so the ownership case runs only then.
  if (::geteuid() == 0 && ::chown(other.c_str(), 65534, 65534) == 0) {
    ResponseFile f(other.c_str(), true);
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.getRefusal(), "not owned by root");
  }
  std::filesystem::remove_all(dir);
}
