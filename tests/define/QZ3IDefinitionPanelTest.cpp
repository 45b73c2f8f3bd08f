// The panel operations of QZ3IDefinition: look-ups, geometry, enabled state with rings,
// and the value slots with their ring, mirror, touched and commit rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "define/QZ3IDefinition.h"

namespace {

using D = QZ3IDefinition;

// Each case starts from the shipped panel table and no values, and leaves them so.
class QZ3IDefinitionPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    saved.assign(std::begin(D::panelProperty), std::end(D::panelProperty));
    D::ClearPanelValue();
    D::ClearStringTable();
    D::SetPlatform(128);
  }
  void TearDown() override {
    std::copy(saved.begin(), saved.end(), std::begin(D::panelProperty));
    D::ClearPanelValue();
    D::ClearStringTable();
    D::SetPlatform(511);
  }
  std::string apply(int id) { return def.GetApplyValue(id); }
  std::string commit(int id) { return def.GetCommitValue(id); }

  D def;
  std::vector<TypePanelProperty> saved;
};

// The P_RTX ring, in ring order from 72.
const std::vector<int> clientRing{72, 101, 139, 173, 222, 271, 316, 367, 394, 408, 439, 519, 603};

}  // namespace

TEST_F(QZ3IDefinitionPanel, BadPanelIdIsAnInternalError) {
  EXPECT_EQ(D::locatePanel(0), 0);
  EXPECT_EQ(D::locatePanel(1367), 1367);
  for (int id : {1368, -1, 5000})
    EXPECT_EXIT(D::locatePanel(id), ::testing::ExitedWithCode(-1013 & 0xff), "") << id;
}

TEST_F(QZ3IDefinitionPanel, FieldsReadAndWriteTheRow) {
  EXPECT_EQ(D::GetStyle(12), 50);
  EXPECT_EQ(D::GetNext(17), 18);
  EXPECT_EQ(D::GetAssociate(18), 19);
  EXPECT_EQ(D::GetCirculateDown(58), 18);
  D::SetXOffset(56, 4);
  D::SetYOffset(56, 21);
  D::SetOWidth(56, 10);
  D::SetOHeight(56, 1);
  D::SetParent(56, 17);
  D::SetCirculateUp(56, 55);
  EXPECT_EQ(D::GetXOffset(56), 4);
  EXPECT_EQ(D::GetYOffset(56), 21);
  EXPECT_EQ(D::GetOWidth(56), 10);
  EXPECT_EQ(D::GetOHeight(56), 1);
  EXPECT_EQ(D::GetParent(56), 17);
  EXPECT_EQ(D::GetCirculateUp(56), 55);
  static const char key[] = "MI_L_RTX_RUNTIME";
  D::SetLabel(19, key);
  EXPECT_EQ(D::panelProperty[19].label, key);
  D::SetStringCode("MI_L_RTX_RUNTIME", "Run-time client");
  EXPECT_STREQ(def.GetLabel(19), "Run-time client");
  EXPECT_STREQ(def.GetLabel(18), "");
  EXPECT_STREQ(def.GetLabel(56), "L_OK");  // a key without a text shows as itself
}

TEST_F(QZ3IDefinitionPanel, GeometryOfAWindowAndItsControls) {
  // The install window as laid out on 80 x 24, its OK button and a label.
  D::SetOWidth(17, 80);
  D::SetOHeight(17, 23);
  D::SetXOffset(17, 0);
  D::SetYOffset(17, 0);
  for (int id : {56, 59}) D::SetParent(id, 17);
  D::SetXOffset(56, 4);
  D::SetYOffset(56, 21);
  D::SetOWidth(56, 10);
  D::SetOHeight(56, 1);
  D::SetXOffset(59, 4);
  struct Case {
    int id, oxl, oxr, oyt, oyb, ixl, ixr, iyt, iyb, iw, ih;
  } cases[] = {
      {17, 0, 79, 0, 22, 4, 75, 1, 21, 72, 21},
      {56, 4, 13, 21, 21, 6, 11, 21, 21, 6, 1},
      {59, 4, 75, 2, 5, 4, 75, 2, 5, 72, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(D::GetOXLMargin(c.id), c.oxl);
    EXPECT_EQ(D::GetOXRMargin(c.id), c.oxr);
    EXPECT_EQ(D::GetOYTMargin(c.id), c.oyt);
    EXPECT_EQ(D::GetOYBMargin(c.id), c.oyb);
    EXPECT_EQ(D::GetIXLMargin(c.id), c.ixl);
    EXPECT_EQ(D::GetIXRMargin(c.id), c.ixr);
    EXPECT_EQ(D::GetIYTMargin(c.id), c.iyt);
    EXPECT_EQ(D::GetIYBMargin(c.id), c.iyb);
    EXPECT_EQ(D::GetIWidth(c.id), c.iw);
    EXPECT_EQ(D::GetIHeight(c.id), c.ih);
  }
  // A control that no layout has placed has no parent: it measures from the origin.
  EXPECT_EQ(D::GetOXLMargin(18), 0);
  EXPECT_EQ(D::GetOYTMargin(18), 8);
  EXPECT_EQ(D::GetOXLMargin(0), 0);
}

TEST_F(QZ3IDefinitionPanel, PreviousSiblingStepsOverAssociates) {
  for (int id = 18; id <= 60; ++id) D::SetParent(id, 17);
  EXPECT_EQ(D::GetPrevious(18), 0);   // the first child
  EXPECT_EQ(D::GetPrevious(20), 18);  // the check box, not its label
  EXPECT_EQ(D::GetPrevious(21), 20);
  EXPECT_EQ(D::GetPrevious(19), 0);  // an associate has none
  EXPECT_EQ(D::GetPrevious(60), 59);
  // The same after the layout splices the associates into the chain.
  D::SetNext(18, 19);
  EXPECT_EQ(D::GetPrevious(20), 18);
  EXPECT_EQ(D::GetPrevious(1052), 0);  // a hidden item is in no chain
}

TEST_F(QZ3IDefinitionPanel, EnabledStateAndToggling) {
  struct Case {
    int style, enabled, toggled;
    // clang-format off
  } cases[] = {{30, 1, -30}, {-30, 0, 30}, {40, 1, -40}, {-50, 0, 50}, {55, 1, -55},
               {-60, 0, 60}, {70, 1, -70}, {-70, 0, 70}, {10, 1, 10},  {20, 1, 20},
               {80, 1, 80},  {0, 1, 0}};
  // clang-format on
  for (const Case& c : cases) {
    D::panelProperty[12].style = c.style;
    EXPECT_EQ(D::IsEnabled(12), c.enabled) << c.style;
    D::ToggleStyle(12);
    EXPECT_EQ(D::GetStyle(12), c.toggled) << c.style;
  }
}

TEST_F(QZ3IDefinitionPanel, DisablingOneRingMemberDisablesTheRing) {
  D::Disable(101);
  for (int id : clientRing) EXPECT_EQ(D::IsEnabled(id), 0) << id;
  EXPECT_EQ(D::IsEnabled(18), 1);  // the product box is no ring member
  D::Disable(139);                 // already disabled: stays so
  EXPECT_EQ(D::GetStyle(139), -40);
  D::Enable(603);
  for (int id : clientRing) EXPECT_EQ(D::GetStyle(id), 40) << id;
  // Without a ring only the panel itself changes.
  D::Disable(113);
  EXPECT_EQ(D::IsEnabled(113), 0);
  EXPECT_EQ(D::IsEnabled(21), 1);
  D::Disable(56);
  EXPECT_EQ(D::GetStyle(56), -30);
}

TEST_F(QZ3IDefinitionPanel, RingReadsYesWhenAnyMemberHoldsYes) {
  D::SetApplyValue(316, "YES");
  for (int id : clientRing) EXPECT_EQ(apply(id), "YES") << id;
  EXPECT_EQ(commit(101), "");
  EXPECT_EQ(D::locateValue(101), nullptr);  // a ring write touches one member only
  // No member holds YES: the text of the last member visited that has a value.
  D::SetApplyValue(316, "NO");
  D::SetApplyValue(173, "x");
  EXPECT_EQ(apply(101), "NO");  // 101, 139, 173 "x", 222, 271, 316 "NO", ..., 72
  EXPECT_EQ(apply(222), "x");   // 222, 271, 316 "NO", ..., 72, 101, 139, 173 "x"
}

TEST_F(QZ3IDefinitionPanel, RingWithoutValuesReadsTheKey) {
  D::SetApplyValue(18, "YES");
  EXPECT_EQ(apply(72), "YES");  // 72 follows the client box first
  EXPECT_EQ(apply(101), "");    // the other members do not
  D::SetApplyValue(519, "NO");
  EXPECT_EQ(apply(101), "NO");  // the last member's text that exists
  EXPECT_EQ(apply(72), "YES");  // the key's YES ends the walk at once
  D::SetApplyValue(18, "");
  EXPECT_EQ(apply(72), "NO");
}

TEST_F(QZ3IDefinitionPanel, MirrorsWriteThroughToTheirKey) {
  D::SetApplyValue(113, "YES");  // flags 18
  EXPECT_EQ(D::locateValue(113), nullptr);
  EXPECT_EQ(apply(21), "YES");
  EXPECT_EQ(apply(113), "YES");
  D::SetApplyValue(21, "NO");
  EXPECT_EQ(apply(113), "NO");
  // 72 (flags 19) holds its own value and repeats every write on the client box.
  D::SetApplyValue(72, "YES");
  ASSERT_NE(D::locateValue(72), nullptr);
  EXPECT_EQ(apply(18), "YES");
  EXPECT_EQ(apply(603), "YES");
}

TEST_F(QZ3IDefinitionPanel, ReadOnlyMirrorIgnoresWrites) {
  D::SetApplyValue(388, "YES");  // flags 2 alone
  EXPECT_EQ(D::locateValue(388), nullptr);
  EXPECT_EQ(D::locateValue(39), nullptr);
  EXPECT_EQ(apply(388), "");
  D::SetApplyValue(39, "YES");
  EXPECT_EQ(apply(388), "YES");
  D::CommitValue();
  EXPECT_EQ(commit(388), "YES");
  EXPECT_EQ(D::wasTouched(388), 1);
}

TEST_F(QZ3IDefinitionPanel, CommitTakesPendingValuesOfTouchedNodesOnly) {
  // A commit write marks the node touched, so the empty apply value wins at the commit.
  D::SetCommitValue(12, "x");
  D::CommitValue();
  EXPECT_EQ(commit(12), "");
  EXPECT_EQ(D::wasTouched(12), 1);

  D::SetApplyValue(633, "qz3inst1");
  EXPECT_EQ(D::wasTouched(633), 0);
  D::CommitValue();
  EXPECT_EQ(commit(633), "qz3inst1");
  EXPECT_EQ(apply(633), "");
  EXPECT_EQ(D::wasTouched(633), 1);
  EXPECT_EQ(D::locateValue(633)->isTouched, 0);
  // Untouched since: a second commit changes nothing.
  D::CommitValue();
  EXPECT_EQ(commit(633), "qz3inst1");
  EXPECT_EQ(D::wasTouched(633), 1);
  EXPECT_EQ(D::wasTouched(635), 0);  // never written
}

TEST_F(QZ3IDefinitionPanel, RejectDropsPendingValues) {
  D::SetApplyValue(803, "qz3cdb");
  D::CommitValue();
  D::SetApplyValue(803, "other");
  EXPECT_STREQ(def.GetValue(803), "other");
  D::RejectValue();
  EXPECT_EQ(apply(803), "");
  EXPECT_STREQ(def.GetValue(803), "qz3cdb");
}

TEST_F(QZ3IDefinitionPanel, GetValuePrefersApplyThenCommitThenDefault) {
  D::SetDefaultValue(805, "50000");
  EXPECT_STREQ(def.GetValue(805), "50000");
  D::SetCommitValue(805, "50001");
  EXPECT_STREQ(def.GetValue(805), "50001");
  D::SetApplyValue(805, "50002");
  EXPECT_STREQ(def.GetValue(805), "50002");
  EXPECT_STREQ(def.GetDefaultValue(805), "50000");
  D::ClearValue(805);
  EXPECT_STREQ(def.GetValue(805), "");
  EXPECT_EQ(D::locateValue(805)->isTouched, 1);
  D::setValue(7, 805, "nowhere");  // no such slot: nothing stored
  EXPECT_STREQ(def.GetValue(805), "");
  EXPECT_STREQ(def.getValue(7, 805), "");
}

TEST_F(QZ3IDefinitionPanel, ValuesReadStringTableKeysAsTextAndAllElseVerbatim) {
  D::SetStringCode("L_YES_TEXT", "Yes");
  D::SetApplyValue(633, "L_YES_TEXT");
  EXPECT_EQ(apply(633), "Yes");
  D::SetApplyValue(647, "pa%%s%d");  // a password is no template
  EXPECT_EQ(apply(647), "pa%%s%d");
}

TEST_F(QZ3IDefinitionPanel, SelectAndDeselectOnlyCheckAndRadioBoxes) {
  struct Case {
    int id;
    const char* selected;
  } cases[] = {{62, "YES"}, {615, "YES"}, {14, ""}, {19, ""}, {12, ""}, {1329, ""}};
  for (const Case& c : cases) {
    D::SelectApplyValue(c.id);
    EXPECT_EQ(apply(c.id), c.selected) << c.id;
    EXPECT_EQ(def.IsSelected(c.id), *c.selected ? 1 : 0) << c.id;
  }
  EXPECT_EQ(D::locateValue(14), nullptr);
  D::DeselectApplyValue(62);
  EXPECT_EQ(apply(62), "NO");
  EXPECT_EQ(def.IsSelected(62), 0);
  D::Disable(62);  // disabled boxes still take values
  D::SelectDefaultValue(62);
  D::SelectCommitValue(62);
  D::ClearApplyValue(62);
  EXPECT_EQ(def.IsSelected(62), 1);
  D::DeselectCommitValue(62);
  D::DeselectDefaultValue(62);
  EXPECT_STREQ(def.GetValue(62), "NO");
}

TEST_F(QZ3IDefinitionPanel, ClearPanelValueDropsEveryNode) {
  for (int id = 1052; id <= 1327; ++id) D::SetApplyValue(id, "1");
  D::ClearPanelValue();
  EXPECT_EQ(D::locateValue(1052), nullptr);
  EXPECT_EQ(D::locateValue(1327), nullptr);
}

// The dependency look-up answers what a scan from the top answers (the first row of the ID,
// else the end marker's) for every ID, also outside the panel table, whatever it found before.
TEST_F(QZ3IDefinitionPanel, DependencyLookUpIsTheFirstRowOfTheId) {
  auto scan = [](TypePanelID id) {
    int i = 0;
    while (i < D::dependencyRows - 1 && D::panelDependency[i].panelID != id && D::panelDependency[i].panelID != 0)
      ++i;
    return i;
  };
  int found = 0;
  for (TypePanelID id = -3; id < D::panelRows + 3; ++id) {
    EXPECT_EQ(D::locateDependency(id), scan(id)) << id;
    EXPECT_EQ(D::locateDependency(72), scan(72));  // a remembered row between two others
    EXPECT_EQ(D::locateDependency(id), scan(id)) << id;
    found += scan(id) != scan(0);
  }
  EXPECT_GT(found, 100);
}

// Each panel's value is its own node, found again by its ID, and every one goes with
// ClearPanelValue; a value written after that is a new node.
TEST_F(QZ3IDefinitionPanel, EveryPanelsValueIsFoundAndCleared) {
  std::vector<TypePanelID> ids;
  for (TypePanelID id = 1; id < D::panelRows; ++id)
    if (D::panelProperty[id].panelID == id && D::panelDependency[D::locateDependency(id)].flags == 0)
      ids.push_back(id);
  ASSERT_GT(ids.size(), 500u);
  for (TypePanelID id : ids) D::SetDefaultValue(id, ("v" + std::to_string(id)).c_str());
  for (TypePanelID id : ids) {
    ASSERT_NE(D::locateValue(id), nullptr) << id;
    EXPECT_EQ(D::locateValue(id)->panelID, id);
    EXPECT_EQ(std::string(def.GetDefaultValue(id)), "v" + std::to_string(id));
  }
  D::ClearPanelValue();
  for (TypePanelID id : ids) EXPECT_EQ(D::locateValue(id), nullptr) << id;
  D::SetApplyValue(ids.front(), "again");
  EXPECT_EQ(apply(ids.front()), "again");
  EXPECT_EQ(D::locateValue(ids.back()), nullptr);
}

TEST_F(QZ3IDefinitionPanel, PlatformAndRelease) {
  D::SetPlatform(128);
  EXPECT_EQ(D::GetPlatform(), 128);
  D::SetRelease(61);
  EXPECT_EQ(D::GetRelease(), 61);
}
