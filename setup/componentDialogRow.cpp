// The component dialogs of the install window: the item whose dependants their buttons act on,
// their first button, and the help keys of each.
#include "define/QZ3IItem.h"
#include "setup/ComponentDialog.h"

// clang-format off
const ComponentDialog::Row ComponentDialog::rows[ComponentDialog::rowCount] = {
  // dialog, owner, Select (Deselect, Default, OK, Cancel and Help follow), with the control centre (1),
  // without it (0) or either (-1); the help keys
  {Window::ClientDialog,          Item::ProductClient,          Item::ClientSelect,          1,  {"HELP_MIC", "HELP_MI_EXPLAIN", "HELP_CLIENT", "HELP_JDBC", "HELP_QZ3KPQ"}},
  {Window::ClientDialog,          Item::ProductClient,          Item::ClientSelect,          0,  {"HELP_MIC_RUNTIME", "HELP_MI_EXPLAIN", "HELP_CLIENT", "HELP_JDBC"}},
  {Window::ServerDesktopDialog,   Item::ProductServerDesktop,   Item::ServerDesktopSelect,   -1, {"HELP_MI_DSK", "HELP_MI_EXPLAIN", "HELP_CLIENT", "HELP_QZ3RTE", "HELP_QZ3MGS", "HELP_DSK", "HELP_JDBC", "HELP_QZ3REPL", "HELP_QZ3KPQ", "HELP_QZ3SAMPL", "HELP_QZ3CONV"}},
  {Window::GatewaySingleDialog,   Item::ProductGatewaySingle,   Item::GatewaySingleSelect,   -1, {"HELP_MI_GSG", "HELP_MI_EXPLAIN", "HELP_CLIENT", "HELP_QZ3RTE", "HELP_QZ3MGS", "HELP_GWCS", "HELP_GSG", "HELP_JDBC", "HELP_QZ3REPL", "HELP_QZ3KPQ", "HELP_QZ3SAMPL", "HELP_QZ3CONV"}},
  {Window::ServerTeamDialog,      Item::ProductServerTeam,      Item::ServerTeamSelect,      -1, {"HELP_MIW", "HELP_MI_EXPLAIN", "HELP_CLIENT", "HELP_QZ3RTE", "HELP_CSRTE", "HELP_CSIPX", "HELP_CSSNA", "HELP_CSDRDA", "HELP_QZ3MGS", "HELP_TMS", "HELP_JDBC", "HELP_QZ3REPL", "HELP_QZ3KPQ", "HELP_QZ3SAMPL", "HELP_QZ3CONV"}},
  {Window::ServerSiteDialog,      Item::ProductServerSite,      Item::ServerSiteSelect,      -1, {"HELP_MIE", "HELP_MI_EXPLAIN", "HELP_CLIENT", "HELP_QZ3RTE", "HELP_CSRTE", "HELP_CSIPX", "HELP_CSSNA", "HELP_CSDRDA", "HELP_QZ3MGS", "HELP_GWCS", "HELP_SSV", "HELP_JDBC", "HELP_QZ3REPL", "HELP_QZ3KPQ", "HELP_QZ3CTLSRV", "HELP_QZ3SAMPL", "HELP_QZ3CONV"}},
  {Window::GatewayMultiDialog,    Item::ProductGatewayMulti,    Item::GatewayMultiSelect,    -1, {"HELP_MIU", "HELP_MI_EXPLAIN", "HELP_CLIENT", "HELP_QZ3RTE", "HELP_CSRTE", "HELP_CSIPX", "HELP_CSSNA", "HELP_CSDRDA", "HELP_QZ3MGS", "HELP_GWCS", "HELP_GML", "HELP_JDBC", "HELP_QZ3REPL", "HELP_QZ3KPQ", "HELP_QZ3SAMPL", "HELP_QZ3CONV"}},
  {Window::ServerClusterDialog,   Item::ProductServerCluster,   Item::ServerClusterSelect,   -1, {"HELP_MIP", "HELP_MI_EXPLAIN", "HELP_CLIENT", "HELP_QZ3RTE", "HELP_CSRTE", "HELP_CSIPX", "HELP_CSSNA", "HELP_CSDRDA", "HELP_QZ3MGS", "HELP_GWCS", "HELP_QZ3CLX", "HELP_CLX", "HELP_JDBC", "HELP_QZ3REPL", "HELP_QZ3KPQ", "HELP_QZ3SAMPL", "HELP_QZ3CONV"}},
  {Window::LinkFileManagerDialog, Item::ProductLinkFileManager, Item::LinkFileManagerSelect, -1, {"HELP_MIL", "HELP_MI_EXPLAIN", "HELP_CLIENT", "HELP_QZ3RTE", "HELP_CSRTE", "HELP_CSIPX", "HELP_CSSNA", "HELP_CSDRDA", "HELP_QZ3MGS", "HELP_QZ3FREF", "HELP_FXS", "HELP_JDBC", "HELP_QZ3REPL", "HELP_QZ3KPQ", "HELP_QZ3SAMPL", "HELP_QZ3CONV"}},
  {Window::DevKitDialog,          Item::ProductDevKit,          Item::DevKitSelect,          -1, {"HELP_MIK", "HELP_MI_EXPLAIN", "HELP_JDBC", "HELP_QZ3KPQ", "HELP_DVK"}},
  {Window::MessagesDialog,        Item::MessageLanguages,       Item::MessagesSelect,        -1, {"HELP_MIM", "HELP_MI_EXPLAIN", "HELP_MSG"}},
  {Window::DocumentationDialog,   Item::DocumentLanguages,      Item::DocumentsSelect,       -1, {"HELP_MID", "HELP_MI_EXPLAIN", "HELP_DOC"}},
};
// clang-format on
