// The interactive installer: every window and dialog on screen is one object whose constructor
// runs that window's loop over the process-wide message queue and returns when it closes.
#pragma once

#include <initializer_list>
#include <span>

#include "system/QZ3IShell.h"
#include "control/QZ3IControl.h"
#include "control/QZ3ITaskRunner.h"
#include "define/QZ3IItem.h"

class QZ3IScreen;

class QZ3Installer : public QZ3IControl, private QZ3ITaskRunner::Face {
 public:
  // A window or dialog: queues its opening code and runs its loop.
  explicit QZ3Installer(TypePanelID panelID);
  // A message dialog (notice 1335, OK/Cancel 1338, Yes/No 1342, progress 1346, wait 1349, help
  // 1328) with its title and text, string-table keys or texts shown as they are.
  QZ3Installer(TypePanelID panelID, const char* label, const char* context);
  ~QZ3Installer() = default;
  QZ3Installer(const QZ3Installer&) = delete;
  QZ3Installer& operator=(const QZ3Installer&) = delete;

  static int isFirstInstall;  // the machine counts as a first installation
  static int isTLVInstalled;
  static int isXGVServer;
  static int winCloseCount;   // windows beyond the fixed ones that the closing sequence closes

  // The shell through which every installation command, and the scan's, run.
  static QZ3IShell command;

  // The program's exit status once the main window has closed (QZ3IControl's statuses): that
  // of the last installation run, refused when the start-up refused to run.
  static int GetExitStatus() { return exitStatus; }
  // The last line printed once full-screen mode has ended; empty when there is none.
  static const char* GetLastLine() { return lastWords.Print(); }

  // A component dialog of the install window: the item its buttons act on, its Select button
  // (Deselect, Default, OK, Cancel and Help follow it), the medium it is for, its help keys.
  struct TypeComponentDialog {
    TypePanelID dialog, owner, select;
    int controlCentre;  // for a medium with the web control centre (1), without (0), either (-1)
    const char* help[17];
    constexpr TypePanelID deselect() const { return select + 1; }
    constexpr TypePanelID defaults() const { return select + 2; }
    constexpr TypePanelID ok() const { return select + 3; }
    constexpr TypePanelID cancel() const { return select + 4; }
    constexpr TypePanelID helpButton() const { return select + 5; }
  };
  static constexpr int componentDialogRows = 12;
  static const TypeComponentDialog componentDialog[componentDialogRows];

  // An owner dialog: the object whose owner it names, its items, its buttons, the create radio
  // of the object's row in the window beneath and the step that sets it, the names it
  // proposes (generated from stems, or fixed) and its help keys.
  struct TypeOwnerDialog {
    TypePanelID dialog;
    TypeInstance type;
    TypeOwnerItems items;
    TypePanelID again;       // the password's repetition
    TypePanelID properties;  // 0: none
    TypePanelID defaults, ok, cancel, help;
    TypePanelID createRadio;  // 0: none (the query-governor server's dialogs)
    TypeMessageCode chosen;   // the window's step that sets the create radio
    const char* user;
    const char* group;
    int generated;  // the names are the first free ones numbered from these stems
    const char* helpKeys[4];
  };
  static constexpr int ownerDialogRows = 6;
  static const TypeOwnerDialog ownerDialog[ownerDialogRows];
  // The row of owner dialog `dialog`, or nullptr.
  static const TypeOwnerDialog* locateOwnerDialog(TypePanelID dialog);

  // For the tests of the cases: while set, a window or dialog that a case opens is not run; the
  // hook is given its panel (with a message dialog's title and text, else null) and answers the
  // code its loop would leave queued (0: none).
  using TypeWindowHook = TypeMessageCode (*)(TypePanelID panelID, const char* label, const char* context);
  static TypeWindowHook windowHook;

  // A property dialog that an owner dialog's Properties opens: its object, each protocol's
  // check, Properties button, detected text and protocol dialog (IPX/SPX 0: none), its help.
  struct TypePropertyDialog {
    TypePanelID dialog;
    TypeInstance type;
    TypePanelID tcp, tcpProperties, tcpDetected, tcpDialog;
    TypePanelID ipx, ipxProperties, ipxDetected, ipxDialog;
    TypePanelID help;
    const char* helpKeys[4];
  };
  static constexpr int propertyDialogRows = 4;
  static const TypePropertyDialog propertyDialog[propertyDialogRows];

  // A TCP/IP dialog: its object, the check that chooses it, its inputs (no inter-node port: 0),
  // buttons, the proposals (fixed, or the protocol's own when null), whether OK verifies, help.
  struct TypeTcpDialog {
    TypePanelID dialog;
    TypeInstance type;
    TypePanelID check, service, port, nodePort;
    TypePanelID defaults, ok, help;
    const char* fixedService;
    const char* fixedPort;
    int verify;
    const char* helpKey;
  };
  static constexpr int tcpDialogRows = 4;
  static const TypeTcpDialog tcpDialog[tcpDialogRows];

  // An IPX/SPX dialog: its object, the check that chooses it, its items, buttons, the
  // proposals (fixed, or the protocol's own when null), help.
  struct TypeIpxDialog {
    TypePanelID dialog;
    TypeInstance type;
    TypePanelID check;
    TypeIpxItems items;
    TypePanelID defaults, ok, help;
    const char* fixedSocket;
    const char* fixedServer;
    const char* fixedObject;
    const char* helpKey;
  };
  static constexpr int ipxDialogRows = 2;
  static const TypeIpxDialog ipxDialog[ipxDialogRows];
  static const TypeTcpDialog* locateTcpDialog(TypePanelID dialog);
  static const TypeIpxDialog* locateIpxDialog(TypePanelID dialog);

 private:
  friend class QZ3InstallerCases;  // the tests' entry to the cases

  // What a case asks of its loop.
  enum class Step { Unhandled, Stay, Leave };

  // Opens window `panel` and returns once it has closed.
  static void openWindow(TypePanelID panel) { QZ3Installer window(panel); }
  void handleEvent(TypePanelID panelID);
  Step dispatch(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen);

  // The cases, by what they belong to (one source each).
  Step loopEvent(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen);
  Step startEvent(TypeMessageCode code, QZ3IScreen& screen);
  Step dialogEvent(TypeMessageCode code, QZ3IScreen& screen);
  // A dialog's OK: every value typed into its input boxes passes the rule of the keyword that
  // records it, or an error names the first field that does not and what it accepts, and the
  // dialog stays open (Stay); otherwise OK goes on to its own case (Unhandled).
  Step ruleEvent(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen);
  Step menuEvent(TypeMessageCode code);
  Step installEvent(TypeMessageCode code, QZ3IScreen& screen);
  Step componentEvent(TypeMessageCode code, QZ3IScreen& screen);
  Step createEvent(TypeMessageCode code, QZ3IScreen& screen);
  Step ownerEvent(TypeMessageCode code, QZ3IScreen& screen);
  Step propertyEvent(TypeMessageCode code, QZ3IScreen& screen);
  Step tcpEvent(TypeMessageCode code, QZ3IScreen& screen);
  Step ipxEvent(TypeMessageCode code, QZ3IScreen& screen);
  Step governorEvent(TypeMessageCode code, QZ3IScreen& screen);
  Step runEvent(TypeMessageCode code, QZ3IScreen& screen);
  // The progress, status and log windows.
  Step commandEvent(TypeMessageCode code);
  Step helpEvent(TypeMessageCode code);

  // The main menu fitted to the medium.
  void initScreen();
  // The scan of the machine and the medium.
  void prepareSystem();
  void layoutInstallWindow();
  void checkLibraryLinks();
  // One task of the run (QZ3ITaskRunner), its command under the progress dialog.
  void executeCommand();
  // The run's face: the command under the progress dialog, which Cancel or a hang-up ends.
  TypeMessageCode RunCommand(TypeTaskID task) override;
  int RunMeta(TypeMetaCode meta) override { return Meta(meta); }
  int IsEnding() override;
  // The error stays pending: the queued shut-down ends the program after the run's end.
  int TakeError() override { return userErrorPending(); }
  // Confirmed: the values committed, the log started, every task's command prepared.
  void startRun();
  // The status written to the log, the log ended, the exit status and last line of the run.
  void endRun(const TypeVString& status);
  // The run's end: the notice of `text` and the status window.
  void finishRun(const char* heading, TypeMessageCode text);
  // The help window with the texts of `keys` one after the other, up to the first empty one
  // (the tables of dialogs leave their unused slots empty).
  void showHelp(const char* title, std::initializer_list<const char*> keys);
  void showHelp(const char* title, std::span<const char* const> keys);
  void mainMenuHelp();
  void installWindowHelp();
  void closeMainMenu();
  void openInstallWindow();
  void openGovernorSetup();
  void installWindowOK();
  void tickProduct(TypePanelID box, QZ3IScreen& screen);
  // Applies a component dialog's Select (3), Deselect (-1) or Default (1) to the typical and
  // optional dependants of `owner` on the screen.
  void prepareSelection(TypeSelection selection, TypePanelID owner, QZ3IScreen* screen);
  void documentationOK(QZ3IScreen& screen);
  // The create window.
  void openCreateWindow();
  void createWindowOK(QZ3IScreen& screen);
  Step createWindowCancel(QZ3IScreen& screen);
  void createWindowHelp();
  // Withdraws the object of owner dialog `d` (and the fenced user with the instance).
  void withdraw(const TypeOwnerDialog& d);
  // The owner dialogs.
  void ownerDefault(const TypeOwnerDialog& d, QZ3IScreen& screen);
  void fillOwner(const TypeOwnerDialog& d, QZ3IScreen& screen);
  void proposeProtocols(const TypeOwnerDialog& d);
  void ownerOK(const TypeOwnerDialog& d, QZ3IScreen& screen);
  // Reads the dialog's inputs and verifies them on its object; shows the outcome; 1 when passed.
  int verifyOwner(const TypeOwnerDialog& d, QZ3IScreen& screen);
  // What follows an owner's name when it changes: a value the installer proposed from the name
  // and the user left as it was (the home directory, a generated service name) is proposed
  // anew from `name`; one the user typed stays. The last proposal of each item is noted.
  static void noteProposal(TypePanelID item, const char* text);
  static int isProposal(TypePanelID item, const char* text);
  // The name typed in dialog `d` followed by its home directory on the screen and its object's
  // protocols; a name that is empty or could change a command line is not followed.
  void followName(const TypeOwnerDialog& d, QZ3IScreen& screen);
  void followHome(const TypeOwnerDialog& d, QZ3IScreen& screen, const char* name);
  // The protocols of the object of `type` registered under `name`, its generated service
  // names that are still proposals proposed anew under it.
  void followProtocols(TypeInstance type, const char* name);
  // Shows a protocol's failed check; answers `passed`.
  int protocolChecked(int passed, QZ3IProtocol& protocol);
  // The protocol checks of `object` (QZ3IInstance::VerifyProtocols), its first refusal shown.
  int verifyProtocols(QZ3IInstance& object, const char* service, const char* port, const TypeIpxValues* ipx,
                      const char* nodePort);
  // The instance's protocols as its dialogs hold them, the inter-node service when clustered.
  int verifyInstanceProtocols();
  // The property and protocol dialogs. Chooses (1) a protocol for the dialog's object with
  // its proposals stored as the protocol dialog's values, or withdraws it (0).
  void chooseTCP(const TypeTcpDialog& t, int on);
  void chooseIPX(const TypeIpxDialog& x, int on);
  // The object of `t` has an inter-node service: a clustered instance, a new server instance.
  int usesNodePort(const TypeTcpDialog& t);
  void tcpOK(const TypeTcpDialog& t, QZ3IScreen& screen);
  // The query-governor windows. The governor's service (TCP/IP when it runs) proposed on the
  // workload object for `dialog`, shown in its inputs.
  void proposeGovernorService(TypePanelID dialog, TypePanelID service, TypePanelID port, QZ3IScreen& screen);
  // Shows a failed check of `object` as an error, a passed one's message as a notice; answers `passed`.
  int governorChecked(int passed, QZ3IInstance& object);
  // TCP/IP chosen for the workload object, and the service typed into `service` and `port` verified.
  int verifyGovernorService(TypePanelID service, TypePanelID port, QZ3IScreen& screen);
  void governorAgentOK(QZ3IScreen& screen);
  void governorExistingOK(QZ3IScreen& screen);
  void governorServiceOK(QZ3IScreen& screen);

  // The message dialogs, shown with the queue empty so that their answer is the next code.
  void notice(const char* title, const char* text);
  int ask(const char* title, const char* text);
  // Runs `job` while the wait dialog shows `text`.
  void wait(TypeMessageCode job, const char* text);
  // Prepares a message dialog; 0 for a panel that is none.
  int prepareDialog(TypePanelID panelID);

  // A hang-up or SIGTERM: the running command ends as by Cancel, then the program winds up.
  void windUp();
  // 1 when a call has posted a user-level error: the case that made it stops there, the
  // queued shut-down then ends the program.
  static int userErrorPending() { return *GetErrorString() != '\0' ? 1 : 0; }

  TypeVString title;    // the dialog's title and text, alive while it is open
  TypeVString context;

  static int exitStatus;
  static int runStarted;  // the current run has taken its first task
  static int runStopped;  // it ended before its last task
  static int runLogged;   // it wrote the log
  static int runActive;   // between the confirmation and the run's status
  static int windingUp;   // the hang-up or termination is being handled
  static TypeVString lastWords;
};
