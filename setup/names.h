// The message codes, panels, packages and tasks that the interactive installer's cases name.
#pragma once

#include "base/QZ3ITypes.h"

namespace setup {

// Keys of the event table that the cases ask for.
constexpr int openKey = 20000, enterKey = 10;

// Codes of the window loop that the event names leave out.
constexpr TypeMessageCode mcPrepareInstall = 5, mcSummary = 8, mcFlush = 11, mcCommit = 12, mcReject = 13,
                          mcAccept = 14;
// Start-up stages, and the main window's opening.
constexpr TypeMessageCode mcMainOpen = 5001, mcCheckCaller = 15000, mcRescan = 15001, mcScanSystem = 15002,
                          mcFirstInstall = 15003;
// The run.
constexpr TypeMessageCode mcRunStart = 13465001, mcRunConfirm = 13465002;
constexpr TypeMessageCode mcSummaryEmpty = 13515000, mcPrepareLog = 13545000, mcCloseRun = 13545001;
// The outcome of a hidden task.
constexpr TypeMessageCode mcHidden = 2005;
// A dialog asked for with a panel that is none.
constexpr TypeMessageCode errInvalidPanel = -1011;

// The code of a step of window `panel`.
constexpr TypeMessageCode step(TypePanelID panel, int n) { return panel * 10000 + 5000 + n; }
// The code of an event on panel item `panel`.
constexpr TypeMessageCode event(TypePanelID panel) { return 5000 + panel; }

// The main menu.
constexpr TypePanelID panelMain = 1, buttonClose = 2, buttonHelp = 3, buttonInstall = 5, buttonCreate = 6,
                      textCreate = 7, buttonSetup = 8, textMenu = 10;
// The media-directory dialog.
constexpr TypePanelID panelMediaDirectory = 11, buttonMediaOK = 14, buttonMediaCancel = 15,
                      textMediaDirectory = 16;
// The install window.
constexpr TypePanelID panelInstall = 17, textClient = 19, textGovernorServer = 45, textDetails = 49, buttonMessages = 52,
                      buttonInstallOK = 56, buttonInstallCancel = 57, buttonInstallHelp = 58, textInstallLast = 59;
// The client dialog's rows that a medium without the control centre drops.
constexpr TypePanelID dialogClient = 61, boxJDBC = 62, textJDBC = 63, buttonClientSelect = 66;
// The documentation dialog's OK, the only one with a case of its own.
constexpr TypePanelID buttonDocumentationOK = 600;
// Items the cases test.
constexpr TypePanelID itemAdminServer = 192, itemControlServer = 204;
// The create window.
constexpr TypePanelID panelCreate = 609;
// The fenced user's dialog, opened over the instance's.
constexpr TypePanelID fencedDialog = 689;
// The query-governor set-up windows.
constexpr TypePanelID panelGovernorChoice = 875, panelGovernorAgentNew = 884, panelGovernorAgent = 893,
                      panelGovernorServer = 907;
// Help, message dialogs and the run's windows.
constexpr TypePanelID panelHelp = 1328, textHelp = 1329, panelHelpOnHelp = 1332, textHelpOnHelp = 1333,
                      panelNotice = 1335, textNotice = 1337, buttonNoticeOK = 1336, panelQuestion = 1338,
                      buttonQuestionOK = 1339, buttonQuestionCancel = 1340, textQuestion = 1341,
                      panelYesNo = 1342, buttonYes = 1343, buttonNo = 1344, textYesNo = 1345, panelProgress = 1346,
                      buttonProgressCancel = 1347, textProgress = 1348, panelWait = 1349, textWait = 1350,
                      panelSummary = 1351, textSummary = 1353, panelStatus = 1354, textStatus = 1356,
                      panelLog = 1358, textLog = 1360;

// Package codes.
constexpr TypePackageCode pkgClient = 1, pkgControlCentre = 10, pkgControlServer = 11, pkgLinkFile = 15,
                          pkgGovernorAgent = 16, pkgGovernorServer = 17;

}  // namespace setup
