// The panel items that the planning, verification and report code reads and sets, and the
// full-screen installer's windows and controls, by name.
// A test holds each name against its row of panelProperty.
#pragma once

#include "core/QZ3ITypes.h"

// The items of one owner dialog, in the order the dialog lays them out.
struct TypeOwnerItems {
  TypePanelID name, uid, uidMayBeEmpty, group, gid, gidMayBeGenerated, home, password;
};

// The IPX/SPX items of one object.
struct TypeIpxItems {
  TypePanelID socket, registerIPX, server, object, user, password;
};

namespace Item {

// Installation source: the medium's package directory, ending in "/".
constexpr TypePanelID SourcePath = 12;

// Product check boxes of the install window.
constexpr TypePanelID ProductClient = 18;
constexpr TypePanelID ProductServerDesktop = 21;
constexpr TypePanelID ProductGatewaySingle = 24;
constexpr TypePanelID ProductServerTeam = 27;
constexpr TypePanelID ProductServerSite = 30;
constexpr TypePanelID ProductGatewayMulti = 33;
constexpr TypePanelID ProductServerCluster = 36;
constexpr TypePanelID ProductLinkFileManager = 39;
constexpr TypePanelID ProductGovernorAgent = 42;
constexpr TypePanelID ProductGovernorServer = 44;
constexpr TypePanelID ProductDevKit = 46;

// Components and language owners that the implied selections read and set.
constexpr TypePanelID MessageLanguages = 50;   // owner of the message languages
constexpr TypePanelID DocumentLanguages = 53;  // owner of the library and help languages
constexpr TypePanelID Jdbc = 62;
constexpr TypePanelID ControlCentre = 64;
constexpr TypePanelID ClientEnabler = 72;
constexpr TypePanelID UnicodeConversion = 74;
constexpr TypePanelID ServerRuntime = 177;
constexpr TypePanelID EnglishLibrary = 525;
constexpr TypePanelID LastLibraryLanguage = 568;  // library languages stand before help ones

// The hidden markers of the products that stand for a product's selection.
constexpr TypePanelID MarkerServerDesktop = 113;
constexpr TypePanelID MarkerGatewaySingle = 147;
constexpr TypePanelID MarkerServerTeam = 194;
constexpr TypePanelID MarkerServerSite = 245;
constexpr TypePanelID MarkerGatewayMulti = 290;
constexpr TypePanelID MarkerServerCluster = 341;
constexpr TypePanelID MarkerLinkFileManager = 390;
constexpr TypePanelID MarkerDevKit = 443;

// The create window's choices.
constexpr TypePanelID CreateInstance = 615;
constexpr TypePanelID CreateAdminServer = 621;
constexpr TypePanelID CreateLinkFileManager = 627;

// Owner dialogs.
constexpr TypeOwnerItems InstanceOwner{633, 635, 637, 639, 641, 643, 645, 647};
constexpr TypeOwnerItems AdminOwner{661, 663, 665, 667, 669, 671, 673, 675};
constexpr TypeOwnerItems FencedUser{690, 692, 694, 696, 698, 700, 702, 704};
constexpr TypeOwnerItems LinkFileManagerOwner{717, 719, 721, 723, 725, 727, 729, 731};
constexpr TypeOwnerItems GovernorInstanceOwner{946, 948, 950, 952, 954, 956, 958, 960};
constexpr TypeOwnerItems GovernorFencedUser{974, 976, 978, 980, 982, 984, 986, 988};

// Authentication radio boxes of the database instance.
constexpr TypePanelID InstanceAuthServer = 745;
constexpr TypePanelID InstanceAuthClient = 747;
constexpr TypePanelID InstanceAuthDcs = 749;
constexpr TypePanelID InstanceAuthDce = 751;
constexpr TypePanelID InstanceAuthServerEncrypt = 753;
constexpr TypePanelID InstanceAuthDcsEncrypt = 755;
constexpr TypePanelID InstanceAuthDceServerEncrypt = 757;
// ... and of the new query-governor server instance.
constexpr TypePanelID GovernorAuthServer = 1001;
constexpr TypePanelID GovernorAuthClient = 1003;
constexpr TypePanelID GovernorAuthDcs = 1005;
constexpr TypePanelID GovernorAuthDce = 1007;
constexpr TypePanelID GovernorAuthServerEncrypt = 1009;
constexpr TypePanelID GovernorAuthDcsEncrypt = 1011;
constexpr TypePanelID GovernorAuthDceServerEncrypt = 1013;

// Database instance properties and protocols.
constexpr TypePanelID InstanceUsesTcpIp = 761;
constexpr TypePanelID InstanceUsesIpxSpx = 765;
constexpr TypePanelID InstanceAutoStart = 769;
constexpr TypePanelID InstanceSampleDatabase = 771;
constexpr TypePanelID InstanceService = 803;
constexpr TypePanelID InstancePort = 805;
constexpr TypePanelID InstanceNodePort = 807;
constexpr TypeIpxItems InstanceIpx{838, 840, 842, 844, 846, 848};

// Administration server and link-file manager protocols.
constexpr TypePanelID AdminUsesTcpIp = 779, AdminService = 819, AdminPort = 821;
constexpr TypePanelID AdminUsesIpxSpx = 783;
constexpr TypeIpxItems AdminIpx{857, 859, 861, 863, 865, 867};
constexpr TypePanelID LinkFileManagerUsesTcpIp = 793;
constexpr TypePanelID LinkFileManagerService = 827;
constexpr TypePanelID LinkFileManagerPort = 1275;
constexpr TypePanelID LinkFileManagerDialogPort = 829;  // the port as its TCP/IP dialog holds it

// The new query-governor server instance's properties and its services as its TCP/IP dialog
// holds them.
constexpr TypePanelID GovernorInstanceUsesTcpIp = 1017, GovernorInstanceAutoStart = 1021;
constexpr TypePanelID GovernorInstanceService = 1029, GovernorInstancePort = 1031, GovernorInstanceNodePort = 1033;

// Query governor: agent or server, on an existing or a new instance, and the server's fields.
constexpr TypePanelID GovernorAgent = 876;
constexpr TypePanelID GovernorServer = 878;
constexpr TypePanelID GovernorAgentSetUp = 885;  // set up the agent? yes
constexpr TypePanelID GovernorAgentNot = 887;    // ... no
constexpr TypePanelID GovernorAgentUser = 894;
constexpr TypePanelID GovernorAgentService = 897;
constexpr TypePanelID GovernorAgentPort = 899;
constexpr TypePanelID GovernorOnExistingInstance = 908;
constexpr TypePanelID GovernorOnNewInstance = 910;
constexpr TypePanelID GovernorNoServer = 912;
constexpr TypePanelID GovernorUser = 919;
constexpr TypePanelID GovernorDatabase = 921;
constexpr TypePanelID GovernorNodeGroup = 923;
constexpr TypePanelID GovernorNodeNumber = 925;
constexpr TypePanelID GovernorTableSpace = 927;
constexpr TypePanelID GovernorTableSpacePath = 929;
constexpr TypePanelID GovernorResultTableSpace = 931;
constexpr TypePanelID GovernorDmsSize = 934;
constexpr TypePanelID GovernorService = 1042;
constexpr TypePanelID GovernorPort = 1044;

// Package items that the full-screen installer's checks read.
constexpr TypePanelID SingleGateway = 145;
constexpr TypePanelID CommunicationRuntime = 182;
constexpr TypePanelID SampleDatabasePackage = 190;
constexpr TypePanelID AdminServer = 192;
constexpr TypePanelID ControlServer = 204;

// Controls of the full-screen installer's windows and dialogs. The main menu:
constexpr TypePanelID CloseButton = 2, HelpButton = 3, InstallButton = 5, CreateButton = 6, CreateText = 7,
                      SetupButton = 8, SetupText = 9, MenuText = 10, RemoveButton = 1361, RemoveText = 1362;
// The media-directory dialog (its input box is SourcePath):
constexpr TypePanelID MediaOK = 14, MediaCancel = 15, MediaText = 16;
// The install window:
constexpr TypePanelID ClientText = 19, GovernorServerText = 45, DetailsText = 49, MessagesCustomize = 52,
                      InstallOK = 56, InstallCancel = 57, InstallHelp = 58, InstallText = 59, InstallHintText = 60;
// ... its Customize buttons beside the product boxes and the language owners:
constexpr TypePanelID ClientCustomize = 20, ServerDesktopCustomize = 23, GatewaySingleCustomize = 26,
                      ServerTeamCustomize = 29, ServerSiteCustomize = 32, GatewayMultiCustomize = 35,
                      ServerClusterCustomize = 38, LinkFileManagerCustomize = 41, DevKitCustomize = 48,
                      DocumentsCustomize = 55;
// The client dialog's rows that a medium without the control centre drops (its box is Jdbc):
constexpr TypePanelID JdbcText = 63, ClientSelect = 66;
// A component dialog's buttons, in this order from its Select button on.
enum class ComponentButton { Select, Deselect, Default, Ok, Cancel, Help };  // Ok: curses has a macro OK
constexpr TypePanelID componentButton(TypePanelID select, ComponentButton b) {
  return select + static_cast<int>(b);
}
// The documentation dialog's OK, the only component dialog OK with a case of its own:
constexpr TypePanelID DocumentationOK = 600;
// The create window, beside its choices (CreateInstance, CreateAdminServer, CreateLinkFileManager):
constexpr TypePanelID CreateOK = 610, CreateCancel = 611, CreateHelp = 612, InstanceProperties = 652;
// ... each row's heading text, the choice's text, its Customize button, its do-not-create radio
// and that radio's text:
constexpr TypePanelID CreateHeadText = 613;
constexpr TypePanelID InstanceRowText = 614, CreateInstanceText = 616, CreateInstanceCustomize = 617,
                      CreateNoInstance = 618, CreateNoInstanceText = 619;
constexpr TypePanelID AdminServerRowText = 620, CreateAdminServerText = 622, CreateAdminServerCustomize = 623,
                      CreateNoAdminServer = 624, CreateNoAdminServerText = 625;
constexpr TypePanelID LinkFileManagerRowText = 626, CreateLinkFileManagerText = 628,
                      CreateLinkFileManagerCustomize = 629, CreateNoLinkFileManager = 630,
                      CreateNoLinkFileManagerText = 631;
// The query-governor windows' buttons, and the text beside the new-instance radio:
constexpr TypePanelID GovernorChoiceOK = 880, GovernorChoiceCancel = 881, GovernorChoiceHelp = 882;
constexpr TypePanelID GovernorAgentNewOK = 889, GovernorAgentNewCancel = 890, GovernorAgentNewHelp = 891;
constexpr TypePanelID GovernorAgentDefault = 902, GovernorAgentOK = 903, GovernorAgentCancel = 904,
                      GovernorAgentHelp = 905;
constexpr TypePanelID GovernorNewInstanceText = 911;
constexpr TypePanelID GovernorServerOK = 914, GovernorServerCancel = 915, GovernorServerHelp = 916;
constexpr TypePanelID GovernorExistingOK = 936, GovernorExistingCancel = 937, GovernorExistingHelp = 938;
constexpr TypePanelID SchemaCleanYes = 941, SchemaCleanNo = 942, SchemaCleanHelp = 943;
constexpr TypePanelID GovernorServiceDefault = 1047, GovernorServiceOK = 1048, GovernorServiceCancel = 1049,
                      GovernorServiceHelp = 1050;
// The component dialogs' Select buttons (Deselect, Default, OK, Cancel and Help follow each):
constexpr TypePanelID ServerDesktopSelect = 94, GatewaySingleSelect = 132, ServerTeamSelect = 166,
                      ServerSiteSelect = 215, GatewayMultiSelect = 264, ServerClusterSelect = 309,
                      LinkFileManagerSelect = 360, DevKitSelect = 432, MessagesSelect = 513, DocumentsSelect = 597;
// The owner dialogs' password repetition and buttons (the instance owner's Properties is InstanceProperties):
constexpr TypePanelID InstanceOwnerAgain = 649, InstanceOwnerDefault = 654, InstanceOwnerOK = 655,
                      InstanceOwnerCancel = 656, InstanceOwnerHelp = 657, AdminOwnerAgain = 677,
                      AdminOwnerProperties = 680, AdminOwnerDefault = 682, AdminOwnerOK = 684,
                      AdminOwnerCancel = 685, AdminOwnerHelp = 686, FencedUserAgain = 706, FencedUserDefault = 709,
                      FencedUserOK = 710, FencedUserCancel = 711, FencedUserHelp = 712,
                      LinkFileManagerOwnerAgain = 733, LinkFileManagerOwnerProperties = 736,
                      LinkFileManagerOwnerDefault = 738, LinkFileManagerOwnerOK = 739,
                      LinkFileManagerOwnerCancel = 740, LinkFileManagerOwnerHelp = 741,
                      GovernorInstanceOwnerAgain = 962, GovernorInstanceOwnerProperties = 965,
                      GovernorInstanceOwnerDefault = 967, GovernorInstanceOwnerOK = 968,
                      GovernorInstanceOwnerCancel = 969, GovernorInstanceOwnerHelp = 970,
                      GovernorFencedUserAgain = 990, GovernorFencedUserDefault = 993, GovernorFencedUserOK = 994,
                      GovernorFencedUserCancel = 995, GovernorFencedUserHelp = 996;
// The property dialogs' protocol Properties buttons, detected texts and Help:
constexpr TypePanelID InstanceTcpIpProperties = 763, InstanceTcpIpDetected = 764, InstanceIpxSpxProperties = 767,
                      InstanceIpxSpxDetected = 768, InstancePropertiesHelp = 775, AdminTcpIpProperties = 781,
                      AdminTcpIpDetected = 782, AdminIpxSpxProperties = 785, AdminIpxSpxDetected = 786,
                      AdminPropertiesHelp = 789, LinkFileManagerTcpIpProperties = 795,
                      LinkFileManagerTcpIpDetected = 796, LinkFileManagerPropertiesHelp = 799,
                      GovernorInstanceTcpIpProperties = 1019, GovernorInstanceTcpIpDetected = 1020,
                      GovernorInstancePropertiesHelp = 1025;
// The TCP/IP and IPX/SPX dialogs' Default, OK and Help:
constexpr TypePanelID InstanceTcpIpDefault = 810, InstanceTcpIpOK = 811, InstanceTcpIpHelp = 813,
                      AdminTcpIpDefault = 824, AdminTcpIpOK = 816, AdminTcpIpHelp = 818,
                      LinkFileManagerTcpIpDefault = 832, LinkFileManagerTcpIpOK = 833,
                      LinkFileManagerTcpIpHelp = 835, GovernorInstanceTcpIpDefault = 1036,
                      GovernorInstanceTcpIpOK = 1037, GovernorInstanceTcpIpHelp = 1039,
                      InstanceIpxSpxDefault = 851, InstanceIpxSpxOK = 852, InstanceIpxSpxHelp = 854,
                      AdminIpxSpxDefault = 870, AdminIpxSpxOK = 871, AdminIpxSpxHelp = 873;
// Help and help on help:
constexpr TypePanelID HelpText = 1329, HelpOnHelpButton = 1331, HelpOnHelpText = 1333;
// The message dialogs:
constexpr TypePanelID NoticeOK = 1336, NoticeText = 1337;
constexpr TypePanelID QuestionOK = 1339, QuestionCancel = 1340, QuestionText = 1341;
constexpr TypePanelID YesButton = 1343, NoButton = 1344, YesNoText = 1345;
constexpr TypePanelID ProgressCancel = 1347, ProgressText = 1348;
constexpr TypePanelID WaitText = 1350;
// The run's windows:
constexpr TypePanelID SummaryContinue = 1352, SummaryText = 1353;
constexpr TypePanelID StatusOK = 1355, StatusText = 1356, StatusViewLog = 1357;
constexpr TypePanelID LogText = 1360;
// The remove window:
constexpr TypePanelID RemoveRun = 1364, RemoveCancel = 1365, RemoveHelp = 1366, RemoveList = 1367;

}  // namespace Item

// The windows and dialogs of the full-screen installer.
namespace Window {

constexpr TypePanelID Main = 1;
constexpr TypePanelID MediaDirectory = 11;
constexpr TypePanelID Install = 17;
// The component dialogs that the install window's Customize buttons open.
constexpr TypePanelID ClientDialog = 61, ServerDesktopDialog = 78, GatewaySingleDialog = 116,
                      ServerTeamDialog = 150, ServerSiteDialog = 197, GatewayMultiDialog = 248,
                      ServerClusterDialog = 293, LinkFileManagerDialog = 344, DevKitDialog = 423,
                      MessagesDialog = 446, DocumentationDialog = 524;
constexpr TypePanelID Create = 609;
// The owner dialogs of the create window.
constexpr TypePanelID InstanceOwner = 632, AdminOwner = 660, FencedUser = 689, LinkFileManagerOwner = 716;
// The query-governor set-up windows.
constexpr TypePanelID GovernorChoice = 875, GovernorAgentNew = 884, GovernorAgent = 893, GovernorServer = 907,
                      GovernorOnExisting = 918, GovernorSchemaClean = 940, GovernorInstanceOwner = 945,
                      GovernorFencedUser = 973, GovernorService = 1041;
// The property dialogs that the owner dialogs open, and their protocol dialogs.
constexpr TypePanelID InstanceProperties = 744, AdminProperties = 778, LinkFileManagerProperties = 792,
                      GovernorInstanceProperties = 1000;
constexpr TypePanelID InstanceTcpIp = 802, AdminTcpIp = 815, LinkFileManagerTcpIp = 826,
                      GovernorInstanceTcpIp = 1028;
constexpr TypePanelID InstanceIpxSpx = 837, AdminIpxSpx = 856;
constexpr TypePanelID Help = 1328, HelpOnHelp = 1332;
// The message dialogs: notice, OK/Cancel, Yes/No, progress and wait.
constexpr TypePanelID Notice = 1335, Question = 1338, YesNo = 1342, Progress = 1346, Wait = 1349;
constexpr TypePanelID Summary = 1351, Status = 1354, Log = 1358, Remove = 1363;

}  // namespace Window
