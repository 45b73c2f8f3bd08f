// The unattended installer: one object runs the whole installation from the response file
// through the message queue, from boot-up to shut-down.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/QZ3IControl.h"
#include "control/QZ3IReceipt.h"
#include "control/QZ3IRemoval.h"
#include "control/QZ3ITaskRunner.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "system/QZ3IShell.h"

class ResponseFile;
class keyword;

class QZ3Installer : public QZ3IControl, private QZ3ITaskRunner::Face, private QZ3IRemoval::Face {
 public:
  // Builds the controller, posts 1 and runs the message loop until the run is over. `file`:
  // the response file given by path, held to the same rules as responseFile and never removed;
  // nullptr reads responseFile.
  explicit QZ3Installer(const char* file = nullptr);
  // The check of qz3rspcheck: reads `file` and verifies and plans as the run does, printing
  // every problem and the summary, but takes no lock, writes no log and runs no task. With
  // `asJson` it prints nothing but one JSON document: the file, its problems, the plan and
  // the exit status.
  enum class Output { Text, Json };
  QZ3Installer(const char* file, Output output);
  // qz3rspsetup --remove: takes back what the run of `receipt` (a name in the receipts'
  // directory or a path; nullptr: the newest) made, newest first, under the lock and with the
  // log of a run, marking in the receipt what is taken back. With `planOnly` (qz3rspcheck
  // --remove) it prints what it would take back, keep and refuse, changing nothing; `asJson`
  // prints that as one JSON document.
  struct Removal {};
  QZ3Installer(Removal, const char* receipt, bool planOnly = false, Output output = Output::Text);
  QZ3Installer(const QZ3Installer&) = delete;
  QZ3Installer& operator=(const QZ3Installer&) = delete;

  // The shell through which every task command runs.
  static QZ3IShell command;

  // The status of the run (QZ3IControl's exit statuses), once the constructor has returned.
  int GetExitStatus() const { return exitStatus; }
  // The check's statuses: qz3rspsetup would go ahead with the file here, or it would not.
  static constexpr int checkPassed = 0;
  static constexpr int checkFailed = 1;
  // Gives the setting tasks (configuration parameters and registry variables: 2000 to 2223,
  // and 2224 to the end) the statuses their items yield; every other task keeps its own.
  static void PrepareSettingStatuses();

 private:
  // The codes of this program's loop: on Code::Draw the interactive program draws its window,
  // this one verifies and plans.
  static constexpr TypeMessageCode bootUp = Code::BootUp;
  static constexpr TypeMessageCode verify = Code::Draw;
  static constexpr TypeMessageCode startUp = Code::Start;
  static constexpr TypeMessageCode shutDown = Code::ShutDown;
  static constexpr TypeMessageCode leave = Code::Leave;
  static constexpr TypeMessageCode nextTask = Code::NextTask;

  // Registers a protocol set-up under its object's name once.
  static void registerProtocol(QZ3IProtocol& protocol, const char* name);
  // 1 when the response file asks for a query-governor server rather than the agent.
  int isGovernorServer();
  static std::string upper(const char* text);

  void handleEvent();
  // The caller's checks and the lock, then the system prepared and the response file applied.
  void start();
  // 1 when the response file could be read.
  int prepareSystem();
  // The second reading of the response file: its values set on the items, one step a part.
  void initializeSystem();
  void setInstallationSource(ResponseFile& file);
  void selectProducts(ResponseFile& file);
  void selectComponents(ResponseFile& file);
  void setDatabaseInstance();
  void setAuthentication(ResponseFile& file);
  void setFencedUser();
  void setAdministrationServer();
  void setLinkFileManager();
  void setQueryGovernor();
  // Owners, names and ports verified, one step an object, then the tasks planned.
  void verifySystem();
  void verifyDatabaseInstance(const TypeVString& owner);
  void verifyAdministrationServer(const TypeVString& admin);
  void verifyLinkFileManager(const TypeVString& fileRef);
  TypeVString fencedUserName();
  void verifyQueryGovernor(const TypeVString& governor);
  void planTasks();
  // Before any change: every package file to install is in the source and readable, every
  // instance, administration server or link-file manager named has its product's tools, and
  // every program that a task starts from outside the product can be started where it lies.
  void verifySource();
  // A failed check counts an error; 1 when the reading, verification and planning go on.
  int goesOn() const { return GetErrorCount() == 0 || checking; }
  // The check's own ending: the checks it could not make, and its last line.
  void finishCheck();
  // The check's notes on what it could not read, printed before its last line.
  void noteUnchecked();
  // A problem or warning of the check's JSON document.
  struct Problem {
    std::string id;  // the message identifier ("QZI1262E"); empty when the text has none
    std::string text;
    std::string accepts;  // what the rule accepts; empty when no rule refused the value
    std::vector<std::pair<int, std::string>> lines;
  };
  // One problem that the check found, for its JSON document (or a warning, into `list`): the
  // message (a key or a text that begins with its identifier), what the value's rule accepts
  // ("" when no rule refused it) and the response-file lines (number, keyword) it concerns.
  void noteProblem(const char* given, const std::string& accepts = "",
                   std::vector<std::pair<int, std::string>> lines = {}, std::vector<Problem>* list = nullptr);
  // The check's JSON document on standard output (before the shut-down empties the tables).
  void printDocument();
  void prepareTasks();
  // One task of the run (QZ3ITaskRunner), its command in the foreground.
  void executeCommand();
  // The run's face: the command waited for, which a hang-up or SIGTERM ends.
  TypeMessageCode RunCommand(TypeTaskID task) override;
  int RunMeta(TypeMetaCode meta) override { return Meta(meta); }
  int IsEnding() override;
  // The error goes to the terminal and the log.
  int TakeError() override { return reportUserError(); }
  // Writes one notice to the log: the heading of `title`, then `label` as a key's text or,
  // when it is no key, literally; it is never used as a format.
  void displayMessage(const char* title, const char* label);

  // The text, then an empty line, 79 "=" and an empty line: one write to the log.
  void ruleBlock(const TypeVString& text);
  // 1 when the file was read; otherwise the reason is logged with "QZI1260E".
  int readResponseFile(ResponseFile& file);
  // One keyword of the first reading: its response status, line and item value, or a notice.
  void applyKeyword(const ResponseFile& file, const keyword& k);
  // "line: text" of a response-file line for a notice, a password's value as asterisks.
  TypeVString responseLine(const ResponseFile& file, int line, TypePanelID reference);
  // The line of a keyword whose value was refused, and what its rule accepts (`asWords`: a
  // value passed to a command as words, which takes no blank or pattern).
  TypeVString refusedLine(const ResponseFile& file, const keyword& k, TypePanelID reference, int asWords);
  // What the rule of `k` accepts when it refused the value (or the value is passed as words);
  // empty when the rule took it.
  TypeVString acceptedBy(const ResponseFile& file, const keyword& k, int asWords);
  // Selects a check or radio item, or clears it.
  void setItem(TypePanelID item, int on);
  // An item that a verification reads, and the message keys of the refusals its value can cause
  // (blank-separated).
  struct Concern {
    TypePanelID item;
    const char* keys;
  };
  // A failed verification counts an error and shows `message`, followed by the response-file
  // lines that gave the values it concerns; a passed one shows it as a notice when `notice` is
  // set, there is a message and nothing was refused so far (a refused run does nothing).
  void verified(int passed, const char* message, int notice, std::initializer_list<Concern> concerns = {});
  struct Source;
  // The lines that gave the values of the items whose keys hold the message, in file order.
  std::vector<const Source*> concernedLines(const char* key, std::initializer_list<Concern> concerns);
  // The text of a refusal: the message, then the lines of the items whose keys hold it.
  TypeVString refusal(const char* message, std::initializer_list<Concern> concerns);
  // The full owner verification from the items of the owner's dialog.
  int verifyOwner(QZ3IInstance& object, const TypeOwnerItems& owner);
  int verifyTCP(QZ3IProtocol& protocol, const char* service, const char* port, TypePanelID serviceItem,
                TypePanelID portItem);
  int verifyIPX(QZ3IProtocol& protocol, const TypeIpxItems& items);
  // A protocol check's outcome shown as verified() shows it, with the items it concerns.
  void tcpVerified(int passed, QZ3IProtocol& protocol, TypePanelID serviceItem, TypePanelID portItem);
  void ipxVerified(int passed, QZ3IProtocol& protocol, const TypeIpxItems& items);
  // 1 (error counted, "QZI1657E" shown) when `name`, the owner of an object of `type`, is
  // the owner the response file gives an object that may not share it.
  int collides(TypeInstance type, const TypeVString& name);
  // Writes the status report and ends the log; the run then shuts down.
  void finishLog();
  // A user-level error posted since the last call: its text goes to the terminal and, where it
  // can be written, the log; the run counts as failed. 1 when there was one.
  int reportUserError();
  // Clean-up, shut-down and the last line: the outcome in words and where the log is.
  void shutdown();
  // A hang-up or SIGTERM noticed: said in the log; before the first task the run ends at once,
  // after it the task under way ends as by the user.
  void windUp();

  // The removal's steps: the plan printed or run; its outcome; the last line.
  int runRemoval(QZ3IRemoval& removal);
  void printRemovalDocument(const QZ3IReceipt& receipt, const TypeRemovalPlan& plan);
  // The removal's face: each step's command in the foreground to its end; a signal stops the
  // removal before the next step.
  TypeMessageCode RunStep(TypeTaskID task) override;
  int IsStopping() override { return IsInterrupted() ? 1 : 0; }
  // The removal's last line: its outcome in words and where its log is.
  void endRemoval(const char* words);

  // Where each item's value came from: the response-file line that gave it, as "line: text"
  // with a password as asterisks; items the file did not give have no entry.
  struct Source {
    int line;
    std::string text;
    std::string keyword;  // as the line writes it
  };
  std::map<TypePanelID, Source> valueSource;
  // The owners' password hashes that the file gives, by keyword as the response table writes
  // it ("QZ3.PASSWORD_HASH"), beside their password keywords: the value and its line.
  struct GivenHash {
    std::string value;
    int line;
    std::string keyword;  // as the line writes it
  };
  std::map<std::string, GivenHash> passwordHashes;
  // Refuses every owner that the file gives both its password and its password hash, with
  // both lines; 1 when none is.
  int oneFormOfPassword(const ResponseFile& file);
  // The hash given for the owner whose password the item `passwordItem` holds; none: empty.
  std::string givenHash(TypePanelID passwordItem) const;
  // The items whose values the response file gave and the rules refused: a verification that
  // reads one of them (and finds it empty) reports nothing more, the refusal has been counted.
  std::set<TypePanelID> refusedItems;

  int started = 0;    // the first task has been taken: the system may have changed
  int stopped = 0;    // a failure or an error ended the run before its last task
  int logged = 0;     // this run writes the log
  int windingUp = 0;  // a hang-up or SIGTERM has been noticed
  int signalled = 0;  // and it ended the run
  int exitStatus = exitRefused;
  int checking = 0;                         // qz3rspcheck: nothing on the system is changed
  const char* responsePath = responseFile;  // the response file read
  bool trustedOnly = true;                  // read only when root's and private, as the run does
  // qz3rspcheck --json: the document replaces the text on standard output.
  bool asJson = false;
  int planned = 0;  // the tasks were planned: the document holds the plan
  std::vector<Problem> foundProblems;
  std::vector<Problem> foundWarnings;  // the warnings shown, without lines
  std::vector<std::string> notChecked;
};
