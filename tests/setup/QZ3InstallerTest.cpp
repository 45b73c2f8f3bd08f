// The interactive installer's cases of the install window, its component dialogs, the create
// window and the owner dialogs, run on their own: every code that the event table sends to
// these windows reaches a case, the install window's rows by the products the medium offers, and
// the branches of the create window and the owner dialogs for the link-file manager's row and
// the clustered server; and the help of every window that takes keys.
// The windows that a case opens are not run: a hook records them and answers questions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "define/QZ3IPlatform.h"
#include "define/QZ3ITask.h"
#include "screen/QZ3IScreen.h"
#include "setup/CreateWindow.h"
#include "setup/QZ3Installer.h"
#include "setup/RemoveWindow.h"
#include "setup/windowKit.h"
#include "support/PrivateSwap.h"
#include "support/TempDir.h"
#include "system/QZ3ICatalog.h"

QZ3_PRIVATE_SWAP;

// The tests' entry to the cases: one run, and the window of each case on its stack.
class QZ3InstallerCases {
 public:
  static QZ3Installer& Run() {
    static QZ3Installer run;
    return run;
  }
  // 1 when `code` has a case; a code without one is internal error -1010, which ends the
  // process with the code in its message.
  static int Dispatch(TypeMessageCode code, TypePanelID window, QZ3IScreen& screen) {
    QZ3Installer& run = Run();
    std::unique_ptr<SetupWindow> opened = WindowStack::Make(run, window, nullptr, nullptr);
    int pushed = opened != nullptr;
    if (pushed) run.windows.Push(std::move(opened));
    int handled = run.dispatch(code, window, screen) != QZ3Installer::Step::Unhandled;
    if (pushed) run.windows.Pop();
    return handled;
  }
  // Dispatches `code` in the innermost of the windows `stack` opened one above the other; answers
  // the windows that close for it, innermost first, as their loops would end; then closes the rest.
  static std::vector<TypePanelID> DispatchOnStack(TypeMessageCode code, std::initializer_list<TypePanelID> stack,
                                                  QZ3IScreen& screen) {
    QZ3Installer& run = Run();
    for (TypePanelID panel : stack) run.windows.Push(WindowStack::Make(run, panel, nullptr, nullptr));
    std::vector<TypePanelID> closed;
    if (run.dispatch(code, run.windows.Top()->Panel(), screen) == QZ3Installer::Step::Leave) {
      closed.push_back(run.windows.Top()->Panel());
      run.windows.Pop();
    }
    for (; run.windows.Top() && run.windows.IsUnwinding(*run.windows.Top()); run.windows.Pop())
      closed.push_back(run.windows.Top()->Panel());
    while (run.windows.Top()) run.windows.Pop();
    return closed;
  }
  static void OpenCreateWindow() { CreateWindow(Run(), Window::Create).Prepare(); }
  // The end of a run that stopped early, as the status window or a wind-up follows it.
  static void EndStoppedRun() {
    Run().runStarted = 1;
    Run().runStopped = 1;
    Run().EndRun(TypeVString(""));
  }
  static void LayoutInstallWindow() { Run().LayoutInstallWindow(); }
  // 1 when the OK event `code` of `window` stays there, its values refused by their rules.
  static int RuleStays(TypeMessageCode code, TypePanelID window, QZ3IScreen& screen) {
    return Run().ruleEvent(code, window, screen) == QZ3Installer::Step::Stay;
  }
};

namespace {

using D = QZ3IDefinition;
using C = QZ3InstallerCases;

// A window that a case opened, with a message dialog's title and text.
struct Opened {
  TypePanelID panel;
  std::string label, context;
};
std::vector<Opened> opened;
int answerYes = 1;  // how the questions are answered

TypeMessageCode hook(TypePanelID panel, const char* label, const char* context) {
  if (panel == 0) return 0;  // the probe itself
  opened.push_back({panel, label ? label : "", context ? context : ""});
  if (panel == Window::Question) return answerYes ? Code::Affirmative : Code::Leave;
  return 0;
}

// The codes a case queued, in order.
std::vector<TypeMessageCode> queued() {
  std::vector<TypeMessageCode> codes;
  while (D::PeekMessage()) codes.push_back(D::GetMessage());
  return codes;
}

class Cases : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("QZ3IRCX", QZ3_BIN_DIR "/qz3inst.rcx", 1);
    ::setenv("QZ3ICAT", QZ3_BIN_DIR "/qz3inst.cat", 1);
    ::unsetenv("LANG");
    D::ClearStringTable();
    QZ3ICatalog::LoadStringTable();
    QZ3IProtocol::Initialize();  // the proposals of the protocol set-up's library
  }
  static void TearDownTestSuite() {
    QZ3IProtocol::Shutdown();
    D::ClearStringTable();
  }
  void SetUp() override {
    saved.assign(std::begin(D::panelProperty), std::end(D::panelProperty));
    D::ClearPanelValue();
    D::ClearMessage();
    opened.clear();
    answerYes = 1;
    C::Run().isFirstInstall = 0;
    QZ3Installer::windowHook = hook;
  }
  void TearDown() override {
    QZ3Installer::windowHook = nullptr;
    C::Run().isFirstInstall = 0;
    std::copy(saved.begin(), saved.end(), std::begin(D::panelProperty));
    for (TypeInstance t = 1; t <= QZ3IInstance::INSTANCE_GV_SERVER_FENCED; ++t)
      QZ3IControl::GetInstance(t).Deregister();
    D::ClearPanelValue();
    D::ClearMessage();
  }
  std::vector<TypePanelProperty> saved;
};

// The panels of the install window, its component dialogs, the create window and the owner
// dialogs (the governor's never-opened groups 393 to 422 aside), and the window of each.
std::map<TypePanelID, TypePanelID> issuePanels() {
  std::map<TypePanelID, TypePanelID> windowOf;
  TypePanelID window = 0;
  for (TypePanelID id = Window::Install; id < 744; ++id) {
    if (id >= 393 && id <= 422) continue;
    TypeStyle s = D::panelProperty[id].style;
    if (s == D::STYLE_WINDOW || s == D::STYLE_DIALOG) window = id;
    windowOf[id] = window;
  }
  return windowOf;
}

// Every key a row or a default names, one character of each character class, and the
// opening pseudo-key.
std::set<int> everyKey() {
  std::set<int> keys{Key::Open};
  for (const auto& row : D::eventMapping)
    if (row.panelID != 0 && (row.keyCode < 10001 || row.keyCode > 10006)) keys.insert(row.keyCode);
  for (const auto& row : D::eventDefault) keys.insert(row.keyCode);
  for (const auto& c : D::eventClass) keys.insert(static_cast<unsigned char>(c.characters[0]));
  return keys;
}

// The screen's copy of these windows' values (or those of the panels `first` to `last`), as
// drawing them would take it.
void mirror(QZ3IScreen& screen, TypePanelID first = Window::Install, TypePanelID last = 743) {
  QZ3IDefinition values;
  for (TypePanelID id = first; id <= last; ++id) {
    TypeStyle s = std::abs(D::panelProperty[id].style);
    if (s == D::STYLE_CHECK_BOX) screen.SetCBValue(id, values.IsSelected(id));
    if (s == D::STYLE_RADIO_BOX) {
      screen.SetRBValue(id);  // the first setting makes the radio known to the screen, unset
      if (values.IsSelected(id)) screen.SetRBValue(id);
    }
    if (s == D::STYLE_INPUT_BOX || s == D::STYLE_MASKED_INPUT_BOX) screen.SetIBValue(id, values.GetValue(id));
  }
}

// What the walk dispatches, told on standard error when a code without a case ends the process.
std::string walking;
void tellWalking() { std::fprintf(stderr, "\nno case for %s\n", walking.c_str()); }

// The codes that the screen's key loop acts on itself and never hands to a window.
bool screensOwn(TypeMessageCode code) {
  static const std::set<TypeMessageCode> own{15, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 41, 42, 51, 52, 53, 54};
  return own.count(code) != 0;
}

}  // namespace

// Dispatches every code that the event table sends to the panels of `windowOf`, each in its
// window: none is without a case. Answers the codes, each with the first panel and key that give it.
std::map<TypeMessageCode, std::pair<TypePanelID, int>> walkEveryCode(
    const std::map<TypePanelID, TypePanelID>& windowOf) {
  const TypePanelID first = windowOf.begin()->first, last = windowOf.rbegin()->first;
  std::map<TypeMessageCode, std::pair<TypePanelID, int>> sent;
  const auto keys = everyKey();
  for (auto [panel, window] : windowOf)
    for (int key : keys) {
      TypeMessageCode code = D::GetEventMapping(panel, key);
      if (code > 0 && !screensOwn(code)) sent.emplace(code, std::pair{panel, key});
    }
  for (auto [code, from] : sent) {
    // The drawing of a window needs a terminal: the loop's own case, nothing to probe.
    if (code == Code::Draw) continue;
    walking = "code " + std::to_string(code) + " from panel " + std::to_string(from.first) + " key " +
              std::to_string(from.second);
    SCOPED_TRACE(walking);
    D::ClearPanelValue();
    D::ClearMessage();
    QZ3IScreen screen;
    mirror(screen, first, last);
    D::SetExitHook(tellWalking);
    EXPECT_EQ(C::Dispatch(code, windowOf.at(from.first), screen), 1);
    D::ClearMessage();
  }
  D::SetExitHook(nullptr);
  return sent;
}

TEST_F(Cases, EveryCodeTheEventTableSendsToTheseWindowsHasACase) {
  const auto sent = walkEveryCode(issuePanels());
  // Every button and box of these windows sends its own code; so does every window's opening.
  EXPECT_GE(sent.size(), 118u);
  for (TypePanelID p : std::initializer_list<TypePanelID>{Item::CreateOK, Item::InstanceProperties, 637, 694, 721,
                                                          Item::DocumentationOK})
    EXPECT_TRUE(sent.count(Code::event(p))) << p;
}

// The install window's rows: the clustered server's and the link-file manager's, between the
// multi-user gateway's and the development kit's, on a medium that offers each product.
TEST_F(Cases, InstallWindowShowsTheClusteredServerAndLinkFileRowsOfferedByTheMedium) {
  struct Medium {
    const char* listing;
    TypePanelID afterGateway, afterCluster, afterLinkFile;
  };
  const TypePanelID devKit = Item::ProductDevKit;
  for (const Medium& m :
       {Medium{"qz3prod.SERVER_CLUSTER\nqz3prod.LINK_FILE_MANAGER\n", 36, 39, devKit},
        Medium{"qz3prod.LINK_FILE_MANAGER\n", 39, 0, devKit}, Medium{"qz3prod.SERVER_CLUSTER\n", 36, devKit, 0},
        Medium{"qz3prod.SERVER_SITE\n", devKit, 0, 0}}) {
    SCOPED_TRACE(m.listing);
    std::copy(saved.begin(), saved.end(), std::begin(D::panelProperty));
    QZ3IProduct::SetPackageLists(m.listing, "");
    C::LayoutInstallWindow();
    EXPECT_EQ(D::GetNext(35), m.afterGateway);
    EXPECT_EQ(D::GetCirculateDown(35), m.afterGateway);
    if (m.afterCluster) {
      EXPECT_EQ(D::GetNext(38), m.afterCluster);
    }
    if (m.afterLinkFile) {
      EXPECT_EQ(D::GetCirculateDown(41), m.afterLinkFile);
    }
    EXPECT_EQ(D::GetNext(48), Item::DetailsText);
  }
  // A row whose box can be neither ticked nor is: left out although offered.
  std::copy(saved.begin(), saved.end(), std::begin(D::panelProperty));
  QZ3IProduct::SetPackageLists("qz3prod.SERVER_CLUSTER\nqz3prod.LINK_FILE_MANAGER\n", "");
  D::Disable(Item::ProductServerCluster);
  C::LayoutInstallWindow();
  EXPECT_EQ(D::GetNext(35), Item::ProductLinkFileManager);
  QZ3IProduct::SetPackageLists("", "");
}

// Close on the main menu: on a medium of the query governor alone nothing is created, so no
// warning asks for it; a medium that carries the governor's packages but does not offer its
// server product is laid out as any other, and a chosen link-file manager not created is
// warned about as the create window's OK warns.
TEST_F(Cases, CloseWarnsOfAnUncreatedObjectUnlessTheMediumIsTheGovernorsAlone) {
  const TypePlatform platform = D::GetPlatform();
  D::SetPlatform(Platform::Linux);  // the package names are the platform's
  const std::string agent = D::GetPackageName(Package::GovernorAgent),
                    server = D::GetPackageName(Package::GovernorServer),
                    linkFile = D::GetPackageName(Package::LinkFileManager);
  const struct {
    const char* name;
    std::string listing;
    std::vector<std::string> asked;
  } media[] = {
      {"the governor's alone", agent + "\n" + server + "\nqz3prod.GOVERNOR_SERVER\n", {"M_B_CLOSE"}},
      {"the governor's packages, its server not offered",
       agent + "\n" + server + "\n" + linkFile + "\nqz3prod.LINK_FILE_MANAGER\n",
       {"QZI1754W", "M_B_CLOSE"}},
  };
  for (const auto& m : media) {
    SCOPED_TRACE(m.name);
    QZ3IProduct::SetPackageLists(m.listing.c_str(), "");
    D::ClearPanelValue();
    D::SelectApplyValue(Item::MarkerLinkFileManager);
    opened.clear();
    QZ3IScreen screen;
    ASSERT_EQ(C::Dispatch(Code::event(Item::CloseButton), Window::Main, screen), 1);
    std::vector<std::string> asked;
    for (const Opened& o : opened) asked.push_back(o.context);
    EXPECT_EQ(asked, m.asked);
    EXPECT_EQ(queued(), std::vector<TypeMessageCode>{Code::ShutDown});
  }
  QZ3IProduct::SetPackageLists("", "");
  D::SetPlatform(platform);
}

// After a run the status window's OK leaves it and asks the window beneath to close the run:
// every window above the main menu closes, innermost first, whatever path led to the summary,
// and the main menu scans again.
TEST_F(Cases, TheEndOfARunClosesEveryWindowAboveTheMainMenu) {
  using W = std::vector<TypePanelID>;
  const struct {
    const char* path;
    std::initializer_list<TypePanelID> stack;
  } paths[] = {
      {"a first installation", {Window::Main, Window::Install, Window::Create, Window::Summary}},
      {"Create on the main menu", {Window::Main, Window::Create, Window::Summary}},
      {"the install window alone", {Window::Main, Window::Install, Window::Summary}},
      {"a new agent set up",
       {Window::Main, Window::Install, Window::GovernorAgentNew, Window::GovernorAgent, Window::Summary}},
      {"a server on an existing instance",
       {Window::Main, Window::GovernorChoice, Window::GovernorServer, Window::GovernorOnExisting,
        Window::GovernorService, Window::Summary}},
      {"a removal", {Window::Main, Window::Remove}},
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(p.path);
    QZ3IScreen screen;
    // The status window has closed: its code reaches the summary's loop.
    W closed = C::DispatchOnStack(Code::CloseRun, p.stack, screen);
    W above(p.stack.begin() + 1, p.stack.end());
    std::reverse(above.begin(), above.end());
    EXPECT_EQ(closed, above);
    EXPECT_EQ(queued(), std::vector<TypeMessageCode>{Code::Rescan});
  }
  // The status window's OK itself leaves the status window alone.
  QZ3IScreen screen;
  EXPECT_EQ(C::DispatchOnStack(Code::event(Item::StatusOK),
                               {Window::Main, Window::Create, Window::Summary, Window::Status}, screen),
            W{Window::Status});
  EXPECT_EQ(queued(), std::vector<TypeMessageCode>{Code::CloseRun});
}

// The running command's codes have a case in whatever loop they reach: the screen's poll, the
// progress dialog's Cancel and the command's end may come once more after the progress dialog has
// closed, in the summary's loop, where they do nothing more.
TEST_F(Cases, TheCommandsCodesHaveACaseAfterTheProgressDialogHasClosed) {
  // The command that the progress dialog ran, ended.
  C::Run().command.Prepare("/bin/true");
  C::Run().command.Execute(QZ3IShell::executeWait);
  for (TypeMessageCode code : {Code::Poll, Code::event(Item::ProgressCancel), Code::CommandEnded}) {
    SCOPED_TRACE(code);
    QZ3IScreen screen;
    D::SetExitHook(tellWalking);
    walking = "code " + std::to_string(code) + " in the summary";
    EXPECT_EQ(C::Dispatch(code, Window::Summary, screen), 1);
    D::SetExitHook(nullptr);
    D::ClearMessage();
  }
}

// The panels of the query-governor windows.
constexpr TypePanelID governorFirst = Window::GovernorChoice, governorLast = 1050;

// The query-governor windows.
TEST_F(Cases, EveryCodeTheEventTableSendsToTheGovernorWindowsHasACase) {
  std::map<TypePanelID, TypePanelID> windowOf;
  TypePanelID window = 0;
  for (TypePanelID id = governorFirst; id <= governorLast; ++id) {
    TypeStyle s = D::panelProperty[id].style;
    if (s == D::STYLE_WINDOW || s == D::STYLE_DIALOG) window = id;
    windowOf[id] = window;
  }
  const auto sent = walkEveryCode(windowOf);
  for (TypePanelID p : {Window::GovernorChoice, Window::GovernorAgentNew, Window::GovernorAgent,
                        Window::GovernorServer, Window::GovernorOnExisting, Window::GovernorSchemaClean,
                        Window::GovernorInstanceOwner, Window::GovernorFencedUser, Window::GovernorService})
    EXPECT_TRUE(sent.count(Code::event(p))) << p;
  for (TypePanelID p : {876, 880, 881, 882, 885, 889, 902, 903, 904, 905,  908,
                        912, 914, 936, 941, 942, 965, 967, 968, 994, 1047, 1048})
    EXPECT_TRUE(sent.count(Code::event(p))) << p;
}

// The agent's path: chosen in the first window, its service proposed, its OK leading to the
// summary with the workload account and the agent's owner chosen; Cancel withdraws them.
TEST_F(Cases, GovernorAgentPathReachesTheSummary) {
  QZ3IScreen opening;
  ASSERT_EQ(C::Dispatch(Code::event(Window::GovernorChoice), Window::GovernorChoice, opening), 1);
  EXPECT_TRUE(QZ3IDefinition().IsSelected(Item::GovernorAgent));
  D::ClearMessage();
  QZ3IScreen choice;
  mirror(choice, governorFirst, governorLast);
  ASSERT_EQ(C::Dispatch(5880, Window::GovernorChoice, choice), 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].panel, Window::GovernorAgent);
  opened.clear();

  QZ3IInstance& tlv = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_TLV_USER);
  QZ3IInstance& agent = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_GV_AGENT);
  QZ3IScreen screen;
  mirror(screen, governorFirst, governorLast);
  ASSERT_EQ(C::Dispatch(Code::event(Window::GovernorAgent), Window::GovernorAgent, screen), 1);
  EXPECT_EQ(queued(), (std::vector<TypeMessageCode>{Code::Draw, 5902}));
  ASSERT_EQ(C::Dispatch(5902, Window::GovernorAgent, screen), 1);
  if (QZ3IProtocol::IsTCPRunning()) {
    EXPECT_STREQ(screen.GetIBValue(Item::GovernorAgentService), "xgv1");
    EXPECT_STREQ(screen.GetIBValue(Item::GovernorAgentPort), "55000");
  }
  screen.SetIBValue(Item::GovernorAgentService, "xgv1");
  screen.SetIBValue(Item::GovernorAgentPort, "55000");
  // An account that does not exist is refused; the window stays.
  screen.SetIBValue(Item::GovernorAgentUser, "nosuchgovernoruser");
  ASSERT_EQ(C::Dispatch(5903, Window::GovernorAgent, screen), 1);
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().label, "L_ERROR");
  EXPECT_TRUE(queued().empty());
  opened.clear();
  screen.SetIBValue(Item::GovernorAgentUser, "root");
  ASSERT_EQ(C::Dispatch(5903, Window::GovernorAgent, screen), 1);
  for (const Opened& o : opened) EXPECT_NE(o.label, "L_ERROR") << o.context;
  EXPECT_EQ(queued(), std::vector<TypeMessageCode>{Code::Summary});
  EXPECT_TRUE(tlv.IsRegistered());
  EXPECT_TRUE(agent.IsRegistered());
  EXPECT_TRUE(tlv.GetProtocol().IsSelectedTCP());
  ASSERT_EQ(C::Dispatch(5904, Window::GovernorAgent, screen), 1);
  EXPECT_EQ(queued(), std::vector<TypeMessageCode>{Code::Leave});
  EXPECT_FALSE(tlv.IsRegistered());
  EXPECT_FALSE(agent.IsRegistered());
}

// The server in an existing instance: a missing value named, then the scan; without a server
// on the machine the service window follows.
TEST_F(Cases, GovernorServerOnAnExistingInstanceAsksForItsService) {
  QZ3IScreen screen;
  mirror(screen, governorFirst, governorLast);
  screen.SetIBValue(Item::GovernorUser, "root");
  ASSERT_EQ(C::Dispatch(5936, Window::GovernorOnExisting, screen), 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].label, "L_ERROR");
  opened.clear();
  for (auto [item, value] : {std::pair{Item::GovernorDatabase, "SAMPLE"},
                             {Item::GovernorNodeGroup, "IBMDEFAULTGROUP"},
                             {Item::GovernorNodeNumber, "0"},
                             {Item::GovernorTableSpace, "GVTS"},
                             {Item::GovernorTableSpacePath, "/var/qz3/gv"},
                             {Item::GovernorResultTableSpace, "GVRES"}})
    screen.SetIBValue(item, value);
  C::Run().isTLVInstalled = 0;
  C::Run().isXGVServer = 0;
  ASSERT_EQ(C::Dispatch(5936, Window::GovernorOnExisting, screen), 1);
  std::vector<TypePanelID> panels;
  for (const Opened& o : opened) {
    EXPECT_NE(o.label, "L_ERROR") << o.context;
    if (o.panel != Window::Notice) panels.push_back(o.panel);
  }
  EXPECT_EQ(panels, (std::vector<TypePanelID>{Window::Wait, Window::GovernorService}));
  QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_GV_SERVER_USE).Deregister();
}

// The create window's layouts that the shipped medium does not reach: the link-file row alone
// (a first installation for the link-file manager), and below the others, with and without
// the administration rows.
TEST_F(Cases, CreateWindowLayoutOfTheLinkFileRow) {
  QZ3IDefinition values;
  D::SelectApplyValue(Item::MarkerLinkFileManager);
  D::SelectApplyValue(Item::ProductClient);
  C::Run().isFirstInstall = 1;
  C::OpenCreateWindow();
  EXPECT_STREQ(D::panelProperty[Window::Create].label, "MS_W_D");
  EXPECT_EQ(D::GetNext(613), 626);
  EXPECT_EQ(D::GetNext(631), 0);
  EXPECT_EQ(D::GetCirculateDown(Item::CreateHelp), Item::CreateLinkFileManager);
  EXPECT_EQ(D::GetCirculateDown(630), Item::CreateOK);
  for (auto [panel, y] : {std::pair{626, 4}, {627, 7}, {628, 7}, {629, 7}, {630, 8}, {631, 8}})
    EXPECT_EQ(D::GetYOffset(panel), y) << panel;
  // Only the link-file row can be chosen: the client is selected, yet its instance row is off.
  for (TypePanelID radio : {615, 618, 621, 624}) EXPECT_FALSE(D::IsEnabled(radio)) << radio;
  // Neither radio chosen before: the do-not-create one is, and Customize is off beside it.
  EXPECT_TRUE(values.IsSelected(630));
  EXPECT_FALSE(D::IsEnabled(629));
  EXPECT_EQ(queued(), std::vector<TypeMessageCode>{Code::Draw});
}

TEST_F(Cases, CreateWindowLayoutWithTheLinkFileRowBelowTheOthers) {
  for (int admin : {1, 0}) {
    SCOPED_TRACE(admin ? "with the administration rows" : "without them");
    std::copy(saved.begin(), saved.end(), std::begin(D::panelProperty));
    D::ClearPanelValue();
    D::SelectApplyValue(Item::MarkerLinkFileManager);
    D::SelectApplyValue(Item::ProductClient);
    if (admin) D::SelectApplyValue(Item::AdminServer);
    C::OpenCreateWindow();
    EXPECT_STREQ(D::panelProperty[Window::Create].label, "MS_W");
    EXPECT_EQ(D::GetNext(613), 614);
    EXPECT_EQ(D::GetCirculateDown(Item::CreateHelp), Item::CreateInstance);
    EXPECT_TRUE(D::IsEnabled(615));
    int shown = D::IsEnabled(Item::CreateLinkFileManager);
    // The link-file rows follow the others, or the window ends before them.
    EXPECT_EQ(D::GetNext(625), shown ? 626 : 0);
    EXPECT_EQ(D::GetCirculateDown(624), shown ? Item::CreateLinkFileManager : Item::CreateOK);
    if (admin) {
      EXPECT_EQ(D::GetNext(619), 620);
      EXPECT_EQ(D::GetCirculateDown(618), Item::CreateAdminServer);
      for (auto [panel, y] : {std::pair{626, 16}, {627, 19}, {629, 19}, {630, 20}, {631, 20}})
        EXPECT_EQ(D::GetYOffset(panel), y) << panel;
    } else {
      EXPECT_FALSE(D::IsEnabled(Item::CreateAdminServer));
      EXPECT_EQ(D::GetNext(619), D::GetNext(625));
      EXPECT_EQ(D::GetCirculateDown(618), D::GetCirculateDown(624));
      for (auto [panel, y] : {std::pair{626, 10}, {627, 13}, {629, 13}, {630, 14}, {631, 14}})
        EXPECT_EQ(D::GetYOffset(panel), y) << panel;
    }
  }
}

// The link-file manager's dialog: its fixed names and protocol proposals, its OK choosing the
// row, and the row's do-not-create step withdrawing it again.
TEST_F(Cases, LinkFileManagerDialogChoosesAndWithdrawsItsRow) {
  QZ3IDefinition values;
  QZ3IInstance& object = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_LINK_FILE_MANAGER);
  QZ3IScreen screen;
  mirror(screen);
  ASSERT_EQ(C::Dispatch(Code::event(738), Window::LinkFileManagerOwner, screen), 1);  // Default
  EXPECT_STREQ(screen.GetIBValue(717), "rvkt");
  EXPECT_STREQ(screen.GetIBValue(723), "rvktgrp");
  EXPECT_STREQ(screen.GetIBValue(729), "/home/rvkt");
  EXPECT_STREQ(values.GetValue(Item::LinkFileManagerService), "rvktd");
  EXPECT_STREQ(values.GetValue(829), "50100");
  EXPECT_TRUE(values.IsSelected(Item::LinkFileManagerUsesTcpIp));
  D::ClearMessage();
  // A password typed twice: the owner is verified, then its protocol.
  screen.SetIBValue(731, "Rvkt1.pw9");
  screen.SetIBValue(733, "Rvkt1.pw9");
  ASSERT_EQ(C::Dispatch(Code::event(739), Window::LinkFileManagerOwner, screen), 1);  // OK
  for (const Opened& o : opened) EXPECT_NE(o.label, "L_ERROR") << o.context;
  EXPECT_EQ(queued(), (std::vector<TypeMessageCode>{Code::Accept, 6095004, Code::Flush}));
  EXPECT_TRUE(object.IsRegistered());
  // In the create window beneath: the step sets the create radio and opens Customize.
  QZ3IScreen create;
  mirror(create);
  ASSERT_EQ(C::Dispatch(6095004, Window::Create, create), 1);
  EXPECT_EQ(create.GetRBValue(Item::CreateLinkFileManager), Item::CreateLinkFileManager);
  ASSERT_EQ(C::Dispatch(6095005, Window::Create, create), 1);
  EXPECT_EQ(create.GetRBValue(Item::CreateLinkFileManager), 630);
  EXPECT_FALSE(object.IsRegistered());
}

// The clustered server's inter-node service beside the instance's own: proposed by Default
// ("QZ3_" and the owner, the instance's port plus 10000), left out without the product.
TEST_F(Cases, InstanceDefaultProposesTheInterNodeServiceOfTheClusteredServer) {
  for (int clustered : {1, 0}) {
    SCOPED_TRACE(clustered ? "clustered" : "not clustered");
    QZ3IDefinition values;
    D::ClearPanelValue();
    // As the create window opens with the server run-time chosen.
    D::SelectApplyValue(Item::ServerRuntime);
    D::Enable(Item::InstanceProperties);
    if (clustered) D::SelectApplyValue(Item::MarkerServerCluster);
    QZ3IInstance& instance = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_DATABASE);
    QZ3IScreen screen;
    mirror(screen);
    ASSERT_EQ(C::Dispatch(Code::event(654), Window::InstanceOwner, screen), 1);
    std::string user = screen.GetIBValue(633);
    EXPECT_EQ(user.rfind("qz3inst", 0), 0u) << user;
    QZ3IProtocol& nodes = instance.GetSecondProtocol();
    std::string port = values.GetValue(Item::InstancePort);
    ASSERT_FALSE(port.empty());
    if (clustered) {
      EXPECT_TRUE(nodes.IsSelectedTCP());
      EXPECT_EQ(std::string(nodes.GetServiceName()), "QZ3_" + user);
      EXPECT_EQ(std::string(values.GetValue(Item::InstanceNodePort)), std::to_string(std::stoi(port) + 10000));
    } else {
      EXPECT_FALSE(nodes.IsSelectedTCP());
    }
    instance.Deregister();
    D::ClearMessage();
  }
}

// The clustered instance's OK checks the inter-node port that its TCP/IP dialog holds (not a
// value an earlier check left in the protocol), and none when TCP/IP is not chosen for it.
TEST_F(Cases, InstanceOKChecksTheInterNodePortItsDialogHolds) {
  if (!QZ3IProtocol::IsTCPRunning()) GTEST_SKIP() << "no TCP/IP services database here";
  QZ3IDefinition values;
  D::SelectApplyValue(Item::ServerRuntime);
  D::Enable(Item::InstanceProperties);
  D::SelectApplyValue(Item::MarkerServerCluster);
  QZ3IInstance& instance = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_DATABASE);
  QZ3IScreen screen;
  mirror(screen);
  ASSERT_EQ(C::Dispatch(Code::event(654), Window::InstanceOwner, screen), 1);  // Default
  const std::string proposed = values.GetValue(Item::InstanceNodePort);
  ASSERT_FALSE(proposed.empty());
  D::ClearMessage();
  const std::string portNeeded = values.ExpandString("MSPPT_I_L_PORTNUM");
  struct {
    const char* name;
    std::string nodePort;
    int tcp;
    std::string error;  // the refusal's text, or a part of it; empty: accepted
  } cases[] = {
      {"the proposal", proposed, 1, ""},
      {"not a number", "6x", 1, "QZI1702E"},
      {"emptied", "", 1, portNeeded},
      {"TCP/IP cleared: no inter-node service", "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.tcp) {
      // Cleared in the instance's properties, as the user does it.
      QZ3IScreen properties;
      mirror(properties, Window::InstanceProperties, 873);
      ASSERT_TRUE(properties.IsSelected(Item::InstanceUsesTcpIp));
      ASSERT_EQ(C::Dispatch(Code::event(Item::InstanceUsesTcpIp), Window::InstanceProperties, properties), 1);
      ASSERT_FALSE(instance.GetProtocol().IsSelectedTCP());
    }
    D::SetApplyValue(Item::InstanceNodePort, c.nodePort.c_str());
    instance.GetSecondProtocol().AssignPortNumber("6x");  // left by a refused check
    opened.clear();
    ASSERT_EQ(C::Dispatch(Code::event(655), Window::InstanceOwner, screen), 1);  // OK
    std::vector<std::string> errors;
    for (const Opened& o : opened)
      if (o.label == "L_ERROR") errors.push_back(o.context);
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty()) << errors.front();
      ASSERT_FALSE(opened.empty());
      EXPECT_EQ(opened.back().panel, Window::FencedUser);
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
      EXPECT_NE(opened.back().panel, Window::FencedUser);
    }
    EXPECT_EQ(instance.GetSecondProtocol().IsSelectedTCP(), c.tcp);
    D::ClearMessage();
  }
  instance.Deregister();
}

namespace {

// The instance owner's dialog as the create window opens it with the server run-time chosen,
// filled in by Default; answers the user name proposed.
std::string proposeInstanceOwner(QZ3IScreen& screen) {
  D::SelectApplyValue(Item::ServerRuntime);
  D::Enable(Item::InstanceProperties);
  mirror(screen);
  EXPECT_EQ(C::Dispatch(Code::event(654), Window::InstanceOwner, screen), 1);  // Default
  D::ClearMessage();
  return screen.GetIBValue(Item::InstanceOwner.name);
}
// The user name NAME typed over the proposal, with a password typed twice.
void renameOwner(QZ3IScreen& screen, const char* name) {
  screen.SetIBValue(Item::InstanceOwner.name, name);
  screen.SetIBValue(Item::InstanceOwner.password, "Inst1.pw9");
  screen.SetIBValue(649, "Inst1.pw9");
}

}  // namespace

// The instance's owner renamed in its dialog: the values proposed from the proposed name (the
// home directory, the generated service name) follow the name typed, at OK or once Properties
// is pressed; a value typed stays, and so does the port, which no name gave.
TEST_F(Cases, ValuesProposedFromTheOwnersNameFollowItWhenItIsChanged) {
  if (!QZ3IProtocol::IsTCPRunning()) GTEST_SKIP() << "no TCP/IP services database here";
  QZ3IDefinition values;
  QZ3IInstance& instance = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_DATABASE);
  const TypeOwnerItems& items = Item::InstanceOwner;
  struct {
    const char* name;
    TypePanelID press;    // OK, or Properties
    const char* home;     // typed before the rename; null: the proposal kept
    const char* service;  // typed in the TCP/IP dialog; null: the proposal kept
    const char *homeAfter, *serviceAfter;
  } cases[] = {
      {"nothing typed, OK", 655, nullptr, nullptr, "/home/dbown7", "qz3c_dbown7"},
      {"the home typed", 655, "/srv/qz3db", nullptr, "/srv/qz3db", "qz3c_dbown7"},
      {"the service typed", 655, nullptr, "qzsvc77", "/home/dbown7", "qzsvc77"},
      {"both typed", 655, "/srv/qz3db", "qzsvc77", "/srv/qz3db", "qzsvc77"},
      {"nothing typed, Properties", 652, nullptr, nullptr, "/home/dbown7", "qz3c_dbown7"},
      {"the service typed, Properties", 652, nullptr, "qzsvc77", "/home/dbown7", "qzsvc77"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D::ClearPanelValue();
    instance.Deregister();
    QZ3IScreen screen;
    const std::string proposed = proposeInstanceOwner(screen);
    ASSERT_EQ(std::string(screen.GetIBValue(items.home)), "/home/" + proposed);
    ASSERT_EQ(std::string(values.GetValue(Item::InstanceService)), "qz3c_" + proposed);
    const std::string port = values.GetValue(Item::InstancePort);
    if (c.home) screen.SetIBValue(items.home, c.home);
    if (c.service) D::SetApplyValue(Item::InstanceService, c.service);  // as the TCP/IP dialog's OK leaves it
    renameOwner(screen, "dbown7");
    opened.clear();
    ASSERT_EQ(C::Dispatch(Code::event(c.press), Window::InstanceOwner, screen), 1);
    for (const Opened& o : opened) EXPECT_NE(o.label, "L_ERROR") << o.context;
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().panel, c.press == 655 ? Window::FencedUser : Window::InstanceProperties);
    EXPECT_STREQ(screen.GetIBValue(items.home), c.homeAfter);
    EXPECT_STREQ(values.GetValue(Item::InstanceService), c.serviceAfter);
    EXPECT_EQ(values.GetValue(Item::InstancePort), port);
    // The protocol is registered under the name typed: its proposal names it.
    EXPECT_STREQ(instance.GetProtocol().GenerateServiceName(), "qz3c_dbown7");
    if (c.press == 655) {
      EXPECT_STREQ(instance.GetOwner().GetUserName(), "dbown7");
      EXPECT_STREQ(instance.GetOwner().GetHomeDirectory(), c.homeAfter);
    }
    D::ClearMessage();
  }
  instance.Deregister();
}

// The same for the new query-governor server instance, whose owner fills a window.
TEST_F(Cases, TheNewGovernorInstanceTakesItsProposalsAlongWithItsOwner) {
  if (!QZ3IProtocol::IsTCPRunning()) GTEST_SKIP() << "no TCP/IP services database here";
  QZ3IDefinition values;
  const TypeOwnerItems& items = Item::GovernorInstanceOwner;
  constexpr TypePanelID service = 1029;
  D::Enable(965);
  QZ3IScreen screen;
  mirror(screen, Window::GovernorInstanceOwner, 970);  // the window's own panels: its OK flushes them
  ASSERT_EQ(C::Dispatch(Code::event(967), Window::GovernorInstanceOwner, screen), 1);  // Default
  const std::string proposed = screen.GetIBValue(items.name);
  ASSERT_EQ(std::string(values.GetValue(service)), "qz3c_" + proposed);
  D::ClearMessage();
  screen.SetIBValue(items.name, "xgvown9");
  screen.SetIBValue(items.password, "Xgvi1.pw9");
  screen.SetIBValue(962, "Xgvi1.pw9");
  ASSERT_EQ(C::Dispatch(Code::event(968), Window::GovernorInstanceOwner, screen), 1);  // OK
  for (const Opened& o : opened) EXPECT_NE(o.label, "L_ERROR") << o.context;
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().panel, Window::GovernorFencedUser);
  EXPECT_STREQ(screen.GetIBValue(items.home), "/home/xgvown9");
  EXPECT_STREQ(values.GetValue(service), "qz3c_xgvown9");
  QZ3IInstance& server = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_GV_SERVER_NEW);
  EXPECT_STREQ(server.GetSecondProtocol().GetServiceName(), "QZ3_xgvown9");
  EXPECT_STREQ(server.GetProtocol().GenerateServiceName(), "qz3c_xgvown9");
}

// The link-file manager's service is fixed, not made from its owner's name: it stays when the
// owner is renamed, while the home follows and the entry is registered under the new name.
TEST_F(Cases, TheLinkFileManagersFixedServiceStaysWhenItsOwnerIsRenamed) {
  QZ3IDefinition values;
  QZ3IInstance& object = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_LINK_FILE_MANAGER);
  QZ3IScreen screen;
  mirror(screen);
  ASSERT_EQ(C::Dispatch(Code::event(738), Window::LinkFileManagerOwner, screen), 1);  // Default
  ASSERT_STREQ(screen.GetIBValue(729), "/home/rvkt");
  D::ClearMessage();
  screen.SetIBValue(717, "rvkt9");
  screen.SetIBValue(731, "Rvkt1.pw9");
  screen.SetIBValue(733, "Rvkt1.pw9");
  ASSERT_EQ(C::Dispatch(Code::event(739), Window::LinkFileManagerOwner, screen), 1);  // OK
  for (const Opened& o : opened) EXPECT_NE(o.label, "L_ERROR") << o.context;
  EXPECT_STREQ(screen.GetIBValue(729), "/home/rvkt9");
  EXPECT_STREQ(object.GetOwner().GetHomeDirectory(), "/home/rvkt9");
  if (QZ3IProtocol::IsTCPRunning()) {
    EXPECT_STREQ(values.GetValue(Item::LinkFileManagerService), "rvktd");
    EXPECT_STREQ(object.GetProtocol().GetServiceName(), "rvktd");
    EXPECT_STREQ(object.GetProtocol().GenerateServiceName(), "qz3c_rvkt9");
  }
}

// A later visit: the home and service that followed the name follow it again. A name followed
// by Properties and then cancelled is dropped: the chosen object keeps its owner's name, and the
// proposals return to it.
TEST_F(Cases, ANameFollowedByPropertiesIsDroppedByCancel) {
  if (!QZ3IProtocol::IsTCPRunning()) GTEST_SKIP() << "no TCP/IP services database here";
  QZ3IDefinition values;
  QZ3IInstance& instance = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_DATABASE);
  const TypeOwnerItems& items = Item::InstanceOwner;
  {
    QZ3IScreen first;
    proposeInstanceOwner(first);
    renameOwner(first, "dbown7");
    ASSERT_EQ(C::Dispatch(Code::event(655), Window::InstanceOwner, first), 1);  // OK
    ASSERT_STREQ(instance.GetOwner().GetUserName(), "dbown7");
    first.Flush();  // the dialog closes with its values
    D::SelectApplyValue(Item::CreateInstance);
  }
  D::ClearMessage();
  // Opened again: the values shown are those of the first visit.
  QZ3IScreen again;
  mirror(again);
  ASSERT_EQ(C::Dispatch(Code::event(Window::InstanceOwner), Window::InstanceOwner, again), 1);
  EXPECT_EQ(queued(), std::vector<TypeMessageCode>{Code::Draw});
  ASSERT_STREQ(again.GetIBValue(items.home), "/home/dbown7");
  again.SetIBValue(items.name, "dbown8");
  ASSERT_EQ(C::Dispatch(Code::event(652), Window::InstanceOwner, again), 1);  // Properties
  EXPECT_STREQ(again.GetIBValue(items.home), "/home/dbown8");
  EXPECT_STREQ(values.GetValue(Item::InstanceService), "qz3c_dbown8");
  D::ClearMessage();
  ASSERT_EQ(C::Dispatch(Code::event(656), Window::InstanceOwner, again), 1);  // Cancel
  EXPECT_EQ(queued(), std::vector<TypeMessageCode>{Code::Leave});
  EXPECT_TRUE(instance.IsRegistered());
  EXPECT_STREQ(instance.GetOwner().GetUserName(), "dbown7");
  EXPECT_STREQ(values.GetValue(Item::InstanceService), "qz3c_dbown7");
  EXPECT_STREQ(instance.GetProtocol().GenerateServiceName(), "qz3c_dbown7");
  instance.Deregister();
}

// The new server instance: its Default proposes the generated names and, with its Properties
// open and TCP/IP running, the services; its fenced user may not silently be its owner.
TEST_F(Cases, GovernorNewInstanceProposesItsOwnerAndAsksAboutASharedFencedUser) {
  QZ3IDefinition values;
  D::Enable(965);
  QZ3IScreen screen;
  mirror(screen, governorFirst, governorLast);
  ASSERT_EQ(C::Dispatch(Code::event(967), Window::GovernorInstanceOwner, screen), 1);
  std::string user = screen.GetIBValue(946);
  EXPECT_EQ(user.rfind("xgvinst", 0), 0u) << user;
  EXPECT_EQ(std::string(screen.GetIBValue(952)).rfind("xgvigrp", 0), 0u);
  EXPECT_TRUE(values.IsSelected(Item::GovernorAuthServer));
  QZ3IInstance& server = QZ3IControl::GetInstance(QZ3IInstance::INSTANCE_GV_SERVER_NEW);
  if (QZ3IProtocol::IsTCPRunning()) {
    EXPECT_TRUE(server.GetProtocol().IsSelectedTCP());
    EXPECT_EQ(std::string(server.GetSecondProtocol().GetServiceName()), "QZ3_" + user);
    EXPECT_EQ(std::string(values.GetValue(1033)), std::to_string(std::stoi(values.GetValue(1031)) + 10000));
  }
  D::ClearMessage();
  // The fenced user named as the owner: asked, and refused when the answer is no.
  answerYes = 0;
  QZ3IScreen fenced;
  mirror(fenced, governorFirst, governorLast);
  fenced.SetIBValue(974, user.c_str());
  ASSERT_EQ(C::Dispatch(Code::event(994), Window::GovernorFencedUser, fenced), 1);
  ASSERT_EQ(opened.size(), 2u);
  // The warning, then the choice that only this dialog gives.
  EXPECT_EQ(opened[0].context,
            std::string(D::LookupString("QZI1750W")) + " " + D::LookupString("L_SHARED_OWNER_CHOICE"));
  EXPECT_NE(opened[0].context.find("The fenced user is the instance owner."), std::string::npos);
  EXPECT_NE(opened[0].context.find("Choose OK to use the owner all the same, or Cancel"), std::string::npos);
  EXPECT_EQ(opened[1].context, "QZI1657E");
  EXPECT_TRUE(queued().empty());
}

namespace {

// A key that did not load shows as itself: a word of capitals and digits joined by "_".
bool holdsAKey(const std::string& text) {
  std::string word;
  auto isKey = [](const std::string& w) {
    return w.size() > 2 && std::isupper(static_cast<unsigned char>(w[0])) && w.find('_') != std::string::npos &&
           w.back() != '_' && std::all_of(w.begin(), w.end(), [](char c) {
             return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                    c == '_';
           });
  };
  for (char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word += c;
    } else {
      if (isKey(word)) return true;
      word.clear();
    }
  }
  return false;
}

}  // namespace

// Every window and dialog of the interactive path that takes keys has a row for the help key,
// and its code, dispatched in the window, opens the help window on a text that loaded.
TEST_F(Cases, EveryWindowThatTakesKeysHasItsHelp) {
  // clang-format off
  const std::set<TypePanelID> withHelp{
      Window::Main, Window::MediaDirectory, Window::Install,
      61, 78, 116, 150, 197, 248, 293, 344, 423, 446, 524,  // component and language dialogs
      Window::Create, Window::InstanceOwner, Window::AdminOwner, Window::FencedUser, Window::LinkFileManagerOwner,
      Window::InstanceProperties, Window::AdminProperties, Window::LinkFileManagerProperties,
      Window::InstanceTcpIp, Window::AdminTcpIp, Window::LinkFileManagerTcpIp, Window::InstanceIpxSpx, Window::AdminIpxSpx,
      Window::GovernorChoice, Window::GovernorAgentNew, Window::GovernorAgent, Window::GovernorServer,
      Window::GovernorOnExisting, Window::GovernorSchemaClean, Window::GovernorInstanceOwner, Window::GovernorFencedUser,
      Window::GovernorInstanceProperties, Window::GovernorInstanceTcpIp, Window::GovernorService,
      Window::Summary, Window::Status, Window::Log, Window::Remove};
  // clang-format on
  // Without help of their own: help on help, the message, progress and wait dialogs, and the
  // governor's groups of the install window, which never open as dialogs.
  // clang-format off
  const std::set<TypePanelID> without{Window::HelpOnHelp, Window::Notice, Window::Question, Window::YesNo,
                                      Window::Progress, Window::Wait, 393, 407};
  // clang-format on
  std::set<TypePanelID> windows;
  for (TypePanelID id = 1; id < D::panelRows; ++id) {
    TypeStyle s = D::panelProperty[id].style;
    if (s == D::STYLE_WINDOW || s == D::STYLE_DIALOG) windows.insert(id);
  }
  std::set<TypePanelID> listed = withHelp;
  listed.insert(without.begin(), without.end());
  listed.insert(Window::Help);
  EXPECT_EQ(windows, listed);

  for (TypePanelID window : withHelp) {
    SCOPED_TRACE("window " + std::to_string(window));
    TypeMessageCode code = D::GetEventMapping(window, 363);
    ASSERT_GT(code, 0);
    opened.clear();
    D::ClearMessage();
    D::SetStringCode("HELP_CONTEXT", "");
    QZ3IScreen screen;
    ASSERT_EQ(C::Dispatch(code, window, screen), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].panel, Window::Help);
    EXPECT_EQ(opened[0].context, "HELP_CONTEXT");
    EXPECT_FALSE(opened[0].label.empty());
    EXPECT_FALSE(holdsAKey(opened[0].label)) << opened[0].label;
    std::string text = D::LookupString("HELP_CONTEXT");
    EXPECT_GE(text.size(), 40u);
    EXPECT_FALSE(holdsAKey(text)) << text;
  }
  for (TypePanelID window : without) EXPECT_EQ(D::GetEventMapping(window, 363), 0) << window;

  // In the help window the help key opens help on help, whose opening shows its text.
  opened.clear();
  D::ClearMessage();
  QZ3IScreen help;
  ASSERT_EQ(C::Dispatch(D::GetEventMapping(Window::Help, 363), Window::Help, help), 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].panel, Window::HelpOnHelp);
  QZ3IScreen onHelp;
  ASSERT_EQ(C::Dispatch(D::GetEventMapping(Window::HelpOnHelp, Key::Open), Window::HelpOnHelp, onHelp), 1);
  std::string usingHelp = QZ3IDefinition().GetValue(Item::HelpOnHelpText);
  EXPECT_GE(usingHelp.size(), 40u);
  EXPECT_FALSE(holdsAKey(usingHelp));
}

// A dialog's OK holds each typed value against the rule of the keyword that records it: a
// refused one is named in an error with what its rule accepts (a password never shown), and the
// dialog stays open; values that pass, and empty ones (the dialog's own to judge), go on to OK.
TEST_F(Cases, DialogOKHoldsTypedValuesAgainstTheirKeywordsRules) {
  const struct {
    TypePanelID window, ok, input;
    const char* value;
    bool stays;
    const char* says;
  } cases[] = {
      {Window::InstanceTcpIp, 811, Item::InstancePort, "1000", true,
       "The value of the field 'Port number' is not accepted. Accepted: a whole number from 1024 to 65535."},
      {Window::InstanceTcpIp, 811, Item::InstancePort, "70000", true, "'Port number'"},
      {Window::InstanceTcpIp, 811, Item::InstanceService, "qz3 svc", true, "'Service name'"},
      {Window::InstanceTcpIp, 811, Item::InstancePort, "50010", false, ""},
      {Window::InstanceTcpIp, 811, Item::InstancePort, "", false, ""},
      {Window::LinkFileManagerTcpIp, 833, 829, "80", true, "from 1024 to 65535"},
      {Window::GovernorInstanceTcpIp, 1037, 1031, "1023", true, "from 1024 to 65535"},
      {Window::InstanceOwner, 655, Item::InstanceOwner.password, "Inst1$pw9", true,
       "The value of the field 'Password' is not accepted. Accepted: 1 to 14 characters, without"},
      {Window::InstanceOwner, 655, 649, "abcdefghijklmnopq", true, "'Verify password'"},
      {Window::InstanceOwner, 655, Item::InstanceOwner.home, "/home/a;b", true, "'Home directory'"},
      {Window::InstanceOwner, 655, Item::InstanceOwner.uid, "12", true, "from 100 to 65535"},
      {Window::InstanceOwner, 656, Item::InstanceOwner.uid, "12", false, ""},  // Cancel: nothing held
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.input) + " = " + c.value);
    opened.clear();
    // The layout makes the window the parent of its panels.
    D::panelProperty[c.ok].parent = c.window;
    D::panelProperty[c.input].parent = c.window;
    QZ3IScreen screen;
    screen.SetIBValue(c.input, c.value);
    EXPECT_EQ(C::RuleStays(Code::event(c.ok), c.window, screen), c.stays);
    D::panelProperty[c.ok].parent = 0;
    D::panelProperty[c.input].parent = 0;
    if (!c.stays) {
      EXPECT_TRUE(opened.empty());
      continue;
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].panel, Window::Notice);
    EXPECT_EQ(opened[0].label, "L_ERROR");
    EXPECT_NE(opened[0].context.find(c.says), std::string::npos) << opened[0].context;
    EXPECT_EQ(opened[0].context.find(c.value), std::string::npos) << "the value is not shown";
    EXPECT_TRUE(queued().empty());
  }
}

// The outcome document of a run that a clean-up follows (the status window's OK, a hang-up, an
// error) holds what the clean-up left: each task's status after it, and last words that count
// an undo step that failed, as the program's last line does; its times stay the run's.
TEST_F(Cases, TheOutcomeOfARunHoldsWhatItsCleanUpLeft) {
  if (!std::getenv("QZ3_SANDBOX") || ::geteuid() != 0)
    GTEST_SKIP() << "writes /tmp/qz3setup.json as root: sandbox only";
  auto read = [] {
    std::ifstream in(QZ3IControl::outcomeFile);
    return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                                 nullptr, false);
  };
  ::unlink(QZ3IControl::outcomeFile);
  D::ResetTaskProperty();
  QZ3IControl::ResetErrorCount();
  QZ3IControl::NoteRunStart();
  // Two tasks that the failure rule marked: the erase of a package that is not there succeeds,
  // the removal of an owner that is not there fails.
  D::SetTaskStatus(Task::FirstPackage, TaskStatus::Undo);
  D::SetTaskStatus(Task::InstanceUser, TaskStatus::Undo);
  C::EndStoppedRun();
  auto atEnd = read();
  ASSERT_FALSE(atEnd.is_discarded());
  QZ3IScreen screen;
  EXPECT_EQ(C::Dispatch(Code::CleanUp, Window::Main, screen), 1);
  auto d = read();
  ASSERT_FALSE(d.is_discarded());
  const struct {
    TypeTaskID task;
    const char* status;
  } expected[] = {{Task::FirstPackage, "undone"}, {Task::InstanceUser, "to be undone"}};
  ASSERT_EQ(d.at("tasks").size(), std::size(expected));
  for (const auto& e : expected) {
    SCOPED_TRACE(static_cast<int>(e.task));
    auto t = std::find_if(d.at("tasks").begin(), d.at("tasks").end(),
                          [&](const auto& row) { return row.at("task") == static_cast<int>(e.task); });
    ASSERT_NE(t, d.at("tasks").end());
    EXPECT_EQ(t->at("status"), e.status);
  }
  EXPECT_EQ(QZ3IControl::GetUndoFailures(), 1);
  EXPECT_EQ(d.at("exit_status"), QZ3IControl::exitFailed);
  EXPECT_EQ(d.at("outcome"), std::string(TypeVString(D().ExpandString("L_EXIT_FAILED_UNDO_LEFT")).Print()));
  EXPECT_EQ(d.at("ended"), atEnd.at("ended"));
  EXPECT_EQ(d.at("seconds"), atEnd.at("seconds"));
  ::unlink(QZ3IControl::outcomeFile);
  D::ResetTaskProperty();
  QZ3IControl::ResetErrorCount();
}

// The main menu's Remove opens the remove window; its Remove on a machine without a receipt says
// that nothing is recorded, and changes nothing.
TEST_F(Cases, RemoveOpensTheRemoveWindowWhoseRemoveWithoutAReceiptSaysSo) {
  QZ3IScreen screen;
  EXPECT_EQ(C::Dispatch(Code::event(Item::RemoveButton), Window::Main, screen), 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].panel, Window::Remove);
  opened.clear();
  TempDir none;
  RemoveWindow window(C::Run(), Window::Remove);
  std::string list = window.ListRuns(none.root).Print();
  EXPECT_NE(list.find("No run of this installer is recorded on this machine"), std::string::npos) << list;
  EXPECT_EQ(window.Candidate(), "");
  // Remove in a window that lists nothing: the notice, and no scan or run queued.
  EXPECT_EQ(C::Dispatch(Code::event(Item::RemoveRun), Window::Remove, screen), 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].panel, Window::Notice);
  EXPECT_NE(opened[0].context.find("holds no receipt, so there is nothing to remove"), std::string::npos)
      << opened[0].context;
  EXPECT_TRUE(queued().empty());
}

// The remove window's list: the runs newest first, each with what it made; the one that Remove
// takes back (the newest with something left) marked; one taken back, one that left nothing and
// one that cannot be used said so; every row within the list's width.
TEST_F(Cases, TheRemoveWindowListsTheRunsAndMarksTheNewestWithSomethingLeft) {
  if (::geteuid() != 0) GTEST_SKIP() << "receipts are root's: run as root (the sandbox)";
  using json = nlohmann::ordered_json;
  TempDir dir;
  ASSERT_EQ(::chmod(dir.root.c_str(), 0700), 0);
  auto receipt = [&](const char* name, json r, mode_t mode) {
    r["program"] = "qz3rspsetup";
    r["version"] = "6.1.0.60";
    r["host"] = "host1";
    r["exit_status"] = 0;
    EXPECT_EQ(::chmod(dir.Write(name, r.dump()).c_str(), mode), 0);
  };
  receipt("20270101T100000Z-01.json",
          {{"time", "2027-01-01T10:00:00Z"},
           {"packages", {{{"name", "qz3cliv61"}}}},
           {"left", json::array()},
           {"removed", "2027-01-02T10:00:00Z"}},
          0600);
  receipt("20270102T100000Z-01.json",
          {{"time", "2027-01-02T10:00:00Z"},
           {"packages", {{{"name", "qz3rte61"}}, {{"name", "qz3engn61"}}}},
           {"groups", {{{"name", "qz3iadm1"}}}},
           {"users", {{{"name", "qz3inst1"}, {"home", "/home/qz3inst1"}}}},
           {"services", {{{"name", "qz3c_inst1"}, {"port", 50010}}}},
           {"objects", {{{"object", "Instance"}, {"owner", "qz3inst1"}}}},
           {"left", {103}},
           {"removed", nullptr}},
          0600);
  receipt("20270103T100000Z-01.json",
          {{"time", "2027-01-03T10:00:00Z"}, {"left", json::array()}, {"removed", nullptr}}, 0600);
  receipt("20270104T100000Z-01.json", {{"time", "2027-01-04T10:00:00Z"}, {"left", {103}}}, 0644);

  RemoveWindow window(C::Run(), Window::Remove);
  const std::string list = window.ListRuns(dir.root).Print();
  EXPECT_EQ(window.Candidate(), dir.Path("20270102T100000Z-01.json"));
  auto at = [&](const std::string& text) { return list.find(text); };
  const std::size_t newest = at("The receipt 20270104T100000Z-01.json cannot be used"),
                    empty = at("  2027-01-03T10:00:00Z qz3rspsetup 6.1.0.60, exit status 0"),
                    marked = at("> 2027-01-02T10:00:00Z qz3rspsetup 6.1.0.60, exit status 0"),
                    oldest = at("  2027-01-01T10:00:00Z qz3rspsetup 6.1.0.60, exit status 0");
  for (std::size_t p : {newest, empty, marked, oldest}) ASSERT_NE(p, std::string::npos) << list;
  EXPECT_TRUE(newest < empty && empty < marked && marked < oldest) << list;
  for (const char* made :
       {"    Receipt 20270102T100000Z-01.json, made on host1", "    Packages: qz3rte61, qz3engn61",
        "    Groups: qz3iadm1", "    Users: qz3inst1 (/home/qz3inst1)",
        "    Service entries: qz3c_inst1 50010/tcp", "    Created: Instance qz3inst1",
        "    Nothing is left to take back.", "    Taken back 2027-01-02T10:00:00Z."})
    EXPECT_NE(at(made), std::string::npos) << made << "\n" << list;
  std::istringstream rows(list);
  for (std::string row; std::getline(rows, row);) EXPECT_LE(row.size(), windowKit::textWidth) << row;
}
