// The file service: line and token reading, writing, searching, copying and the file tests.
#include "system/QZ3IIO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/TempDir.h"

namespace {

// Each test gets its own fixture object and with it its own directory, so file names can repeat
// between tests.
class QZ3IIOTest : public ::testing::Test {
 protected:
  // The locale type is static. Left at 2, it would make later tests' GetToken treat some quotes as
  // trail bytes.
  void TearDown() override { QZ3IMessage::SetLocaleType(0); }
  TempDir dir;
};

// A null or empty path or mode and an unknown mode letter are refused with 0, like a path that
// cannot be opened.
TEST_F(QZ3IIOTest, OpenAnswersOneOrZero) {
  std::string present = dir.Write("present", "x\n");
  struct Case {
    const char* path;
    const char* mode;
    int rc;
  } cases[] = {
      {present.c_str(), "r", 1},
      {present.c_str(), "r+", 1},
      {present.c_str(), "rb", 1},
      {nullptr, "r", 0},
      {"", "r", 0},
      {present.c_str(), nullptr, 0},
      {present.c_str(), "", 0},
      {present.c_str(), "q", 0},
      {present.c_str(), "rz", 0},
      {"/nonexistent/qz3/file", "r", 0},
      {"/nonexistent/qz3/file", "w", 0},
  };
  for (const Case& c : cases) {
    QZ3IIO io;
    EXPECT_EQ(io.Open(c.path, c.mode), c.rc) << (c.path ? c.path : "(none)") << " " << (c.mode ? c.mode : "(none)");
    // An object without an open file counts as being at its end; a file just opened does not, even
    // before the first read.
    EXPECT_EQ(io.IsEOF(), c.rc ? 0 : 1);
  }
}

TEST_F(QZ3IIOTest, OpenReplacesTheOpenFileAndCloseIsIdempotent) {
  QZ3IIO io;
  ASSERT_EQ(io.Open(dir.Write("one", "first\n").c_str(), "r"), 1);
  ASSERT_EQ(io.Open(dir.Write("two", "second\n").c_str(), "r"), 1);
  EXPECT_STREQ(io.Read(), "second\n");
  // A failed Open does not bring the earlier file back: reading afterwards gives an empty string,
  // not a null pointer.
  EXPECT_EQ(io.Open(dir.Path("missing").c_str(), "r"), 0);
  EXPECT_STREQ(io.Read(), "");
  io.Close();
  io.Close();
  EXPECT_EQ(io.IsEOF(), 1);
}

// A piece holds at most 1023 characters, so the line of 1500 comes as 1023 and then 477 with its
// line end. A caller that needs whole lines must join pieces until one ends in a newline.
TEST_F(QZ3IIOTest, ReadGivesLinesWithTheirEndsThenEmpty) {
  QZ3IIO io;
  std::string longLine(1500, 'x');
  ASSERT_EQ(io.Open(dir.Write("f", "one\n\ntwo\n" + longLine + "\nlast").c_str(), "r"), 1);
  EXPECT_STREQ(io.Read(), "one\n");
  EXPECT_STREQ(io.Read(), "\n");
  EXPECT_STREQ(io.Read(), "two\n");
  EXPECT_EQ(std::string(io.Read()), std::string(1023, 'x'));  // a longer line comes in pieces
  EXPECT_EQ(std::string(io.Read()), std::string(477, 'x') + "\n");
  EXPECT_EQ(io.IsEOF(), 0);
  // The last line has no line end, so reading it already meets the end: IsEOF is 1 although this
  // text is still to be used. A loop that checks IsEOF between reading and using would lose it.
  EXPECT_STREQ(io.Read(), "last");
  EXPECT_EQ(io.IsEOF(), 1);
  EXPECT_STREQ(io.Read(), "");
}

// A read error (here: reading a directory) ends the file, so loops "until the end" stop.
TEST_F(QZ3IIOTest, ReadErrorCountsAsTheEnd) {
  QZ3IIO io;
  if (io.Open(dir.root.c_str(), "r") != 1) GTEST_SKIP() << "directories do not open as streams here";
  EXPECT_STREQ(io.GetToken('"'), "");
  // C streams mark an error apart from the end of file, so IsEOF has to cover both; otherwise a
  // loop waiting for the end would never finish on such a stream.
  EXPECT_EQ(io.IsEOF(), 1);
}

TEST_F(QZ3IIOTest, ReadNRewindsAndCountsFromOne) {
  QZ3IIO io;
  ASSERT_EQ(io.Open(dir.Write("f", "alpha\nbeta\n").c_str(), "r"), 1);
  EXPECT_STREQ(io.Read(2), "beta\n");
  EXPECT_STREQ(io.Read(1), "alpha\n");
  EXPECT_STREQ(io.Read(3), "");
  EXPECT_STREQ(io.Read(0), "");
  // Read(3) ran into the end above; a further numbered read must still work after that.
  EXPECT_STREQ(io.Read(2), "beta\n");
  QZ3IIO closed;
  EXPECT_STREQ(closed.Read(1), "");
}

TEST_F(QZ3IIOTest, GetTokenReadsUpToTheDelimiter) {
  QZ3IIO io;
  ASSERT_EQ(io.Open(dir.Write("rcx", "KEY \"Some text\"").c_str(), "r"), 1);
  // The delimiter is consumed but not returned, while the blank before it stays in the token.
  EXPECT_STREQ(io.GetToken('"'), "KEY ");
  EXPECT_STREQ(io.GetToken('"'), "Some text");
  // The closing quote is the file's last byte, but the end is noticed only by the next read. A
  // caller looping on IsEOF therefore gets one more, empty, token.
  EXPECT_EQ(io.IsEOF(), 0);
  EXPECT_STREQ(io.GetToken('"'), "");
  EXPECT_EQ(io.IsEOF(), 1);
  EXPECT_STREQ(io.GetToken('"'), "");

  QZ3IIO closed;
  EXPECT_STREQ(closed.GetToken('"'), "");
  ASSERT_EQ(io.Open(dir.Write("lines", "a\n\nb").c_str(), "r"), 1);
  EXPECT_STREQ(io.GetToken('\n'), "a");
  // Two delimiters in a row give an empty token, the same answer as at the end; only IsEOF tells
  // them apart.
  EXPECT_STREQ(io.GetToken('\n'), "");
  EXPECT_STREQ(io.GetToken('\n'), "b");

  // A token longer than the stream's buffer, and a delimiter that is the file's last byte.
  const std::string longText(10000, 'x');
  ASSERT_EQ(io.Open(dir.Write("long", longText + "\"" + longText + "\"").c_str(), "r"), 1);
  EXPECT_EQ(io.GetToken('"'), longText);
  EXPECT_EQ(io.GetToken('"'), longText);
  EXPECT_EQ(io.IsEOF(), 0);
  EXPECT_STREQ(io.GetToken('"'), "");
  EXPECT_EQ(io.IsEOF(), 1);
}

// Under EUC-JP the trail byte of a two-byte character may equal the delimiter (0xA2 0x22
// holds '"'); it belongs to the character and never ends the token.
TEST_F(QZ3IIOTest, GetTokenKeepsTrailBytesWhole) {
  // With locale type 2, A2 takes one following byte and 8F takes two, so the second token runs on
  // to the quote after y. The final A4 is a lead byte cut off by the end of the file and is kept.
  // With type 0 each 22 is a delimiter: the token stops after A2, the next after 8F, and the two
  // 22s in a row leave an empty one.
  const std::string text = "K \"\xA2\x22x\x8F\x22\x22y\"rest\xA4";
  struct Case {
    int locale;
    std::string tokens[4];
  } cases[] = {
      {2, {"K ", "\xA2\x22x\x8F\x22\x22y", "rest\xA4", ""}},
      {0, {"K ", "\xA2", "x\x8F", ""}},
  };
  for (const Case& c : cases) {
    QZ3IMessage::SetLocaleType(c.locale);
    QZ3IIO io;
    ASSERT_EQ(io.Open(dir.Write("euc", text).c_str(), "r"), 1);
    for (const std::string& token : c.tokens) EXPECT_EQ(io.GetToken('"'), token) << "locale " << c.locale;
  }
}

TEST_F(QZ3IIOTest, WriteIsUnchangedAndFlushed) {
  std::string path = dir.Path("out");
  QZ3IIO io;
  EXPECT_EQ(io.Write("nothing open"), 0);
  ASSERT_EQ(io.Open(path.c_str(), "w"), 1);
  // The text is not a format: percent signs must reach the file as they are.
  EXPECT_EQ(io.Write("100% done %s %d\n"), 1);
  EXPECT_EQ(io.Write(""), 1);
  EXPECT_EQ(TempDir::Read(path), "100% done %s %d\n");  // flushed while still open
  // Opening again closes the first stream, and mode "a" keeps what it wrote.
  ASSERT_EQ(io.Open(path.c_str(), "a"), 1);
  EXPECT_EQ(io.Write("more"), 1);
  io.Close();
  EXPECT_EQ(TempDir::Read(path), "100% done %s %d\nmore");
}

TEST_F(QZ3IIOTest, GrepSearchesTheRestOfTheFile) {
  // With the first line skipped, the search starts at these dots. They fill all but three bytes of
  // a block, so "nee" falls in the first block and "dle" in the second.
  std::string big(QZ3IIO::copyBlock - 3, '.');
  std::string path = dir.Write("f", "first: root\n" + big + "needle\n");
  // An empty pattern counts as found.
  struct Case {
    const char* pattern;
    bool skipFirstLine;
    int rc;
    // clang-format off
  } cases[] = {
      {"root", false, 1},
      {"root", true, 0},       // only the rest of the file counts
      {"needle", true, 1},     // across the boundary of two blocks
      {"needle\n", true, 1},
      {"need.e", true, 0},     // a plain substring, no pattern syntax
      {"absent", false, 0},
      {"", false, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    QZ3IIO io;
    ASSERT_EQ(io.Open(path.c_str(), "r"), 1);
    // Moves the position past the first line; Grep starts from there and does not rewind.
    if (c.skipFirstLine) io.Read();
    EXPECT_EQ(io.Grep(c.pattern), c.rc) << c.pattern;
  }
  QZ3IIO closed;
  EXPECT_EQ(closed.Grep("root"), 0);
}

TEST_F(QZ3IIOTest, CopyToCopiesTheWholeFileFromItsStart) {
  std::string content;
  // More than three blocks and not a whole number of them, with a different number on each line,
  // so a lost, repeated or shortened block changes the content.
  for (int i = 0; content.size() < 3 * QZ3IIO::copyBlock + 100; ++i) content += std::to_string(i) + "\n";
  QZ3IIO io;
  ASSERT_EQ(io.Open(dir.Write("source", content).c_str(), "r"), 1);
  // Moves the position off the start, which CopyTo must not take as its starting point.
  io.Read();
  EXPECT_EQ(io.CopyTo(dir.Path("copy").c_str()), 1);
  EXPECT_EQ(TempDir::Read(dir.Path("copy")), content);
  EXPECT_STREQ(io.Read(1), "0\n");  // the source stays open

  // An empty source is a success, and the longer copy left from above must be emptied.
  ASSERT_EQ(io.Open(dir.Write("empty", "").c_str(), "r"), 1);
  EXPECT_EQ(io.CopyTo(dir.Path("copy").c_str()), 1);
  EXPECT_EQ(TempDir::Read(dir.Path("copy")), "");
}

TEST_F(QZ3IIOTest, CopyToFailsWithoutSourceOrTarget) {
  QZ3IIO closed;
  EXPECT_EQ(closed.CopyTo(dir.Path("never").c_str()), 0);
  // Without a source the target is not even created.
  EXPECT_EQ(QZ3IIO::IsExist(dir.Path("never").c_str()), 0);

  QZ3IIO io;
  ASSERT_EQ(io.Open(dir.Write("source", "data").c_str(), "r"), 1);
  EXPECT_EQ(io.CopyTo(dir.Path("no/such/dir/copy").c_str()), 0);
  EXPECT_EQ(io.CopyTo(nullptr), 0);
  EXPECT_EQ(io.CopyTo(dir.root.c_str()), 0);

  QZ3IIO writeOnly;
  // The source is open but for writing only, so the failure comes from reading it and must still
  // be reported as 0.
  ASSERT_EQ(writeOnly.Open(dir.Path("wo").c_str(), "w"), 1);
  EXPECT_EQ(writeOnly.CopyTo(dir.Path("copy").c_str()), 0);  // the source cannot be read
}

// Files the installer writes may be in /tmp: a planted link is never followed, a FIFO
// never blocks the run.
TEST_F(QZ3IIOTest, WritingNeverFollowsALinkAtThePath) {
  std::string victim = dir.Write("victim", "precious\n");
  std::string link = dir.Path("link");
  ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);

  // "r+" belongs here because it can write too, although it starts with r.
  for (const char* mode : {"w", "a", "w+", "r+"}) {
    QZ3IIO io;
    EXPECT_EQ(io.Open(link.c_str(), mode), 0) << mode;
  }
  // Touch returns nothing, so the victim's unchanged content below is the evidence: on a plain
  // file Touch would have emptied it.
  QZ3IIO::Touch(link.c_str());
  QZ3IIO source;
  ASSERT_EQ(source.Open(dir.Write("source", "other").c_str(), "r"), 1);
  EXPECT_EQ(source.CopyTo(link.c_str()), 0);
  EXPECT_EQ(TempDir::Read(victim), "precious\n");

  QZ3IIO reader;
  EXPECT_EQ(reader.Open(link.c_str(), "r"), 1);  // reading through a link is fine
  EXPECT_STREQ(reader.Read(), "precious\n");

  QZ3IIO fifo;
  // A plain open for writing would wait here for a reader; the answer must be 0 at once.
  EXPECT_EQ(fifo.Open(dir.Path("fifo").c_str(), "w"), 0);
}

TEST_F(QZ3IIOTest, FileTests) {
  std::string file = dir.Write("file", "12345");
  std::string empty = dir.Write("empty", "");
  struct Case {
    std::string path;
    int exists;
    int isDirectory;
    long size;
  } cases[] = {
      {file, 1, 0, 5},
      {empty, 1, 0, 0},
      {dir.root, 1, 1, -2},  // a directory's size is the file system's
      {dir.Path("missing"), 0, 0, -1},
      {"", 0, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QZ3IIO::IsExist(c.path.c_str()), c.exists) << c.path;
    EXPECT_EQ(QZ3IIO::IsDirectoryExist(c.path.c_str()), c.isDirectory) << c.path;
    // -2 is a marker in the table for "do not compare", not a result of Size. The real failure
    // value is -1, which keeps a missing file apart from an empty one with 0.
    if (c.size != -2) {
      EXPECT_EQ(QZ3IIO::Size(c.path.c_str()), c.size) << c.path;
    }
  }
  EXPECT_EQ(QZ3IIO::IsExist(nullptr), 0);
  EXPECT_EQ(QZ3IIO::IsDirectoryExist(nullptr), 0);
  EXPECT_EQ(QZ3IIO::Size(nullptr), -1);
}

// Root opens any file, so the permission check runs in a child that is nobody.
TEST_F(QZ3IIOTest, IsExistNeedsReadPermission) {
  std::string secret = dir.Write("secret", "x");
  std::string open = dir.Write("open", "x");
  // Lets other users enter the directory; otherwise the child could reach neither file and both
  // answers would be 0.
  ASSERT_EQ(::chmod(dir.root.c_str(), 0755), 0);
  // Write permission alone, even for the owner, so the test also holds when it is not run as root
  // and the child keeps its user.
  ASSERT_EQ(::chmod(secret.c_str(), 0200), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0644), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because a process that has given up root may no longer change it.
    // Status 9 lies outside the results 0 to 3 and so marks a failed switch.
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(9);
    ::_exit(QZ3IIO::IsExist(secret.c_str()) * 2 + QZ3IIO::IsExist(open.c_str()));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The status is twice the answer for secret plus the answer for open: 0 * 2 + 1 = 1. If both
  // counted as existing it would be 3.
  EXPECT_EQ(WEXITSTATUS(status), 1);  // the readable one only
}

TEST_F(QZ3IIOTest, TouchRemoveRenameChangeMode) {
  std::string path = dir.Write("f", "content");
  // Touch empties an existing file, unlike the shell command of that name.
  QZ3IIO::Touch(path.c_str());
  EXPECT_EQ(QZ3IIO::Size(path.c_str()), 0);
  QZ3IIO::Touch(dir.Path("new").c_str());
  EXPECT_EQ(QZ3IIO::Size(dir.Path("new").c_str()), 0);
  QZ3IIO::Touch(dir.Path("no/dir").c_str());  // silent

  QZ3IIO::ChangeMode(path.c_str(), 0640);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  QZ3IIO::ChangeMode(dir.Path("missing").c_str(), 0600);  // silent

  QZ3IIO::Rename(path.c_str(), dir.Path("g").c_str());
  EXPECT_EQ(QZ3IIO::IsExist(path.c_str()), 0);
  EXPECT_EQ(QZ3IIO::IsExist(dir.Path("g").c_str()), 1);
  QZ3IIO::Rename(dir.Path("missing").c_str(), dir.Path("h").c_str());  // silent
  EXPECT_EQ(QZ3IIO::IsExist(dir.Path("h").c_str()), 0);

  QZ3IIO::Remove(dir.Path("g").c_str());
  EXPECT_EQ(QZ3IIO::IsExist(dir.Path("g").c_str()), 0);
  QZ3IIO::Remove(dir.Path("g").c_str());  // a missing file is no error
  QZ3IIO::Remove(nullptr);
}

TEST_F(QZ3IIOTest, DisplayWritesTheExpansionAndALineEnd) {
  QZ3IMessage::SetStringCode("L_IO_TEST", "Text of the key 100%");
  // No file is opened: Display writes to standard output and does not need one.
  QZ3IIO io;
  testing::internal::CaptureStdout();
  io.Display("L_IO_TEST");
  io.Display("L_IO_UNKNOWN");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Text of the key 100%\nL_IO_UNKNOWN\n");
  // The fixture resets only the locale type, so the test removes its own entry from the static
  // table.
  QZ3IMessage::ClearStringTable();
}

}  // namespace
