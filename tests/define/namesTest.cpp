// The names of items, tasks, codes and platform bits against the rows they stand for: a name
// that points at another row fails here.
#include <gtest/gtest.h>

#include <string>

#include "define/QZ3ICode.h"
#include "define/QZ3IDefinition.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3IPackage.h"
#include "define/QZ3IPlatform.h"
#include "define/QZ3IResponse.h"
#include "define/QZ3ITask.h"

using D = QZ3IDefinition;

namespace {

// An item: its style, the label key it shows (its own, or its associated label's; "" for
// none), and the response keyword that fills it ("" for none).
struct ItemCase {
  // Goes into the trace of a failure. The checks stand once in expectItem for a long list of
  // items, so without the name a failure would not tell which of them went wrong.
  const char* name;
  TypePanelID id;
  // Compared with its sign. AdminService, for example, is expected with -input, which is -50, and
  // a row with 50 would fail.
  TypeStyle style;
  // Compared with what shownLabel returns and not with the row's label field, so a case reads the
  // same whether the item has its own text or borrows one.
  const char* label;
  // With "" the response check is left out. The struct holds bare pointers, so a text put together
  // for a case has to live until expectItem has returned.
  const char* keyword;
};

// Takes the row's own label unless it is null or empty, then the label of the associated row, then
// "". The associate is followed for one step: if row 5 has no label and names row 6, the label of
// row 6 is the answer even if that is empty too. The id indexes the table unchecked here, so the
// caller has to check its range first.
std::string shownLabel(TypePanelID id) {
  const char* own = D::panelProperty[id].label;
  if (own && *own) return own;
  TypePanelID associate = D::panelProperty[id].associate;
  // An associate of 0 means none. The label of a real associate becomes a std::string directly and
  // therefore must not be null, whereas the row's own label is tested for that above.
  return associate ? D::panelProperty[associate].label : "";
}

// Checks one item from the ground up: that its number lies in the table, that the row is its own,
// then its style, its text and its keyword. The ASSERTs return from this function alone, so a
// caller's loop goes on to its next item after one has failed.
void expectItem(const ItemCase& c) {
  SCOPED_TRACE(c.name);
  // These two come first because the id is used as an index right after. 0 stands for no panel,
  // and panelRows is one past the last row.
  ASSERT_GT(c.id, 0);
  ASSERT_LT(c.id, D::panelRows);
  // A panel's number is also its row, so row 12 has to say 12. Code that indexes panelProperty
  // with an id rests on this.
  EXPECT_EQ(D::panelProperty[c.id].panelID, c.id);
  EXPECT_EQ(D::panelProperty[c.id].style, c.style);
  EXPECT_EQ(shownLabel(c.id), c.label);
  // Goes from the keyword to its response code and from there to the item that the code refers to,
  // which must be this item again. That ties the response table to the name as well:
  // QZ3.PORT_NUMBER has to lead back to InstancePort.
  if (*c.keyword) {
    EXPECT_EQ(D::GetResponseReference(D::GetResponseCode(c.keyword)), c.id);
  }
}

// Writes the name once and uses it twice, as the text for the trace and as the constant in Item,
// so the two cannot drift apart. ITEM(SourcePath, input, "", "") becomes ItemCase { "SourcePath",
// Item::SourcePath, input, "", "" }. A name that Item lacks does not compile.
#define ITEM(n, style, label, keyword) \
  ItemCase { #n, Item::n, style, label, keyword }

// The style numbers of the panel table under short names for the cases below. The word label has
// two uses: as the second argument of ITEM it is this constant, 70, while the macro's parameter of
// that name stands for the text.
constexpr int window = 10, dialog = 20, button = 30, check = 40, input = 50, masked = 55, radio = 60, label = 70,
              textBox = 80;

}  // namespace

TEST(Names, ItemsStandForTheirRows) {
  // Many items share a text, and then the keyword tells them apart where there is one:
  // InstancePort and GovernorPort both show MSPPT_I_L_PORTNUM, but QZ3.PORT_NUMBER leads to the
  // first and XGV.PORT_NUMBER to the second.
  const ItemCase cases[] = {
      ITEM(SourcePath, input, "", ""),
      ITEM(ProductClient, check, "MI_L_RTX", ""),
      ITEM(ProductServerDesktop, check, "MI_L_DSK", ""),
      ITEM(ProductGatewaySingle, check, "MI_L_GSG", ""),
      ITEM(ProductServerTeam, check, "MI_L_TMS", ""),
      ITEM(ProductServerSite, check, "MI_L_SSV", ""),
      ITEM(ProductGatewayMulti, check, "MI_L_GML", ""),
      ITEM(ProductServerCluster, check, "MI_L_CLX", ""),
      ITEM(ProductLinkFileManager, check, "MI_L_FXS", ""),
      ITEM(ProductGovernorAgent, check, "MI_L_GVA", ""),
      ITEM(ProductGovernorServer, check, "MI_L_GVS", ""),
      ITEM(ProductDevKit, check, "MI_L_DVK", ""),
      ITEM(MessageLanguages, check, "", ""),
      ITEM(DocumentLanguages, check, "", ""),
      ITEM(Jdbc, check, "P_JDBC", ""),
      ITEM(ControlCentre, check, "P_QZ3KPQ", ""),
      ITEM(ClientEnabler, check, "", ""),
      ITEM(UnicodeConversion, check, "P_QZ3CONVUCS", ""),
      ITEM(ServerRuntime, check, "", ""),
      ITEM(EnglishLibrary, check, "en_US", ""),
      ITEM(LastLibraryLanguage, label, "", ""),
      ITEM(MarkerServerDesktop, check, "", ""),
      ITEM(MarkerGatewaySingle, check, "", ""),
      ITEM(MarkerServerTeam, check, "", ""),
      ITEM(MarkerServerSite, check, "", ""),
      ITEM(MarkerGatewayMulti, check, "", ""),
      ITEM(MarkerServerCluster, check, "", ""),
      ITEM(MarkerLinkFileManager, check, "", ""),
      ITEM(MarkerDevKit, check, "", ""),
      ITEM(CreateInstance, radio, "MS_I", ""),
      ITEM(CreateAdminServer, radio, "MS_T", ""),
      ITEM(CreateLinkFileManager, radio, "MS_D", ""),
      ITEM(InstanceAuthServer, radio, "MSPP_I", ""),
      ITEM(InstanceAuthClient, radio, "MSPP_I", ""),
      ITEM(InstanceAuthDcs, radio, "MSPP_I", ""),
      ITEM(InstanceAuthDce, radio, "MSPP_I", ""),
      ITEM(InstanceAuthServerEncrypt, radio, "MSPP_I", ""),
      ITEM(InstanceAuthDcsEncrypt, radio, "MSPP_I", ""),
      ITEM(InstanceAuthDceServerEncrypt, radio, "MSPP_I", ""),
      ITEM(GovernorAuthServer, radio, "MSPP_I_L_SERVER", ""),
      ITEM(GovernorAuthClient, radio, "MSPP_I_L_CLIENT", ""),
      ITEM(GovernorAuthDcs, radio, "MSPP_I_L_DCS", ""),
      ITEM(GovernorAuthDce, radio, "MSPP_I_L_DCE", ""),
      ITEM(GovernorAuthServerEncrypt, radio, "MSPP_I_L_SERVER_ENCRYPT", ""),
      ITEM(GovernorAuthDcsEncrypt, radio, "MSPP_I_L_DCS_ENCRYPT", ""),
      ITEM(GovernorAuthDceServerEncrypt, radio, "MSPP_I_L_DCE_SERVER_ENCRYPT", ""),
      ITEM(InstanceUsesTcpIp, check, "MSPPT_I_D", ""),
      ITEM(InstanceUsesIpxSpx, check, "MSPPI_I_D", ""),
      ITEM(InstanceAutoStart, check, "MSPP_I_L_AUTO", "QZ3.AUTOSTART"),
      ITEM(InstanceSampleDatabase, check, "MSPP_I_L_SAMPLE", "QZ3.SAMPLE"),
      ITEM(InstanceService, input, "MSPPT_I_L_SERVICE", "QZ3.SVCENAME"),
      ITEM(InstancePort, input, "MSPPT_I_L_PORTNUM", "QZ3.PORT_NUMBER"),
      ITEM(InstanceNodePort, input, "MSPPT_I_L_PORTNUM_FCM", "QZ3.FCM_PORT_NUMBER"),
      ITEM(AdminUsesIpxSpx, check, "MSPPI_I_D", ""),
      ITEM(LinkFileManagerUsesTcpIp, check, "MSPPT_I_D", ""),
      ITEM(LinkFileManagerService, input, "MSPPT_I_L_SERVICE", "RVKT.SVCENAME"),
      ITEM(LinkFileManagerPort, input, "RVKT_RVKT_PORT", "RVKT.RVKT_PORT"),
      ITEM(LinkFileManagerDialogPort, input, "MSPPT_I_L_PORTNUM", ""),
      ITEM(AdminUsesTcpIp, check, "MSPPT_I_D", ""),
      ITEM(AdminService, -input, "MSPPT_I_L_SERVICE", ""),
      ITEM(AdminPort, -input, "MSPPT_I_L_PORTNUM", ""),
      ITEM(GovernorInstanceUsesTcpIp, check, "MSPPT_I_D", ""),
      ITEM(GovernorInstanceAutoStart, check, "MSPP_I_L_AUTO", ""),
      ITEM(GovernorInstanceService, input, "MSPPT_I_L_SERVICE", ""),
      ITEM(GovernorInstancePort, input, "MSPPT_I_L_PORTNUM", ""),
      ITEM(GovernorInstanceNodePort, input, "MSPPT_I_L_PORTNUM_FCM", ""),
      ITEM(GovernorAgent, radio, "XGV_L_AGENT", ""),
      ITEM(GovernorServer, radio, "XGV_L_SERVER", ""),
      ITEM(GovernorAgentSetUp, radio, "GVA_C_L_AGENT", ""),
      ITEM(GovernorAgentNot, radio, "GVA_C_L_NO", ""),
      ITEM(GovernorAgentUser, input, "MSP_I_L_UNAME", ""),
      ITEM(GovernorAgentService, input, "MSPPT_I_L_SERVICE", ""),
      ITEM(GovernorAgentPort, input, "MSPPT_I_L_PORTNUM", ""),
      ITEM(GovernorOnExistingInstance, radio, "GVS_L_USE", ""),
      ITEM(GovernorOnNewInstance, radio, "GVS_L_NEW", ""),
      ITEM(GovernorNoServer, radio, "GVS_L_NO", ""),
      ITEM(GovernorUser, input, "MSP_I_L_UNAME", "XGV.USER_NAME"),
      ITEM(GovernorDatabase, input, "GVS_USE_L_DATABASE", "XGV.DATABASE"),
      ITEM(GovernorNodeGroup, input, "GVS_USE_L_NODEGROUP", "XGV.NODE_GROUP"),
      ITEM(GovernorNodeNumber, input, "GVS_USE_L_NODENUMBER", "XGV.NODE_NUMBER"),
      ITEM(GovernorTableSpace, input, "GVS_USE_L_TABLESPACE", "XGV.TABLESPACE"),
      ITEM(GovernorTableSpacePath, input, "GVS_USE_L_PATHNAME", "XGV.TABLESPACE_PATH"),
      ITEM(GovernorResultTableSpace, input, "GVS_USE_L_RESULT", "XGV.RESULT_TABLESPACE"),
      ITEM(GovernorDmsSize, input, "GVS_USE_L_DMS", "XGV.DMS_SIZE"),
      ITEM(GovernorService, input, "MSPPT_I_L_SERVICE", "XGV.SVCENAME"),
      ITEM(GovernorPort, input, "MSPPT_I_L_PORTNUM", "XGV.PORT_NUMBER"),
      ITEM(SingleGateway, check, "", ""),
      ITEM(CommunicationRuntime, check, "", ""),
      ITEM(SampleDatabasePackage, check, "", ""),
      ITEM(AdminServer, check, "", ""),
      ITEM(ControlServer, check, "P_QZ3CTLSRV", ""),
  };
  for (const ItemCase& c : cases) expectItem(c);
}

TEST(Names, ControlsOfTheFullScreenWindowsStandForTheirRows) {
  // The keyword column is empty throughout this table, so expectItem checks number, style and text
  // here. For buttons such as OK or Help these are the same from window to window, which is why
  // the links after the loop look at the neighbours of some of them.
  const ItemCase cases[] = {
      ITEM(CloseButton, button, "L_CLOSE", ""),
      ITEM(HelpButton, button, "L_HELP", ""),
      ITEM(InstallButton, button, "L_INSTALL", ""),
      ITEM(CreateButton, button, "L_CREATE", ""),
      ITEM(CreateText, label, "M_L_CREATE", ""),
      ITEM(SetupButton, button, "L_SETUP", ""),
      ITEM(MenuText, label, "M_L", ""),
      ITEM(MediaOK, button, "L_OK", ""),
      ITEM(MediaCancel, button, "L_CANCEL", ""),
      ITEM(MediaText, label, "MD_L", ""),
      ITEM(ClientText, label, "MI_L_RTX", ""),
      ITEM(GovernorServerText, label, "MI_L_GVS", ""),
      ITEM(DetailsText, label, "MI_L_D", ""),
      ITEM(MessagesCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(InstallOK, button, "L_OK", ""),
      ITEM(InstallCancel, button, "L_CANCEL", ""),
      ITEM(InstallHelp, button, "L_HELP", ""),
      ITEM(InstallText, label, "MI_L_L", ""),
      ITEM(InstallHintText, label, "MI_L_S", ""),
      ITEM(ClientCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(ServerDesktopCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(GatewaySingleCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(ServerTeamCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(ServerSiteCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(GatewayMultiCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(ServerClusterCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(LinkFileManagerCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(DevKitCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(DocumentsCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(JdbcText, label, "P_JDBC", ""),
      ITEM(ClientSelect, button, "L_SELECT", ""),
      ITEM(DocumentationOK, button, "L_OK", ""),
      ITEM(CreateOK, button, "L_OK", ""),
      ITEM(CreateCancel, button, "L_CANCEL", ""),
      ITEM(CreateHelp, button, "L_HELP", ""),
      ITEM(InstanceProperties, button, "L_PROPERTIES", ""),
      ITEM(CreateHeadText, label, "MS_L", ""),
      ITEM(InstanceRowText, label, "MS_L_I_D", ""),
      ITEM(CreateInstanceText, label, "MS_L_I", ""),
      ITEM(CreateInstanceCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(CreateNoInstance, radio, "MS_I", ""),
      ITEM(CreateNoInstanceText, label, "MS_L_I_N", ""),
      ITEM(AdminServerRowText, label, "MS_L_T_D", ""),
      ITEM(CreateAdminServerText, label, "MS_L_T", ""),
      ITEM(CreateAdminServerCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(CreateNoAdminServer, radio, "MS_T", ""),
      ITEM(CreateNoAdminServerText, label, "MS_L_T_N", ""),
      ITEM(LinkFileManagerRowText, label, "MS_L_D_D", ""),
      ITEM(CreateLinkFileManagerText, label, "MS_L_D", ""),
      ITEM(CreateLinkFileManagerCustomize, button, "L_CUSTOMIZE", ""),
      ITEM(CreateNoLinkFileManager, radio, "MS_D", ""),
      ITEM(CreateNoLinkFileManagerText, label, "MS_L_D_N", ""),
      ITEM(GovernorChoiceOK, button, "L_OK", ""),
      ITEM(GovernorChoiceCancel, button, "L_CANCEL", ""),
      ITEM(GovernorChoiceHelp, button, "L_HELP", ""),
      ITEM(GovernorAgentNewOK, button, "L_OK", ""),
      ITEM(GovernorAgentNewCancel, button, "L_CANCEL", ""),
      ITEM(GovernorAgentNewHelp, button, "L_HELP", ""),
      ITEM(GovernorAgentDefault, button, "L_DEFAULT", ""),
      ITEM(GovernorAgentOK, button, "L_OK", ""),
      ITEM(GovernorAgentCancel, button, "L_CANCEL", ""),
      ITEM(GovernorAgentHelp, button, "L_HELP", ""),
      ITEM(GovernorNewInstanceText, label, "GVS_L_NEW", ""),
      ITEM(GovernorServerOK, button, "L_OK", ""),
      ITEM(GovernorServerCancel, button, "L_CANCEL", ""),
      ITEM(GovernorServerHelp, button, "L_HELP", ""),
      ITEM(GovernorExistingOK, button, "L_OK", ""),
      ITEM(GovernorExistingCancel, button, "L_CANCEL", ""),
      ITEM(GovernorExistingHelp, button, "L_HELP", ""),
      ITEM(SchemaCleanYes, button, "L_YES", ""),
      ITEM(SchemaCleanNo, button, "L_NO", ""),
      ITEM(SchemaCleanHelp, button, "L_HELP", ""),
      ITEM(GovernorServiceDefault, button, "L_DEFAULT", ""),
      ITEM(GovernorServiceOK, button, "L_OK", ""),
      ITEM(GovernorServiceCancel, button, "L_CANCEL", ""),
      ITEM(GovernorServiceHelp, button, "L_HELP", ""),
      ITEM(ServerDesktopSelect, button, "L_SELECT", ""),
      ITEM(GatewaySingleSelect, button, "L_SELECT", ""),
      ITEM(ServerTeamSelect, button, "L_SELECT", ""),
      ITEM(ServerSiteSelect, button, "L_SELECT", ""),
      ITEM(GatewayMultiSelect, button, "L_SELECT", ""),
      ITEM(ServerClusterSelect, button, "L_SELECT", ""),
      ITEM(LinkFileManagerSelect, button, "L_SELECT", ""),
      ITEM(DevKitSelect, button, "L_SELECT", ""),
      ITEM(MessagesSelect, button, "L_SELECT", ""),
      ITEM(DocumentsSelect, button, "L_SELECT", ""),
      ITEM(InstanceOwnerAgain, masked, "MSP_I_L_VPASS", ""),
      ITEM(InstanceOwnerDefault, button, "L_DEFAULT", ""),
      ITEM(InstanceOwnerOK, button, "L_OK", ""),
      ITEM(InstanceOwnerCancel, button, "L_CANCEL", ""),
      ITEM(InstanceOwnerHelp, button, "L_HELP", ""),
      ITEM(AdminOwnerAgain, masked, "MSP_I_L_VPASS", ""),
      ITEM(AdminOwnerProperties, button, "L_PROPERTIES", ""),
      ITEM(AdminOwnerDefault, button, "L_DEFAULT", ""),
      ITEM(AdminOwnerOK, button, "L_OK", ""),
      ITEM(AdminOwnerCancel, button, "L_CANCEL", ""),
      ITEM(AdminOwnerHelp, button, "L_HELP", ""),
      ITEM(FencedUserAgain, masked, "MSP_I_L_VPASS", ""),
      ITEM(FencedUserDefault, button, "L_DEFAULT", ""),
      ITEM(FencedUserOK, button, "L_OK", ""),
      ITEM(FencedUserCancel, button, "L_CANCEL", ""),
      ITEM(FencedUserHelp, button, "L_HELP", ""),
      ITEM(LinkFileManagerOwnerAgain, masked, "MSP_I_L_VPASS", ""),
      ITEM(LinkFileManagerOwnerProperties, button, "L_PROPERTIES", ""),
      ITEM(LinkFileManagerOwnerDefault, button, "L_DEFAULT", ""),
      ITEM(LinkFileManagerOwnerOK, button, "L_OK", ""),
      ITEM(LinkFileManagerOwnerCancel, button, "L_CANCEL", ""),
      ITEM(LinkFileManagerOwnerHelp, button, "L_HELP", ""),
      ITEM(GovernorInstanceOwnerAgain, masked, "MSP_I_L_VPASS", ""),
      ITEM(GovernorInstanceOwnerProperties, button, "L_PROPERTIES", ""),
      ITEM(GovernorInstanceOwnerDefault, button, "L_DEFAULT", ""),
      ITEM(GovernorInstanceOwnerOK, button, "L_OK", ""),
      ITEM(GovernorInstanceOwnerCancel, button, "L_CANCEL", ""),
      ITEM(GovernorInstanceOwnerHelp, button, "L_HELP", ""),
      ITEM(GovernorFencedUserAgain, masked, "MSP_I_L_VPASS", ""),
      ITEM(GovernorFencedUserDefault, button, "L_DEFAULT", ""),
      ITEM(GovernorFencedUserOK, button, "L_OK", ""),
      ITEM(GovernorFencedUserCancel, button, "L_CANCEL", ""),
      ITEM(GovernorFencedUserHelp, button, "L_HELP", ""),
      ITEM(InstanceTcpIpProperties, button, "L_PROPERTIES", ""),
      ITEM(InstanceTcpIpDetected, label, "L_DETECTED", ""),
      ITEM(InstanceIpxSpxProperties, button, "L_PROPERTIES", ""),
      ITEM(InstanceIpxSpxDetected, label, "L_DETECTED", ""),
      ITEM(InstancePropertiesHelp, button, "L_HELP", ""),
      ITEM(AdminTcpIpProperties, button, "L_PROPERTIES", ""),
      ITEM(AdminTcpIpDetected, label, "L_DETECTED", ""),
      ITEM(AdminIpxSpxProperties, button, "L_PROPERTIES", ""),
      ITEM(AdminIpxSpxDetected, label, "L_DETECTED", ""),
      ITEM(AdminPropertiesHelp, button, "L_HELP", ""),
      ITEM(LinkFileManagerTcpIpProperties, button, "L_PROPERTIES", ""),
      ITEM(LinkFileManagerTcpIpDetected, label, "L_DETECTED", ""),
      ITEM(LinkFileManagerPropertiesHelp, button, "L_HELP", ""),
      ITEM(GovernorInstanceTcpIpProperties, button, "L_PROPERTIES", ""),
      ITEM(GovernorInstanceTcpIpDetected, label, "L_DETECTED", ""),
      ITEM(GovernorInstancePropertiesHelp, button, "L_HELP", ""),
      ITEM(InstanceTcpIpDefault, button, "L_DEFAULT", ""),
      ITEM(InstanceTcpIpOK, button, "L_OK", ""),
      ITEM(InstanceTcpIpHelp, button, "L_HELP", ""),
      ITEM(AdminTcpIpDefault, button, "L_DEFAULT", ""),
      ITEM(AdminTcpIpOK, button, "L_OK", ""),
      ITEM(AdminTcpIpHelp, button, "L_HELP", ""),
      ITEM(LinkFileManagerTcpIpDefault, button, "L_DEFAULT", ""),
      ITEM(LinkFileManagerTcpIpOK, button, "L_OK", ""),
      ITEM(LinkFileManagerTcpIpHelp, button, "L_HELP", ""),
      ITEM(GovernorInstanceTcpIpDefault, button, "L_DEFAULT", ""),
      ITEM(GovernorInstanceTcpIpOK, button, "L_OK", ""),
      ITEM(GovernorInstanceTcpIpHelp, button, "L_HELP", ""),
      ITEM(InstanceIpxSpxDefault, button, "L_DEFAULT", ""),
      ITEM(InstanceIpxSpxOK, button, "L_OK", ""),
      ITEM(InstanceIpxSpxHelp, button, "L_HELP", ""),
      ITEM(AdminIpxSpxDefault, button, "L_DEFAULT", ""),
      ITEM(AdminIpxSpxOK, button, "L_OK", ""),
      ITEM(AdminIpxSpxHelp, button, "L_HELP", ""),
      ITEM(HelpText, textBox, "", ""),
      ITEM(HelpOnHelpButton, button, "L_HELP", ""),
      ITEM(HelpOnHelpText, textBox, "HELP_HELP_T", ""),
      ITEM(NoticeOK, button, "L_OK", ""),
      ITEM(NoticeText, label, "", ""),
      ITEM(QuestionOK, button, "L_OK", ""),
      ITEM(QuestionCancel, button, "L_CANCEL", ""),
      ITEM(QuestionText, label, "", ""),
      ITEM(YesButton, button, "L_YES", ""),
      ITEM(NoButton, button, "L_NO", ""),
      ITEM(YesNoText, label, "", ""),
      ITEM(ProgressCancel, button, "L_CANCEL", ""),
      ITEM(ProgressText, label, "", ""),
      ITEM(WaitText, label, "", ""),
      ITEM(SummaryContinue, button, "L_CONTINUE", ""),
      ITEM(SummaryText, textBox, "SUMMARY_T", ""),
      ITEM(StatusOK, button, "L_OK", ""),
      ITEM(StatusText, textBox, "STATUS_T", ""),
      ITEM(StatusViewLog, button, "STATUS_B_VIEWLOG", ""),
      ITEM(LogText, textBox, "LOG_T", ""),
  };
  for (const ItemCase& c : cases) expectItem(c);
  // Buttons that share a label are told apart by the window they close, the texts of a row by
  // the control they stand beside.
  const struct {
    const char* name;
    // The row of first is read and must point at second. For the texts, first is the control and
    // second the text beside it; for the help buttons, first is the button and second the control
    // that follows it.
    TypePanelID first, second;
    // A pointer to a member of the row, so that one table and one loop can check two different
    // fields. With associate, the row of CreateInstance must name CreateInstanceText; with
    // circulateDown, the row of GovernorChoiceHelp must name GovernorAgent, the first control of
    // that window, so the way down leads round from the last button to the top.
    int TypePanelProperty::*link;
    // clang-format off
  } links[] = {
      {"CreateInstanceText", Item::CreateInstance, Item::CreateInstanceText, &TypePanelProperty::associate},
      {"CreateNoInstanceText", Item::CreateNoInstance, Item::CreateNoInstanceText, &TypePanelProperty::associate},
      {"CreateAdminServerText", Item::CreateAdminServer, Item::CreateAdminServerText, &TypePanelProperty::associate},
      {"CreateNoAdminServerText", Item::CreateNoAdminServer, Item::CreateNoAdminServerText,
       &TypePanelProperty::associate},
      {"CreateLinkFileManagerText", Item::CreateLinkFileManager, Item::CreateLinkFileManagerText,
       &TypePanelProperty::associate},
      {"CreateNoLinkFileManagerText", Item::CreateNoLinkFileManager, Item::CreateNoLinkFileManagerText,
       &TypePanelProperty::associate},
      {"GovernorNewInstanceText", Item::GovernorOnNewInstance, Item::GovernorNewInstanceText,
       &TypePanelProperty::associate},
      {"GovernorChoiceHelp", Item::GovernorChoiceHelp, Item::GovernorAgent, &TypePanelProperty::circulateDown},
      {"GovernorAgentNewHelp", Item::GovernorAgentNewHelp, Item::GovernorAgentSetUp,
       &TypePanelProperty::circulateDown},
      {"GovernorAgentHelp", Item::GovernorAgentHelp, Item::GovernorAgentUser, &TypePanelProperty::circulateDown},
      {"GovernorServerHelp", Item::GovernorServerHelp, Item::GovernorOnExistingInstance,
       &TypePanelProperty::circulateDown},
      {"GovernorExistingHelp", Item::GovernorExistingHelp, Item::GovernorUser, &TypePanelProperty::circulateDown},
      {"GovernorServiceHelp", Item::GovernorServiceHelp, Item::GovernorService, &TypePanelProperty::circulateDown},
  };
  // clang-format on
  for (const auto& l : links) EXPECT_EQ(D::panelProperty[l.first].*l.link, l.second) << l.name;
}

TEST(Names, WindowsStandForTheirRows) {
  // A window by its style, its title and its first control: the message dialogs have no
  // title of their own, their controls tell them apart.
  const struct {
    const char* name;
    TypePanelID id;
    TypeStyle style;
    // Compared by EXPECT_STREQ, which tells a null pointer from an empty text: the message dialogs
    // must hold "" and not null. A title may serve several windows. MSPPT_I_D belongs to four of
    // them here, which their first controls tell apart.
    const char* label;
    // Compared with the next field of the window's row, where the chain of its controls starts. A
    // plain number stands for a control that is given here by its row, such as 79 for
    // ServerDesktopDialog.
    TypePanelID first;
    // clang-format off
  } cases[] = {
      {"Main", Window::Main, window, "M_W", Item::CloseButton},
      {"MediaDirectory", Window::MediaDirectory, dialog, "MD_D", Item::SourcePath},
      {"Install", Window::Install, window, "MI_W", Item::ProductClient},
      {"ClientDialog", Window::ClientDialog, dialog, "MIC_D", Item::Jdbc},
      {"ServerDesktopDialog", Window::ServerDesktopDialog, dialog, "MI_DSK_D", 79},
      {"GatewaySingleDialog", Window::GatewaySingleDialog, dialog, "MI_GSG_D", 117},
      {"ServerTeamDialog", Window::ServerTeamDialog, dialog, "MIW_D", 151},
      {"ServerSiteDialog", Window::ServerSiteDialog, dialog, "MIE_D", 198},
      {"GatewayMultiDialog", Window::GatewayMultiDialog, dialog, "MIU_D", 249},
      {"ServerClusterDialog", Window::ServerClusterDialog, dialog, "MIP_D", 294},
      {"LinkFileManagerDialog", Window::LinkFileManagerDialog, dialog, "MIL_D", 345},
      {"DevKitDialog", Window::DevKitDialog, dialog, "MIK_D", 424},
      {"MessagesDialog", Window::MessagesDialog, dialog, "MIM_D", 451},
      {"DocumentationDialog", Window::DocumentationDialog, dialog, "MID_D", Item::EnglishLibrary},
      {"Create", Window::Create, window, "MS_W", 610},
      {"InstanceOwner", Window::InstanceOwner, dialog, "MSP_I_D", Item::InstanceOwner.name},
      {"AdminOwner", Window::AdminOwner, dialog, "MSP_T_D", Item::AdminOwner.name},
      {"FencedUser", Window::FencedUser, dialog, "MSPU_D", Item::FencedUser.name},
      {"LinkFileManagerOwner", Window::LinkFileManagerOwner, dialog, "MSP_D_D", Item::LinkFileManagerOwner.name},
      {"GovernorChoice", Window::GovernorChoice, window, "XGV_D", Item::GovernorAgent},
      {"GovernorAgentNew", Window::GovernorAgentNew, window, "GVA_D", 885},
      {"GovernorAgent", Window::GovernorAgent, window, "GVA_D", 894},
      {"GovernorServer", Window::GovernorServer, window, "GVS_D", Item::GovernorOnExistingInstance},
      {"GovernorOnExisting", Window::GovernorOnExisting, window, "GVS_USE_D", Item::GovernorUser},
      {"GovernorSchemaClean", Window::GovernorSchemaClean, dialog, "GVS_USE_CHK_D", 941},
      {"GovernorInstanceOwner", Window::GovernorInstanceOwner, window, "GVS_NEW_D", Item::GovernorInstanceOwner.name},
      {"GovernorFencedUser", Window::GovernorFencedUser, dialog, "GVS_NEW_UDF_D", Item::GovernorFencedUser.name},
      {"GovernorService", Window::GovernorService, window, "GVS_TCP_D", Item::GovernorService},
      {"InstanceProperties", Window::InstanceProperties, dialog, "MSPP_I_D", Item::InstanceAuthServer},
      {"AdminProperties", Window::AdminProperties, dialog, "MSPP_T_D", 779},
      {"LinkFileManagerProperties", Window::LinkFileManagerProperties, dialog, "MSPP_D_D",
       Item::LinkFileManagerUsesTcpIp},
      {"GovernorInstanceProperties", Window::GovernorInstanceProperties, dialog, "GVS_NEW_PPT_D",
       Item::GovernorAuthServer},
      {"InstanceTcpIp", Window::InstanceTcpIp, dialog, "MSPPT_I_D", Item::InstanceService},
      {"AdminTcpIp", Window::AdminTcpIp, dialog, "MSPPT_I_D", 816},
      {"LinkFileManagerTcpIp", Window::LinkFileManagerTcpIp, dialog, "MSPPT_I_D", Item::LinkFileManagerService},
      {"GovernorInstanceTcpIp", Window::GovernorInstanceTcpIp, dialog, "MSPPT_I_D", 1029},
      {"InstanceIpxSpx", Window::InstanceIpxSpx, dialog, "MSPPI_I_D", Item::InstanceIpx.socket},
      {"AdminIpxSpx", Window::AdminIpxSpx, dialog, "MSPPI_I_D", Item::AdminIpx.socket},
      {"Help", Window::Help, window, "HELP_W", Item::HelpText},
      {"HelpOnHelp", Window::HelpOnHelp, window, "HELP_W", Item::HelpOnHelpText},
      {"Notice", Window::Notice, dialog, "", Item::NoticeOK},
      {"Question", Window::Question, dialog, "", Item::QuestionOK},
      {"YesNo", Window::YesNo, dialog, "", Item::YesButton},
      {"Progress", Window::Progress, dialog, "", Item::ProgressCancel},
      {"Wait", Window::Wait, dialog, "", Item::WaitText},
      {"Summary", Window::Summary, window, "SUMMARY_W", Item::SummaryContinue},
      {"Status", Window::Status, window, "STATUS_W", Item::StatusOK},
      {"Log", Window::Log, window, "LOG_W", 1359},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TypePanelProperty& row = D::panelProperty[c.id];
    // As with items, the number of a window is its row in the panel table, so windows and controls
    // share one range of numbers.
    EXPECT_EQ(row.panelID, c.id);
    EXPECT_EQ(row.style, c.style);
    EXPECT_STREQ(row.label, c.label);
    EXPECT_EQ(row.next, c.first);
  }
  // The JDBC row's text is its box's label.
  EXPECT_EQ(Item::JdbcText, D::panelProperty[Item::Jdbc].associate);
}

TEST(Names, PackagesStandForTheirRows) {
  const struct {
    const char* name;
    // The code is handed to GetPackageLabel, and the label key that comes back identifies the
    // package. The six keys differ from one another, so two names exchanged by mistake would fail.
    TypePackageCode code;
    const char* label;
  } cases[] = {
      {"Client", Package::Client, "P_RTX"},
      {"ControlCentre", Package::ControlCentre, "P_QZ3KPQ"},
      {"ControlServer", Package::ControlServer, "P_QZ3CTLSRV"},
      {"LinkFileManager", Package::LinkFileManager, "P_QZ3FREF"},
      {"GovernorAgent", Package::GovernorAgent, "P_QZ3GVA"},
      {"GovernorServer", Package::GovernorServer, "P_QZ3GVS"},
  };
  for (const auto& c : cases) EXPECT_STREQ(D::GetPackageLabel(c.code), c.label) << c.name;
}

TEST(Names, OwnerDialogsStandForTheirRows) {
  // The owner's keywords tell the dialogs apart; the fields share their labels.
  const struct {
    const char* name;
    // A copy of the numbers of one owner's fields. Passing the group as a whole lets the eight
    // checks below serve six owners.
    TypeOwnerItems items;
    const char* prefix;  // of the response keywords; "" where the response file has none
  } owners[] = {
      {"InstanceOwner", Item::InstanceOwner, "QZ3."},
      {"AdminOwner", Item::AdminOwner, "ADMIN."},
      {"FencedUser", Item::FencedUser, "UDF."},
      {"LinkFileManagerOwner", Item::LinkFileManagerOwner, "RVKT."},
      {"GovernorInstanceOwner", Item::GovernorInstanceOwner, ""},
      {"GovernorFencedUser", Item::GovernorFencedUser, ""},
  };
  for (const auto& o : owners) {
    const TypeOwnerItems& i = o.items;
    // A std::string, so that a word can be joined to it with +. It lives in the body of the loop
    // together with kw, which refers to it, so the reference stays good for as long as kw is used.
    std::string p = o.prefix;
    // Joins prefix and word: "QZ3." and USER_NAME give QZ3.USER_NAME. Without a prefix the result
    // is empty, which makes expectItem leave out the response check. The bare word would otherwise
    // be looked up as a keyword for GovernorInstanceOwner and GovernorFencedUser.
    auto kw = [&p](const char* word) { return p.empty() ? std::string() : p + word; };
    // Built anew for each owner, as the numbers and the keyword change with it while styles and
    // labels stay the same. Eight fields for six owners make 48 items to check. The name is the
    // field that carries a keyword here, which is enough to tell the four owners with a prefix
    // apart.
    const struct {
      const char* field;
      TypePanelID id;
      TypeStyle style;
      const char* label;
      // Holds the text itself and not a pointer, since kw returns a temporary string whose
      // characters would be gone after the table is built.
      std::string keyword;
    } fields[] = {
        {"name", i.name, input, "MSP_I_L_UNAME", kw("USER_NAME")},
        {"uid", i.uid, input, "MSP_I_L_UID", ""},
        {"uidMayBeEmpty", i.uidMayBeEmpty, check, "MSP_I_L_USEUID", ""},
        {"group", i.group, input, "MSP_I_L_GNAME", ""},
        {"gid", i.gid, input, "MSP_I_L_GID", ""},
        {"gidMayBeGenerated", i.gidMayBeGenerated, check, "MSP_I_L_USEGID", ""},
        {"home", i.home, input, "MSP_I_L_HOME", ""},
        {"password", i.password, masked, "MSP_I_L_PASS", ""},
    };
    // The case is put together in the call itself. The joined name, such as InstanceOwner.uid, is
    // a temporary that lives until the full expression ends, thus until expectItem has returned,
    // so its c_str() is good for the whole check.
    for (const auto& f : fields)
      expectItem({(std::string(o.name) + "." + f.field).c_str(), f.id, f.style, f.label, f.keyword.c_str()});
  }
}

TEST(Names, IpxItemsStandForTheirRows) {
  const struct {
    const char* name;
    TypeIpxItems items;
    // Comes before the keywords of a block and ends with the dot, so "ADMIN." and IPX_SOCKET make
    // ADMIN.IPX_SOCKET. Both blocks have a prefix, so no case for an empty one is needed here.
    std::string prefix;
  } blocks[] = {{"InstanceIpx", Item::InstanceIpx, "QZ3."}, {"AdminIpx", Item::AdminIpx, "ADMIN."}};
  for (const auto& b : blocks) {
    const TypeIpxItems& i = b.items;
    // The keywords do not follow the field names: server is FILESERVER, user is NETWARE_ID and
    // password is NETWARE_PWD. They are named variables because the calls below pass their
    // c_str(), which must stay good during each call.
    const std::string socket = b.prefix + "IPX_SOCKET", server = b.prefix + "FILESERVER",
                      object = b.prefix + "OBJECTNAME", user = b.prefix + "NETWARE_ID",
                      password = b.prefix + "NETWARE_PWD";
    std::string n = b.name;
    expectItem({(n + ".socket").c_str(), i.socket, input, "MSPPI_I_L_SOCKET", socket.c_str()});
    // The one field of the six without a keyword, so its number, style and text are checked and no
    // response.
    expectItem({(n + ".registerIPX").c_str(), i.registerIPX, check, "MSPPI_I_L_REGISTER", ""});
    expectItem({(n + ".server").c_str(), i.server, input, "MSPPI_I_L_SERVER", server.c_str()});
    expectItem({(n + ".object").c_str(), i.object, input, "MSPPI_I_L_OBJECT", object.c_str()});
    expectItem({(n + ".user").c_str(), i.user, input, "MSPPI_I_L_UNAME", user.c_str()});
    expectItem({(n + ".password").c_str(), i.password, masked, "MSPPI_I_L_PASS", password.c_str()});
  }
}

namespace {

// A task: its label key and the item that decides it (0 for none).
struct TaskCase {
  const char* name;
  TypeTaskID id;
  const char* label;
  // Compared with the reference field of the task's row. The three Workload tasks other than
  // WorkloadService, like that one itself, have 0, so no item decides them.
  TypePanelID reference;
};

// Works as ITEM does, with the constant taken from Task. A name may exist in both places: in
// TASK(InstanceService, "", Item::InstanceService) the first is the task and the last the item it
// depends on.
#define TASK(n, label, reference) \
  TaskCase { #n, Task::n, label, reference }

}  // namespace

TEST(Names, TasksStandForTheirRows) {
  // Labels repeat, so the reference has to tell such tasks apart: CreateGovernorServer and
  // CreateGovernorServerOnNewInstance both show L_SUMMARY_GVS_T, but one depends on
  // GovernorOnExistingInstance and the other on GovernorOnNewInstance. The reverse happens as
  // well, since InstanceAutoStart and StartInstance depend on the same box and differ in their
  // labels.
  const TaskCase cases[] = {
      TASK(FirstPackage, "P_RTX", Item::ClientEnabler),
      TASK(UnicodeConversion, "P_QZ3CONVUCS", Item::UnicodeConversion),
      TASK(Links, "L_SUMMARY_LN", 430),
      TASK(InstanceGroup, "MSP_I_L_GNAME", Item::InstanceOwner.group),
      TASK(InstanceUser, "MSP_I_L_UNAME", Item::InstanceOwner.name),
      TASK(InstancePassword, "", Item::InstanceOwner.password),
      TASK(FencedGroup, "MSP_I_L_GNAME", Item::FencedUser.group),
      TASK(FencedUser, "MSP_I_L_UNAME", Item::FencedUser.name),
      TASK(FencedPassword, "", Item::FencedUser.password),
      TASK(AdminGroup, "MSP_I_L_GNAME", Item::AdminOwner.group),
      TASK(AdminUser, "MSP_I_L_UNAME", Item::AdminOwner.name),
      TASK(AdminPassword, "", Item::AdminOwner.password),
      TASK(LinkFileManagerGroup, "MSP_I_L_GNAME", Item::LinkFileManagerOwner.group),
      TASK(LinkFileManagerUser, "MSP_I_L_UNAME", Item::LinkFileManagerOwner.name),
      TASK(LinkFileManagerPassword, "", Item::LinkFileManagerOwner.password),
      TASK(WorkloadGroup, "MSP_I_L_GNAME", 0),
      TASK(WorkloadUser, "MSP_I_L_UNAME", 0),
      TASK(WorkloadPassword, "", 0),
      TASK(GovernorFencedGroup, "MSP_I_L_GNAME", Item::GovernorFencedUser.group),
      TASK(GovernorFencedUser, "MSP_I_L_UNAME", Item::GovernorFencedUser.name),
      TASK(GovernorFencedPassword, "", Item::GovernorFencedUser.password),
      TASK(GovernorInstanceGroup, "MSP_I_L_GNAME", Item::GovernorInstanceOwner.group),
      TASK(GovernorInstanceUser, "MSP_I_L_UNAME", Item::GovernorInstanceOwner.name),
      TASK(GovernorInstancePassword, "", Item::GovernorInstanceOwner.password),
      TASK(InstanceService, "", Item::InstanceService),
      TASK(InstanceNodeService, "", Item::InstanceNodePort),
      TASK(LinkFileManagerService, "", Item::LinkFileManagerService),
      TASK(WorkloadService, "", 0),
      TASK(GovernorInstanceService, "", 1030),
      TASK(GovernorInstanceNodeService, "", Item::GovernorInstanceNodePort),
      TASK(CreateInstance, "L_SUMMARY_INSTANCE", Item::CreateInstance),
      TASK(InstanceTcpIp, "L_SUMMARY_DBM_TCP", Item::InstanceUsesTcpIp),
      TASK(InstanceIpxSpx, "L_SUMMARY_DBM_IPX", Item::InstanceUsesIpxSpx),
      TASK(InstanceIpxRegistration, "MSPPI_I_L_REGISTER", Item::InstanceIpx.registerIPX),
      TASK(InstanceAutoStart, "L_SUMMARY_AUTO", Item::InstanceAutoStart),
      TASK(SampleDatabase, "L_SUMMARY_SAMPLE", Item::InstanceSampleDatabase),
      TASK(StartInstance, "L_SUMMARY_INSTANCE_START", Item::InstanceAutoStart),
      TASK(CreateAdminServer, "L_SUMMARY_TOOL", Item::CreateAdminServer),
      TASK(AdminIpxSpx, "L_SUMMARY_DBM_IPX", Item::AdminUsesIpxSpx),
      TASK(AdminIpxRegistration, "MSPPI_I_L_REGISTER", Item::AdminIpx.registerIPX),
      TASK(StartAdminServer, "L_SUMMARY_TOOL_START", Item::CreateAdminServer),
      TASK(CreateLinkFileManager, "L_SUMMARY_FILEREF", Item::CreateLinkFileManager),
      TASK(SetUpLinkFileManager, "L_SUMMARY_FILEREF_SETUP", Item::CreateLinkFileManager),
      TASK(StartLinkFileManager, "L_SUMMARY_FILEREF_START", Item::CreateLinkFileManager),
      TASK(CreateGovernorAgent, "L_SUMMARY_GVA_T", Item::ProductGovernorAgent),
      TASK(CreateGovernorServer, "L_SUMMARY_GVS_T", Item::GovernorOnExistingInstance),
      TASK(SetUpGovernorServer, "L_SUMMARY_GVS_USE_SETUP", Item::GovernorOnExistingInstance),
      TASK(CreateGovernorInstance, "L_SUMMARY_GVS_NEW_T", Item::GovernorOnNewInstance),
      TASK(GovernorInstanceTcpIp, "L_SUMMARY_DBM_TCP", 1019),
      TASK(GovernorInstanceAutoStart, "L_SUMMARY_GVS_NEW_AUTO", Item::GovernorInstanceAutoStart),
      TASK(StartGovernorInstance, "L_SUMMARY_GVS_NEW_START", Item::GovernorInstanceAutoStart),
      TASK(CreateGovernorServerOnNewInstance, "L_SUMMARY_GVS_T", Item::GovernorOnNewInstance),
  };
  for (const TaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A task is reached through locateTask, which turns its number into a row, and not by using
    // the number as an index as panels do. Configuration numbers start at 1000 while the first
    // package sits in row 1.
    const D::TypeTaskProperty& row = D::taskProperty[D::locateTask(c.id)];
    // Shows that the lookup landed on the task that was asked for, before label and reference are
    // judged by that row.
    EXPECT_EQ(row.taskID, c.id);
    // The password and service tasks must hold an empty label and not a null pointer, as
    // EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(row.label, c.label);
    EXPECT_EQ(row.reference, c.reference);
  }
}

TEST(Names, PackageAndDocumentationRangesEndWhereTheTablesSay) {
  // The package range opens the table and ends with the links task, which the first task
  // past it follows; the documentation tasks run from the English library to the last help.
  EXPECT_EQ(D::taskProperty[1].taskID, Task::FirstPackage);
  // Asks for the successor in the table and does not add 1 to the number, so this pins the order
  // of the rows: nothing may be put between the links task and FencedGroup.
  EXPECT_EQ(D::GetTaskNext(Task::Links), Task::FencedGroup);
  EXPECT_STREQ(D::taskProperty[D::locateTask(Task::FirstDocumentation)].label, "L_SUMMARY_DOCHTEN");
  EXPECT_STREQ(D::taskProperty[D::locateTask(Task::FirstHelp)].label, "L_SUMMARY_DOCWHEN");
  // Steps back by number, not by row: the number just below FirstHelp must belong to the last
  // DOCHT task, so that the two kinds of documentation meet without a gap. A task numbered between
  // them would have to move this border.
  EXPECT_STREQ(D::taskProperty[D::locateTask(Task::FirstHelp - 1)].label, "L_SUMMARY_DOCHTNL");
  EXPECT_STREQ(D::taskProperty[D::locateTask(Task::LastDocumentation)].label, "L_SUMMARY_DOCWHSV");
}

TEST(Names, TheConfigurationRangeRunsFromTheFirstAccountToTheSettings) {
  EXPECT_EQ(Task::FirstConfiguration, 1000);
  EXPECT_EQ(Task::LastConfiguration, 1999);
  // The cases lie on and around the borders: 999 is outside and 1999 still inside. Links counts as
  // configuration although it also closes the package range, and the settings, from
  // InstanceParametersFirst on, are outside again.
  const struct {
    TypeTaskID task;
    bool configuration;
  } cases[] = {
      {Task::FirstPackage, false},       {Task::UnicodeConversion, false}, {Task::FirstConfiguration - 1, false},
      {Task::InstanceUser, true},        {Task::CreateInstance, true},     {Task::Links, true},
      {Task::LastDocumentation, true},   {Task::LastConfiguration, true},  {Task::InstanceParametersFirst, false},
      {Task::GlobalRegistryLast, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Task::isConfiguration(c.task), c.configuration) << c.task;
  // No task of the table lies between the last documentation task and the settings.
  for (int row = 1; row < D::taskRows; ++row) {
    // The loop starts at row 1, where the first package stands. A number found in this gap would
    // be neither documentation nor a setting, and the test names it.
    TypeTaskID t = D::taskProperty[row].taskID;
    EXPECT_FALSE(t > Task::LastDocumentation && t < Task::InstanceParametersFirst) << t;
  }
}

TEST(Names, SettingRangesAreTheirParameterAndVariableNames) {
  // Each range's first and last task by the setting it names; ranges follow one another.
  const struct {
    // Both ends belong to the range, so the next range starts at last + 1.
    TypeTaskID first, last;
    // The label of a setting's task is the name of the parameter or variable itself. Ranges may
    // begin with the same name, as AGENTPRI does for two of them, so the order of the ranges is
    // checked as well.
    const char* firstName;
    const char* lastName;
  } ranges[] = {
      {Task::InstanceParametersFirst, Task::InstanceParametersLast, "AGENTPRI", "UDF_MEM_SZ"},
      {Task::InstanceRegistryFirst, Task::InstanceRegistryLast, "QZ3ACCOUNT", "QZ3_STRIPED_CONTAINERS"},
      {Task::AdminParametersFirst, Task::AdminParametersLast, "AUTHENTICATION", "TRUST_CLNTAUTH"},
      {Task::AdminRegistryFirst, Task::AdminRegistryLast, "QZ3CHKPTR", "QZ3PRIORITIES"},
      {Task::LinkFileManagerParametersFirst, Task::LinkFileManagerParametersLast, "AGENTPRI", "UDF_MEM_SZ"},
      {Task::LinkFileManagerRegistryFirst, Task::LinkFileManagerRegistryLast, "QZ3ACCOUNT", "RVKT_PORT"},
      {Task::GlobalRegistryFirst, Task::GlobalRegistryLast, "QZ3ACCOUNT", "QZ3_STRIPED_CONTAINERS"},
  };
  // Starts one below the first range, so that the first turn of the loop meets the same condition
  // as the others: first = (first - 1) + 1.
  TypeTaskID previousLast = Task::InstanceParametersFirst - 1;
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.first);
    // Rules out both a gap and an overlap. If one range ended at 2100, the next would have to
    // begin at 2101. A setting added to a range therefore moves the borders of those after it.
    EXPECT_EQ(r.first, previousLast + 1);
    EXPECT_STREQ(D::taskProperty[D::locateTask(r.first)].label, r.firstName);
    EXPECT_STREQ(D::taskProperty[D::locateTask(r.last)].label, r.lastName);
    previousLast = r.last;
  }
}

TEST(Names, CodesOutcomesAndPlatformBits) {
  // Each code's text in the message table tells it.
  const struct {
    TypeMessageCode code;
    // What the row holds, either a built-in text or the key of a translated one. Texts rather than
    // row numbers are compared, so a row may move within the table without breaking this test.
    const char* text;
  } texts[] = {
      {Code::NotSuperUser, "QZI1052E"},
      {Code::AlreadyRunning, "QZI1507E"},
      {Code::NotHandled, "QZI1501E Message, %d, not handled properly."},
      {Code::UnknownMetaCode, "QZI1501E Unknown meta code, %d."},
      {Code::InvalidPanel, "QZI1501E Called by invalid panel type."},
      {Code::TerminalTooSmall, "QZI1520E"},
      {Code::NoTerminal, "QZI1521E"},
      {Code::LeaveTerminal, "QZI1522E"},
      {Code::SaveMemory, "QZI1505E Cannot allocate memory to save screen."},
      {Code::NothingSaved, "QZI1501E Cannot retrieve saved screen content."},
      {Code::NoScrollText, "QZI1501E Cannot find code page for scrolling."},
      {Code::NoInputValue, "QZI1501E Cannot find code page for input box."},
      {Code::NoCheckValue, "QZI1501E Cannot find code page for check box."},
      {Outcome::Succeeded, "N_TERMINATE_SUCCESS"},
      {Outcome::Failed, "N_TERMINATE_FAILURE"},
      {Outcome::Killed, "N_TERMINATE_BY_USER"},
      {Outcome::Error, "N_TERMINATE_ERROR"},
  };
  for (const auto& t : texts) {
    // Set to the first row with the code; the test of !row in the loop keeps a later row from
    // replacing it. Null after the loop means that the table lacks the code, and the ASSERT then
    // stops before the pointer is used.
    const TypeMessageRow* row = nullptr;
    for (const TypeMessageRow& r : D::message)
      if (!row && r.code == t.code) row = &r;
    ASSERT_NE(row, nullptr) << t.code;
    EXPECT_STREQ(row->text, t.text) << t.code;
  }
  // The events each program's loop and the screen share.
  EXPECT_EQ(Code::BootUp, 1);
  // These small numbers lie below the events of panels, which start above 5000, so a loop can tell
  // the two kinds apart by value.
  EXPECT_EQ(Code::ShutDown, 7);
  EXPECT_EQ(Code::Unwind, 6);
  EXPECT_EQ(Code::Leave, 10);
  EXPECT_EQ(Code::NextTask, 1346 * 10000 + 5004);     // a step of the progress dialog
  EXPECT_EQ(Code::Affirmative, 1338 * 10000 + 5001);  // a reply of the OK/Cancel dialog
  // The sums above fix the values, these calls fix the rule behind them: window * 10000 + 5000 +
  // step. For step 4 of window 1346 that is 13465004.
  EXPECT_EQ(Code::NextTask, Code::step(Window::Progress, 4));
  EXPECT_EQ(Code::Affirmative, Code::step(Window::Question, 1));
  // The create window's steps: an owner dialog's OK chose its object (even), or the object is
  // withdrawn (odd).
  const struct {
    const char* name;
    // Six steps in a row from 609 * 10000 + 5000 on, two for each object. The withdrawal is the
    // chosen code plus 1, as 6095002 and 6095003 show for the admin server, so a step put in
    // between would upset the even and odd halves.
    TypeMessageCode code, row;
  } steps[] = {
      {"InstanceChosen", Code::InstanceChosen, 6095000},
      {"InstanceWithdrawn", Code::InstanceWithdrawn, 6095001},
      {"AdminServerChosen", Code::AdminServerChosen, 6095002},
      {"AdminServerWithdrawn", Code::AdminServerWithdrawn, 6095003},
      {"LinkFileManagerChosen", Code::LinkFileManagerChosen, 6095004},
      {"LinkFileManagerWithdrawn", Code::LinkFileManagerWithdrawn, 6095005},
  };
  for (const auto& s : steps) EXPECT_EQ(s.code, s.row) << s.name;
  // A window's own code is its opening row in the event table.
  EXPECT_EQ(D::GetEventMapping(Window::Main, Key::Open), Code::MainOpen);
  // Three sources have to agree: the row in the event table, the named constant MainOpen and the
  // rule 5000 + panel. For the main window, panel 1, they meet at 5001.
  EXPECT_EQ(D::GetEventMapping(Window::Main, Key::Open), Code::event(Window::Main));
  // The same rule holds for a button, whose row for Enter gives the event of the button itself.
  EXPECT_EQ(D::GetEventMapping(Item::InstallButton, Key::Enter), Code::event(Item::InstallButton));
  // The platform mask on Linux is one bit of the mask of every platform.
  EXPECT_EQ(Platform::All & Platform::Linux, Platform::Linux);
  // The platform is state that outlives the test and that locateCommand depends on: a command
  // number can stand for different rows on different platforms. It therefore has to be set before
  // the lookup.
  D::SetPlatform(Platform::Linux);
  // The two %s are filled in when the command is built, so the format is compared with them still
  // in place.
  EXPECT_STREQ(D::commandTable[D::locateCommand(101)].format, "/bin/rpm -ivh %s%s-6.1.0-60.i386.rpm");
  // Puts the mask back to every platform, so that a later test in the same process does not look
  // up commands for Linux alone. The check above is an EXPECT, so this line runs even if it fails.
  D::SetPlatform(Platform::All);
}

TEST(Names, AnEventTellsItsPanel) {
  // Every panel's event gives the panel back; a step, a loop code or a start-up stage is no
  // panel's event.
  for (TypePanelID p = 1; p < D::panelRows; ++p) EXPECT_EQ(Code::eventPanel(Code::event(p)), p) << p;
  // Values from each side of the panel events: 0 and Draw below them, eventBase at their foot,
  // steps such as 15000 above them, and an internal error. eventPanel must answer 0 for them, or a
  // loop would act on a panel that the code does not mean.
  const TypeMessageCode others[] = {0,
                                    Code::Draw,
                                    Code::eventBase,
                                    Code::CheckCaller,
                                    Code::FirstInstall,
                                    Code::step(Window::Main, 0),
                                    Code::step(Window::Install, 0),
                                    Code::InstanceChosen,
                                    Code::NextTask,
                                    Code::Affirmative,
                                    Code::NotHandled};
  for (TypeMessageCode c : others) EXPECT_EQ(Code::eventPanel(c), 0) << c;
  // The highest panel event must stay below the lowest step. An event is 5000 + panel and the
  // first step of window 1 is 15000, so the panel table may have up to 10000 rows, numbered to
  // 9999, before an event could be mistaken for a step.
  EXPECT_LT(Code::event(D::panelRows - 1), Code::step(Window::Main, 0));
}

TEST(Names, KeyLoopCodesAreTheDefaultsOfTheirKeys) {
  // Each code by a key whose default gives it, in the column of a style (buttons, check boxes,
  // input boxes, radio boxes, text boxes, windows).
  enum Column { buttons, checks, inputs, radios, texts, windows };
  const struct {
    const char* name;
    int key;
    // Index into the six defaults of a row. The enumerators count from 0 in the order of the
    // columns, so windows is 5; a change in the order of the columns has to be made here too.
    Column column;
    // A code is compared with its sign. Help, Cancel and Accept are given as the negative of a
    // window key, which marks a key to be sent on to the window: key 265 on a button has -363, and
    // 363 is Key::Help.
    TypeMessageCode code;
  } cases[] = {
      {"Next", 9, buttons, Code::Next},
      {"Previous", 353, buttons, Code::Previous},
      {"Toggle", Key::Enter, checks, Code::Toggle},
      {"Choose", Key::Space, radios, Code::Choose},
      {"Repaint", 12, buttons, Code::Repaint},
      {"Delete", 127, inputs, Code::Delete},
      {"Backspace", 263, inputs, Code::Backspace},
      {"LineUp", 259, texts, Code::LineUp},
      {"LineDown", 258, texts, Code::LineDown},
      {"Top", 262, texts, Code::Top},
      {"Bottom", 360, texts, Code::Bottom},
      {"PageUp", 339, texts, Code::PageUp},
      {"PageDown", 338, texts, Code::PageDown},
      {"Draw", Key::Open, windows, Code::Draw},
      {"Help", 265, buttons, -Key::Help},
      {"Cancel", 267, buttons, -Key::Cancel},
      {"Accept", 268, buttons, -Key::Accept},
  };
  for (const auto& c : cases) {
    // Keys are looked up by value because a row's place says nothing about its key: 28 rows cover
    // keys from 8 to 20000. The ASSERT below guards the use of the pointer when a key has no row.
    const D::TypeEventDefault* row = nullptr;
    for (const D::TypeEventDefault& d : D::eventDefault)
      if (d.keyCode == c.key) row = &d;
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->mc[c.column], c.code) << c.name;
  }
  // An input box takes a character of its classes with Append.
  EXPECT_EQ(D::GetEventMapping(Item::SourcePath, 'a'), Code::Append);
  // The ignored codes are given by no row and no default, and are no other code of the loop.
  for (TypeMessageCode ignored : Code::Ignored) {
    for (const D::TypeEventDefault& d : D::eventDefault)
      for (TypeMessageCode mc : d.mc) EXPECT_NE(mc, ignored);
    // Walks the whole room of the table and not just the used rows. The zero rows at its end take
    // part, so 0 cannot serve as an ignored code.
    for (const D::TypeEventMapping& r : D::eventMapping) EXPECT_NE(r.mc, ignored);
    for (TypeMessageCode other : {Code::Repaint, Code::LineUp, Code::PageDown, Code::Toggle, Code::Choose,
                                  Code::Previous, Code::Next, Code::Delete, Code::Backspace, Code::Append})
      EXPECT_NE(other, ignored);
  }
}

TEST(Names, KeysAndClassesStandForTheirRows) {
  // The window's keys by the main window's rows: Cancel and Accept close it, Help asks for help.
  EXPECT_EQ(D::GetEventMapping(Window::Main, Key::Cancel), Code::event(Item::CloseButton));
  // Compared with the other key and not with a number: both are to close the window, whichever
  // event that takes.
  EXPECT_EQ(D::GetEventMapping(Window::Main, Key::Accept), D::GetEventMapping(Window::Main, Key::Cancel));
  EXPECT_EQ(D::GetEventMapping(Window::Main, Key::Help), Code::event(Item::HelpButton));
  // Space and the keypad's Enter act as their rows say on a check box and a button.
  EXPECT_EQ(D::GetEventMapping(Item::ProductClient, Key::Space), Code::event(Item::ProductClient));
  // A button has one row, for key 10, as the tests of the event table show. This holds because the
  // lookup gives the keypad's Enter the same result as Enter, without a row of its own.
  EXPECT_EQ(D::GetEventMapping(Item::InstallButton, Key::CursesEnter), Code::event(Item::InstallButton));
  // Each class by its characters; every character lies below the first key that is none.
  const struct {
    const char* name;
    int key;
    // The whole string is compared, order included, so adding a character to a class means
    // changing it here as well.
    const char* characters;
  } classes[] = {
      {"Letters", Key::Letters, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"},
      {"Digits", Key::Digits, "1234567890"},
      {"DashDot", Key::DashDot, "-."},
      {"Slash", Key::Slash, "/"},
      {"Punctuation", Key::Punctuation, ".,:;"},
      {"Symbols", Key::Symbols, "=+-&@#$*"},
  };
  for (const auto& c : classes) {
    // Found by key and checked for null before use, so a class missing from the table ends the
    // test with its name instead of a read through a null pointer.
    const D::TypeEventClass* row = nullptr;
    for (const D::TypeEventClass& r : D::eventClass)
      if (r.keyCode == c.key) row = &r;
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_STREQ(row->characters, c.characters) << c.name;
    // The cast matters where char is signed: a byte such as 0xE9 would be negative and pass as
    // smaller than the limit, while as unsigned it is 233 and is compared by its real value.
    for (const char* p = row->characters; *p; ++p) EXPECT_LT(static_cast<unsigned char>(*p), Key::Characters);
  }
  // Key::FullStop stands for the character itself and not for a class, so an input box can accept
  // the full stop alone without taking the other characters of DashDot or Punctuation.
  EXPECT_EQ(D::GetEventMapping(Item::InstanceIpx.socket, Key::FullStop), Code::Append);
  // A key past the characters matches no class, though its low byte would.
  EXPECT_EQ(D::GetEventMapping(Item::SourcePath, '-'), Code::Append);
  // The line above shows that the box takes '-' itself, so the 0 here comes from the size of the
  // key and not from the character being refused. A lookup that cut the key down to a char would
  // give Append for both.
  EXPECT_EQ(D::GetEventMapping(Item::SourcePath, Key::Characters + '-'), 0);
}

TEST(Names, ResponseCodesStandForTheirKeywords) {
  const struct {
    const char* name;
    // The number that the program uses for the keyword. A code must be what GetResponseCode finds
    // for its text, so adding a keyword in the middle of the table calls for a look at the codes
    // after it.
    TypeResponseCode code;
    const char* keyword;
  } cases[] = {
      {"SourcePath", Response::SourcePath, "INSTALL_SOURCE_PATH"},
      {"Products", Response::Products, "PROD"},
      {"Components", Response::Components, "COMP"},
      {"InstanceFirst", Response::InstanceFirst, "QZ3.USER_NAME"},
      {"FencedFirst", Response::FencedFirst, "UDF.USER_NAME"},
      {"InstanceSettings", Response::InstanceSettings, "QZ3.AGENTPRI"},
      {"AdminFirst", Response::AdminFirst, "ADMIN.USER_NAME"},
      {"AdminSettings", Response::AdminSettings, "ADMIN.AUTHENTICATION"},
      {"LinkFileManagerFirst", Response::LinkFileManagerFirst, "RVKT.USER_NAME"},
      {"LinkFileManagerSettings", Response::LinkFileManagerSettings, "RVKT.AGENTPRI"},
      {"GovernorFirst", Response::GovernorFirst, "XGV.USER_NAME"},
      {"GlobalSettings", Response::GlobalSettings, "QZ3ACCOUNT"},
      {"InstanceAuthentication", Response::InstanceAuthentication, "QZ3.AUTHENTICATION"},
      {"InstanceSample", Response::InstanceSample, "QZ3.SAMPLE"},
      {"InstanceAutoStart", Response::InstanceAutoStart, "QZ3.AUTOSTART"},
      {"InstanceService", Response::InstanceService, "QZ3.SVCENAME"},
      {"InstancePort", Response::InstancePort, "QZ3.PORT_NUMBER"},
      {"InstanceNodePort", Response::InstanceNodePort, "QZ3.FCM_PORT_NUMBER"},
      {"InstanceIpxFirst", Response::InstanceIpxFirst, "QZ3.FILESERVER"},
      {"InstanceIpxLast", Response::InstanceIpxLast, "QZ3.NETWARE_PWD"},
      {"AdminIpxFirst", Response::AdminIpxFirst, "ADMIN.FILESERVER"},
      {"AdminIpxLast", Response::AdminIpxLast, "ADMIN.NETWARE_PWD"},
      {"LinkFileManagerService", Response::LinkFileManagerService, "RVKT.SVCENAME"},
      {"LinkFileManagerPort", Response::LinkFileManagerPort, "RVKT.RVKT_PORT"},
      {"GovernorUser", Response::GovernorUser, "XGV.USER_NAME"},
      {"GovernorService", Response::GovernorService, "XGV.SVCENAME"},
      {"GovernorPort", Response::GovernorPort, "XGV.PORT_NUMBER"},
  };
  // Names may share a keyword's ending but not the keyword: USER_NAME follows QZ3., UDF., ADMIN.,
  // RVKT. and XGV., and each of the five full keywords has its own code.
  for (const auto& c : cases) EXPECT_EQ(D::GetResponseCode(c.keyword), c.code) << c.name;
  // Each group ends where the next begins: the code before a group's first is another object's.
  const struct {
    // The first code of a group. Where code walks a group from its first to the one before the
    // next group's first, a keyword of another object inside that span would be taken for part of
    // it.
    TypeResponseCode first;
    const char* previousPrefix;
    // clang-format off
  } groups[] = {{Response::FencedFirst, "QZ3."},         {Response::InstanceSettings, "UDF."},
                {Response::AdminSettings, "ADMIN."},     {Response::LinkFileManagerSettings, "RVKT."},
                {Response::GlobalSettings, "XGV."}};
  // clang-format on
  for (const auto& g : groups) {
    // Ends as the last row in table order whose code is smaller than the group's first. With rows
    // in ascending order of code this is the direct predecessor. Rows with code 0 are passed over,
    // since they would otherwise count as smaller and replace it.
    const char* previous = nullptr;
    for (const D::TypeResponseProperty& r : D::responseProperty)
      if (r.code != 0 && r.code < g.first) previous = r.keyword;
    ASSERT_NE(previous, nullptr) << g.first;
    // rfind with position 0 can match at the start alone, so this asks whether the keyword begins
    // with the prefix. The dot belongs to the prefix: QZ3ACCOUNT does not begin with "QZ3." and is
    // thus no keyword of the instance.
    EXPECT_EQ(std::string(previous).rfind(g.previousPrefix, 0), 0u) << g.first << " " << previous;
  }
}

// The response statuses that the reading of a file sets, by their numbers, as a response holds them.
TEST(Names, ResponseStatusesStandForTheirNumbers) {
  const struct {
    const char* name;
    // status is the named constant and number the value it must have. The numbers are written out
    // because a response stores the status as a number, as the check with -2 below shows.
    TypeResponseStatus status, number;
  } statuses[] = {{"NotGiven", ResponseStatus::NotGiven, 0},
                  {"Accepted", ResponseStatus::Accepted, 1},
                  {"Refused", ResponseStatus::Refused, -2}};
  for (const auto& s : statuses) EXPECT_EQ(s.status, s.number) << s.name;
  // Relies on Components not having been given a status earlier in the same process, since the
  // response table is shared by the tests.
  EXPECT_EQ(D::GetResponseStatus(Response::Components), ResponseStatus::NotGiven);
  D::SetResponseStatus(Response::Components, ResponseStatus::Refused);
  // Reads the status back and compares it with the plain number, which also shows that the
  // negative value survives being stored.
  EXPECT_EQ(D::GetResponseStatus(Response::Components), -2);
  // Takes the status back to what it was at the start, so that a later test finds Components as
  // not given.
  D::SetResponseStatus(Response::Components, ResponseStatus::NotGiven);
}

TEST(Names, TheLoopsCodesAndTheWindowsStepsStandForTheirNumbers) {
  // The codes outside any panel that both programs' loops share, by their numbers.
  const struct {
    const char* name;
    // code comes from the header and number is the value written out here. The event table and its
    // tests use some of these as plain numbers, such as 10 and 14 on the buttons that leave or
    // accept, so a new number for a name would part it from those rows.
    TypeMessageCode code, number;
  } loop[] = {
      {"BootUp", Code::BootUp, 1},
      {"Draw", Code::Draw, 2},
      {"CleanUp", Code::CleanUp, 3},
      {"Start", Code::Start, 4},
      {"PrepareInstall", Code::PrepareInstall, 5},
      {"Unwind", Code::Unwind, 6},
      {"ShutDown", Code::ShutDown, 7},
      {"Summary", Code::Summary, 8},
      {"Leave", Code::Leave, 10},
      {"Flush", Code::Flush, 11},
      {"Commit", Code::Commit, 12},
      {"Reject", Code::Reject, 13},
      {"Accept", Code::Accept, 14},
  };
  for (const auto& c : loop) EXPECT_EQ(c.code, c.number) << c.name;
  // The steps of the windows: the main window's start-up stages, the progress dialog's run,
  // the summary's and the status window's, and the help keys of the windows without Help.
  const struct {
    const char* name;
    TypeMessageCode code;
    // The window that a step belongs to. Its number makes up the leading digits of the code, so
    // the same step number can be used again in another window: step 0 is 15000 in the main window
    // and 13545000 in the status window.
    TypePanelID window;
    int step;
    TypeMessageCode number;
  } steps[] = {
      {"CheckCaller", Code::CheckCaller, Window::Main, 0, 15000},
      {"Rescan", Code::Rescan, Window::Main, 1, 15001},
      {"ScanSystem", Code::ScanSystem, Window::Main, 2, 15002},
      {"FirstInstall", Code::FirstInstall, Window::Main, 3, 15003},
      {"RunStart", Code::RunStart, Window::Progress, 1, 13465001},
      {"RunConfirm", Code::RunConfirm, Window::Progress, 2, 13465002},
      {"Poll", Code::Poll, Window::Progress, 3, 13465003},
      {"NextTask", Code::NextTask, Window::Progress, 4, 13465004},
      {"CommandEnded", Code::CommandEnded, Window::Progress, 5, 13465005},
      {"SummaryEmpty", Code::SummaryEmpty, Window::Summary, 0, 13515000},
      {"PrepareLog", Code::PrepareLog, Window::Status, 0, 13545000},
      {"CloseRun", Code::CloseRun, Window::Status, 1, 13545001},
      {"MediaHelp", Code::MediaHelp, Window::MediaDirectory, 9, 115009},
      {"SummaryHelp", Code::SummaryHelp, Window::Summary, 9, 13515009},
      {"StatusHelp", Code::StatusHelp, Window::Status, 9, 13545009},
      {"LogHelp", Code::LogHelp, Window::Log, 9, 13585009},
      {"WaitTextDrawn", Code::WaitTextDrawn, Window::Wait, 1, 13495001},
      {"ScanExisting", Code::ScanExisting, Window::GovernorOnExisting, 0, 9185000},
      {"messageFitted(Notice)", Code::messageFitted(Window::Notice), Window::Notice, 0, 13355000},
      {"messageFitted(Wait)", Code::messageFitted(Window::Wait), Window::Wait, 0, 13495000},
  };
  for (const auto& s : steps) {
    // Two checks of one code: this one ties it to its window and step, the next one to the written
    // number. Together they also fix the window's own number, as 13585009 with step 9 leaves 1358
    // for the log window.
    EXPECT_EQ(s.code, Code::step(s.window, s.step)) << s.name;
    EXPECT_EQ(s.code, s.number) << s.name;
  }
  EXPECT_EQ(Code::MainOpen, 5001);
  // The help steps are the rows of their windows' help key; a component dialog accepts with
  // Accept, a help window leaves, the media dialog's accept key is its OK.
  const struct {
    const char* name;
    TypePanelID panel;
    int key;
    // The code that GetEventMapping must give for the key on that panel. It can be a step of the
    // window, as for its help, a code shared by the loop, as Accept and Leave are, or the event of
    // a button, as for the media dialog.
    TypeMessageCode code;
  } rows[] = {
      {"MediaHelp", Window::MediaDirectory, Key::Help, Code::MediaHelp},
      {"SummaryHelp", Window::Summary, Key::Help, Code::SummaryHelp},
      {"StatusHelp", Window::Status, Key::Help, Code::StatusHelp},
      {"LogHelp", Window::Log, Key::Help, Code::LogHelp},
      {"Accept", Window::ClientDialog, Key::Accept, Code::Accept},
      {"Leave", Window::Help, Key::Accept, Code::Leave},
      {"MediaOK", Window::MediaDirectory, Key::Accept, Code::event(Item::MediaOK)},
  };
  // Goes through the same lookup that the program uses, so it covers the row in the table and the
  // names of window, key and code in one step.
  for (const auto& r : rows) EXPECT_EQ(D::GetEventMapping(r.panel, r.key), r.code) << r.name;
}

TEST(Names, TaskStatusesStandForTheirMappingRows) {
  // A package task's statuses by the command each runs; the undo removes what was installed.
  const struct {
    const char* name;
    // Here a status names an action, and a row of the task mapping joins a task and such an action
    // to a command. The states checked at the end of the test are numbers of what became of a
    // task.
    TypeStatus status;
    // The beginning of the command, with the blank that ends its option. The rest depends on the
    // package and is not compared. Remove and Undo start alike, as both take a package off the
    // system.
    const char* command;
  } mapped[] = {
      {"Run", TaskStatus::Run, "/bin/rpm -ivh "},
      {"Remove", TaskStatus::Remove, "/bin/rpm -ev "},
      {"QueryInstalled", TaskStatus::QueryInstalled, "/bin/rpm -q "},
      {"QueryMedium", TaskStatus::QueryMedium, "/bin/ls -d "},
      {"Undo", TaskStatus::Undo, "/bin/rpm -ev "},
  };
  // Has to come before the loop, because locateCommand picks the row of a command by the platform
  // that is set, and the expected texts are those of Linux.
  D::SetPlatform(Platform::Linux);
  for (const auto& m : mapped) {
    // Must match both the task and the status, since a task has a row for each of its actions.
    // Null means that the first package has no command for this action.
    const D::TypeTaskMapping* row = nullptr;
    for (const D::TypeTaskMapping& r : D::taskMapping)
      if (r.task == Task::FirstPackage && r.status == m.status) row = &r;
    ASSERT_NE(row, nullptr) << m.name;
    // Three steps lead from the action to its text: the mapping row gives a command number,
    // locateCommand turns it into a row of the command table, and the row holds the format. rfind
    // at position 0 then compares the beginning of it.
    EXPECT_EQ(std::string(D::commandTable[D::locateCommand(row->command)].format).rfind(m.command, 0), 0u)
        << m.name;
  }
  // Gives the platform back to the tests that follow, as it is kept outside the test.
  D::SetPlatform(Platform::All);
  // The run-time statuses, by their numbers.
  const struct {
    const char* name;
    // The constant beside its written value. The sign divides the states: Failed and Cancelled are
    // below 0, while Done, Nothing and Undone are above it and Unchanged is 0. A new state should
    // keep to that side of 0 which fits it.
    TypeStatus status, number;
  } states[] = {
      {"Unchanged", TaskStatus::Unchanged, 0}, {"Done", TaskStatus::Done, 1},
      {"Nothing", TaskStatus::Nothing, 11},    {"Undone", TaskStatus::Undone, 12},
      {"Failed", TaskStatus::Failed, -1},      {"Cancelled", TaskStatus::Cancelled, -2},
  };
  for (const auto& s : states) EXPECT_EQ(s.status, s.number) << s.name;
}
