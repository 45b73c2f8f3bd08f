// The style and dependency tables: counts, telling rows, closed rings, the product
// composition on Linux, the language groups and the dialogs' own selections.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "define/QZ3IDefinition.h"

namespace {

using D = QZ3IDefinition;

// Collects a whole walk in table order. GetDependencyNext gets no cursor, only the same mask and
// key, so the position is kept inside QZ3IDefinition: finish one walk before starting another. 0
// ends the list, so no item can have panel ID 0.
std::vector<int> walk(int mask, int key) {
  std::vector<int> out;
  for (int p = D::GetDependency(mask, key); p != 0; p = D::GetDependencyNext(mask, key)) out.push_back(p);
  return out;
}

// Counts rows up to the first one with panelID 0, so the table must keep at least one zero row at
// its end.
int usedRows() {
  int n = 0;
  while (D::panelDependency[n].panelID != 0) ++n;
  return n;
}

// The platform is static state of QZ3IDefinition and decides which rows a walk returns, so each
// test sets it first and puts it back afterwards.
class panelDependency : public ::testing::Test {
 protected:
  void SetUp() override { D::SetPlatform(128); }
  // 511 has all nine platform bits set (1 to 256). Without this reset, 128, or a value set inside
  // a test, would carry over into later tests.
  void TearDown() override { D::SetPlatform(511); }
};

}  // namespace

TEST(styleProperty, RowsAndTellingFields) {
  std::vector<int> codes;
  for (const TypeStyleProperty& r : D::styleProperty) codes.push_back(r.style);
  // The comparison is ordered, so moving a row fails as surely as losing one. The row for style 0
  // comes last.
  EXPECT_EQ(codes, (std::vector<int>{10, 20, 90, 80, 30, -30, 40, -40, 50, -50, 55, -55, 60, -60, 70, -70, 0}));
  // The sign of a style picks a variant of the same control: 30 has the borders [ and ], while -30
  // has a colon on both sides and the same gutters.
  struct Case {
    int style, ul, l, r, align, ot, it, ol, il, ir, orr, ib, ob;
  } cases[] = {
      {10, '+', '|', '|', 1, 1, 0, 2, 3, 3, 2, 0, 1},  {20, '+', '|', '|', 2, 1, 0, 2, 3, 3, 2, 0, 1},
      {80, '+', '|', '|', 2, 1, 1, 2, 2, 2, 2, 1, 1},  {30, ' ', '[', ']', 1, 0, 0, 0, 1, 1, 0, 0, 0},
      {-30, ' ', ':', ':', 1, 0, 0, 0, 1, 1, 0, 0, 0}, {60, ' ', '(', ')', 2, 0, 0, 1, 0, 0, 1, 0, 0},
      {-70, ' ', ' ', ' ', 2, 0, 0, 1, 0, 0, 1, 0, 0}, {0, ' ', ' ', ' ', 2, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(D::GetULCorner(c.style), c.ul);
    EXPECT_EQ(D::GetLBorder(c.style), c.l);
    EXPECT_EQ(D::GetRBorder(c.style), c.r);
    EXPECT_EQ(D::GetAlignment(c.style), c.align);
    EXPECT_EQ(D::GetOTGutter(c.style), c.ot);
    EXPECT_EQ(D::GetITGutter(c.style), c.it);
    EXPECT_EQ(D::GetOLGutter(c.style), c.ol);
    EXPECT_EQ(D::GetILGutter(c.style), c.il);
    EXPECT_EQ(D::GetIRGutter(c.style), c.ir);
    EXPECT_EQ(D::GetORGutter(c.style), c.orr);
    EXPECT_EQ(D::GetIBGutter(c.style), c.ib);
    EXPECT_EQ(D::GetOBGutter(c.style), c.ob);
    EXPECT_EQ(D::GetFGColor(c.style), 7);
    EXPECT_EQ(D::GetBGColor(c.style), 0);
  }
  EXPECT_EQ(D::GetTBorder(10), '-');
  EXPECT_EQ(D::GetLRCorner(20), '+');
  EXPECT_EQ(D::GetBBorder(90), '-');
}

// The look-up remembers two rows; alternating and repeated keys still find the right row.
TEST(styleProperty, RememberedRowsNeverChangeTheAnswer) {
  // The keys 80 and 10 arrive after 40 and -40, more than two remembered rows can hold, so both
  // hits and misses are exercised. locateStyle returns an index, which is checked by reading the
  // row back.
  for (int style : {40, 40, -40, 40, -40, 80, 10, 80, 80, 0, 70, -70, 70})
    EXPECT_EQ(D::styleProperty[D::locateStyle(style)].style, style);
}

TEST(styleProperty, AnUnknownStyleIsAnInternalError) {
  // The exit happens in a child process, so the test run survives it. POSIX keeps only the low
  // eight bits of an exit status: -1014 & 0xff is 10.
  EXPECT_EXIT(D::locateStyle(33), ::testing::ExitedWithCode(-1014 & 0xff), "");
}

TEST_F(panelDependency, TableSizeAndTellingRows) {
  EXPECT_EQ(usedRows(), 323);
  for (int i = usedRows(); i < D::dependencyRows; ++i) {
    const TypePanelDependency& r = D::panelDependency[i];
    // ORing the fields gives 0 only if every one of them is 0, so a stray value behind the used
    // rows shows up.
    EXPECT_EQ(r.panelID | r.keyPanel | r.ringNext | r.flags | r.platform, 0) << i;
  }
  using Row = std::tuple<int, int, int, int, int>;
  // A set of whole rows makes the look-up below independent of table order.
  std::set<Row> rows;
  for (int i = 0; i < usedRows(); ++i) {
    const TypePanelDependency& r = D::panelDependency[i];
    rows.insert({r.panelID, r.keyPanel, r.ringNext, r.flags, r.platform});
  }
  // The flags are sums of bits: 19 for panel 72 is 16 (mirror) + 2 (required) + 1 (shared), 9 for
  // panel 62 is 8 (typical) + 1, and 5 for panel 64 is 4 (optional) + 1. Panels 113, 388 and 447
  // lack the shared bit and name themselves as ringNext.
  for (Row telling :
       {Row{72, 18, 101, 19, 511}, Row{101, 21, 139, 3, 511}, Row{62, 18, 79, 9, 511}, Row{64, 18, 83, 5, 511},
        Row{113, 21, 113, 18, 511}, Row{388, 39, 388, 2, 511}, Row{447, 50, 447, 4, 187}})
    EXPECT_TRUE(rows.count(telling)) << std::get<0>(telling);
  std::set<int> flags;
  for (const Row& r : rows) flags.insert(std::get<3>(r));
  // Each allowed value holds exactly one of 2, 4 and 8, and 16 occurs only together with 2.
  EXPECT_EQ(flags, (std::set<int>{2, 3, 4, 5, 8, 9, 18, 19}));
}

// Every shared row lies on a closed ring whose members all carry DEP_SHARED.
TEST_F(panelDependency, RingsAreClosed) {
  std::map<int, const TypePanelDependency*> first;
  // emplace ignores a key that is already there, so a panel with several rows is judged by its
  // first one.
  for (int i = 0; i < usedRows(); ++i) first.emplace(D::panelDependency[i].panelID, &D::panelDependency[i]);
  std::set<int> onRing;
  int rings = 0;
  for (auto& [id, r] : first) {
    // A panel outside any ring must point to itself, not to 0.
    if (!(r->flags & D::DEP_SHARED)) {
      EXPECT_EQ(r->ringNext, id);
      continue;
    }
    // This ring was already walked from another member; skipping it keeps the ring count right.
    if (onRing.count(id)) continue;
    ++rings;
    int member = id;
    // The step == 0 test lets the loop start although member equals id. The cap of 100 ends a path
    // that never comes back, and the check after the loop then fails.
    for (int step = 0; step < 100 && (step == 0 || member != id); ++step) {
      // This must be an ASSERT: first[member] on a missing key would insert a null pointer, which
      // the next line would dereference.
      ASSERT_TRUE(first.count(member)) << member;
      ASSERT_TRUE(first[member]->flags & D::DEP_SHARED) << member;
      // A failed insertion means the path ran into a panel visited before, so it joins another
      // ring or loops without passing its start.
      EXPECT_TRUE(onRing.insert(member).second) << member;
      member = first[member]->ringNext;
    }
    EXPECT_EQ(member, id);
  }
  EXPECT_EQ(rings, 20);
}

TEST_F(panelDependency, ProductCompositionOnLinux) {
  struct Case {
    int product;
    std::vector<int> required, typical, optional;
  } cases[] = {
      {18, {72, 519, 603, 74}, {62}, {64}},
      {21, {101, 103, 105, 107, 111, 109, 113}, {79, 81, 88, 86, 90, 92}, {83}},
      {27, {173, 175, 177, 179, 182, 192, 190, 194}, {151, 153, 160, 158, 162, 164}, {155}},
      {30, {222, 224, 226, 228, 231, 241, 243, 239, 245}, {198, 200, 209, 207, 211, 213}, {202, 204}},
      {39, {367, 369, 371, 373, 376, 386, 388, 384, 390}, {345, 347, 354, 352, 356, 358}, {349}},
      {42, {394, 395, 396, 397, 398, 403, 404, 405, 402, 406}, {}, {}},
      {44, {408, 409, 410, 411, 412, 417, 418, 419, 416, 420, 421, 422}, {}, {}},
      {46, {439, 441, 443}, {424, 428}, {426}},
  };
  // Lists are compared in table order, which need not be ID order: product 27 gives 192 before
  // 190.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    EXPECT_EQ(walk(D::DEP_REQUIRED, c.product), c.required);
    EXPECT_EQ(walk(D::DEP_TYPICAL, c.product), c.typical);
    EXPECT_EQ(walk(D::DEP_OPTIONAL, c.product), c.optional);
  }
  // The communication packages that Linux lacks appear on other platforms only.
  D::SetPlatform(1);
  // Platform 1 adds 184, 186 and 188 between 190 and 194; platform 256 adds only 186 and 188.
  EXPECT_EQ(walk(D::DEP_REQUIRED, 27), (std::vector<int>{173, 175, 177, 179, 182, 192, 190, 184, 186, 188, 194}));
  D::SetPlatform(256);
  EXPECT_EQ(walk(D::DEP_REQUIRED, 27), (std::vector<int>{173, 175, 177, 179, 182, 192, 190, 186, 188, 194}));
}

TEST_F(panelDependency, MirrorsOfTheProductBoxes) {
  struct Case {
    int product, mirror;
  } cases[] = {{18, 72},  {21, 113}, {24, 147}, {27, 194}, {30, 245}, {33, 290},
               {36, 341}, {39, 390}, {42, 0},   {44, 422}, {46, 0}};
  // 0 means that the product has no mirror row, as for 42 and 46.
  for (const Case& c : cases) EXPECT_EQ(D::GetDependency(D::DEP_MIRROR, c.product), c.mirror) << c.product;
}

TEST_F(panelDependency, LanguageGroups) {
  std::vector<int> messages = walk(D::DEP_OPTIONAL, 50);
  ASSERT_EQ(messages.size(), 33u);
  // The IDs rise by two, from 447 to 447 + 2 * 32 = 511.
  for (size_t k = 0; k < messages.size(); ++k) EXPECT_EQ(messages[k], 447 + 2 * static_cast<int>(k));
  std::vector<int> documents = walk(D::DEP_OPTIONAL, 53);
  ASSERT_EQ(documents.size(), 36u);
  EXPECT_EQ(documents.front(), 525);
  EXPECT_EQ(documents[21], 567);
  EXPECT_EQ(documents[22], 569);
  EXPECT_EQ(documents.back(), 595);
  // Mask bits can be combined, so one walk shows that group 50 has neither required nor typical
  // items.
  EXPECT_TRUE(walk(D::DEP_REQUIRED | D::DEP_TYPICAL, 50).empty());
}

// An instance object's PrepareSelection reaches exactly the items of the dialog.
TEST_F(panelDependency, OwnerAndProtocolDialogs) {
  struct Case {
    int dialog;
    std::vector<int> typical, optional;
  } cases[] = {
      {632, {}, {633, 635, 637, 639, 641, 643, 645, 647, 649}},
      {660, {}, {661, 663, 665, 667, 669, 671, 673, 675, 677}},
      {689, {}, {690, 692, 694, 696, 698, 700, 702, 704, 706}},
      {716, {}, {717, 719, 721, 723, 725, 727, 729, 731, 733}},
      {802, {761}, {803, 805, 807}},
      {815, {779}, {819, 821}},
      {826, {793}, {827, 829}},
      {837, {765}, {838, 840, 842, 844, 846, 848}},
      {856, {783}, {857, 859, 861, 863, 865, 867}},
      {893, {}, {897, 899}},
      {918, {}, {919, 921, 923, 925, 927, 929, 931, 934}},
      {945, {}, {946, 948, 950, 952, 954, 956, 958, 960, 962}},
      {973, {}, {974, 976, 978, 980, 982, 984, 986, 988, 990}},
      {1028, {1017}, {1029, 1031, 1033}},
      {1041, {}, {1042, 1044}},
  };
  // The dialogs with nine optional items list dialog + 1, + 3 and so on up to + 17. A typical
  // item, where there is one, has an ID below the dialog's own, such as 761 for 802.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    EXPECT_TRUE(walk(D::DEP_REQUIRED, c.dialog).empty());
    EXPECT_EQ(walk(D::DEP_TYPICAL, c.dialog), c.typical);
    EXPECT_EQ(walk(D::DEP_OPTIONAL, c.dialog), c.optional);
  }
}

// GetDependency rewinds even when another walk was left unfinished, as with product 18 here. A
// finished walk keeps answering 0, and so does an unknown key.
TEST_F(panelDependency, EveryWalkStartsAgainAtTheFirstRow) {
  EXPECT_EQ(D::GetDependency(D::DEP_REQUIRED, 18), 72);
  EXPECT_EQ(D::GetDependencyNext(D::DEP_REQUIRED, 18), 519);
  EXPECT_EQ(D::GetDependency(D::DEP_TYPICAL, 21), 79);
  EXPECT_EQ(D::GetDependency(D::DEP_TYPICAL, 18), 62);
  EXPECT_EQ(D::GetDependencyNext(D::DEP_TYPICAL, 18), 0);
  EXPECT_EQ(D::GetDependencyNext(D::DEP_TYPICAL, 18), 0);
  EXPECT_EQ(D::GetDependency(D::DEP_TYPICAL, 9999), 0);
}
