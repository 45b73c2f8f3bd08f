// The event table, its defaults and its character classes: room, row counts by style and by
// kind, the shipped rows that others rely on, and the layout of the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "define/QZ3IDefinition.h"

namespace {

using D = QZ3IDefinition;
using Row = D::TypeEventMapping;

// Rows in use at the start of the table; the rest of its room holds zeros. The tests below hang
// together by this number: their rows by style, 56 + 84 + 203 + 62 + 174 + 56 + 5 + 26, add up to
// 666. A row added to the table changes this count and the count of its style with it.
constexpr int usedRows = 666;

// Copies the used rows at each call, so a loop over the result owns what it walks. The zero rows
// stay out, as they would otherwise pass for rows of a panel 0.
std::vector<Row> used() { return {D::eventMapping.begin(), D::eventMapping.begin() + usedRows}; }

// The rows of one panel as key -> code.
std::map<int, TypeMessageCode> rowsOf(TypePanelID panel) {
  // A second row with the same key would replace the first without a sign, which
  // OnePanelsRowsLieTogetherWithOneRowAKey rules out. The keys come out in ascending order
  // whatever their order in the table. A panel without rows gives an empty map.
  std::map<int, TypeMessageCode> keys;
  for (const Row& r : used())
    if (r.panelID == panel) keys[r.keyCode] = r.mc;
  return keys;
}

// Takes a callable on a row, such as a lambda, through the C++20 auto parameter. A panel with
// several matching rows is in the result once.
std::set<TypePanelID> panelsWhere(auto matches) {
  std::set<TypePanelID> panels;
  for (const Row& r : used())
    if (matches(r)) panels.insert(r.panelID);
  return panels;
}

}  // namespace

TEST(EventMapping, HoldsTheShippedRowsThenZeroRowsToItsRoom) {
  ASSERT_EQ(D::eventMapping.size(), 13610u);
  for (int i = 0; i < usedRows; ++i) EXPECT_NE(D::eventMapping[i].panelID, 0) << "row " << i;
  for (std::size_t i = usedRows; i < D::eventMapping.size(); ++i) {
    const Row& r = D::eventMapping[i];
    // ASSERT stops at the first row that is not zero; with EXPECT a shifted table could fill the
    // output with up to 13610 - 666 = 12944 failures.
    ASSERT_TRUE(r.panelID == 0 && r.keyCode == 0 && r.mc == 0) << "row " << i;
  }
}

TEST(EventMapping, RowsByStyleOfTheirPanel) {
  std::map<TypeStyle, int> byStyle;
  for (const Row& r : used()) ++byStyle[D::GetStyle(r.panelID)];
  const std::map<TypeStyle, int> expected{{10, 56},  {20, 84}, {30, 203}, {40, 62},
                                          {50, 174}, {55, 56}, {-50, 5},  {60, 26}};
  // The sign of a style counts here: -50 and 50 are separate entries, while the test of the input
  // boxes joins them by their absolute value.
  EXPECT_EQ(byStyle, expected);
}

TEST(EventMapping, OnePanelsRowsLieTogetherWithOneRowAKey) {
  // Holds the panels whose run of rows has ended. With rows of panels 7, 7, 8, 7 the last row
  // starts a new run of 7, which is already in the set, and fails. The 0 that current starts with
  // goes in as well, which does no harm since a used row has a panel other than 0.
  std::set<TypePanelID> finished;
  std::set<std::pair<TypePanelID, int>> keys;
  TypePanelID current = 0;
  for (const Row& r : used()) {
    if (r.panelID != current) {
      EXPECT_EQ(finished.count(r.panelID), 0u) << "panel " << r.panelID << " has rows apart";
      finished.insert(current);
      current = r.panelID;
    }
    EXPECT_TRUE(keys.insert({r.panelID, r.keyCode}).second) << r.panelID << ", " << r.keyCode;
  }
}

TEST(EventMapping, WindowsOpenWithTheirOwnEventAndMapOnlyWindowKeys) {
  int opening = 0, windowKeys = 0;
  for (const Row& r : used()) {
    TypeStyle style = D::GetStyle(r.panelID);
    if (style != 10 && style != 20) continue;
    if (r.keyCode == 20000) {
      ++opening;
      // A window's opening code is 5000 plus its number, so panel 1 opens with 5001.
      EXPECT_EQ(r.mc, 5000 + r.panelID) << r.panelID;
    } else {
      ++windowKeys;
      EXPECT_TRUE(r.keyCode == 361 || r.keyCode == 363 || r.keyCode == 367) << r.panelID << ", " << r.keyCode;
    }
  }
  // Together 30 + 110 = 140 rows, the 56 of style 10 and the 84 of style 20 counted above.
  EXPECT_EQ(opening, 30);
  EXPECT_EQ(windowKeys, 110);
  // The window keys belong to windows and dialogs alone.
  for (const Row& r : used()) {
    bool windowKey = r.keyCode == 361 || r.keyCode == 363 || r.keyCode == 367 || r.keyCode == 20000;
    TypeStyle style = D::GetStyle(r.panelID);
    EXPECT_TRUE(!windowKey || style == 10 || style == 20) << r.panelID;
  }
}

TEST(EventMapping, EveryButtonActsOnEnterOnly) {
  // Buttons that give the shared code 14; those in the next set give the shared code 10. A button
  // in neither set must have a code of its own, 5000 plus its number.
  const std::set<TypePanelID> accepting{69, 97, 135, 169, 218, 267, 312, 363, 435, 516, 773, 787, 797, 1023};
  const std::set<TypePanelID> leaving{70,  98,  136, 170, 219, 268, 313,  364,  436,  517,  601,  774,  788,
                                      798, 812, 817, 834, 853, 872, 1024, 1038, 1330, 1334, 1336, 1359, 1365};
  std::map<TypeMessageCode, int> byCode;
  int buttons = 0;
  // Walks the panel table and not the event table, so that a button without a row is found too:
  // its map is empty and the size check fails. Panel 0 stands for no panel and is skipped.
  for (TypePanelID id = 1; id < D::panelRows; ++id) {
    if (D::panelProperty[id].style != 30) continue;
    ++buttons;
    auto keys = rowsOf(id);
    ASSERT_EQ(keys.size(), 1u) << "button " << id;
    ASSERT_EQ(keys.count(10), 1u) << "button " << id;
    TypeMessageCode expected = accepting.count(id) ? 14 : leaving.count(id) ? 10 : 5000 + id;
    EXPECT_EQ(keys[10], expected) << "button " << id;
    // Folds the buttons' own codes into one group, 5000, so that three totals describe the 203
    // buttons: 163 + 26 + 14.
    ++byCode[keys[10] == 5000 + id ? 5000 : keys[10]];
  }
  EXPECT_EQ(buttons, 203);
  EXPECT_EQ(byCode, (std::map<TypeMessageCode, int>{{5000, 163}, {10, 26}, {14, 14}}));
}

TEST(EventMapping, ChosenCheckAndRadioBoxesGoToTheApplication) {
  const std::set<TypePanelID> expected{18,  21,  24,  27,  30,  33,  36,  39,  42,  44,  46,  615, 618, 621, 624,
                                       627, 630, 637, 643, 665, 671, 694, 700, 721, 727, 761, 765, 779, 783, 793,
                                       840, 859, 876, 878, 885, 887, 908, 910, 912, 950, 956, 978, 984, 1017};
  auto choices =
      panelsWhere([](const Row& r) { return D::GetStyle(r.panelID) == 40 || D::GetStyle(r.panelID) == 60; });
  EXPECT_EQ(choices, expected);
  std::map<TypeStyle, int> byStyle;
  for (TypePanelID id : choices) {
    ++byStyle[D::GetStyle(id)];
    // Two rows a box, for keys 10 and 32, both with the box's own code: panel 18 gives 5018 on
    // either. The 31 check boxes and 13 radio boxes so account for the 62 and 26 rows counted by
    // style.
    EXPECT_EQ(rowsOf(id), (std::map<int, TypeMessageCode>{{10, 5000 + id}, {32, 5000 + id}})) << id;
  }
  EXPECT_EQ(byStyle, (std::map<TypeStyle, int>{{40, 31}, {60, 13}}));
}

TEST(EventMapping, InputBoxesDefineTheCharactersTheyAccept) {
  // Class combination (single characters aside) -> number of boxes.
  std::map<std::vector<int>, int> combinations;
  std::set<TypePanelID> fullStop;
  auto inputs = panelsWhere([](const Row& r) {
    // The absolute value takes in the boxes of style -50 beside those of 50 and 55.
    return std::abs(D::GetStyle(r.panelID)) >= 50 && std::abs(D::GetStyle(r.panelID)) <= 55;
  });
  for (TypePanelID id : inputs) {
    std::vector<int> classes;
    for (auto [key, mc] : rowsOf(id)) {
      EXPECT_EQ(mc, 54) << id << ", " << key;
      if (key >= 10001 && key <= 10006)
        classes.push_back(key);
      else if (key == '.')
        fullStop.insert(id);
      else
        ADD_FAILURE() << "input box " << id << " maps key " << key;
    }
    // The classes were collected in key order, so boxes with the same classes share one entry
    // however their rows are ordered. A full stop mapped by itself is kept apart in its own set
    // and does not split a combination.
    ++combinations[classes];
  }
  const std::map<std::vector<int>, int> expected{{{10001, 10002, 10005, 10006}, 40},
                                                 {{10002}, 22},
                                                 {{10001, 10002, 10004, 10005, 10006}, 7},
                                                 {{10001, 10002}, 6},
                                                 {{10001, 10002, 10003, 10004}, 1}};
  // Rows by box: 40 * 4 + 22 * 1 + 7 * 5 + 6 * 2 + 1 * 4 = 233, and the two full stops make 235,
  // which is 174 + 56 + 5 by style.
  EXPECT_EQ(combinations, expected);
  EXPECT_EQ(fullStop, (std::set<TypePanelID>{838, 857}));
  EXPECT_EQ(rowsOf(12), (std::map<int, TypeMessageCode>{{10001, 54}, {10002, 54}, {10003, 54}, {10004, 54}}));
  EXPECT_EQ(rowsOf(921), (std::map<int, TypeMessageCode>{{10001, 54}, {10002, 54}}));
  EXPECT_EQ(rowsOf(635), (std::map<int, TypeMessageCode>{{10002, 54}}));
}

TEST(EventMapping, TellingRows) {
  // A row may give the code of another panel: key 367 on panel 1 gives 5002, the event of panel 2,
  // so that the key does what that button does.
  const std::tuple<TypePanelID, int, TypeMessageCode> telling[] = {
      {1, 20000, 5001}, {1, 363, 5003},   {1, 367, 5002},     {1, 361, 5002},    {5, 10, 5005},
      {11, 367, 5014},  {11, 361, 5015},  {12, 10001, 54},    {12, 10002, 54},   {18, 32, 5018},
      {61, 367, 14},    {69, 10, 14},     {70, 10, 10},       {1328, 367, 10},   {1000, 361, 10},
      {1000, 367, 14},  {446, 363, 5518}, {792, 20000, 5792}, {1346, 361, 6347}, {1358, 367, 10},
  };
  for (auto [panel, key, mc] : telling) {
    auto keys = rowsOf(panel);
    ASSERT_EQ(keys.count(key), 1u) << panel << ", " << key;
    EXPECT_EQ(keys[key], mc) << panel << ", " << key;
  }
  // The main window and dialog 11 map exactly these keys.
  EXPECT_EQ(rowsOf(1), (std::map<int, TypeMessageCode>{{20000, 5001}, {361, 5002}, {363, 5003}, {367, 5002}}));
  // 115009 is a step of panel 11: 11 * 10000 + 5009. The help codes of 1351, 1354 and 1358 below
  // are built the same way.
  EXPECT_EQ(rowsOf(11), (std::map<int, TypeMessageCode>{{361, 5015}, {363, 115009}, {367, 5014}}));
  // The run's windows without a Help button ask for their help by a step of their own.
  EXPECT_EQ(rowsOf(1351), (std::map<int, TypeMessageCode>{{20000, 6351}, {363, 13515009}, {367, 6352}}));
  EXPECT_EQ(rowsOf(1354),
            (std::map<int, TypeMessageCode>{{20000, 6354}, {361, 6355}, {363, 13545009}, {367, 6355}}));
  EXPECT_EQ(rowsOf(1358), (std::map<int, TypeMessageCode>{{363, 13585009}, {367, 10}}));
  EXPECT_EQ(rowsOf(1349), (std::map<int, TypeMessageCode>{{20000, 6349}}));
}

// The component dialogs share one block of rows, in this order: Help and accept keys, then
// Select, Deselect, Default, OK, Cancel and Help on Enter. Only 524's OK has an event of its own.
TEST(EventMapping, ComponentDialogsShareOneBlock) {
  // A dialog and its Select button. The other five buttons follow Select by number: for 61 they
  // are 67 to 71, with OK at 69 and Cancel at 70.
  const std::pair<TypePanelID, TypePanelID> dialogs[] = {{61, 66},   {78, 94},   {116, 132}, {150, 166},
                                                         {197, 215}, {248, 264}, {293, 309}, {344, 360},
                                                         {423, 432}, {446, 513}, {524, 597}};
  const char* buttons[] = {"L_SELECT", "L_DESELECT", "L_DEFAULT", "L_OK", "L_CANCEL", "L_HELP"};
  const std::vector<Row> table = used();
  for (const auto& d : dialogs) {
    const TypePanelID dialog = d.first, select = d.second;
    SCOPED_TRACE("dialog " + std::to_string(dialog));
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(D::panelProperty[select + i].label, buttons[i]) << select + i;
    const TypeMessageCode ok = dialog == 524 ? 5600 : 14;
    using Cells = std::tuple<TypePanelID, int, TypeMessageCode>;
    // clang-format off
    const std::vector<Cells> expected{
        {dialog,     363, 5005 + select}, {dialog,     367, ok},
        {select,      10, 5000 + select}, {select + 1,  10, 5001 + select}, {select + 2, 10, 5002 + select},
        {select + 3,  10, ok},            {select + 4,  10, 10},            {select + 5, 10, 5005 + select}};
    // clang-format on
    auto first = std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.panelID == dialog; });
    std::vector<Cells> block;
    // Takes as many rows from the dialog's first one on as are expected, eight, and compares them
    // in table order. A row put between them breaks the block. A dialog without rows leaves the
    // block empty, which fails too.
    for (auto r = first; r != table.end() && block.size() < expected.size(); ++r)
      block.emplace_back(r->panelID, r->keyCode, r->mc);
    EXPECT_EQ(block, expected);
  }
}

TEST(EventDefault, OneRowAKeyInKeyOrder) {
  ASSERT_EQ(std::size(D::eventDefault), 28u);
  // Strictly ascending keys also rule out a second row for a key.
  for (std::size_t i = 1; i < std::size(D::eventDefault); ++i)
    EXPECT_LT(D::eventDefault[i - 1].keyCode, D::eventDefault[i].keyCode) << i;
  EXPECT_EQ(D::eventDefault[0].keyCode, 8);
  EXPECT_EQ(D::eventDefault[27].keyCode, 20000);
  EXPECT_EQ(D::eventDefault[27].mc, (std::array<TypeMessageCode, 6>{0, 0, 0, 0, 0, 2}));
  // Shift-Tab (KEY_BTAB) goes back where Tab goes on, on every control.
  const D::TypeEventDefault* tab = nullptr;
  const D::TypeEventDefault* backTab = nullptr;
  for (const D::TypeEventDefault& d : D::eventDefault) {
    if (d.keyCode == 9) tab = &d;
    if (d.keyCode == 353) backTab = &d;
  }
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(backTab, nullptr);
  EXPECT_EQ(tab->mc, (std::array<TypeMessageCode, 6>{42, 42, 42, 42, 42, 0}));
  EXPECT_EQ(backTab->mc, (std::array<TypeMessageCode, 6>{41, 41, 41, 41, 41, 0}));
  // Only the function keys of the window are sent on, from every control column.
  std::map<int, int> sentOn;
  for (const D::TypeEventDefault& d : D::eventDefault)
    for (int column = 0; column < 6; ++column)
      if (d.mc[column] < 0) {
        EXPECT_LT(column, 5) << d.keyCode;
        // A negative default names, with its sign removed, the key that is sent on: -363 under key
        // 265 is noted as 265 -> 363. The last of the six columns may hold none of these.
        sentOn[d.keyCode] = -d.mc[column];
      }
  EXPECT_EQ(sentOn, (std::map<int, int>{{265, 363}, {267, 361}, {268, 367}, {272, 367}, {274, 361}}));
}

TEST(EventClass, TheSixClassesAndTheirCharacters) {
  ASSERT_EQ(std::size(D::eventClass), 6u);
  // clang-format off
  const std::map<int, std::string> expected{{10001, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"},
                                            {10002, "1234567890"}, {10003, "-."}, {10004, "/"},
                                            {10005, ".,:;"},
                                            {10006, "=+-&@#$*"}};
  // clang-format on
  std::map<int, std::string> actual;
  // The size check above matters here: two classes with one key would fold into one entry and
  // leave five, which differs from the six expected. A character may belong to two classes, as the
  // full stop does in 10003 and 10005.
  for (const D::TypeEventClass& c : D::eventClass) actual[c.keyCode] = c.characters;
  EXPECT_EQ(actual, expected);
}
