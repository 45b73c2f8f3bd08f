// The interactive installer's run: the one object that the windows are handed. It holds the
// product, the nine instance objects and the shell (through the controller), the run's flags and
// the window stack, runs each window's loop over the process-wide message queue, answers the
// codes outside any window, and is the task runner's face under the progress dialog.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "control/QZ3IControl.h"
#include "control/QZ3IRemoval.h"
#include "control/QZ3ITaskRunner.h"
#include "define/QZ3IItem.h"
#include "setup/WindowStack.h"
#include "system/QZ3IShell.h"

class QZ3IScreen;

class QZ3Installer : public QZ3IControl, private QZ3ITaskRunner::Face, private QZ3IRemoval::Face {
 public:
  using Step = SetupWindow::Step;

  QZ3Installer() = default;
  ~QZ3Installer() = default;
  QZ3Installer(const QZ3Installer&) = delete;
  QZ3Installer& operator=(const QZ3Installer&) = delete;

  // The main window, until it closes.
  void Run();

  int isFirstInstall = 0;  // the machine counts as a first installation
  int isTLVInstalled = 0;  // the existing instance holds the workload tables
  int isXGVServer = 0;     // a query-governor server exists on the machine

  // The shell through which every installation command, and the scan's, run.
  QZ3IShell command;
  WindowStack windows;

  QZ3IProduct& Product() { return product; }
  QZ3ISystem& System() { return system; }

  // The program's exit status once the main window has closed (QZ3IControl's statuses): that
  // of the last installation run, refused when the start-up refused to run.
  int GetExitStatus() const { return exitStatus; }
  // The last line printed once full-screen mode has ended; empty when there is none.
  const char* GetLastLine() { return lastWords.Print(); }

  // For the tests of the cases: while set, a window or dialog that a case opens is not run; the
  // hook is given its panel (with a message dialog's title and text, else null) and answers the
  // code its loop would leave queued (0: none).
  using TypeWindowHook = TypeMessageCode (*)(TypePanelID panelID, const char* label, const char* context);
  static TypeWindowHook windowHook;

  // Opens window `panel` above the open ones and returns once it has closed.
  void OpenWindow(TypePanelID panel) { OpenDialog(panel, nullptr, nullptr); }
  // A message dialog (notice 1335, OK/Cancel 1338, Yes/No 1342, progress 1346, wait 1349, help
  // 1328) with its title and text, string-table keys or texts shown as they are.
  void OpenDialog(TypePanelID panel, const char* label, const char* context);

  // The message dialogs, shown with the queue empty so that their answer is the next code.
  void Notice(const char* title, const char* text);
  int Ask(const char* title, const char* text);
  // Runs `job` while the wait dialog shows `text`.
  void Wait(TypeMessageCode job, const char* text);
  // The help window with the texts of `keys` one after the other, up to the first empty one
  // (the tables of dialogs leave their unused slots empty).
  void ShowHelp(const char* title, std::initializer_list<const char*> keys);
  void ShowHelp(const char* title, std::span<const char* const> keys);

  // A medium of the query governor alone: its agent and server, the server's product, no client.
  int IsGovernorMedium();
  // The warnings that an object the choices call for is to be created neither now nor before
  // (the instance, the administration server, the link-file manager), each asked while the
  // object is not `chosen(its type)`: 1 when the user stays to create it.
  int StaysForUncreated(const std::function<int(TypeInstance)>& chosen);

  // What follows an owner's name when it changes: a value the installer proposed from the name
  // and the user left as it was (the home directory, a generated service name) is proposed
  // anew from the name; one the user typed stays. The last proposal of each item is noted.
  void NoteProposal(TypePanelID item, const char* text) { proposals[item] = text ? text : ""; }
  int IsProposal(TypePanelID item, const char* text) const;

  // Shows a protocol's failed check; answers `passed`.
  int ProtocolChecked(int passed, QZ3IProtocol& protocol);
  // The protocol checks of `object` (QZ3IInstance::VerifyProtocols), its first refusal shown.
  int VerifyProtocols(QZ3IInstance& object, const char* service, const char* port, const TypeIpxValues* ipx,
                      const char* nodePort);

  // The scan of the machine and the medium, behind the wait dialog.
  void PrepareSystem();
  void LayoutInstallWindow();
  // Confirmed: the values committed, the log started, every task's command prepared.
  void StartRun();
  // One task of the run (QZ3ITaskRunner), its command under the progress dialog.
  void ExecuteCommand();
  // The status written to the log, the log ended, the exit status and last line of the run.
  void EndRun(const TypeVString& status);
  // The status window's text: what the run did, or what the removal took back.
  TypeVString RunStatus();

  // The removal of a receipt's run, from the remove window: planned from a run's start, then
  // confirmed and run one step a NextTask under the progress dialog, to the outcome and the
  // status window as a run; dropped, with nothing changed, when it is refused or not confirmed.
  QZ3IRemoval& BeginRemoval(const char* receipt);
  void StartRemoval();
  void RemoveNext();
  // The removal's tasks not taken back set aside, so that no clean-up undoes them, and the
  // removal forgotten.
  void DropRemoval();
  int IsRemoving() const { return removal.has_value() ? 1 : 0; }
  // Cancel in the progress dialog of a removal: the step that runs finishes, and the removal
  // stops after it.
  void StopRemovalAfterStep() { removalStop = 1; }
  // 1 once after a removal was planned: the scan that follows opens no install window by itself.
  int TakeAfterRemoval();
  // The start-up checks the caller: the exit status while nothing has run.
  void SetExitStatus(int status) { exitStatus = status; }
  // The hang-up or termination is being handled: nobody reads a dialog any more.
  int IsWindingUp() const { return windingUp; }

  // 1 when a call has posted a user-level error: the case that made it stops there, the
  // queued shut-down then ends the program.
  static int UserErrorPending() { return *GetErrorString() != '\0' ? 1 : 0; }

 private:
  friend class QZ3InstallerCases;  // the tests' entry to the cases

  // The loop of the innermost window, until it leaves or an unwinding passes it.
  void runLoop(SetupWindow& window);
  Step dispatch(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen);
  // The codes outside any window: the loop's own, the shut-down, the summary's opening.
  Step loopEvent(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen);
  // The running command's codes: the screen's poll logs its output, the progress dialog's Cancel
  // ends it, and its end leaves the progress dialog. Each may come once more after the end, in
  // the loop beneath, where it does nothing more.
  Step commandEvent(TypeMessageCode code);
  // A dialog's OK: every value typed into its input boxes passes the rule of the keyword that
  // records it, or an error names the first field that does not and what it accepts, and the
  // dialog stays open (Stay); otherwise OK goes on to its own case (Unhandled).
  Step ruleEvent(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen);

  void checkLibraryLinks();
  // The run's face: the command under the progress dialog, which Cancel or a hang-up ends.
  TypeMessageCode RunCommand(TypeTaskID task) override;
  int RunMeta(TypeMetaCode meta) override { return Meta(meta); }
  int IsEnding() override;
  // The removal's face: a step's command under the progress dialog, whose Cancel does not end it.
  TypeMessageCode RunStep(TypeTaskID task) override { return RunCommand(task); }
  int IsStopping() override { return IsEnding() || removalStop ? 1 : 0; }
  // The log of a run opened, with its first lines (the line naming the log: `where`'s text): 0
  // when it cannot be written.
  int openRunLog(const char* where = "L_SUMMARY_LOG");
  // The error stays pending: the queued shut-down ends the program after the run's end.
  int TakeError() override { return UserErrorPending(); }
  // The run's end: the notice of `text` and the status window.
  void finishRun(const char* heading, const TypeVString& words);
  // A hang-up or SIGTERM: the running command ends as by Cancel, then the program winds up.
  void windUp();

  int exitStatus = exitRefused;
  int runStarted = 0;  // the current run has taken its first task
  int runStopped = 0;  // it ended before its last task
  int runLogged = 0;   // it wrote the log
  int runActive = 0;   // between the confirmation and the run's status
  int windingUp = 0;   // the hang-up or termination is being handled

  int outcomeOwed = 0;  // the run's outcome is written again once its clean-up is done
  std::optional<QZ3IRemoval> removal;
  const char* runWords = nullptr;  // a removal's outcome words (a key); null: an installation's
  int removalStop = 0;             // Cancel asked the removal to stop after its step
  std::string removalStopped;      // why the removal stopped before its last step
  int afterRemoval = 0;            // a removal was planned since the last scan
  TypeVString lastWords;
  std::map<TypePanelID, std::string> proposals;  // the last value proposed for each item
};
