// The property, TCP/IP and IPX/SPX dialogs' tables: each row's panels held against the panel
// table (rows of its dialog, of the style and label they stand for), and the rows against one
// another (a property dialog's protocol dialog is a row of that protocol's table).
#include <gtest/gtest.h>

#include <string>

#include "config/QZ3IInstance.h"
#include "define/QZ3IItem.h"
#include "setup/IpxDialog.h"
#include "setup/PropertyDialog.h"
#include "setup/TcpDialog.h"

namespace {

using D = QZ3IDefinition;

TypeStyle magnitudeOf(TypePanelID id) {
  TypeStyle s = D::panelProperty[id].style;
  return s < 0 ? -s : s;
}

// The label a panel shows: its own, or its associated label's.
std::string shownLabel(TypePanelID id) {
  const TypePanelProperty& row = D::panelProperty[id];
  if (row.label && *row.label) return row.label;
  return row.associate ? D::panelProperty[row.associate].label : "";
}

// Whether `panel` is one of `dialog`'s rows: after it in the table, before the next window or dialog.
bool ofDialog(TypePanelID dialog, TypePanelID panel) {
  if (panel <= dialog || panel >= D::panelRows) return false;
  for (TypePanelID q = dialog + 1; q <= panel; ++q) {
    TypeStyle s = magnitudeOf(q);
    if (s == D::STYLE_WINDOW || s == D::STYLE_DIALOG) return false;
  }
  return true;
}

struct Expected {
  const char* what;
  TypePanelID id;
  TypeStyle style;
  const char* label;
};

void expectPanels(TypePanelID dialog, std::initializer_list<Expected> panels) {
  EXPECT_EQ(D::panelProperty[dialog].style, D::STYLE_DIALOG);
  for (const Expected& p : panels) {
    SCOPED_TRACE(p.what);
    ASSERT_GT(p.id, 0);
    EXPECT_TRUE(ofDialog(dialog, p.id)) << p.id;
    EXPECT_EQ(magnitudeOf(p.id), p.style) << p.id;
    EXPECT_EQ(shownLabel(p.id), p.label) << p.id;
  }
}

}  // namespace

TEST(propertyDialog, EachRowsPanelsAreTheDialogsPanels) {
  for (const PropertyDialog::Row& r : PropertyDialog::rows) {
    SCOPED_TRACE(r.dialog);
    expectPanels(r.dialog, {{"tcp", r.tcp, D::STYLE_CHECK_BOX, "MSPPT_I_D"},
                            {"tcpProperties", r.tcpProperties, D::STYLE_BUTTON, "L_PROPERTIES"},
                            {"tcpDetected", r.tcpDetected, D::STYLE_LABEL, "L_DETECTED"},
                            {"help", r.help, D::STYLE_BUTTON, "L_HELP"}});
    const TcpDialog::Row* tcp = TcpDialog::Locate(r.tcpDialog);
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->type, r.type);
    EXPECT_EQ(tcp->check, r.tcp);
    if (r.ipx == 0) {
      EXPECT_EQ(r.ipxDialog, 0);
      continue;
    }
    expectPanels(r.dialog, {{"ipx", r.ipx, D::STYLE_CHECK_BOX, "MSPPI_I_D"},
                            {"ipxProperties", r.ipxProperties, D::STYLE_BUTTON, "L_PROPERTIES"},
                            {"ipxDetected", r.ipxDetected, D::STYLE_LABEL, "L_DETECTED"}});
    const IpxDialog::Row* ipx = IpxDialog::Locate(r.ipxDialog);
    ASSERT_NE(ipx, nullptr);
    EXPECT_EQ(ipx->type, r.type);
    EXPECT_EQ(ipx->check, r.ipx);
  }
}

TEST(tcpDialog, EachRowsPanelsAreTheDialogsPanels) {
  for (const TcpDialog::Row& r : TcpDialog::rows) {
    SCOPED_TRACE(r.dialog);
    EXPECT_STREQ(D::panelProperty[r.dialog].label, "MSPPT_I_D");
    expectPanels(r.dialog, {{"service", r.service, D::STYLE_INPUT_BOX, "MSPPT_I_L_SERVICE"},
                            {"port", r.port, D::STYLE_INPUT_BOX, "MSPPT_I_L_PORTNUM"},
                            {"defaults", r.defaults, D::STYLE_BUTTON, "L_DEFAULT"},
                            {"ok", r.ok, D::STYLE_BUTTON, "L_OK"},
                            {"help", r.help, D::STYLE_BUTTON, "L_HELP"}});
    if (r.nodePort != 0)
      expectPanels(r.dialog, {{"nodePort", r.nodePort, D::STYLE_INPUT_BOX, "MSPPT_I_L_PORTNUM_FCM"}});
  }
}

TEST(ipxDialog, EachRowsPanelsAreTheDialogsPanels) {
  for (const IpxDialog::Row& r : IpxDialog::rows) {
    SCOPED_TRACE(r.dialog);
    EXPECT_STREQ(D::panelProperty[r.dialog].label, "MSPPI_I_D");
    expectPanels(r.dialog, {{"socket", r.items.socket, D::STYLE_INPUT_BOX, "MSPPI_I_L_SOCKET"},
                            {"defaults", r.defaults, D::STYLE_BUTTON, "L_DEFAULT"},
                            {"ok", r.ok, D::STYLE_BUTTON, "L_OK"},
                            {"help", r.help, D::STYLE_BUTTON, "L_HELP"}});
  }
}
