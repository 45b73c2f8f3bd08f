// The message table: its used rows, their order and the texts that matter most.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "define/QZ3IMessage.h"

namespace {

TEST(messageTable, UsedRowsEndWithCodeZeroAndTheRestAreEmpty) {
  int used = 0;
  while (QZ3IMessage::message[used].code != 0) ++used;
  EXPECT_EQ(used, 36);
  EXPECT_STREQ(QZ3IMessage::message[used].text, "");
  for (int i = used + 1; i < QZ3IMessage::messageRows; ++i) {
    EXPECT_EQ(QZ3IMessage::message[i].code, 0) << i;
    EXPECT_EQ(QZ3IMessage::message[i].text, nullptr) << i;
  }
  std::set<TypeMessageCode> codes;
  for (int i = 0; i < used; ++i) EXPECT_TRUE(codes.insert(QZ3IMessage::message[i].code).second) << i;
}

TEST(messageTable, EveryInternalErrorEndsWithAFailureStatus) {
  for (int i = 0; QZ3IMessage::message[i].code != 0; ++i) {
    TypeMessageCode code = QZ3IMessage::message[i].code;
    if (code > -1000) continue;
    int status = QZ3IMessage::internalErrorStatus(code);
    EXPECT_EQ(status, code == -1024 ? 255 : ((code % 256) + 256) % 256) << code;
    EXPECT_NE(status, 0) << code;
  }
}

TEST(messageTable, TellingRows) {
  struct Case {
    int row;
    TypeMessageCode code;
    const char* text;
  } cases[] = {
      {0, -1003, nullptr},
      {1, -1004, "QZI1500I Token, %s, in qz3inst.rcx is corrupted."},
      {2, -1, "QZI1500I"},
      {6, -1023, "QZI1517E An attempt to wait for an executing subprocess failed."},
      {7, -1022, "QZI1517E"},
      {16, -1019, "QZI1501E Bad response property initialization,%d."},
      {17, -3, "QZI1502E"},
      {20, -1010, "QZI1501E Message, %d, not handled properly."},
      {26, -1002, "QZI1505E Cannot allocate memory to save screen."},
      {28, -2, "QZI1520E"},
      {29, -1000, "QZI1521E"},
      {30, 1001, "QZI1052E"},
      {31, 1002, "QZI1507E"},
      {35, 2004, "N_TERMINATE_ERROR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QZ3IMessage::message[c.row].code, c.code) << c.row;
    if (c.text) {
      EXPECT_STREQ(QZ3IMessage::message[c.row].text, c.text) << c.row;
    }
  }
  EXPECT_STREQ(QZ3IMessage::messageText(-1001), "QZI1522E");
  EXPECT_STREQ(QZ3IMessage::messageText(2002), "N_TERMINATE_FAILURE");
}

TEST(messageTable, StartupFailureTextLineByLine) {
  const std::string expected =
      "\n\n"
      "QZI1504E An error occured opening message files.\n"
      "Explanation:  An attempt to open and read from QZ3\n"
      "Installer message catalog files failed. Before QZ3\n"
      "Installer starts up, it looks for two resource files --\n"
      "qz3inst.rcx and qz3inst.cat in the following locations:\n"
      "\n"
      "o   QZ3 product directory, or\n"
      "\n"
      "o   on the distribution media, or\n"
      "\n"
      "o   environment variables QZ3IRCX and QZ3ICAT.\n"
      "\n"
      "User Response:  Set the environment variables QZ3IRCX and\n"
      "QZ3ICAT to the absolute location of qz3inst.rcx and\n"
      "qz3inst.cat respectively.\n";
  EXPECT_EQ(QZ3IMessage::messageText(-1003), expected);
}

}  // namespace
