// The screen in a real terminal: qz3panel in an 80 x 24 tmux pane, driven by keys and read back
// from the screen as a person sees it (the focused panel in reverse video).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "screen/QZ3IScreen.h"
#include "support/Tmux.h"
#include "system/QZ3ICatalog.h"

namespace {

using S = QZ3IScreen;

class Terminal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("QZ3IRCX", QZ3_BIN_DIR "/qz3inst.rcx", 1);
    ::setenv("QZ3ICAT", QZ3_BIN_DIR "/qz3inst.cat", 1);
    ::unsetenv("LANG");
    QZ3ICatalog::LoadStringTable();
  }
  void SetUp() override {
    const char* sandbox = std::getenv("QZ3_SANDBOX");
    if (!sandbox || std::string(sandbox) != "1") GTEST_SKIP() << "runs tmux: sandbox only (QZ3_SANDBOX=1)";
    saved.assign(std::begin(S::panelProperty), std::end(S::panelProperty));
  }
  void TearDown() override {
    if (!saved.empty()) std::copy(saved.begin(), saved.end(), std::begin(S::panelProperty));
  }

  // qz3panel with ARGS in a pane, traced; its captures under term/CASE of the tests' directory.
  std::unique_ptr<TmuxPane> Viewer(std::vector<std::string> args, TmuxPane::Options options = {}) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '.');
    args.insert(args.begin(), QZ3_BIN_DIR "/qz3panel");
    options.environment.push_back("QZ3ITRC=1");
    char cwd[4096];
    auto pane = std::make_unique<TmuxPane>("qz3term", args, std::string(getcwd(cwd, sizeof cwd)) + "/term/" + name,
                                           options);
    EXPECT_TRUE(pane->Started());
    return pane;
  }

  // Window WINDOW laid out here as the viewer lays it out on 80 x 24.
  static void Layout(TypePanelID window) {
    S::SetTerminalSize(80, 24);
    S screen;
    screen.align(window);
  }
  static std::string Label(TypePanelID panel) {
    S screen;
    return screen.GetLabel(panel);
  }
  // Row Y of a capture, COLUMNS wide (the capture drops trailing blanks).
  static std::string Row(const std::string& screen, int y) {
    std::istringstream rows(screen);
    std::string row;
    for (int i = 0; i <= y; ++i) std::getline(rows, row);
    row.resize(80, ' ');
    return row;
  }
  static bool Has(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
  }

  std::vector<TypePanelProperty> saved;
};

}  // namespace

// Every button of the main menu shows its label between brackets where the layout puts the
// button, and every label's text starts at its panel's inner corner.
TEST_F(Terminal, MainMenuShowsItsButtonsWhereTheLayoutPutsThem) {
  auto pane = Viewer({"1"});
  ASSERT_TRUE(pane->WaitFor("QZ3 Installer"));
  std::string screen = pane->Capture();
  Layout(1);
  int buttons = 0;
  for (TypePanelID q = S::GetNext(1); q != 0; q = S::GetNext(q)) {
    std::string row = Row(screen, S::GetOYTMargin(q));
    std::string label = Label(q);
    if (S::GetStyle(q) == S::STYLE_BUTTON) {
      ++buttons;
      std::string drawn = row.substr(S::GetOXLMargin(q), S::GetOWidth(q));
      EXPECT_EQ(drawn.front(), '[') << "button " << q << ": " << drawn;
      EXPECT_EQ(drawn.back(), ']') << "button " << q << ": " << drawn;
      EXPECT_TRUE(Has(drawn, " " + label + " ")) << "button " << q << ": " << drawn;
    } else if (S::GetStyle(q) == S::STYLE_LABEL && !label.empty()) {
      std::string first = label.substr(0, label.find(' '));
      EXPECT_EQ(Row(screen, S::GetIYTMargin(q)).substr(S::GetIXLMargin(q), first.size()), first) << "label " << q;
    }
  }
  EXPECT_EQ(buttons, 6);
  EXPECT_TRUE(Has(Row(screen, 0), "QZ3 Installer")) << "the title on the top frame";
}

// The ring of the TCP/IP dialog (OK, Cancel, Help, two disabled boxes, Default): Tab, Down and
// Right go on, Shift-Tab, Up and Left go back, and both pass over the disabled boxes.
TEST_F(Terminal, FocusGoesAroundTheRingOverDisabledPanels) {
  auto pane = Viewer({"1", "815"});
  ASSERT_TRUE(pane->WaitFor("TCP/IP"));
  const std::vector<std::string> ring = {"OK", "Cancel", "Help", "Default"};
  auto expectFocus = [&](const std::string& label) {
    EXPECT_TRUE(pane->WaitUntil(
        "the focus on " + label, [&](const std::string& s) { return Has(TmuxPane::FindHighlight(s).text, label); },
        true));
  };
  expectFocus("OK");
  for (const char* key : {"Tab", "Down", "Right"})
    for (size_t i = 1; i <= ring.size(); ++i) {
      pane->Keys({key});
      expectFocus(ring[i % ring.size()]);
    }
  for (const char* key : {"BTab", "Up", "Left"})
    for (size_t i = ring.size() - 1; i + 1 > 0; --i) {
      pane->Keys({key});
      expectFocus(ring[i]);
    }
  // The disabled boxes are drawn, never highlighted.
  EXPECT_TRUE(Has(pane->Capture(), "Service name :"));
}

// The user-name box takes letters, digits and those of ".,:;=+-&@#$*" that its keyword's rule
// can take (no ':' or ',', which separate the account files' fields; none special to a shell);
// Backspace takes the last character back; the user-ID box takes digits; the password boxes show
// an asterisk a character, and take no character that a password may not hold.
TEST_F(Terminal, InputBoxesTakeTheirCharactersAndMaskPasswords) {
  auto pane = Viewer({"1", "632"});
  ASSERT_TRUE(pane->WaitFor("Database instance owner"));
  ASSERT_TRUE(pane->FocusOn("User name"));
  pane->Type("qz3 inst!/1");
  ASSERT_TRUE(pane->WaitFor("User name [qz3inst1 "));
  pane->Keys({"BSpace", "BSpace"});
  ASSERT_TRUE(pane->WaitFor("User name [qz3ins "));
  ASSERT_TRUE(pane->FocusOn("User ID"));
  pane->Type("12a-3");
  ASSERT_TRUE(pane->WaitFor("User ID [123 "));
  ASSERT_TRUE(pane->FocusOn("Verify password"));
  pane->Type("Pw;Kv#");
  ASSERT_TRUE(pane->WaitFor("Verify password [***** "));
  ASSERT_TRUE(pane->FocusOn(" Password"));
  pane->Type("Pw;Kv#");
  ASSERT_TRUE(pane->WaitFor(" Password [***** "));
  pane->Keys({"BSpace"});
  ASSERT_TRUE(pane->WaitFor(" Password [**** "));
  std::string screen = pane->Capture();
  for (const char* part : {"Pw", ";K", "v#"}) EXPECT_FALSE(Has(screen, part)) << part;
  // Closing ends the viewer; the trace it leaves holds no key of the passwords.
  pane->Keys({"F3"});
  pane->Keys({"F3"});
  EXPECT_EQ(pane->ExitStatus(), 0);
  std::ifstream trace(pane->ResultDir() + "/trace");
  std::string traced((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(Has(traced, "QZ3IScreen::Initialize()")) << "the viewer traced";
  EXPECT_TRUE(Has(traced, "keyCode = (str) '*'"));
  for (int key : {'P', 'w', ';', 'K', 'v', '#'})
    EXPECT_FALSE(Has(traced, "keyCode = (int) '" + std::to_string(key) + "'")) << "key " << key << " traced";
}

// Each input box takes no more characters than its keyword's rule allows and only characters
// that can be valid: 14 of a service name, 5 digits of a port, no ':' or ',' in a user name.
TEST_F(Terminal, InputBoxesTakeWhatTheirKeywordsRuleAllows) {
  auto pane = Viewer({"1", "802"});
  ASSERT_TRUE(pane->WaitFor("Inter-node port"));
  ASSERT_TRUE(pane->FocusOn("Service name"));
  pane->Type("qz3svcname20charsxyz");
  ASSERT_TRUE(pane->WaitFor("Service name [qz3svcname20ch "));
  ASSERT_TRUE(pane->FocusOn("Port number"));
  pane->Type("5001099");
  ASSERT_TRUE(pane->WaitFor("Port number [50010 "));
  pane->Keys({"F3"});
  pane->Keys({"F3"});
  EXPECT_EQ(pane->ExitStatus(), 0);
  auto owner = Viewer({"1", "632"});
  ASSERT_TRUE(owner->WaitFor("Database instance owner"));
  ASSERT_TRUE(owner->FocusOn("User name"));
  owner->Type("q:z,3.i");
  ASSERT_TRUE(owner->WaitFor("User name [qz3.i "));
  owner->Keys({"F3"});
  owner->Keys({"F3"});
  EXPECT_EQ(owner->ExitStatus(), 0);
}

// In the instance-properties dialog space ticks and clears a check box, and the radio group of
// authentication keeps exactly one member chosen.
TEST_F(Terminal, CheckBoxesToggleAndARadioGroupKeepsOneMember) {
  auto pane = Viewer({"1", "744"});
  ASSERT_TRUE(pane->WaitFor("Instance properties"));
  ASSERT_TRUE(pane->FocusOn("Start the instance"));
  pane->Keys({"Space"});
  ASSERT_TRUE(pane->WaitFor("[*] Start the instance"));
  pane->Keys({"Space"});
  ASSERT_TRUE(pane->WaitFor("[ ] Start the instance"));
  auto chosen = [&](const std::string& screen) {
    std::vector<std::string> marked;
    std::istringstream rows(screen);
    for (std::string row; std::getline(rows, row);)
      if (size_t at = row.find("(*) "); at != std::string::npos)
        marked.push_back(row.substr(at + 4, row.find(':', at) - at - 4));
    return marked;
  };
  for (const char* member : {"CLIENT", "DCE_SERVER_ENCRYPT", "SERVER"}) {
    ASSERT_TRUE(pane->FocusOn(std::string(") ") + member + ":"));
    pane->Keys({"Space"});
    ASSERT_TRUE(pane->WaitFor(std::string("(*) ") + member + ":"));
    EXPECT_EQ(chosen(pane->Capture()), std::vector<std::string>{member});
  }
}

// The help window's text box: the lower marker while lines follow, the upper one once the first
// line is out of view; End keeps the last page in view without the lower marker, Home goes back.
TEST_F(Terminal, TextBoxScrollsWithItsMarkers) {
  auto pane = Viewer({"1328"});
  ASSERT_TRUE(pane->WaitFor("Sample line 1 of"));
  Layout(1328);
  TypePanelID box = 1329;
  int top = S::GetOYTMargin(box) + 1, bottom = S::GetOYBMargin(box) - 1, right = S::GetIXRMargin(box);
  S texts;
  std::string more = texts.ExpandString("L_MORE");
  ASSERT_EQ(more, "(more)");
  auto markers = [&](const std::string& s) {
    auto at = [&](int y) { return Row(s, y).substr(right - more.size() + 1, more.size()) == more; };
    return std::string(at(top) ? "up" : "") + (at(bottom) ? "down" : "");
  };
  std::string screen = pane->Capture();
  EXPECT_EQ(markers(screen), "down");
  // The box has the first focus: it has no label to show in reverse, the cursor stands on its
  // lower right corner.
  EXPECT_EQ(pane->Focused().text, "");
  EXPECT_EQ(pane->Cursor(), std::make_pair(S::GetOXRMargin(box), S::GetOYBMargin(box)));
  pane->Keys({"Down"});
  ASSERT_TRUE(pane->WaitGone("Sample line 1 of"));
  EXPECT_EQ(markers(pane->Capture()), "updown");
  pane->Keys({"End"});
  ASSERT_TRUE(pane->WaitFor("Sample line 60 of"));
  screen = pane->Capture();
  EXPECT_EQ(markers(screen), "up");
  EXPECT_TRUE(Has(Row(screen, S::GetIYBMargin(box)), "Sample line 60 of")) << "the last page fills the box";
  pane->Keys({"Home"});
  ASSERT_TRUE(pane->WaitFor("Sample line 1 of"));
  EXPECT_EQ(markers(pane->Capture()), "down");
  pane->Keys({"NPage"});
  ASSERT_TRUE(pane->WaitGone("Sample line 1 of"));
  EXPECT_EQ(markers(pane->Capture()), "updown");
}

// Closing a dialog puts back every character that was under it: the screen is the one without
// the dialog, for a dialog over a window and for one over another dialog.
struct Stack {
  const char* name;
  std::vector<std::string> under;  // the windows left open
  std::string dialog;              // the one closed
  const char* shown;               // a text of the dialog
};
void PrintTo(const Stack& c, std::ostream* out) { *out << c.name; }
class DialogRestore : public Terminal, public ::testing::WithParamInterface<Stack> {};

TEST_P(DialogRestore, ClosingADialogRestoresTheCharactersUnderIt) {
  const Stack& c = GetParam();
  std::string expected;
  {
    auto plain = Viewer(c.under);
    ASSERT_TRUE(
        plain->WaitUntil("the windows", [](const std::string& s) { return s.find('+') != std::string::npos; }));
    std::string before;
    // Drawing is done once the screen stops changing between two polls.
    ASSERT_TRUE(plain->WaitUntil("a still screen", [&](const std::string& s) {
      bool still = s == before;
      before = s;
      return still;
    }));
    expected = before;
  }
  std::vector<std::string> all = c.under;
  all.push_back(c.dialog);
  auto pane = Viewer(all);
  ASSERT_TRUE(pane->WaitFor(c.shown));
  pane->Keys({"F3"});
  ASSERT_TRUE(pane->WaitGone(c.shown));
  EXPECT_EQ(pane->Capture(), expected);
}

INSTANTIATE_TEST_SUITE_P(Stacks, DialogRestore,
                         ::testing::Values(Stack{"OwnerOverMainMenu", {"1"}, "632", "Database instance owner"},
                                           Stack{
                                               "PropertiesOverOwner", {"1", "632"}, "744", "Instance properties"},
                                           Stack{"TcpipOverProducts", {"17"}, "815", "Service name"}),
                         [](const auto& test) { return std::string(test.param.name); });

// On a terminal of 79 columns the viewer ends, and once full-screen mode is left the pending
// error stands on the terminal behind "Internal error: ".
TEST_F(Terminal, NarrowTerminalEndsWithThePendingError) {
  TmuxPane::Options narrow;
  narrow.columns = 79;
  auto pane = Viewer({"1"}, narrow);
  EXPECT_EQ(pane->ExitStatus(), 0);
  std::string screen = pane->Capture();
  EXPECT_TRUE(Has(screen, "Internal error: QZI1520E")) << screen;
  EXPECT_FALSE(Has(screen, "QZ3 Installer")) << "the message stands on the plain screen:\n" << screen;
  std::ifstream trace(pane->ResultDir() + "/trace");
  std::string traced((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(Has(traced, "QZ3IScreen::Initialize()")) << "the window was opened first";
}

// An idle key loop waits for the terminal's input a tenth of a second at a time (one sleep a
// pass, which a key ends at once), and takes next to no CPU; while a command runs, a pass is
// 40 ms (one sleep each), so that the command's output is read on, and the busy indicator turns
// about once a second.
struct Idle {
  const char* name;
  std::vector<std::string> args;
  int sleepsPerRead;
  double fewestReads, mostReads;  // a second
};
void PrintTo(const Idle& c, std::ostream* out) { *out << c.name; }
class IdleLoop : public Terminal, public ::testing::WithParamInterface<Idle> {};

TEST_P(IdleLoop, ReadsAtItsPaceWithoutSpinning) {
  auto pane = Viewer(GetParam().args);
  ASSERT_TRUE(pane->WaitFor("QZ3 Installer"));
  pid_t pid = pane->ProgramPid();
  ASSERT_GT(pid, 0);
  auto sample = [&](long& cpuTicks, long& sleeps) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
      if (i == 14) utime = std::stol(f);
      if (i == 15) stime = std::stol(f);
    }
    cpuTicks = utime + stime;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) sleeps = std::stol(line.substr(24));
  };
  Layout(1);
  int x = S::GetIXRMargin(1), y = S::GetOYTMargin(1);
  std::string indicators;
  auto indicator = [&](const std::string& s) { return Row(s, y)[x]; };
  long cpu0 = 0, sleeps0 = 0, cpu1 = 0, sleeps1 = 0;
  sample(cpu0, sleeps0);
  TmuxPane::Clock::time_point start = TmuxPane::Clock::now();
  while (TmuxPane::Clock::now() - start < std::chrono::seconds(3)) {
    char c = indicator(pane->Capture());
    if (indicators.empty() || indicators.back() != c) indicators += c;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  sample(cpu1, sleeps1);
  double seconds = std::chrono::duration<double>(TmuxPane::Clock::now() - start).count();
  double reads = double(sleeps1 - sleeps0) / GetParam().sleepsPerRead / seconds;
  long cpuMs = (cpu1 - cpu0) * 1000 / ::sysconf(_SC_CLK_TCK);
  EXPECT_GE(reads, GetParam().fewestReads) << sleeps1 - sleeps0 << " sleeps in " << seconds << " s";
  EXPECT_LE(reads, GetParam().mostReads) << sleeps1 - sleeps0 << " sleeps in " << seconds << " s";
  EXPECT_LE(cpuMs, 60) << "CPU time over " << seconds << " idle seconds";
  if (GetParam().args.front() == "-r") {
    // About one turn a second, however short the passes.
    EXPECT_GE(indicators.size(), 3u) << indicators;
    EXPECT_LE(indicators.size(), 5u) << indicators;
    for (char c : indicators) EXPECT_TRUE(c == '|' || c == '/' || c == '-' || c == '\\') << indicators;
  } else {
    EXPECT_EQ(indicators, "-") << "nothing turns on the frame";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, IdleLoop,
                         ::testing::Values(Idle{"Waiting", {"1"}, 1, 8.0, 12.0},
                                           Idle{"CommandRunning", {"-r", "1"}, 1, 15.0, 30.0}),
                         [](const auto& test) { return std::string(test.param.name); });

namespace {

// The screen once drawing has ended: the same between two polls.
std::string StillScreen(TmuxPane& pane) {
  std::string before;
  pane.WaitUntil("a still screen", [&](const std::string& s) {
    bool still = s == before && s.find('+') != std::string::npos;
    before = s;
    return still;
  });
  return before;
}

}  // namespace

// The log window shows a line longer than its box whole: it goes on over the rows below, each
// row that goes on ended by "\", so that the rows read as the one line.
TEST_F(Terminal, LongLinesOfTheLogWrapWithAContinuationMark) {
  auto pane = Viewer({"1358:QZI1657E"});
  ASSERT_TRUE(pane->WaitFor("Installation log"));
  Layout(1358);
  TypePanelID box = 1360;
  std::string screen = StillScreen(*pane);
  S texts;
  std::string line = texts.ExpandString("QZI1657E");
  ASSERT_GT(line.size(), 2u * static_cast<size_t>(S::GetIWidth(box))) << "a line of three rows";
  // The box's rows, each row's continuation mark joining it to the next.
  std::string shown;
  bool open = false;
  for (int y = S::GetIYTMargin(box); y <= S::GetIYBMargin(box); ++y) {
    std::string row = Row(screen, y).substr(S::GetIXLMargin(box), S::GetIWidth(box));
    bool continued = row.back() == '\\';
    if (continued)
      row.pop_back();
    else
      row.erase(row.find_last_not_of(' ') + 1);
    if (!open && !shown.empty()) shown += "\n";
    shown += row;
    open = continued;
  }
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  EXPECT_EQ(shown, line) << screen;
  EXPECT_EQ(Row(screen, S::GetIYTMargin(box))[S::GetIXRMargin(box)], '\\') << screen;
}

// Windows opened in the viewer (ARGS), one over the other, and a text that the top one shows.
struct Windows {
  const char* name;
  std::vector<std::string> args;
  const char* shown;
};
void PrintTo(const Windows& c, std::ostream* out) { *out << c.name; }
std::string WindowsName(const ::testing::TestParamInfo<Windows>& test) { return test.param.name; }

// In every owner dialog the box "Use the default ... ID" stands above the ID input it opens and
// comes before it in the focus ring: Tab goes from the box into the input.
class OwnerTabOrder : public Terminal, public ::testing::WithParamInterface<Windows> {};

TEST_P(OwnerTabOrder, TheBoxThatOpensAnInputComesBeforeIt) {
  auto pane = Viewer(GetParam().args);
  ASSERT_TRUE(pane->WaitFor(GetParam().shown));
  for (auto [box, input] :
       {std::pair{"Use the default user ID", "User ID ["}, std::pair{"Use the default group ID", "Group ID ["}}) {
    ASSERT_TRUE(pane->FocusOn(box));
    TmuxPane::Highlight at = pane->Focused();
    pane->Keys({"Tab"});
    ASSERT_TRUE(pane->WaitUntil(
        std::string("the focus on ") + input,
        [&](const std::string& s) { return Has(TmuxPane::FindHighlight(s).text, input); }, true));
    EXPECT_EQ(pane->Focused().row, at.row + 1) << "the input on the row below its box";
    pane->Keys({"BTab"});
    ASSERT_TRUE(pane->WaitUntil(
        std::string("the focus back on ") + box,
        [&](const std::string& s) { return Has(TmuxPane::FindHighlight(s).text, box); }, true));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, OwnerTabOrder,
    ::testing::Values(Windows{"InstanceOwner", {"1", "632"}, "Database instance owner"},
                      Windows{"AdministrationServerOwner", {"1", "660"}, "Administration server owner"},
                      Windows{"FencedUser", {"1", "689"}, "Fenced user"},
                      Windows{"LinkFileManagerOwner", {"1", "716"}, "Link-file manager owner"},
                      Windows{"GovernorInstanceOwner", {"945"}, "Query-governor server instance owner"},
                      Windows{"GovernorFencedUser", {"945", "973"}, "Fenced user of the server instance"}),
    WindowsName);

// A dialog that does not fit inside the window below is drawn on rows of its own: on the rows of
// its frame nothing but its frame stands, and the rows it covered come back when it closes.
class DialogOverDialog : public Terminal, public ::testing::WithParamInterface<Windows> {};

TEST_P(DialogOverDialog, NoOtherFrameSharesItsRows) {
  auto pane = Viewer(GetParam().args);
  ASSERT_TRUE(pane->WaitFor(GetParam().shown));
  std::string screen = StillScreen(*pane);
  std::istringstream rows(screen);
  int titleRow = -1, y = 0;
  for (std::string row; std::getline(rows, row); ++y)
    if (Has(row, std::string(" ") + GetParam().shown + " ")) titleRow = y;
  ASSERT_GE(titleRow, 0) << screen;
  // Its frame's top row and its bottom row: two corners each, blank beyond them.
  std::string top = Row(screen, titleRow);
  size_t left = top.find('+'), right = top.rfind('+');
  int bottom = titleRow + 1;
  while (bottom < 24 && Row(screen, bottom)[left] != '+') ++bottom;
  ASSERT_LT(bottom, 24) << screen;
  for (int frameRow : {titleRow, bottom}) {
    std::string row = Row(screen, frameRow);
    EXPECT_EQ(std::count(row.begin(), row.end(), '+'), 2) << "row " << frameRow << ":\n" << screen;
    EXPECT_EQ(row.find_first_not_of(' '), left) << "row " << frameRow << ":\n" << screen;
    EXPECT_EQ(row.find_last_not_of(' '), right) << "row " << frameRow << ":\n" << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, DialogOverDialog,
    ::testing::Values(Windows{"PropertiesOverOwner", {"1", "632", "744"}, "Instance properties"},
                      Windows{"NoticeOverAdministrationOwner", {"1", "660", "1335:QZI1657E:L_ERROR"}, "Error"},
                      Windows{"PropertiesOverGovernorOwner", {"945", "1000"}, "Server instance properties"}),
    WindowsName);

// A resized terminal: below 80 x 24 one line asks for a larger one instead of a broken screen;
// large enough again, every open window is drawn whole, as a fresh start on that size draws it.
// Keys typed while it is too small are not taken; with a command running the busy indicator
// goes on turning once it shows again.
class Resized : public Terminal, public ::testing::WithParamInterface<Windows> {};

TEST_P(Resized, EveryOpenWindowIsDrawnAgainWhole) {
  const Windows& c = GetParam();
  auto fresh = [&](int columns, int lines) {
    TmuxPane::Options size;
    size.columns = columns;
    size.lines = lines;
    auto plain = Viewer(c.args, size);
    EXPECT_TRUE(plain->WaitFor(c.shown));
    return StillScreen(*plain);
  };
  const std::string normal = fresh(80, 24), large = fresh(100, 30);
  // The busy indicator is left out of the comparison: it turns on its own.
  auto steady = [&](std::string s) {
    for (char& ch : s)
      if (ch == '|' || ch == '/' || ch == '\\' || ch == '-') ch = '#';
    return s;
  };
  auto pane = Viewer(c.args);
  ASSERT_TRUE(pane->WaitFor(c.shown));
  ASSERT_EQ(steady(StillScreen(*pane)), steady(normal));
  pane->Resize(60, 20);
  ASSERT_TRUE(pane->WaitFor("Enlarge the terminal to 80 x 24 to go on (now 60 x 20)."));
  std::string small = pane->Capture();
  std::istringstream smallRows(small);
  int written = 0;
  for (std::string row; std::getline(smallRows, row);) written += row.find_first_not_of(" ") != std::string::npos;
  EXPECT_EQ(written, 1) << "one line on a blank screen";
  pane->Keys({"Tab"});
  pane->Resize(80, 23);
  ASSERT_TRUE(pane->WaitFor("(now 80 x 23)"));
  pane->Resize();
  ASSERT_TRUE(pane->WaitFor(c.shown));
  EXPECT_EQ(steady(StillScreen(*pane)), steady(normal)) << "the Tab typed meanwhile was not taken";
  pane->Resize(100, 30);
  ASSERT_TRUE(pane->WaitUntil("the windows on 100 x 30",
                              [&](const std::string& s) { return steady(s) == steady(large); }));
  pane->Resize();
  ASSERT_TRUE(pane->WaitUntil("the windows on 80 x 24",
                              [&](const std::string& s) { return steady(s) == steady(normal); }));
  // The windows go on: Tab moves the focus, F3 closes them one by one.
  std::string before = pane->Capture(true);
  pane->Keys({"Tab"});
  ASSERT_TRUE(pane->WaitChange(before, true));
  for (size_t i = 0; i < c.args.size(); ++i) pane->Keys({"F3"});
  if (c.args.front() != "-r") {
    EXPECT_EQ(pane->ExitStatus(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, Resized,
    ::testing::Values(Windows{"ComponentDialogOverTheInstallWindow", {"17", "61"}, "Client components"},
                      Windows{"PropertiesOverOwnerOverMainMenu", {"1", "632", "744"}, "Instance properties"},
                      Windows{"ProgressWhileACommandRuns", {"-r", "1", "1346:L_WAIT:L_EXECUTE"}, "Please wait"}),
    WindowsName);

// The terminal types that the installer names: each terminal's own function keys (from its
// terminfo entry, as that terminal sends them) and the Escape-digit forms give F1, F3 and F4.
class TerminalTypes : public Terminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminalTypes, FunctionKeysAndTheirEscapeDigitForms) {
  const std::string type = GetParam();
  auto key = [&](const char* capability) {
    TmuxPane::Result r = TmuxPane::Run({"tput", "-T", type, capability});
    EXPECT_EQ(r.status, 0) << type << " " << capability;
    return r.output;
  };
  TmuxPane::Options options;
  options.environment.push_back("TERM=" + type);
  auto pane = Viewer({"1", "632"}, options);
  ASSERT_TRUE(pane->WaitFor("Database instance owner"));
  Layout(1);
  Layout(632);
  // F1 is the dialog's help, F4 its OK: codes that the viewer shows, as it does for any other.
  const std::string help = "code " + std::to_string(S::GetEventMapping(633, 265));
  const std::string ok = "code " + std::to_string(S::GetEventMapping(633, 268));
  ASSERT_NE(help, ok);
  pane->Type(key("kf1"));
  ASSERT_TRUE(pane->WaitFor(help));
  pane->Type("\0334");
  ASSERT_TRUE(pane->WaitFor(ok));
  pane->Type("\0331");
  ASSERT_TRUE(pane->WaitFor(help));
  pane->Type(key("kf4"));
  ASSERT_TRUE(pane->WaitFor(ok));
  // F3 closes the dialog, Escape 3 the main menu.
  pane->Type(key("kf3"));
  ASSERT_TRUE(pane->WaitGone("Database instance owner"));
  ASSERT_TRUE(pane->WaitFor("QZ3 Installer"));
  pane->Type("\0333");
  EXPECT_EQ(pane->ExitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalTypes, ::testing::Values("linux", "vt100", "screen", "xterm"),
                         [](const auto& test) { return std::string(test.param); });

// A key is answered as it comes, whenever in the idle loop's wait it arrives: from send-keys to
// the moved highlight (tmux's own round trip included) a median within 10 ms, nine in ten within
// 30 ms.
TEST_F(Terminal, AKeyIsAnsweredAtOnce) {
  TmuxPane::Options quick;
  quick.poll = std::chrono::milliseconds(1);
  auto pane = Viewer({"1"}, quick);
  ASSERT_TRUE(pane->WaitFor("QZ3 Installer"));
  std::vector<double> ms;
  for (int i = 0; i < 15; ++i) {
    // Anywhere in a second of idling: a loop that slept in growing pauses after a key would take
    // a late key only at the end of its pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(137 * i % 1000));
    TmuxPane::Highlight before = pane->Focused();
    auto start = TmuxPane::Clock::now();
    pane->Keys({"Tab"});
    ASSERT_TRUE(pane->WaitUntil(
        "the focus to move",
        [&](const std::string& s) {
          TmuxPane::Highlight now = TmuxPane::FindHighlight(s);
          return !now.text.empty() && (now.row != before.row || now.column != before.column);
        },
        true));
    ms.push_back(std::chrono::duration<double, std::milli>(TmuxPane::Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  EXPECT_LE(ms[ms.size() / 2], 10.0) << "median; slowest " << ms.back() << " ms";
  EXPECT_LE(ms[ms.size() * 9 / 10], 30.0) << "nine in ten; slowest " << ms.back() << " ms";
}
