// The controller both installers derive from: boot-up, the lock, the nine instance objects,
// clean-up of a failed run, shut-down, the meta operations and the summary and status reports.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "config/QZ3IGVServer.h"
#include "config/QZ3IInstance.h"
#include "config/QZ3IProduct.h"
#include "config/QZ3IProtocol.h"
#include "control/QZ3IReport.h"
#include "define/QZ3IDefinition.h"
#include "define/QZ3IItem.h"
#include "system/QZ3IIO.h"
#include "system/QZ3ILog.h"
#include "system/QZ3ISystem.h"
#include "system/TypeHandle.h"

// One meta code: the instance type of the object it acts on and what it does.
struct TypeMetaOperation {
  enum Kind { Group, User, Password, Service, SecondService };
  TypeMetaCode code;  // the create code; the undo code is code + 29
  TypeInstance instance;
  Kind kind;
};

// An object that the product's tools create: the item that asks for it, its name in the
// summary, the tool that creates it (under the release directory) and the package carrying it.
struct TypeProductTool {
  TypePanelID create;
  const char* label;
  const char* tool;
  const char* package;
};

// An object whose owner must differ from the owners of up to three other objects.
struct TypeOwnerCollision {
  TypeInstance type;
  TypeInstance others[3];  // 0: none
};

// A range of setting tasks: the object whose settings they are (none for the global registry)
// and the kind of their command.
struct TypeSettingRange {
  enum class Kind { Configuration, Registry, Global };
  TypeTaskID first, last;  // last 0: to the end of the table
  QZ3IInstance* owner;
  Kind kind;
};

// An object that the product's tools create: its creation task, how it is started and stopped,
// and the command that drops it again (0: the task's own undo does), which a removal runs.
struct TypeObjectCreation {
  TypeInstance type;
  TypeTaskID task;
  TypeTaskID start;     // the task that starts it (its undo stops it); 0: none
  const char* running;  // below the owner's home: there while it runs
  TypeCommandCode drop;
};

class QZ3IReceipt;

// What a removal of one receipt would do: the lines of what it takes back (newest first), why it
// is refused, what it keeps; the tasks it undoes, newest first.
struct TypeRemovalPlan {
  std::vector<std::string> takesBack;
  std::vector<TypeTaskID> takesBackTask;  // the task of each line of takesBack
  std::vector<std::string> refusals;
  std::vector<std::string> kept;
  std::vector<TypeTaskID> tasks;
  int nothingLeft = 0;  // the receipt was taken back whole already
  int gone = 0;         // things of the receipt that are gone already (removed by hand)
};

class QZ3IControl : public QZ3IDefinition {
 public:
  // The directory beside the installer's directory that marks the installation medium.
  static constexpr const char* mediumMarker = "qz3medium";
  static constexpr const char* lockFile = "/tmp/.qz3inst.lck";
  static constexpr const char* logFile = "/tmp/qz3setup.log";
  static constexpr const char* oldLogFile = "/tmp/qz3setup.log.old";  // the previous run's log
  static constexpr const char* responseFile = "/tmp/.qz3inst.rsp";
  static constexpr const char* releaseDirectory = "/usr/ZALqz3/V6.1";

  QZ3IControl() = default;
  ~QZ3IControl() = default;

  void BootupSystem();
  void InitializeSystem();
  // The tasks and the objects as a run starts (InitializeSystem without the panels' values):
  // a removal is planned from there.
  void ResetRun();
  void ShutdownSystem();
  void CleanupSystem();
  // The undo steps that failed since the counts were last reset (ResetErrorCount); each such
  // task stays to be undone.
  static int GetUndoFailures() { return undoFailures; }
  // Marks to be undone the task whose command was ended from outside: it may have done its
  // work whole, in part or not at all, so a failure of its undo is logged but not counted.
  static void UndoEndedTask(TypeTaskID task);

  // Makes a hang-up of the terminal, SIGTERM and a closed standard output (SIGPIPE) set the
  // interrupted flag (QZ3IMessage), which each program answers by winding its run up as a
  // Cancel would. A second signal only sets it again: the clean-up it started is not cut short.
  // A hang-up or closed output ignored when the program started (nohup) stays ignored.
  static void CatchTermination();

  static int IsCDROMRunning() { return isCDROMRunning; }
  // The parent of the installer's directory, ending in "/": of the current directory, or of the
  // program's own when only that one lies on the medium. The default installation source.
  static const char* GetMediumPath() { return mediumPath.Print(); }
  // The package directory as given, ending in "/": the package file names follow it at once.
  // Empty stays empty.
  static std::string SourceDirectory(std::string directory);
  int IsSystemLocked();
  // Takes the lock unless another installer holds it: 1 when this process holds it now. Of two
  // installers started together one runs.
  int TakeLock();
  // Takes the lock: 1 when this process created the lock file or took over one that no
  // running installer holds, 0 when another holds it.
  int LockSystem();
  void UnlockSystem();

  // Starts the counts of a run afresh: its errors and its failed undo steps (and forgets the
  // task ended from outside).
  static void ResetErrorCount();
  static void IncrementErrorCount();
  static int GetErrorCount();

  // Runs the operation of a meta code; metaSucceeded or metaFailed.
  int Meta(TypeMetaCode code);
  static constexpr int metaSucceeded = 0;
  static constexpr int metaFailed = 16;
  static constexpr TypeMetaCode noMeta = -1;      // a task without a meta operation
  static constexpr TypeMetaCode undoOffset = 29;  // an undo code is its create code plus this

  // The source checked before any change, once the tasks are planned: 1 when every package
  // file to be installed is in the installation source and readable, else 0 with the message
  // (the source and the missing files) in GetSourceMessage.
  int VerifyPackageFiles();
  // 1 when every object asked for has the tool that creates it installed or to be installed;
  // else 0 with the message naming the object, the tool and its package.
  int VerifyProductTools();
  // 1 when every program that a planned task starts (not hidden) outside the release directory
  // (whose tools the run's packages bring) is an executable file at the absolute path the task
  // names, the installer's helpers among them; else 0 with the message naming each that is not.
  int VerifyHelperPrograms();
  char* GetSourceMessage() { return sourceMessage.Print(); }
  static constexpr int productToolRows = 3;
  static const TypeProductTool productTool[productToolRows];

  char* PrepareSummary();
  char* PrepareStatus();
  // What the planned tasks will do, for programs to read: the packages to install and to
  // remove and those installed that stay, the groups, users and TCP/IP services of each object
  // (to be created or existing), the objects with their choices, and the settings. Never a
  // password.
  nlohmann::ordered_json PlanDocument();

  // The receipt of a run that changed the system and kept what it made (completed, or
  // incomplete): what it made with what is needed to take it back, in QZ3IReceipt::directory;
  // the log says where, or why it could not be written. A failed run, undone, writes none.
  // 1 when written.
  int WriteReceipt(int status, const char* program);
  nlohmann::ordered_json ReceiptDocument(int status, const char* program);
  // Notes, as a run starts, which of the product's directories exist (those it makes are its
  // own) and the machine's registry variables (a removal sets them back).
  static void NoteMachineBefore();
  static constexpr const char* globalRegistry = "/var/qz3/v61/default.env";
  // The files below a home (relative paths), or null when there are more than homeFilesListed.
  static nlohmann::ordered_json HomeFiles(const char* home);
  static constexpr std::size_t homeFilesListed = 5000;
  // The receipt named (a name in QZ3IReceipt::directory or a path), or the newest when none is:
  // 1 when it was read; else 0 with the text saying why.
  int ReadReceipt(const char* given, QZ3IReceipt& receipt, std::string& why);
  // Plans the removal of what the receipt's run made and has not been taken back: the objects
  // configured from it (every value checked before it names anything), its tasks set to be
  // undone with their undo steps, the refusals (a package a later run uses, a group that is the
  // primary group of another user, an instance with other databases than the sample) and what
  // is kept (a home with files that the run did not put there). Needs the system initialised
  // and the packages listed. 0 when the receipt does not hold what a run writes.
  int PlanRemoval(QZ3IReceipt& receipt, TypeRemovalPlan& plan);
  // Runs the meta operation of a planned task's undo step (an account or a service entry taken
  // back), with every account command logged: 1 when it succeeded.
  int RemoveMeta(TypeMetaCode meta);
  // After a removal took back all its receipt's run made: the product's directories that run
  // made, removed when nothing of the product is left in them (no package; no instance and no
  // registry value), and the registry files it made, removed when they are empty.
  void RemoveProductDirectories(const QZ3IReceipt& receipt);
  // The product's directories that a run may make; those missing before it are its own. The
  // same for the registry's files, which the product's tools make in a directory that may have
  // been there before.
  static const std::array<const char*, 2>& productDirectories();
  static const std::array<const char*, 2>& registryFiles();
  static constexpr int objectCreationRows = 6;
  static const TypeObjectCreation objectCreation[objectCreationRows];
  // The outcome of a run beside its log, for programs to read (the same form as the check's
  // document): the program, the response file read (nullptr: none), the times, each task the
  // run took on with its status and time, and the exit status. Written to outcomeFile afresh
  // under a fresh name, then renamed over the old one (never through a link), root's, mode
  // 0600; the log says where, or why it could not be written. 1 when written. Written again
  // after the run's clean-up, it keeps the run's end time.
  // A removal gives its own outcome's words (a key).
  int WriteOutcome(int status, const char* program, const char* response, const char* words = nullptr);
  static constexpr const char* outcomeFile = "/tmp/qz3setup.json";
  // The run's start, for the outcome (StartLog notes it), and one task's start and duration.
  static void NoteRunStart();
  static void NoteTaskTime(TypeTaskID task, double started, double seconds);

  static constexpr int settingRangeRows = 7;
  static const TypeSettingRange settingRange[settingRangeRows];

  // The exit statuses of a run, the same for both installers.
  static constexpr int exitCompleted = 0;   // every task succeeded, or nothing was to be done
  static constexpr int exitRefused = 1;     // refused before any change
  static constexpr int exitFailed = 2;      // failed; what it had done was undone where its undo steps succeeded
  static constexpr int exitIncomplete = 3;  // completed, but tasks failed that let the run go on
  // The status of a run: refused unless a task was started, failed when it ended before its
  // last task, else by the error count.
  static int RunOutcome(int started, int stopped);
  // The key of the outcome's words for `status`, as the log's end and the last line give them.
  static const char* OutcomeWords(int status);
  // The last line of a run: its outcome in words and where its log is (or that none was
  // written), with the line end. Expanded before the shut-down empties the string table.
  // A removal gives its own outcome's words (a key).
  char* LastLine(int status, int logged, const char* words = nullptr);
  // The tasks that are done and stay so (at least as many as when the log ended): the failure
  // rule marked them neither to be undone nor cancelled, as a failure undoes only its own group.
  static int KeptTasks();
  // Opens the log of a run, the previous one kept as oldLogFile, and writes its first lines: the
  // installer's version and the host, and a lock taken over. 1 when it is open; otherwise the
  // error that SpoolOn posted is pending.
  int StartLog();
  // Ends the log of a run with the outcome and the time, and closes it.
  // A removal gives its own outcome's words (a key).
  void EndLog(int status, const char* words = nullptr);
  // What the run does now that a signal asked it to end, naming the signal ("SIGTERM"); a
  // removal gives its own text's key.
  char* SignalledNotice(const char* key = "L_RUN_SIGNALLED");
  // This process was let run: it holds the lock, or none could be made (a full /tmp).
  static int HasRun() { return hasRun; }
  // A task's command or operation has started: the system may have changed. Until then the
  // run has changed nothing.
  static void MarkSystemChanged() { systemChanged = 1; }
  static int IsSystemChanged() { return systemChanged; }
  // Whether the shut-down removes the response file: only a run that was let run and may have
  // changed the system (the file holds passwords); one that ends before any change keeps the
  // administrator's file to be corrected and run again. A run that reads a file given by path
  // removes neither that file (the administrator's) nor responseFile (not its own).
  static int RemovesResponseFile() { return hasRun && systemChanged && !responseGiven; }
  // 1: the run reads a response file given by path instead of responseFile.
  static void SetResponseGiven(int given) { responseGiven = given; }

  // The choices that a run carried out, as a response file that the unattended installer
  // accepts: a heading with the date and host, then one keyword a line in the order of the
  // response table. Passwords are never written: each stands commented out, to be filled in.
  TypeVString RecordResponses();
  // Writes them to `path`, created afresh (never through a link), root's, mode 0600: 1 when
  // written, else 0 with the reason in `why`.
  int WriteRecordedResponses(const char* path, TypeVString& why);
  static constexpr const char* recordedResponseFile = "/root/qz3setup.rsp";

  // The IPX/SPX set-up that the items `items` hold, as both installers check it; the texts
  // point into the panel values and stay valid until one of them changes.
  TypeIpxValues GetIpxValues(const TypeIpxItems& items) {
    // clang-format off
    return {GetValue(items.socket), GetValue(items.server), GetValue(items.object),
            IsSelected(items.registerIPX), GetValue(items.user), GetValue(items.password)};
    // clang-format on
  }

  static constexpr int ownerCollisionRows = 4;
  static const TypeOwnerCollision ownerCollision[ownerCollisionRows];
  // 1 when `name` is the owner of one of the objects whose owner an object of `type` must not
  // share; `ownerOf(other type)` gives that object's owner name as the caller knows it.
  template <typename F>
  static int CollidesWithOwner(TypeInstance type, const TypeVString& name, F ownerOf) {
    for (const TypeOwnerCollision& row : ownerCollision) {
      if (row.type != type) continue;
      for (TypeInstance other : row.others) {
        if (other == 0) continue;
        TypeVString owner(ownerOf(other));
        if (owner.IsNotNull() && owner == name) return 1;
      }
    }
    return 0;
  }

  static constexpr int metaRows = 29;
  static const TypeMetaOperation metaOperation[metaRows];

  static QZ3ILog Log;
  static QZ3IInstance Instance;
  static QZ3IInstance InstanceUDF;
  static QZ3IInstance AdminServer;
  static QZ3IInstance FileRef;
  static QZ3IInstance TLV;
  static QZ3IInstance GVAgent;
  static QZ3IGVServer GVServerUse;
  static QZ3IInstance GVServerNew;
  static QZ3IInstance GVServerUDF;

 protected:
  QZ3IIO io;
  QZ3ISystem system;
  QZ3IProtocol protocol;
  QZ3IProduct product;
  QZ3IReport report;
  TypeVString sourceMessage;

  // The nine instance objects in the order of their types.
  static QZ3IInstance* const instances[QZ3IInstance::instanceObjectRows];

 public:
  // The instance object of `type` (1 to 9).
  static QZ3IInstance& GetInstance(TypeInstance type) { return *instances[type - 1]; }
  // The nine instance objects in the order of their types.
  static std::span<QZ3IInstance* const> Instances() { return instances; }
  // The row of the per-object table of one of the nine objects.
  static const TypeInstanceObject& objectRow(const QZ3IInstance& o);

 private:
  // The nine objects as a run starts, and the accounts of the run forgotten.
  void resetObjects();
  void logBlock(const char* command, const char* output, int failed, int status, const TypeVString& elapsed);
  void groupBlock(QZ3ISecurity& owner);
  void userBlock(QZ3IInstance& o);
  void tcpBlock(QZ3IProtocol& p, const char* heading);
  void ipxBlock(QZ3IProtocol& p);
  void authenticationLines(QZ3IInstance& o);
  void settingBlock(TypeTaskID first, TypeTaskID last, QZ3IInstance& owner);
  void statusUser(QZ3IInstance& o);
  void statusSettings(TypeTaskID first, TypeTaskID last);
  void statusTask(TypeTaskID task, const char* key = nullptr);
  // The line of a package or documentation task that the choices ask for but that does not run
  // itself: "not available" here, or under its own label the line of the task that does its
  // work (in the status report, once that task was reached).
  void packageLine(TypeTaskID task, int summary);
  // 1 when the choices ask, with `status` (0: install or remove), for a task of the package
  // range that is not available here.
  int anyUnavailable(TypeStatus status);
  // The parts of the summary and of the status report, in their order.
  void summaryPackages();
  void summaryProtocols(QZ3IInstance& o);
  void summaryDatabase();
  void summaryServers();
  void summaryGovernor();
  void statusTcp(QZ3IInstance& o, TypeTaskID configuration);
  void statusDatabase();
  void statusServers();
  void statusGovernor();
  // The parts of the recorded response file: its heading; the COMP lines; the value of an
  // object's keyword, empty when the object was not set up or the value is not recorded (a
  // password, a port that qz3rspsetup does not take: their comment lines go to `text`); the
  // object whose keyword `code` is, or none.
  std::string recordHeading();
  void recordComponents(std::string& text, const char* keyword);
  TypeVString recordObjectValue(std::string& text, const TypeResponseProperty& row);
  static QZ3IInstance* recordedObject(TypeResponseCode code);

  TypeVString lastLine;  // buffer of LastLine
  // The undo forms of the tasks to be undone, from the task mapping, the product and the objects.
  void prepareUndoCommands();
  // What a removal's step takes back, in words; empty for a step that shows nothing.
  TypeVString removalLine(TypeTaskID task);
  static int removing;  // a removal runs: every account command is logged

  static int totalErrors;
  static int undoFailures;      // see GetUndoFailures
  static int keptAtEnd;         // the tasks done and kept when the log ended, see KeptTasks
  static TypeTaskID endedTask;  // see UndoEndedTask; 0 for none
  static int isCDROMRunning;
  static TypeVString mediumPath;  // see GetMediumPath
  // 1 when the medium's marker directory is in `parent` or one level above it.
  static int isMediumBeside(const TypeVString& parent);
  static int isSystemLocked;       // this process created the lock file
  static int hasRun;               // this process was let run (LockSystem answered 1)
  static int systemChanged;        // see MarkSystemChanged
  static int responseGiven;        // see SetResponseGiven
  static int staleLockTaken;       // the lock file was found without a holder and taken over
  static TypeDescriptor lockHeld;  // the open lock file, with the kernel lock on it
};
