// QZ3IScreen: widget values, the layout's edge cases, drawing on a curses screen and the key
// loop, with curses started by the screen itself on a pseudo-terminal that the test types into.
#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/QZ3ITrace.h"
#include "screen/QZ3IScreen.h"
#include "support/TempDir.h"
#include "system/QZ3ICatalog.h"

namespace {

using S = QZ3IScreen;

// Each case starts from the shipped tables with the shipped texts, no values and no messages.
class QZ3IScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("QZ3IRCX", QZ3_BIN_DIR "/qz3inst.rcx", 1);
    ::setenv("QZ3ICAT", QZ3_BIN_DIR "/qz3inst.cat", 1);
    ::unsetenv("LANG");
    S::ClearStringTable();
    QZ3ICatalog::LoadStringTable();
  }
  static void TearDownTestSuite() { S::ClearStringTable(); }
  void SetUp() override {
    saved.assign(std::begin(S::panelProperty), std::end(S::panelProperty));
    S::ClearPanelValue();
    S::ClearMessage();
    S::SetTerminalSize(80, 24);
    S::currentPanelID = 0;
    ::setenv("TERM", "xterm", 1);
    ::setenv("COLUMNS", "80", 1);
    ::setenv("LINES", "24", 1);
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    terminal = std::fopen(::ptsname(master), "r+");
    ASSERT_NE(terminal, nullptr);
    winsize size{24, 80, 0, 0};
    ::ioctl(::fileno(terminal), TIOCSWINSZ, &size);
    // What curses writes is read off at once, so that it never waits for a full terminal.
    reader = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) {
        std::lock_guard<std::mutex> lock(outputLock);
        output.append(buffer, static_cast<size_t>(n));
      }
    });
    S::UseTerminal(terminal, terminal);
  }
  void TearDown() override {
    S::UseTerminal(nullptr, nullptr);
    std::fclose(terminal);
    ::close(master);
    reader.join();
    std::copy(saved.begin(), saved.end(), std::begin(S::panelProperty));
    S::ClearPanelValue();
    S::ClearMessage();
    S::currentPanelID = 0;
  }

  // Keys as the terminal sends them (xterm in keypad mode).
  void Type(const std::string& bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  static constexpr const char* tab = "\t";
  static constexpr const char* down = "\033OB";
  static constexpr const char* f3 = "\033OR";

  // The characters of row y from column `from`, `n` wide, as the screen holds them.
  static std::string Row(int y, int from = 0, int n = 80) {
    std::string row;
    for (int x = from; x < from + n; ++x) row += static_cast<char>(S::getXYChar(x, y) & A_CHARTEXT);
    return row;
  }
  static bool Standout(int x, int y) { return (S::getXYChar(x, y) & A_STANDOUT) != 0; }

  std::vector<TypePanelProperty> saved;
  int master = -1;
  std::FILE* terminal = nullptr;
  std::thread reader;
  std::mutex outputLock;
  std::string output;
};

}  // namespace

// Widget values, without a terminal.

TEST_F(QZ3IScreenTest, RadioGroupsKeepOneMember) {
  S screen;
  // 615 and 618 share the group "MS_I"; 621 is of "MS_T".
  EXPECT_EQ(screen.GetRBValue(615), 0);
  screen.SetRBValue(615);  // a new node is not selected
  EXPECT_EQ(screen.GetRBValue(615), 0);
  screen.SetRBValue(615);
  EXPECT_EQ(screen.GetRBValue(615), 615);
  EXPECT_EQ(screen.GetRBValue(618), 0) << "no node of its own yet";
  screen.SetRBValue(618);
  screen.SetRBValue(618);
  EXPECT_EQ(screen.GetRBValue(615), 618);
  EXPECT_EQ(screen.IsSelected(615), 0);
  EXPECT_EQ(screen.IsSelected(618), 1);
  screen.Deselect(618);  // only another member clears a radio box
  EXPECT_EQ(screen.IsSelected(618), 1);
  screen.SetRBValue(621);
  screen.SetRBValue(621);
  EXPECT_EQ(screen.GetRBValue(618), 618) << "another group";
}

TEST_F(QZ3IScreenTest, TextBoxesHoldTheirLines) {
  S screen;
  screen.SetTBValue(1329, "one\ntwo\n");
  S::TypeScrollSpool* box = screen.locateScrollSpool(1329);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count, 2);
  box->first = 1;
  screen.SetTBValue(1329, "alpha\nbeta\ngamma");
  EXPECT_EQ(box->count, 3);
  EXPECT_EQ(box->first, 0);
  EXPECT_STREQ(box->lines[2].Print(), "gamma");

  std::string full, longer;
  for (int i = 0; i < S::textBoxLines; ++i) full += "line " + std::to_string(i) + "\n";
  screen.SetTBValue(1329, full.c_str());
  EXPECT_EQ(box->count, S::textBoxLines);
  EXPECT_STREQ(box->lines.back().Print(), "line 4095") << "exactly full: nothing is cut";
  longer = full + "line 4096\n";
  screen.SetTBValue(1329, longer.c_str());
  EXPECT_EQ(box->count, S::textBoxLines);
  EXPECT_NE(std::string(box->lines.back().Print()).find("/tmp/qz3setup.log"), std::string::npos);
}

TEST_F(QZ3IScreenTest, FlushWritesTheEditedValues) {
  S screen;
  screen.SetCBValue(637, 1);
  screen.SetCBValue(643, 0);
  screen.SetIBValue(633, "qz3inst1");
  screen.SetRBValue(615);
  screen.SetRBValue(615);
  screen.SetRBValue(618);  // in the group, not selected
  S::SetCommitValue(637, "NO");
  S::CommitValue();
  screen.Flush();
  EXPECT_STREQ(screen.GetApplyValue(637), "YES");
  EXPECT_STREQ(screen.GetApplyValue(643), "NO");
  EXPECT_STREQ(screen.GetApplyValue(633), "qz3inst1");
  EXPECT_STREQ(screen.GetApplyValue(615), "YES");
  EXPECT_STREQ(screen.GetApplyValue(618), "NO");
  S::CommitValue();
  EXPECT_STREQ(screen.GetCommitValue(637), "YES") << "every flushed node is touched";
  EXPECT_STREQ(screen.GetCommitValue(643), "NO");
}

TEST_F(QZ3IScreenTest, MissingValuesAreInternalErrors) {
  S screen;
  EXPECT_EXIT(screen.GetCBValue(18), ::testing::ExitedWithCode(-1009 & 0xff), "");
  EXPECT_EXIT(screen.GetIBValue(12), ::testing::ExitedWithCode(-1008 & 0xff), "");
  EXPECT_EXIT(screen.scrollText(1329, 1), ::testing::ExitedWithCode(-1006 & 0xff), "");
  EXPECT_EXIT(screen.loadScreen(), ::testing::ExitedWithCode(-1005 & 0xff), "");
  EXPECT_EXIT(screen.align(5), ::testing::ExitedWithCode(-1011 & 0xff), "");
}

TEST_F(QZ3IScreenTest, EnableAndDisableActOnThePanelOnly) {
  S screen;
  screen.Enable(5);
  EXPECT_EQ(S::GetStyle(5), 30);
  screen.Disable(5);
  screen.Disable(5);
  EXPECT_EQ(S::GetStyle(5), -30);
  screen.Enable(5);
  EXPECT_EQ(S::GetStyle(5), 30);
}

// Layout.

TEST_F(QZ3IScreenTest, LayoutEdgeCases) {
  S screen;
  screen.align(17);
  EXPECT_EQ(S::GetOWidth(17), 80);
  EXPECT_EQ(S::GetOHeight(17), 23);
  EXPECT_EQ(S::GetXOffset(17), 0);
  EXPECT_EQ(S::GetYOffset(17), 0);
  // Buttons: at least 10 columns, else the label and 4; OK at the left and Help at the right
  // of the last inner row.
  EXPECT_EQ(S::GetOWidth(56), 10);  // "OK"
  EXPECT_EQ(S::GetOWidth(20), 13);  // "Customize"
  EXPECT_EQ(S::GetOXLMargin(56), S::GetIXLMargin(17));
  EXPECT_EQ(S::GetOXRMargin(58), S::GetIXRMargin(17));
  EXPECT_EQ(S::GetOYTMargin(56), S::GetIYBMargin(17));
  EXPECT_EQ(S::GetOYTMargin(58), S::GetIYBMargin(17));
  // A check box one row below the previous one; its label two columns right of the bracket.
  EXPECT_EQ(S::GetYOffset(21), S::GetYOffset(18) + 1);
  EXPECT_EQ(S::GetOXLMargin(22), S::GetOXRMargin(21) + 2);
  EXPECT_EQ(S::GetYOffset(22), S::GetYOffset(21));
  EXPECT_EQ(S::GetCirculateUp(20), 18);
  EXPECT_EQ(S::GetCirculateUp(18), 58);
  EXPECT_EQ(S::GetParent(19), 17);
  // An input box's label ends two columns left of its bracket.
  screen.align(11);
  EXPECT_EQ(S::GetOXRMargin(13) + 2, S::GetOXLMargin(12));

  S::SetTerminalSize(100, 30);
  screen.SetLabel(1353, "L_MORE");
  screen.align(1351);  // a second layout centres the window again
  EXPECT_EQ(S::GetOWidth(1353), 100 - 8) << "a text box fills the window's inner area";
}

TEST_F(QZ3IScreenTest, AdjustSizesAMessageDialog) {
  S screen;
  struct Case {
    const char* text;
    int width, height, y, rows;  // rows: those the words take, from the first to the last
    // clang-format off
  } cases[] = {
      // A text that does not end its line gets a blank row under it, before the buttons.
      {"abc", 3, 2, 2, 1},
      {"Replication", 11, 2, 2, 1},
      {"abc\n", 3, 1, 2, 1},
      {"\nab\ncdef\n", 4, 3, 1, 2},
      {"ab\ncdef", 4, 3, 2, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    S::SetStringCode("T_ADJUST", c.text);
    S::SetLabel(1337, "T_ADJUST");
    S::SetLabel(1335, "");
    screen.Adjust(1335, 1337);
    EXPECT_EQ(S::GetOWidth(1337), c.width) << c.text;
    EXPECT_EQ(S::GetOHeight(1337), c.height) << c.text;
    EXPECT_EQ(S::GetYOffset(1337), c.y) << c.text;
    EXPECT_EQ(S::GetOHeight(1335), c.height + 4) << c.text;
    // Every line stays whole on its own row: no word is broken at the label's edge.
    std::string text = c.text;
    auto cells = S::placeText(text, 0, 0, 0, c.width - 1, c.height - 1, 70);
    std::string shown;
    for (const S::TypeTextCell& cell : cells) shown += cell.c;
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    EXPECT_EQ(shown, text) << c.text;
    ASSERT_FALSE(cells.empty()) << c.text;
    EXPECT_EQ(cells.back().y - cells.front().y + 1, c.rows) << c.text;
  }
  S::SetStringCode("T_ADJUST", "0123456789012345678");  // wider than 14 + the title
  screen.Adjust(1335, 1337);
  EXPECT_EQ(S::GetOWidth(1335), 19 + 8);
  // A one-line message of 179 columns wraps at its words inside the terminal.
  S::SetLabel(1337, "QZI1507E");
  screen.Adjust(1335, 1337);
  screen.align(1335);
  EXPECT_GE(S::GetOXLMargin(1335), 1);
  EXPECT_LE(S::GetOXRMargin(1335), 78);
  EXPECT_EQ(S::GetOHeight(1337), 3 + 1) << "three rows of words and the blank row";
  // A text of many lines is cut to the terminal's height.
  std::string tall;
  for (int i = 0; i < 40; ++i) tall += "line\n";
  S::SetStringCode("T_ADJUST", tall.c_str());
  S::SetLabel(1337, "T_ADJUST");
  screen.Adjust(1335, 1337);
  EXPECT_LE(S::GetOHeight(1335), 22);
  S::SetStringCode("T_ADJUST", "");
}

TEST_F(QZ3IScreenTest, PrintWrapsWordsInsideThePanel) {
  using Cells = std::vector<S::TypeTextCell>;
  auto text = [](const Cells& cells) {
    std::string s;
    for (const S::TypeTextCell& c : cells) s += std::to_string(c.x) + "," + std::to_string(c.y) + c.c + " ";
    return s;
  };
  // Columns 0 to 4, rows 0 and 1.
  EXPECT_EQ(text(S::placeText("ab cd", 0, 0, 0, 4, 1, 70)), "0,0a 1,0b 2,0  3,0c 4,0d ");
  EXPECT_EQ(text(S::placeText("abc def", 0, 0, 0, 4, 1, 70)), "0,0a 1,0b 2,0c 3,0  0,1d 1,1e 2,1f ");
  // The last byte is held to the edge like every other: "abcdef" in five columns.
  EXPECT_EQ(text(S::placeText("ab abc", 0, 0, 0, 4, 1, 70)), "0,0a 1,0b 2,0  0,1a 1,1b 2,1c ");
  EXPECT_EQ(text(S::placeText("abcdef", 0, 0, 0, 4, 1, 70)), "0,0a 1,0b 2,0c 3,0d 4,0e 0,1f ");
  EXPECT_EQ(text(S::placeText("abcde x", 0, 0, 0, 4, 1, 70)), "0,0a 1,0b 2,0c 3,0d 4,0e 0,1x ");
  // Cut at the bottom; masked and disabled styles.
  EXPECT_EQ(text(S::placeText("ab\ncd\nef", 0, 0, 0, 4, 1, 70)), "0,0a 1,0b 0,1c 1,1d ");
  EXPECT_EQ(text(S::placeText("pw", 0, 0, 0, 4, 0, 55)), "0,0* 1,0* ");
  EXPECT_EQ(text(S::placeText("off", 0, 0, 0, 4, 0, -70)), "");
}

// Drawing and keys on a curses screen.

TEST_F(QZ3IScreenTest, TheMainMenuIsDrawn) {
  S screen;
  screen.Initialize(1);
  EXPECT_EQ(S::currentPanelID, 1);
  EXPECT_EQ(screen.getFocus(), 2);
  EXPECT_EQ(Row(0, 0, 3), "+--");
  EXPECT_EQ(Row(22, 77, 3), "--+");
  EXPECT_NE(Row(0).find(" " + std::string(screen.GetLabel(1)) + " "), std::string::npos);
  EXPECT_EQ(Row(21, 4, 10), "[  Close ]");
  EXPECT_EQ(Row(21, 66, 10), "[  Help  ]");
  EXPECT_EQ(Row(6, 0, 16), "|   [ Install ] ");
  EXPECT_EQ(Row(6, 20, 10), std::string(screen.GetLabel(4)).substr(0, 10));
  // The standout attribute, whatever bits are asked for.
  screen.setVideo(S::videoReverse);
  S::setXYChar(0, 23, 'r');
  screen.setVideo(S::videoBold);
  S::setXYChar(1, 23, 'b');
  screen.normalVideo();
  EXPECT_EQ(S::getXYChar(0, 23) & A_ATTRIBUTES, S::getXYChar(1, 23) & A_ATTRIBUTES);
  EXPECT_TRUE(Standout(0, 23));
}

TEST_F(QZ3IScreenTest, InputBoxesShowTheirEnd) {
  S::SetDefaultValue(633, "abcdefghijkl");
  S::SetDefaultValue(647, "secret");
  S main;
  main.Initialize(1);
  S dialog;
  dialog.Initialize(632);
  S::SetOWidth(633, 10);  // inner width 8
  dialog.deactivate(633);
  int x = S::GetIXLMargin(633), y = S::GetIYTMargin(633);
  EXPECT_EQ(Row(y, x - 1, 10), "[<fghijkl]");
  int m = S::GetIXLMargin(647);
  EXPECT_EQ(Row(S::GetIYTMargin(647), m, 7), "****** ");
  EXPECT_EQ(dialog.getX(), m + 6) << "the cursor stays after the text";
  // A disabled label is blank.
  dialog.Disable(634);
  EXPECT_EQ(Row(S::GetIYTMargin(634), S::GetIXLMargin(634), S::GetIWidth(634)),
            std::string(S::GetIWidth(634), ' '));
}

TEST_F(QZ3IScreenTest, TabMovesTheFocusOverDisabledPanels) {
  S screen;
  screen.Initialize(1);
  S::ToggleStyle(3);  // Help disabled
  Type(std::string(tab) + f3);
  screen.HandleEvent();
  EXPECT_EQ(screen.getFocus(), 5);
  EXPECT_EQ(S::GetMessage(), 5002) << "F3: the main window's cancel code";
  // Up goes back over it.
  Type(std::string("\033OA") + f3);
  screen.HandleEvent();
  EXPECT_EQ(screen.getFocus(), 2);
  S::ClearMessage();
  // Shift-Tab goes back as Tab goes on.
  Type(std::string(tab) + "\033[Z" + f3);
  screen.HandleEvent();
  EXPECT_EQ(screen.getFocus(), 2);
  S::ClearMessage();
}

TEST_F(QZ3IScreenTest, FirstFocusAndARingWithoutEnabledPanels) {
  S::ToggleStyle(2);
  S screen;
  screen.Initialize(1);
  EXPECT_EQ(screen.getFocus(), 3);
  for (int id : {3, 5, 6, 8, 1361}) S::ToggleStyle(id);
  Type(std::string(tab) + f3);
  screen.HandleEvent();
  EXPECT_EQ(screen.getFocus(), 3) << "no enabled panel: the focus stays";
  S::ClearMessage();
}

TEST_F(QZ3IScreenTest, CheckBoxesInputBoxesAndDisabledButtons) {
  S main;
  main.Initialize(1);
  S dialog;
  dialog.Initialize(632);
  ASSERT_EQ(dialog.getFocus(), 633);
  // Letters, digits and the classes' punctuation are taken; "!" is not; Backspace deletes.
  // Tab goes on to the box that opens the user-ID input, which comes before the input.
  // clang-format off
  Type("ab!1\x7f" "c" + std::string(tab));
  // clang-format on
  Type(" ");  // 637 has rows for space: the application's code
  dialog.HandleEvent();
  EXPECT_STREQ(dialog.GetIBValue(633), "abc");
  EXPECT_EQ(dialog.getFocus(), 637);
  EXPECT_EQ(S::GetMessage(), 5637);
  // Enter on a disabled Cancel (its row gives 5656) does nothing.
  S::ToggleStyle(656);
  dialog.setFocus(656);
  Type(std::string("\n") + f3);
  dialog.HandleEvent();
  EXPECT_EQ(S::GetMessage(), 5656) << "F3 on the dialog";
  EXPECT_EQ(S::PeekMessage(), 0) << "Enter posted nothing";
  // A check box without rows toggles on space.
  S components;
  components.Initialize(61);
  EXPECT_EQ(components.getFocus(), 62);
  int before = components.GetCBValue(62);
  Type(" " + std::string(f3));
  components.HandleEvent();
  EXPECT_EQ(components.GetCBValue(62), before ? 0 : 1);
  S::ClearMessage();
}

TEST_F(QZ3IScreenTest, TextBoxesScrollWithTheirMarkers) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
  S::SetDefaultValue(1329, text.c_str());
  S screen;
  screen.Initialize(1328);
  ASSERT_EQ(screen.getFocus(), 1329);
  int right = S::GetIXRMargin(1329), top = S::GetOYTMargin(1329), bottom = S::GetOYBMargin(1329);
  std::string more = screen.ExpandString("L_MORE");
  int w = static_cast<int>(more.size());
  EXPECT_EQ(Row(top + 1, right - w + 1, w), std::string(w, ' '));
  EXPECT_EQ(Row(bottom - 1, right - w + 1, w), more);
  Type(std::string(down) + f3);
  screen.HandleEvent();
  EXPECT_EQ(Row(top + 1, right - w + 1, w), more);
  EXPECT_EQ(Row(S::GetIYTMargin(1329), S::GetIXLMargin(1329), 6), "line 1");
  S::ClearMessage();
  // One byte, one cell: a tab shows as a blank and cannot push the line over the frame.
  S::TypeScrollSpool* box = screen.locateScrollSpool(1329);
  box->lines[1] = "a\tb";
  screen.scrollText(1329, 0);
  EXPECT_EQ(Row(S::GetIYTMargin(1329), S::GetIXLMargin(1329), 4), "a b ");
  // End keeps the last page in view, without the lower marker.
  Type(std::string("\033OF") + f3);
  screen.HandleEvent();
  EXPECT_EQ(Row(S::GetIYBMargin(1329), S::GetIXLMargin(1329), 7), "line 39");
  EXPECT_EQ(Row(bottom - 1, right - w + 1, w), std::string(w, ' '));
  S::ClearMessage();
}

TEST_F(QZ3IScreenTest, ADialogRestoresTheCellsUnderIt) {
  S main;
  main.Initialize(1);
  std::vector<std::string> before;
  for (int y = 0; y < 24; ++y) before.push_back(Row(y));
  {
    S dialog;
    dialog.Initialize(11);
    EXPECT_EQ(S::currentPanelID, 11);
    EXPECT_NE(Row(S::GetOYTMargin(11)), before[S::GetOYTMargin(11)]);
  }
  EXPECT_EQ(S::currentPanelID, 1);
  for (int y = 0; y < 24; ++y) EXPECT_EQ(Row(y), before[y]) << y;
}

TEST_F(QZ3IScreenTest, AnIdlePassWhileACommandRunsHandsOverAtOnce) {
  S screen;
  screen.Initialize(1346);
  S::SetCommandModeOn();
  int x = S::GetIXRMargin(1346), y = S::GetOYTMargin(1346);
  // Enter on Cancel, pressed after the first idle pass has ended: a later pass must read it
  // rather than drop it. An idle pass takes well under a tenth of a second, so that the end of
  // a command is noticed that soon.
  std::thread typist([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Type("\n");
  });
  auto start = std::chrono::steady_clock::now();
  screen.HandleEvent();
  auto pass = std::chrono::steady_clock::now() - start;
  EXPECT_LT(pass, std::chrono::milliseconds(100));
  EXPECT_EQ(S::GetMessage(), 13465003);
  EXPECT_EQ(static_cast<char>(S::getXYChar(x, y) & A_CHARTEXT), '|');
  TypeMessageCode code = 13465003;
  for (int passes = 0; code == 13465003 && passes < 100; ++passes) {
    screen.HandleEvent();
    code = S::GetMessage();
  }
  EXPECT_EQ(code, 6347);
  typist.join();
  S::SetCommandModeOff();
}

// A terminal whose input has ended is always ready to read, and gives no key: an idle pass
// still takes its tenth of a second instead of spinning.
TEST_F(QZ3IScreenTest, AnInputAtItsEndDoesNotMakeTheLoopSpin) {
  std::FILE* ended = std::fopen("/dev/null", "r");
  ASSERT_NE(ended, nullptr);
  S::UseTerminal(terminal, ended);
  {
    S screen;
    screen.Initialize(1);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_LE(screen.getKey(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(270));
  }
  S::UseTerminal(terminal, terminal);
  std::fclose(ended);
}

TEST_F(QZ3IScreenTest, KeysOfPasswordBoxesAreTracedAsAsterisks) {
  TempDir dir;
  std::string trace = dir.Path("trace");
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(trace.c_str());
  S::GetEventMapping(647, 'q');
  S::GetEventMapping(633, 'z');
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");
  std::string lines = TempDir::Read(trace);
  EXPECT_EQ(lines.find(std::to_string('q')), std::string::npos);
  EXPECT_NE(lines.find("*"), std::string::npos);
  EXPECT_NE(lines.find(std::to_string('z')), std::string::npos);
}

// Starting and ending full-screen mode.

TEST_F(QZ3IScreenTest, ASmallTerminalEndsWithThePendingError) {
  ::setenv("COLUMNS", "79", 1);  // as a terminal of 79 columns answers
  EXPECT_EXIT(
      {
        {
          S screen;
          screen.Initialize(1);
          screen.HandleEvent();  // returns at once: 7 and 6 are queued
          std::fprintf(stderr, "drawn;");
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "drawn;\nInternal error: QZI1520E The terminal is too small");
}

// A text-box line as the rows of a box show it: what fits on a row; a line that goes on is cut
// a column earlier for the continuation mark; a box too narrow for a mark only cuts.
TEST(QZ3IScreenWrap, LinesWiderThanTheBoxGoOnOverTheRowsBelow) {
  const struct {
    const char* line;
    int width;
    std::vector<std::pair<std::string, bool>> rows;
  } cases[] = {
      {"", 10, {{"", false}}},
      {"abc", 3, {{"abc", false}}},
      {"abcd", 3, {{"ab", true}, {"cd", false}}},
      {"abcdefg", 4, {{"abc", true}, {"defg", false}}},  // the last row takes the whole width
      {"abcdefghi", 4, {{"abc", true}, {"def", true}, {"ghi", false}}},
      {"ab cd", 3, {{"ab", true}, {" cd", false}}},
      {"abc", 1, {{"a", false}}},
      {"abc", 0, {{"", false}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, bool>> rows;
    for (const S::TypeTextRow& r : S::WrapLine(c.line, c.width))
      rows.emplace_back(std::string(r.text), r.continued);
    EXPECT_EQ(rows, c.rows) << "\"" << c.line << "\" in " << c.width;
  }
}

// The terminal types the screen is refused on, before curses starts, and those it drives.
TEST(QZ3IScreenTerminalType, OnlyTerminalsThatAddressTheCursorAreTaken) {
  const struct {
    const char* type;
    std::string fault;
  } cases[] = {
      {"dumb", "TERM=dumb names one that cannot"},
      {"nosuchterm", "TERM=nosuchterm is not known to terminfo"},
      {"", "TERM is not set"},
      {nullptr, "TERM is not set"},
      {"xterm", ""},
      {"linux", ""},
      {"vt100", ""},
      {"screen", ""},
      {"tmux", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(S::TerminalFault(c.type), c.fault) << (c.type ? c.type : "(unset)");
}

TEST_F(QZ3IScreenTest, CursesThatCannotStartIsAnInternalError) {
  ::setenv("TERM", "no-such-terminal", 1);
  S screen;
  EXPECT_EXIT(screen.Initialize(1), ::testing::ExitedWithCode(-1000 & 0xff), "");
}

TEST_F(QZ3IScreenTest, AnInternalErrorLeavesFullScreenModeFirst) {
  TempDir dir;
  std::string path = dir.Path("terminal");
  std::FILE* file = std::fopen(path.c_str(), "w");
  S::UseTerminal(file, terminal);
  EXPECT_EXIT(
      {
        S screen;
        screen.Initialize(1);
        std::fflush(file);
        std::fprintf(file, "<drawn>");
        std::fflush(file);
        S::SetMessage(-1009);
      },
      ::testing::ExitedWithCode(-1009 & 0xff), "");
  std::fclose(file);
  std::string written = TempDir::Read(path);
  size_t drawn = written.find("<drawn>");
  ASSERT_NE(drawn, std::string::npos);
  EXPECT_NE(written.find("\033[?1049l", drawn), std::string::npos) << "the alternate screen is left";
}
