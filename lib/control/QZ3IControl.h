// The controller both installers derive from: boot-up, the lock, the nine instance objects,
// clean-up of a failed run, shut-down, the meta operations and the summary and status reports.
#pragma once

#include <string>

#include "base/QZ3IIO.h"
#include "base/QZ3ILog.h"
#include "base/QZ3IReport.h"
#include "base/QZ3ISystem.h"
#include "config/QZ3IGVServer.h"
#include "config/QZ3IInstance.h"
#include "config/QZ3IProduct.h"
#include "config/QZ3IProtocol.h"
#include "define/QZ3IDefinition.h"

// One meta code: the instance type of the object it acts on and what it does.
struct TypeMetaOperation {
  enum Kind { Group, User, Password, Service, SecondService };
  TypeMetaCode code;  // the create code; the undo code is code + 29
  TypeInstance instance;
  Kind kind;
};

class QZ3IControl : public QZ3IDefinition {
 public:
  // The directory beside the installer's directory that marks the installation medium.
  static constexpr const char* mediumMarker = "qz3medium";
  static constexpr const char* lockFile = "/tmp/.qz3inst.lck";
  static constexpr const char* logFile = "/tmp/qz3setup.log";
  static constexpr const char* responseFile = "/tmp/.qz3inst.rsp";
  static constexpr const char* releaseDirectory = "/usr/ZALqz3/V6.1";

  QZ3IControl() = default;
  ~QZ3IControl() = default;

  void BootupSystem();
  void InitializeSystem();
  void ShutdownSystem();
  void CleanupSystem();

  static int IsCDROMRunning() { return isCDROMRunning; }
  // The package directory as given, ending in "/": the package file names follow it at once.
  // Empty stays empty.
  static std::string SourceDirectory(std::string directory);
  int IsSystemLocked();
  // Takes the lock unless another installer holds it: 1 when this process holds it now. The
  // lock file is created exclusively, so of two installers started together one runs.
  int TakeLock();
  // Takes the lock: 1 when this process created the lock file, 0 when another holds it.
  int LockSystem();
  void UnlockSystem();

  static void ResetErrorCount();
  static void IncrementErrorCount();
  static int GetErrorCount();

  // Runs the operation of a meta code; metaSucceeded or metaFailed.
  int Meta(TypeMetaCode code);
  static constexpr int metaSucceeded = 0;
  static constexpr int metaFailed = 16;
  static constexpr TypeMetaCode noMeta = -1;      // a task without a meta operation
  static constexpr TypeMetaCode undoOffset = 29;  // an undo code is its create code plus this

  char* PrepareSummary();
  char* PrepareStatus();

  // The exit statuses of a run, the same for both installers.
  static constexpr int exitCompleted = 0;   // every task succeeded, or nothing was to be done
  static constexpr int exitRefused = 1;     // refused before any change
  static constexpr int exitFailed = 2;      // failed, and what the run had done was undone
  static constexpr int exitIncomplete = 3;  // completed, but tasks failed that let the run go on
  // The status of a run: refused unless a task was started, failed when it ended before its
  // last task, else by the error count.
  static int RunOutcome(int started, int stopped);
  // The last line of a run: its outcome in words and where its log is (or that none was
  // written), with the line end. Expanded before the shut-down empties the string table.
  char* LastLine(int status, int logged);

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

 protected:
  // The nine instance objects in the order of their types.
  static QZ3IInstance* const instances[QZ3IInstance::instanceObjectRows];

 public:
  // The instance object of `type` (1 to 9).
  static QZ3IInstance& GetInstance(TypeInstance type) { return *instances[type - 1]; }
  // The row of the per-object table of one of the nine objects.
  static const TypeInstanceObject& objectRow(const QZ3IInstance& o);

 private:

  void logBlock(const char* command, const char* output, int failed, const TypeVString& elapsed);
  void groupBlock(QZ3ISecurity& owner);
  void userBlock(QZ3IInstance& o);
  void tcpBlock(QZ3IProtocol& p, const char* heading);
  void ipxBlock(QZ3IProtocol& p);
  void authenticationLines(QZ3IInstance& o);
  void settingBlock(TypeTaskID first, TypeTaskID last, QZ3IInstance& owner);
  void statusUser(QZ3IInstance& o);
  void statusSettings(TypeTaskID first, TypeTaskID last);
  void statusTask(TypeTaskID task, const char* key = nullptr);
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

  TypeVString lastLine;  // buffer of LastLine

  static int totalErrors;
  static int isCDROMRunning;
  static int isSystemLocked;  // this process created the lock file
  static int hasRun;          // this process was let run (LockSystem answered 1)
};
