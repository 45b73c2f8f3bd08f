// The component dialogs' table: its rows, the telling rows, and each row's panels held against
// the panel table (a dialog with its title, the item its buttons act on, the six buttons).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "define/QZ3IItem.h"
#include "setup/ComponentDialog.h"

namespace {

using D = QZ3IDefinition;
using Row = ComponentDialog::Row;

int helpCount(const Row& r) {
  int n = 0;
  while (n < 17 && r.help[n]) ++n;
  return n;
}

}  // namespace

TEST(componentDialog, RowsAndTellingRows) {
  ASSERT_EQ(ComponentDialog::rowCount, 12);
  const Row* rows = ComponentDialog::rows;
  // The client dialog twice: with the web control centre and without it; the others for either.
  EXPECT_EQ(rows[0].dialog, 61);
  EXPECT_EQ(rows[0].controlCentre, 1);
  EXPECT_STREQ(rows[0].help[4], "HELP_QZ3KPQ");
  EXPECT_EQ(rows[1].dialog, 61);
  EXPECT_EQ(rows[1].controlCentre, 0);
  EXPECT_STREQ(rows[1].help[0], "HELP_MIC_RUNTIME");
  for (int i = 2; i < 12; ++i) EXPECT_EQ(rows[i].controlCentre, -1) << rows[i].dialog;
  // The site server alone has the control server's help; the link-file manager its own.
  EXPECT_STREQ(rows[5].help[14], "HELP_QZ3CTLSRV");
  EXPECT_STREQ(rows[8].help[9], "HELP_QZ3FREF");
  EXPECT_STREQ(rows[8].help[10], "HELP_FXS");
  const Row& documentation = rows[11];
  EXPECT_EQ(documentation.dialog, 524);
  EXPECT_EQ(documentation.owner, 53);
  EXPECT_EQ(documentation.select + 3, Item::DocumentationOK);
  EXPECT_EQ(documentation.ok(), Item::DocumentationOK);
  EXPECT_EQ(documentation.dialog, Window::DocumentationDialog);
  const int counts[] = {5, 4, 11, 12, 15, 17, 16, 17, 16, 5, 3, 3};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(helpCount(rows[i]), counts[i]) << rows[i].dialog;
    EXPECT_STREQ(rows[i].help[1], "HELP_MI_EXPLAIN") << rows[i].dialog;
  }
}

TEST(componentDialog, EachRowNamesItsDialogItemAndButtons) {
  const std::set<TypePanelID> products{18, 21, 24, 27, 30, 33, 36, 39, 46};
  const char* buttons[] = {"L_SELECT", "L_DESELECT", "L_DEFAULT", "L_OK", "L_CANCEL", "L_HELP"};
  std::set<TypePanelID> owners;
  for (const Row& r : ComponentDialog::rows) {
    SCOPED_TRACE(r.dialog);
    const TypePanelProperty& dialog = D::panelProperty[r.dialog];
    EXPECT_EQ(dialog.style, D::STYLE_DIALOG);
    // The title is the dialog's key; the run-time client's is set on a medium without the centre.
    EXPECT_EQ(std::string(dialog.label).substr(0, 2), "MI");
    EXPECT_EQ(std::string(dialog.label).substr(std::strlen(dialog.label) - 2), "_D");
    EXPECT_EQ(D::panelProperty[r.owner].style, D::STYLE_CHECK_BOX);
    EXPECT_TRUE(products.count(r.owner) || r.owner == 50 || r.owner == 53);
    owners.insert(r.owner);
    // The buttons follow the dialog's items and lie before the next dialog.
    EXPECT_GT(r.select, r.dialog);
    for (int b = 0; b < 6; ++b) {
      const TypePanelProperty& button = D::panelProperty[r.select + b];
      EXPECT_EQ(button.style, D::STYLE_BUTTON) << r.select + b;
      EXPECT_STREQ(button.label, buttons[b]) << r.select + b;
    }
    // ... and each button's name is its own.
    const TypePanelID named[] = {r.select, r.deselect(), r.defaults(), r.ok(), r.cancel(), r.helpButton()};
    for (int b = 0; b < 6; ++b) EXPECT_STREQ(D::panelProperty[named[b]].label, buttons[b]) << named[b];
    // The help keys are of the product's help and end with a null.
    for (int k = 0; k < helpCount(r); ++k) EXPECT_EQ(std::string(r.help[k]).substr(0, 5), "HELP_");
    // The first help key names the dialog: "MIW_D" opens with "HELP_MIW".
    std::string stem = std::string(dialog.label).substr(0, std::strlen(dialog.label) - 2);
    EXPECT_EQ(std::string(r.help[0]).substr(0, 5 + stem.size()), "HELP_" + stem);
  }
  EXPECT_EQ(owners.size(), 11u);  // every Customize row once, the client twice
}
