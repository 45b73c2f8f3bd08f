// The owner dialogs' table: its rows, the telling rows, and each row's items held against the
// panel table and against the owner items and objects that the unattended installer uses.
#include <gtest/gtest.h>

#include "define/QZ3IItem.h"
#include "config/QZ3IInstance.h"
#include "setup/OwnerDialog.h"

namespace {

using D = QZ3IDefinition;
using I = QZ3IInstance;
using Row = OwnerDialog::Row;

TypeStyle style(TypePanelID id) { return D::panelProperty[id].style; }
const char* label(TypePanelID id) { return D::panelProperty[id].label; }

}  // namespace

TEST(ownerDialog, RowsAndTellingRows) {
  ASSERT_EQ(OwnerDialog::rowCount, 6);
  struct Expected {
    TypePanelID dialog;
    const char* title;
    TypeInstance type;
    TypeOwnerItems items;
    TypePanelID properties, defaults, ok, cancel, help, createRadio;
    TypeMessageCode chosen;
    const char *user, *group;
    int generated;
  } expected[] = {
      {632, "MSP_I_D", I::INSTANCE_DATABASE, Item::InstanceOwner, 652, 654, 655, 656, 657, 615, 6095000, "qz3inst",
       "qz3iadm", 1},
      {660, "MSP_T_D", I::INSTANCE_ADMIN_SERVER, Item::AdminOwner, 680, 682, 684, 685, 686, 621, 6095002, "qz3as",
       "qz3asgrp", 0},
      {689, "MSPU_D", I::INSTANCE_FENCED, Item::FencedUser, 0, 709, 710, 711, 712, 615, 6095000, "qz3fenc", "qz3fadm",
       1},
      {716, "MSP_D_D", I::INSTANCE_LINK_FILE_MANAGER, Item::LinkFileManagerOwner, 736, 738, 739, 740, 741, 627,
       6095004, "rvkt", "rvktgrp", 0},
      {945, "GVS_NEW_D", I::INSTANCE_GV_SERVER_NEW, Item::GovernorInstanceOwner, 965, 967, 968, 969, 970, 0, 0,
       "xgvinst", "xgvigrp", 1},
      {973, "GVS_NEW_UDF_D", I::INSTANCE_GV_SERVER_FENCED, Item::GovernorFencedUser, 0, 993, 994, 995, 996, 0, 0,
       "xgvfenc", "xgvfgrp", 1},
  };
  for (int i = 0; i < OwnerDialog::rowCount; ++i) {
    const Row& r = OwnerDialog::rows[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.title);
    EXPECT_EQ(r.dialog, e.dialog);
    EXPECT_STREQ(label(r.dialog), e.title);
    EXPECT_EQ(r.type, e.type);
    // The unattended installer's owner items, not a copy.
    EXPECT_EQ(r.items.name, e.items.name);
    EXPECT_EQ(r.items.password, e.items.password);
    EXPECT_EQ(r.items.uidMayBeEmpty, e.items.uidMayBeEmpty);
    EXPECT_EQ(r.items.gidMayBeGenerated, e.items.gidMayBeGenerated);
    EXPECT_EQ(r.properties, e.properties);
    EXPECT_EQ(r.defaults, e.defaults);
    EXPECT_EQ(r.ok, e.ok);
    EXPECT_EQ(r.cancel, e.cancel);
    EXPECT_EQ(r.help, e.help);
    EXPECT_EQ(r.createRadio, e.createRadio);
    EXPECT_EQ(r.chosen, e.chosen);
    EXPECT_STREQ(r.user, e.user);
    EXPECT_STREQ(r.group, e.group);
    EXPECT_EQ(r.generated, e.generated);
    EXPECT_EQ(OwnerDialog::Locate(e.dialog), &r);
  }
  EXPECT_EQ(OwnerDialog::Locate(Window::Create), nullptr);
  EXPECT_STREQ(OwnerDialog::rows[1].helpKeys[3], "HELP_BOOT");
  EXPECT_EQ(OwnerDialog::rows[3].helpKeys[2], nullptr);
}

TEST(ownerDialog, EachRowsItemsAreTheDialogsPanels) {
  for (const Row& r : OwnerDialog::rows) {
    SCOPED_TRACE(r.dialog);
    // The new query-governor server instance's owner fills a window of its own; the others are dialogs.
    EXPECT_EQ(style(r.dialog), r.type == I::INSTANCE_GV_SERVER_NEW ? D::STYLE_WINDOW : D::STYLE_DIALOG);
    // One layout: the nine inputs at the same offsets from the dialog.
    const TypeOwnerItems& it = r.items;
    struct Slot {
      TypePanelID id;
      int offset;
      TypeStyle style;
      // clang-format off
    } slots[] = {{it.name, 1, D::STYLE_INPUT_BOX},
                 {it.uid, 3, D::STYLE_INPUT_BOX},
                 {it.uidMayBeEmpty, 5, D::STYLE_CHECK_BOX},
                 {it.group, 7, D::STYLE_INPUT_BOX},
                 {it.gid, 9, D::STYLE_INPUT_BOX},
                 {it.gidMayBeGenerated, 11, D::STYLE_CHECK_BOX},
                 {it.home, 13, D::STYLE_INPUT_BOX},
                 {it.password, 15, D::STYLE_MASKED_INPUT_BOX},
                 {r.again, 17, D::STYLE_MASKED_INPUT_BOX}};
    // clang-format on
    for (const Slot& s : slots) {
      EXPECT_EQ(s.id, r.dialog + s.offset);
      EXPECT_EQ(style(s.id), s.style) << s.id;
    }
    struct Button {
      TypePanelID id;
      const char* label;
    } buttons[] = {{r.defaults, "L_DEFAULT"}, {r.ok, "L_OK"}, {r.cancel, "L_CANCEL"}, {r.help, "L_HELP"}};
    for (const Button& b : buttons) {
      EXPECT_EQ(style(b.id), D::STYLE_BUTTON) << b.id;
      EXPECT_STREQ(label(b.id), b.label) << b.id;
    }
    if (r.properties) {
      EXPECT_STREQ(label(r.properties), "L_PROPERTIES");
    }
    // The Help button closes the dialog's focus ring back to the user name.
    EXPECT_EQ(D::panelProperty[r.help].circulateDown, it.name);
    EXPECT_STREQ(r.helpKeys[1], "HELP_AUTHENTICATION");
    // The create radio is in the create window, the step is that window's; the query-governor
    // server's dialogs open from its own windows and have none.
    if (r.type >= I::INSTANCE_GV_SERVER_NEW) {
      EXPECT_EQ(r.createRadio, 0);
      EXPECT_EQ(r.chosen, 0);
      continue;
    }
    EXPECT_EQ(style(r.createRadio), D::STYLE_RADIO_BOX);
    EXPECT_GT(r.createRadio, Window::Create);
    EXPECT_LT(r.createRadio, Window::InstanceOwner);
    EXPECT_EQ(r.chosen / 10000, Window::Create);
  }
}
