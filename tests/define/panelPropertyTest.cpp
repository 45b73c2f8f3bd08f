// The panel table: row IDs, counts by style, the telling rows, the setting items, and a walk
// of every displayed window's drawing chain and focus ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "define/QZ3IDefinition.h"

namespace {

using D = QZ3IDefinition;
// Rows are addressed by panel ID, which works only while each row's index equals its ID; the first
// test below checks that.
const TypePanelProperty* row(int i) { return &D::panelProperty[i]; }
// A null label reads as empty here. fields() keeps the two apart by turning null into "(null)".
std::string label(int i) { return row(i)->label ? row(i)->label : ""; }
// Both signs of the input and button styles take focus, but 80 only as a positive value. Styles
// 10, 20 and 70 never do.
bool focusable(TypeStyle s) {
  int a = std::abs(s);
  return a == 30 || a == 40 || a == 50 || a == 55 || a == 60 || s == 80;
}
// Every field of a row, to compare rows whole.
auto fields(const TypePanelProperty& r) {
  // Labels are copied into strings so that the tuples compare text, not pointers.
  return std::make_tuple(r.panelID, r.parent, r.xOffset, r.yOffset, r.oWidth, r.oHeight, r.style,
                         std::string(r.label ? r.label : "(null)"), r.circulateUp, r.circulateDown, r.associate,
                         r.next);
}
bool isWindow(TypeStyle s) { return s == 10 || s == 20; }
// The hidden groups 393 and 407 are never displayed.
bool displayed(int id) { return isWindow(row(id)->style) && id != 393 && id != 407; }

// The window's chain as the layout splices it: each control followed by its associate.
std::vector<int> chain(int window) {
  // Window 17 shows the path: its next is 18, whose associate 19 is added right behind it, and the
  // chain goes on from 19 to 20, not from the next field of 18.
  std::vector<int> out;
  std::set<int> seen;
  for (int c = row(window)->next; c != 0;) {
    // An empty result stands for a loop. Callers that need a real chain must therefore check for
    // empty.
    if (!seen.insert(c).second || out.size() > 1362) return {};  // a loop
    out.push_back(c);
    int a = row(c)->associate;
    if (a) {
      out.push_back(a);
      // Recording the associate too means that a later link back to it is caught as a loop.
      seen.insert(a);
      c = row(a)->next;
    } else {
      c = row(c)->next;
    }
  }
  return out;
}

}  // namespace

TEST(panelProperty, EveryRowCarriesItsIdAndTheEndsAreZero) {
  // The last row is left out because it is an end marker with ID 0, not an ID equal to its index.
  for (int i = 0; i < D::panelRows - 1; ++i) EXPECT_EQ(row(i)->panelID, i);
  for (int i : {0, D::panelRows - 1}) {
    const TypePanelProperty& r = *row(i);
    EXPECT_EQ(r.panelID, 0);
    EXPECT_EQ(r.style, 0);
    EXPECT_EQ(r.next, 0);
    EXPECT_EQ(r.circulateDown, 0);
    EXPECT_STREQ(r.label, "");
  }
  // The table itself gives no parent and no upward focus link, not even for controls that are in a
  // focus ring.
  for (int i = 0; i < D::panelRows; ++i) {
    EXPECT_EQ(row(i)->parent, 0) << i;
    EXPECT_EQ(row(i)->circulateUp, 0) << i;
  }
}

TEST(panelProperty, CountsByStyle) {
  std::map<int, int> count;
  for (const TypePanelProperty& r : D::panelProperty) ++count[r.style];
  std::map<int, int> expected{{70, 462}, {50, 336}, {40, 266}, {30, 203}, {20, 35}, {60, 27},
                              {10, 16},  {55, 14},  {80, 6},   {-50, 2},  {0, 2}};
  // Comparing whole maps also catches a style that is not listed. The two rows of style 0 are the
  // first and last rows of the table.
  EXPECT_EQ(count, expected);
}

TEST(panelProperty, TellingRowsOfTheProductSelectionWindow) {
  struct Case {
    int id, x, y, w, h, style;
    const char* label;
    // The down column forms the focus ring: 18 leads to 20, 21 and 23, and at the end 56, 57 and
    // 58 lead back to 18. Rows 19, 59 and 60 are labels with 0 there. The associate and next
    // columns form the chain that chain() follows.
    int down, associate, next;
    // clang-format off
  } cases[] = {
      {17, 0, 0, 99999999, -1, 10, "MI_W", 0, 0, 18},
      {18, 0, 8, 0, 0, 40, "", 20, 19, 0},
      {19, 0, 0, 0, 0, 70, "MI_L_RTX", 0, 0, 20},
      {20, -1, -8, 0, 0, 30, "L_CUSTOMIZE", 21, 0, 21},
      {21, 0, -11, 0, 0, 40, "", 23, 22, 0},
      {56, 0, -1, 0, 0, 30, "L_OK", 57, 0, 57},
      {57, -2, -1, 0, 0, 30, "L_CANCEL", 58, 0, 58},
      {58, -1, -1, 0, 0, 30, "L_HELP", 18, 0, 59},
      {59, 0, 2, 72, 4, 70, "MI_L_L", 0, 0, 60},
      {60, 0, -14, 72, 2, 70, "MI_L_S", 0, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    const TypePanelProperty& r = *row(c.id);
    EXPECT_EQ(r.xOffset, c.x) << c.id;
    EXPECT_EQ(r.yOffset, c.y) << c.id;
    EXPECT_EQ(r.oWidth, c.w) << c.id;
    EXPECT_EQ(r.oHeight, c.h) << c.id;
    EXPECT_EQ(r.style, c.style) << c.id;
    EXPECT_EQ(label(c.id), c.label) << c.id;
    EXPECT_EQ(r.circulateDown, c.down) << c.id;
    EXPECT_EQ(r.associate, c.associate) << c.id;
    EXPECT_EQ(r.next, c.next) << c.id;
  }
}

// The six owner dialogs come from one pattern: each is a block of rows of its own, the same nine
// fields, and the rows where they differ (size, first row, Properties, a note, the texts).
TEST(panelProperty, TellingRowsOfTheOwnerDialogs) {
  // Each pair is the dialog's ID and its number of rows, counting the dialog itself: 632 with 28
  // rows ends at 659, just before dialog 660.
  const std::pair<int, int> blocks[] = {{632, 28}, {660, 29}, {689, 27}, {716, 28}, {945, 28}, {973, 27}};
  const char* fieldLabels[] = {"MSP_I_L_UNAME",  "MSP_I_L_UID",  "MSP_I_L_USEUID", "MSP_I_L_GNAME", "MSP_I_L_GID",
                               "MSP_I_L_USEGID", "MSP_I_L_HOME", "MSP_I_L_PASS",   "MSP_I_L_VPASS"};
  // Entry k is the style of the control whose label is entry k of fieldLabels, so both arrays must
  // keep the same order.
  const int fieldStyles[] = {50, 50, 40, 50, 50, 40, 50, 55, 55};
  for (auto [dialog, rows] : blocks) {
    SCOPED_TRACE("dialog " + std::to_string(dialog));
    std::vector<int> members = chain(dialog);
    // The chain is not in ID order, since 637 comes before 635, so it is sorted first. The
    // comparison then catches missing, foreign and repeated rows.
    std::sort(members.begin(), members.end());
    // One less than the row count, because a window is not a member of its own chain.
    std::vector<int> block(static_cast<std::size_t>(rows - 1));
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = dialog + 1 + static_cast<int>(i);
    EXPECT_EQ(members, block);
    for (int k = 0; k < 9; ++k) {
      // Controls and labels alternate: in dialog 632, k = 0 gives control 633 with label 634, and
      // k = 8 gives 649 with 650.
      int box = dialog + 1 + 2 * k;
      EXPECT_EQ(row(box)->style, fieldStyles[k]) << box;
      EXPECT_EQ(row(box)->associate, box + 1) << box;
      EXPECT_EQ(label(box + 1), fieldLabels[k]) << box + 1;
    }
    // Each "Use the default ... ID" box comes before the ID input it opens, in the focus ring
    // and on the screen: Tab goes on from the box into the input.
    for (auto [input, box] : {std::pair{dialog + 3, dialog + 5}, std::pair{dialog + 9, dialog + 11}}) {
      EXPECT_EQ(row(box)->circulateDown, input) << box;
      EXPECT_EQ(row(box + 1)->next, input) << box + 1;
      EXPECT_EQ(row(input - 2)->circulateDown, box) << input - 2;
      EXPECT_EQ(row(input - 1)->next, box) << input - 1;
    }
  }
  // clang-format off
  const TypePanelProperty telling[] = {
      { 632, 0,   0,   0,       72,  21, 20, "MSP_I_D",         0,   0,   0, 633},
      { 633, 0,  -1,   5,       30,   0, 50, "",                0, 637, 634,   0},
      { 634, 0,   0,   0,        0,   0, 70, "MSP_I_L_UNAME",   0,   0,   0, 637},
      { 635, 0,  -1, -11,       30,   0, 50, "",                0, 639, 636,   0},
      { 637, 0,   0, -11,        0,   0, 40, "",                0, 635, 638,   0},
      { 638, 0,   0,   0,        0,   0, 70, "MSP_I_L_USEUID",  0,   0,   0, 635},
      { 649, 0,  -1, -11,       30,   0, 55, "",                0, 652, 650,   0},
      { 651, 0,   0, -12,        0,   0, 70, "MSP_I_L_P",       0,   0,   0, 652},
      { 652, 0,  -1,  -8,        0,   0, 30, "L_PROPERTIES",    0, 654,   0, 653},
      { 654, 0,  -1,  -8,        0,   0, 30, "L_DEFAULT",       0, 655,   0, 655},
      { 656, 0,  -2,  -1,        0,   0, 30, "L_CANCEL",        0, 657,   0, 657},
      { 657, 0,  -1,  -1,        0,   0, 30, "L_HELP",          0, 633,   0, 658},
      { 659, 0,   0,   2,       64,   2, 70, "MSP_I_L_A_D",     0,   0,   0,   0},
      { 660, 0,   0,   0,       72,  23, 20, "MSP_T_D",         0,   0,   0, 661},
      { 682, 0,  -1,  -8,        0,   0, 30, "L_DEFAULT",       0, 684,   0, 683},
      { 683, 0,   0, -12,        0,   0, 70, "MSP_T_L_N",       0,   0,   0, 684},
      { 684, 0,   0,  -1,        0,   0, 30, "L_OK",            0, 685,   0, 685},
      { 689, 0,   0,   0,       72,  22, 20, "MSPU_D",          0,   0,   0, 690},
      { 690, 0,  -1,   8,       30,   0, 50, "",                0, 694, 691,   0},
      { 706, 0,  -1, -11,       30,   0, 55, "",                0, 709, 707,   0},
      { 708, 0,   0, -12,        0,   0, 70, "MSP_I_L_D",       0,   0,   0, 709},
      { 712, 0,  -1,  -1,        0,   0, 30, "L_HELP",          0, 690,   0, 713},
      { 713, 0,   0,   1,       64,   2, 70, "MSPU_L",          0,   0,   0, 714},
      { 715, 0,   0,   5,       64,   2, 70, "MSPU_L_A_D",      0,   0,   0,   0},
      { 743, 0,   0,   2,       64,   2, 70, "MSP_D_L_A_D",     0,   0,   0,   0},
      { 945, 0,   0,   0, 99999999,  -1, 10, "GVS_NEW_D",       0,   0,   0, 946},
      { 971, 0,   0,   1,       72,   1, 70, "MSP_I_L_A",       0,   0,   0, 972},
      { 972, 0,   0,   2,       72,   2, 70, "GVS_NEW_L_DESC",  0,   0,   0,   0},
      { 973, 0,   0,   0,       72,  22, 20, "GVS_NEW_UDF_D",   0,   0,   0, 974},
      { 996, 0,  -1,  -1,        0,   0, 30, "L_HELP",          0, 974,   0, 997},
      { 999, 0,   0,   5,       64,   2, 70, "MSPU_L_A_D",      0,   0,   0,   0},
  };
  // clang-format on
  for (const TypePanelProperty& t : telling) EXPECT_EQ(fields(*row(t.panelID)), fields(t));
}

TEST(panelProperty, WindowsDialogsAndTheItemsTheApplicationNames) {
  struct Case {
    int id, style;
    const char* label;
    // clang-format off
  } cases[] = {
      {1, 10, "M_W"},         {11, 20, "MD_D"},        {12, 50, ""},
      {17, 10, "MI_W"},       {61, 20, "MIC_D"},       {393, 20, "MI_GVA_D"},
      {407, 20, "MI_GVS_D"},  {446, 20, "MIM_D"},      {524, 20, "MID_D"},
      {609, 10, "MS_W"},      {615, 60, "MS_I"},       {618, 60, "MS_I"},
      {621, 60, "MS_T"},      {627, 60, "MS_D"},       {632, 20, "MSP_I_D"},
      {633, 50, ""},          {637, 40, ""},           {647, 55, ""},
      {649, 55, ""},          {745, 60, "MSPP_I"},     {757, 60, "MSPP_I"},
      {802, 20, "MSPPT_I_D"}, {815, 20, "MSPPT_I_D"},  {819, -50, ""},
      {821, -50, ""},         {837, 20, "MSPPI_I_D"},  {875, 10, "XGV_D"},
      {893, 10, "GVA_D"},     {940, 20, "GVS_USE_CHK_D"}, {1028, 20, "MSPPT_I_D"},
      {1041, 10, "GVS_TCP_D"}, {1328, 10, "HELP_W"},   {1333, 80, "HELP_HELP_T"},
      {1349, 20, ""},         {1350, 70, ""},          {1351, 10, "SUMMARY_W"},
      {1354, 10, "STATUS_W"}, {1357, 30, "STATUS_B_VIEWLOG"}, {1358, 10, "LOG_W"},
      {50, 40, ""},           {53, 40, ""},            {570, 70, "en_US"},
      {767, 30, "L_PROPERTIES"}, {785, 30, "L_PROPERTIES"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(row(c.id)->style, c.style) << c.id;
    EXPECT_EQ(label(c.id), c.label) << c.id;
  }
  // These are the product boxes that serve as keys in the dependency table. Their IDs are not
  // evenly spaced, so they are listed one by one.
  for (int id : {18, 21, 24, 27, 30, 33, 36, 39, 42, 44, 46}) EXPECT_EQ(row(id)->style, 40) << id;
  // Only every second ID from 745 to 757 is checked, seven rows in all.
  for (int id = 745; id <= 757; id += 2) EXPECT_EQ(row(id)->style, 60) << id;
}

TEST(panelProperty, SettingItemsFollowTheResponseKeywordLists) {
  // The range holds 1327 - 1052 + 1 = 276 rows, the same number as the hidden rows of style 50
  // counted further down.
  for (int id = 1052; id <= 1327; ++id) EXPECT_EQ(row(id)->style, 50) << id;
  // Many samples sit where the label prefix changes, such as 1166 to 1167 and 1275 to 1276. A row
  // added or dropped before such a place shifts the labels after it and fails here.
  struct Case {
    int id;
    const char* label;
    // clang-format off
  } cases[] = {
      {1052, "QZ3_AGENTPRI"},      {1059, "QZ3_CPUSPEED"},           {1119, "QZ3_UDF_MEM_SZ"},
      {1120, "QZ3_QZ3ACCOUNT"},    {1166, "QZ3_QZ3_STRIPED_CONTAINERS"},
      {1167, "ADMIN_AUTHENTICATION"}, {1178, "ADMIN_TRUST_CLNTAUTH"},
      {1179, "ADMIN_QZ3CHKPTR"},   {1183, "ADMIN_QZ3PRIORITIES"},    {1184, "RVKT_AGENTPRI"},
      {1188, "RVKT_CATALOG_NOAUTH"}, {1189, "RVKT_CPUSPEED"},        {1190, "RVKT_DFTDBPATH"},
      {1239, "RVKT_UDF_MEM_SZ"},
      {1240, "RVKT_QZ3ACCOUNT"},   {1274, "RVKT_RVKT_LOG_LEVEL"},    {1275, "RVKT_RVKT_PORT"},
      {1276, "QZ3ACCOUNT"},        {1282, "QZ3CHECKCLIENTINTERVAL"}, {1283, "QZ3CHGPWD_NXN"},
      {1327, "QZ3_STRIPED_CONTAINERS"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(label(c.id), c.label) << c.id;
}

// Every displayed window: its chain ends, every associate is a label that follows its
// control, its ring is closed and reaches exactly the focusable members of the chain.
TEST(panelProperty, EveryDisplayedWindowHasAnEndingChainAndAClosedRing) {
  int windows = 0;
  for (int w = 1; w < D::panelRows; ++w) {
    if (!displayed(w)) continue;
    ++windows;
    SCOPED_TRACE("window " + std::to_string(w));
    std::vector<int> members = chain(w);
    // Covers both a window without children and a looping chain, for which chain() returns
    // nothing. The call to front() below relies on it.
    ASSERT_FALSE(members.empty());
    std::set<int> focus;
    // An index is used because a control and its associate are handled in one step.
    for (size_t k = 0; k < members.size(); ++k) {
      int c = members[k];
      EXPECT_FALSE(isWindow(row(c)->style)) << c;
      if (int a = row(c)->associate) {
        // Stops the test before members[k + 1] could be read past the end.
        ASSERT_LT(k + 1, members.size());
        EXPECT_EQ(members[k + 1], a);
        EXPECT_EQ(row(a)->style, 70) << a;
        // In a displayed window the link onwards lies in the label, so the control's own next must
        // be 0. The hidden groups set both fields, which is why displayed() leaves them out.
        EXPECT_EQ(row(c)->next, 0) << c;
        const TypePanelProperty& r = *row(a);
        // An associated label carries no position or size of its own, and its associate is 0 so
        // that labels do not chain further.
        EXPECT_EQ(r.xOffset | r.yOffset | r.oWidth | r.oHeight | r.associate, 0) << a;
        // Skips the label just checked; c still names the control for the focus test below.
        ++k;
      }
      if (focusable(row(c)->style)) focus.insert(c);
    }
    int first = members.front();
    // Window 1349 has a single child, a label that is its own focus successor. It would fail the
    // rule that the first child is focusable, so it is checked separately.
    if (w == 1349) {
      EXPECT_EQ(members, std::vector<int>{1350});
      EXPECT_EQ(row(1350)->circulateDown, 1350);
      continue;
    }
    // The ring walk starts at the first child, so that child has to take focus.
    EXPECT_TRUE(focusable(row(first)->style)) << first;
    std::set<int> ring;
    int c = first;
    do {
      // Also catches a ring that breaks off: a circulateDown of 0 is not in the focus set.
      ASSERT_TRUE(focus.count(c)) << c << " is in the ring but not a focusable chain member";
      // The do loop ends only on reaching the first child again. A ring that closes elsewhere
      // would run forever without this ASSERT.
      ASSERT_TRUE(ring.insert(c).second) << c << " closes a ring that misses the first child";
      c = row(c)->circulateDown;
    } while (c != first);
    // Equality catches a focusable control that the ring passes over, which the checks inside the
    // loop cannot see.
    EXPECT_EQ(ring, focus);
    // Labels and associates take no focus.
    for (int m : members) {
      if (!focusable(row(m)->style)) {
        EXPECT_EQ(row(m)->circulateDown, 0) << m;
      }
    }
  }
  // The table has 16 + 35 = 51 rows of styles 10 and 20; without the hidden groups 393 and 407
  // that leaves 49.
  EXPECT_EQ(windows, 49);
}

// Hidden items: rows that no window's chain reaches, not even the hidden groups' chains.
TEST(panelProperty, HiddenItemsAreThoseNoChainReaches) {
  std::set<int> reached;
  for (int w = 1; w < D::panelRows; ++w) {
    // isWindow and not displayed(), so that members of the two hidden groups count as reached.
    if (!isWindow(row(w)->style)) continue;
    // No chain contains its own window, so without this line the windows would be counted as
    // hidden.
    reached.insert(w);
    for (int m : chain(w)) reached.insert(m);
  }
  std::map<int, int> hidden;
  // Leaves out the zero rows at both ends of the table.
  for (int i = 1; i < D::panelRows - 1; ++i) {
    if (!reached.count(i)) ++hidden[row(i)->style];
  }
  std::map<int, int> expected{{50, 276}, {40, 131}, {70, 78}, {30, 2}};
  EXPECT_EQ(hidden, expected);
  for (int id : {50, 53, 72, 113, 388, 447, 519, 569, 603, 765, 1052, 1327}) EXPECT_FALSE(reached.count(id)) << id;
  // The hidden groups link their check boxes through next and associate alike.
  EXPECT_EQ(row(393)->next, 394);
  // chain() goes through the associate when there is one, so 395 is added once although next names
  // it as well.
  EXPECT_EQ(row(394)->next, 395);
  EXPECT_EQ(row(394)->associate, 395);
  EXPECT_EQ(row(406)->next, 0);
  EXPECT_EQ(row(407)->next, 408);
  EXPECT_EQ(row(422)->next, 0);
}

// Every window fits an 80 x 24 terminal: explicit sizes and rows stay inside it.
TEST(panelProperty, FixedSizesFitTheSmallestTerminal) {
  for (int w = 1; w < D::panelRows; ++w) {
    if (!displayed(w)) continue;
    const TypePanelProperty& r = *row(w);
    // 99999999 is not a fixed width, so the limit of 80 does not apply to it.
    if (r.oWidth != 99999999) {
      EXPECT_LE(r.oWidth, 80) << w;
    }
    // A height below 1 is counted from the 24 rows of the terminal: 0 gives 24 and -1 gives 23.
    int height = r.oHeight < 1 ? 24 + r.oHeight : r.oHeight;
    EXPECT_LE(height, 24) << w;
    for (int m : chain(w)) {
      int y = row(m)->yOffset;
      // Only positive offsets are checked here; zero and negative ones are passed over.
      if (y > 0) {
        // A height of 0 counts as one row, and the window's last row stays free. In dialog 632, 21
        // rows high, item 633 at offset 5 gives 5 + 1 = 6, within the limit of 20.
        EXPECT_LE(y + std::max(row(m)->oHeight, 1), height - 1) << m;
      }
    }
  }
}
