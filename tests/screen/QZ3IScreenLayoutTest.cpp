// Every window and dialog of the panel table, laid out on an 80 x 24 terminal with the shipped
// texts, keeps its controls inside its inner area, apart from each other, and readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "screen/QZ3IScreen.h"
#include "screen/screenKinds.h"
#include "system/QZ3ICatalog.h"

namespace {

using S = QZ3IScreen;

struct Rect {
  int left, top, right, bottom;
  bool Empty() const { return right < left || bottom < top; }
  bool Meets(const Rect& o) const {
    return !Empty() && !o.Empty() && left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
  bool Inside(const Rect& o) const {
    return Empty() || (left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom);
  }
};

std::string Show(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  return s.str();
}

Rect Outer(int q) { return {S::GetOXLMargin(q), S::GetOYTMargin(q), S::GetOXRMargin(q), S::GetOYBMargin(q)}; }
Rect Inner(int q) { return {S::GetIXLMargin(q), S::GetIYTMargin(q), S::GetIXRMargin(q), S::GetIYBMargin(q)}; }

// What drawing a control clears: the panel with its outer gutters.
Rect Cleared(int q) {
  int s = S::GetStyle(q);
  Rect r = Outer(q);
  if (s == S::STYLE_TEXT_BOX || s == S::STYLE_GROUP_BOX) return r;
  return {r.left - S::GetOLGutter(s), r.top - S::GetOTGutter(s), r.right + S::GetORGutter(s),
          r.bottom + S::GetOBGutter(s)};
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The words of a text as `print` places it, row by row.
std::vector<std::string> PlacedWords(const std::vector<S::TypeTextCell>& cells) {
  std::vector<std::string> words;
  std::string word;
  int row = -1, column = -2;
  for (const S::TypeTextCell& c : cells) {
    if (c.y != row || c.x != column + 1 || c.c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    }
    if (c.c != ' ') word += c.c;
    row = c.y;
    column = c.x;
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

class QZ3IScreenLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("QZ3IRCX", QZ3_BIN_DIR "/qz3inst.rcx", 1);
    ::setenv("QZ3ICAT", QZ3_BIN_DIR "/qz3inst.cat", 1);
    ::unsetenv("LANG");
    QZ3IMessage::ClearStringTable();
    QZ3ICatalog::LoadStringTable();
  }
  static void TearDownTestSuite() { QZ3IMessage::ClearStringTable(); }
  void SetUp() override {
    saved.assign(std::begin(S::panelProperty), std::end(S::panelProperty));
    S::SetTerminalSize(80, 24);
  }
  void TearDown() override { std::copy(saved.begin(), saved.end(), std::begin(S::panelProperty)); }

  // The faults of window `w` as laid out now, one line each.
  std::vector<std::string> Faults(int w) {
    std::vector<std::string> faults;
    auto fault = [&](int q, const std::string& what) {
      faults.push_back("panel " + std::to_string(q) + " of " + std::to_string(w) + ": " + what);
    };
    Rect screen{0, 0, S::GetColumns() - 1, S::GetLines() - 1};
    if (!Outer(w).Inside(screen)) fault(w, "window " + Show(Outer(w)) + " leaves the terminal");
    std::vector<int> chain;
    for (int q = S::GetNext(w); q != 0 && chain.size() < 400; q = S::GetNext(q)) chain.push_back(q);
    Rect area = Inner(w);
    for (int q : chain) {
      if (!Outer(q).Inside(area)) fault(q, Show(Outer(q)) + " outside the inner area " + Show(area));
      for (int p : chain)
        if (p != q && Cleared(q).Meets(Outer(p)))
          fault(q, "drawn over panel " + std::to_string(p) + " " + Show(Outer(p)));
    }
    // Labels, buttons and titles show every word whole inside their panel.
    std::vector<int> titled{w};
    for (int q : chain) titled.push_back(q);
    for (int q : titled) {
      int s = S::GetStyle(q);
      std::string text = screenObject.GetLabel(q);
      bool framed = s == S::STYLE_WINDOW || s == S::STYLE_DIALOG || s == S::STYLE_TEXT_BOX;
      bool button = s == S::STYLE_BUTTON || s == -S::STYLE_BUTTON;
      if (text.empty() || !(framed || button || s == S::STYLE_LABEL)) continue;
      if (framed || button) text = " " + text + " ";
      int width = static_cast<int>(text.size());
      int left = S::GetIXLMargin(q), inner = S::GetIWidth(q);
      int column = S::GetAlignment(s) == 1 ? left + (inner - width) / 2 : left;
      int row = framed ? S::GetOYTMargin(q) : S::GetIYTMargin(q);
      int bottom = framed ? S::GetOYTMargin(q) : S::GetIYBMargin(q);
      auto cells = S::placeText(text, column, row, left, S::GetIXRMargin(q), bottom, s);
      if (PlacedWords(cells) != Words(text)) fault(q, "text \"" + text + "\" does not fit " + Show(Outer(q)));
    }
    return faults;
  }

  S screenObject;
  std::vector<TypePanelProperty> saved;
};

// The windows and dialogs that are shown (the two hidden groups never are).
std::vector<int> ShownWindows() {
  std::vector<int> windows;
  for (int id = 1; id < S::panelRows; ++id) {
    int s = S::panelProperty[id].style;
    if ((s == S::STYLE_WINDOW || s == S::STYLE_DIALOG) && id != 393 && id != 407) windows.push_back(id);
  }
  return windows;
}

}  // namespace

TEST_F(QZ3IScreenLayout, EveryWindowAndDialogFits) {
  std::vector<int> windows = ShownWindows();
  EXPECT_EQ(windows.size(), 49u);
  for (int w : windows) {
    screenObject.align(w);
    for (const std::string& f : Faults(w)) ADD_FAILURE() << f;
  }
}

// The layouts that the installer makes at run time from the shipped rows.
TEST_F(QZ3IScreenLayout, RunTimeLayoutsFit) {
  struct Case {
    const char* name;
    int window;
    void (*relink)();
  };
  const Case cases[] = {
      // Without the web control centre the client dialog drops that row and one line.
      {"client dialog without its control-centre row", 61,
       [] {
         S::SetCirculateDown(62, 66);
         S::SetNext(63, 66);
         S::SetOHeight(61, S::GetOHeight(61) - 1);
       }},
      // After the scan: the client, the servers, the gateways and the kit, then languages.
      {"install window after the scan", 17,
       [] {
         S::SetNext(35, 46);
         S::SetCirculateDown(35, 46);
       }},
      // A medium with only the query-governor products.
      {"install window with the governor rows only", 17,
       [] {
         S::SetNext(17, 42);
         S::SetYOffset(42, 6);
         S::SetCirculateDown(44, 56);
         S::SetNext(45, 56);
         S::SetCirculateDown(58, 42);
         S::SetNext(59, 0);
       }},
  };
  for (const Case& c : cases) {
    std::copy(saved.begin(), saved.end(), std::begin(S::panelProperty));
    c.relink();
    screenObject.align(c.window);
    for (const std::string& f : Faults(c.window)) ADD_FAILURE() << c.name << ": " << f;
  }
}

// Message dialogs take their size from their text; the longest texts still fit the terminal.
TEST_F(QZ3IScreenLayout, MessageDialogsFitTheirTexts) {
  const int dialogs[][2] = {{1335, 1337}, {1338, 1341}, {1342, 1345}, {1346, 1348}, {1349, 1350}};
  for (const char* text : {"QZI1507E", "L_EXECUTE_CONFIRM", "L_REJECT", "L_WAIT", "QZI1520E"}) {
    for (const auto& [dialog, label] : dialogs) {
      std::copy(saved.begin(), saved.end(), std::begin(S::panelProperty));
      S::SetLabel(dialog, "L_ERROR");
      S::SetLabel(label, text);
      screenObject.Adjust(dialog, label);
      screenObject.align(dialog);
      for (const std::string& f : Faults(dialog)) ADD_FAILURE() << text << ": " << f;
    }
  }
}

// Any window or dialog opened over any other: either its frame lies inside the inner area of
// the one below, or the area it takes holds every cell of the lower frame on its rows, so that
// no row shows two frames mixed ("+---+--- Instance properties ---...+---+").
TEST_F(QZ3IScreenLayout, EveryPairOfWindowsKeepsTheirFramesApart) {
  const int messages[][2] = {{1335, 1337}, {1338, 1341}, {1342, 1345}, {1346, 1348}, {1349, 1350}};
  std::vector<int> windows = ShownWindows();
  int nested = 0, covering = 0;
  for (int below : windows)
    for (int over : windows) {
      if (over == below) continue;
      std::copy(saved.begin(), saved.end(), std::begin(S::panelProperty));
      screenObject.align(below);
      for (const auto& [dialog, label] : messages)
        if (dialog == over) {
          S::SetLabel(dialog, "L_ERROR");
          S::SetLabel(label, "QZI1657E");
          screenObject.Adjust(dialog, label);
        }
      screenObject.align(over);
      Rect frame = Outer(over);
      if (frame.Inside(Inner(below))) {
        ++nested;
        continue;
      }
      ++covering;
      S::TypeArea a = S::CoveredArea(over, {below});
      Rect taken{a.left, a.top, a.left + a.width - 1, a.top + a.height - 1};
      EXPECT_TRUE(frame.Inside(taken)) << over << " over " << below;
      Rect lower = Outer(below);
      for (int y = std::max(frame.top, lower.top); y <= std::min(frame.bottom, lower.bottom); ++y) {
        bool border = y == lower.top || y == lower.bottom;
        for (int x = lower.left; x <= lower.right; ++x) {
          if (!border && x != lower.left && x != lower.right) continue;
          if (!Rect{x, y, x, y}.Inside(taken))
            ADD_FAILURE() << "the frame of " << below << " at (" << x << "," << y << ") beside " << over << " "
                          << Show(frame);
        }
      }
    }
  EXPECT_GT(nested, 0);
  EXPECT_GT(covering, 0);
}

// A protocol's "detected" text stands on its check box's row, after the protocol's name and
// before its Properties button, and the start-up choices follow after a blank row.
TEST_F(QZ3IScreenLayout, DetectedTextsStandBesideTheirProtocol) {
  const struct {
    int dialog, check, name, properties, detected, next;  // next: the row after the group, or 0
  } cases[] = {
      {744, 761, 762, 763, 764, 769},
      {778, 779, 780, 781, 782, 0},
      {792, 793, 794, 795, 796, 0},
      {1000, 1017, 1018, 1019, 1020, 1021},
  };
  for (const auto& c : cases) {
    std::copy(saved.begin(), saved.end(), std::begin(S::panelProperty));
    screenObject.align(c.dialog);
    EXPECT_EQ(S::GetOYTMargin(c.detected), S::GetOYTMargin(c.check)) << c.dialog;
    EXPECT_GT(S::GetOXLMargin(c.detected), S::GetOXRMargin(c.name)) << c.dialog;
    EXPECT_LT(S::GetOXRMargin(c.detected), S::GetOXLMargin(c.properties)) << c.dialog;
    if (c.next != 0) {
      EXPECT_EQ(S::GetOYTMargin(c.next), S::GetOYTMargin(c.check) + 2) << c.dialog;
    }
  }
}

TEST(QZ3IScreenPlacement, RowCodesAskForTheirDistances) {
  using namespace screenKinds;
  const struct {
    int code, below, above;
  } cases[] = {
      {placeStart, 0, 0}, {placeEnd, 0, 0}, {placeCentre, 0, 0}, {placeBesidePrevious, 0, 0},
      {-10, 0, 0},        {-11, 1, 0},      {-22, 12, 0},        {-23, 0, 0},
      {-30, 0, 0},        {-31, 0, 1},      {-42, 0, 12},        {-43, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rowsBelowPrevious(c.code), c.below) << c.code;
    EXPECT_EQ(rowsAboveNext(c.code), c.above) << c.code;
  }
  for (int code : {placeStart, placeEnd, placeCentre}) EXPECT_TRUE(isPlacementCode(code)) << code;
  for (int code : {1, placeBesidePrevious, -11, -31}) EXPECT_FALSE(isPlacementCode(code)) << code;
}

TEST_F(QZ3IScreenLayout, EveryPlacementCodeOfTheTableIsOneTheLayoutKnows) {
  // A negative offset that the layout does not know would be left as it stands, off the window.
  using namespace screenKinds;
  for (const TypePanelProperty& row : S::panelProperty) {
    if (row.xOffset < 0) {
      EXPECT_TRUE(isPlacementCode(row.xOffset)) << row.panelID << " x " << row.xOffset;
    }
    if (row.yOffset < 0) {
      EXPECT_TRUE(isPlacementCode(row.yOffset) || row.yOffset == placeBesidePrevious ||
                  rowsBelowPrevious(row.yOffset) || rowsAboveNext(row.yOffset))
          << row.panelID << " y " << row.yOffset;
    }
  }
}
