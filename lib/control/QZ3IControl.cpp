// The controller's life cycle: boot-up, lock, initialisation, clean-up, shut-down and the
// meta operations (see QZ3IControl.h); the reports are in QZ3IControlReport.cpp.
#include "control/QZ3IControl.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/QZ3ITimer.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3ITask.h"
#include "system/QZ3ICatalog.h"
#include "system/QZ3IShell.h"

// The process-wide objects, built in this order before main and destroyed in reverse after it.
QZ3ILog QZ3IControl::Log;
QZ3IInstance QZ3IControl::Instance;
QZ3IInstance QZ3IControl::InstanceUDF;
QZ3IInstance QZ3IControl::AdminServer;
QZ3IInstance QZ3IControl::FileRef;
QZ3IInstance QZ3IControl::TLV;
QZ3IInstance QZ3IControl::GVAgent;
QZ3IGVServer QZ3IControl::GVServerUse;
QZ3IInstance QZ3IControl::GVServerNew;
QZ3IInstance QZ3IControl::GVServerUDF;

QZ3IInstance* const QZ3IControl::instances[QZ3IInstance::instanceObjectRows] = {
    &Instance, &InstanceUDF, &AdminServer, &FileRef, &TLV, &GVAgent, &GVServerUse, &GVServerNew, &GVServerUDF};

const TypeInstanceObject& QZ3IControl::objectRow(const QZ3IInstance& o) {
  int i = 0;
  while (i + 1 < QZ3IInstance::instanceObjectRows && instances[i] != &o) ++i;
  return QZ3IInstance::instanceObject[i];
}

int QZ3IControl::totalErrors = 0;
int QZ3IControl::undoFailures = 0;
int QZ3IControl::keptAtEnd = 0;
TypeTaskID QZ3IControl::endedTask = 0;
int QZ3IControl::isCDROMRunning = 0;
TypeVString QZ3IControl::mediumPath;
int QZ3IControl::isSystemLocked = 0;
int QZ3IControl::hasRun = 0;
int QZ3IControl::systemChanged = 0;
int QZ3IControl::responseGiven = 0;
int QZ3IControl::staleLockTaken = 0;
TypeDescriptor QZ3IControl::lockHeld;

void QZ3IControl::BootupSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::BootupSystem()");
  // Long commands are cancelled through the progress dialog, never by the interrupt key;
  // the children inherit this.
  ::signal(SIGINT, SIG_IGN);
  const char* lang = std::getenv("LANG");
  if (!lang || !*lang) lang = "C";
  QZ3ITrace::String("lang", lang);
  SetLocaleType(std::strcmp(lang, "ja_JP.ujis") == 0 ? 2 : 0);
  QZ3ICatalog::LoadStringTable();
  system.Initialize();
  QZ3IProtocol::Initialize();

  // The medium is the one the installer itself lies on, wherever it was started from (from the
  // medium's install directory both are the same); a copy elsewhere, started from a medium's
  // directory, takes that one.
  QZ3IShell shell;
  TypeVString own = QZ3ICatalog::GetProgramDirectory().c_str();
  mediumPath = own.IsNotNull() ? shell.GetParentPath(own.Print()) : "";
  isCDROMRunning = own.IsNotNull() && isMediumBeside(mediumPath);
  if (!isCDROMRunning) {
    TypeVString cwd = shell.GetCurrentPath();
    mediumPath = shell.GetParentPath(cwd.Print());
    isCDROMRunning = isMediumBeside(mediumPath);
  }
  QZ3ITrace::String("mediumPath", mediumPath.Print());
  QZ3ITrace::Integer("isCDROMRunning", isCDROMRunning);
}

int QZ3IControl::isMediumBeside(const TypeVString& parent) {
  TypeVString beside, above;
  beside.Format("%s/%s", parent.Print(), mediumMarker);
  above.Format("%s/../%s", parent.Print(), mediumMarker);
  return QZ3IIO::IsDirectoryExist(beside.Print()) || QZ3IIO::IsDirectoryExist(above.Print()) ? 1 : 0;
}

void QZ3IControl::CatchTermination() {
  struct sigaction action {};
  action.sa_handler = [](int signal) { SetInterrupted(signal); };
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  // A closed standard output (an ssh session without a terminal that drops, a reader that has
  // gone) shows as SIGPIPE at the next write: the run winds up as after a hang-up, instead of
  // being killed with nothing undone. A hang-up or a closed output that the program was started
  // to ignore (nohup) stays ignored: the run goes on.
  for (int signal : {SIGHUP, SIGPIPE}) {
    struct sigaction inherited {};
    if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

void QZ3IControl::InitializeSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::InitializeSystem()");
  ResetTaskProperty();
  ClearPanelValue();
  resetObjects();
}

void QZ3IControl::ResetRun() {
  ResetTaskProperty();
  resetObjects();
}

void QZ3IControl::resetObjects() {
  for (const TypeInstanceObject& row : QZ3IInstance::instanceObject) GetInstance(row.type).Initialize(row.type);
  QZ3ISecurity::ResetRunGroups();
  QZ3ISecurity::ResetRunUsers();
}

void QZ3IControl::ShutdownSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::ShutdownSystem()");
  // The temporary files belong to the installer that ran: one that was refused because another
  // runs must not take that one's response file away, and one that changed nothing keeps it.
  if (RemovesResponseFile()) QZ3IIO::Remove(responseFile);
  if (hasRun) QZ3IIO::Remove("/tmp/.qz3inst.admin");
  ResetTaskProperty();
  ClearPanelValue();
  ClearMessage();
  ClearStringTable();
  for (QZ3IInstance* o : instances) o->Shutdown();
  product.Shutdown();
  QZ3IProtocol::Shutdown();
  system.Shutdown();
  UnlockSystem();
}

void QZ3IControl::CleanupSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::CleanupSystem()");
  product.CleanupInstall();
  // Only what the run did, marked to be undone by the failure rule, is undone. A failed task
  // stays failed: it did not do its work, and its undo would take away what was there before
  // the run (a package installed earlier, a user of the same name).
  prepareUndoCommands();

  // An undo step that fails leaves its task to be undone, is logged (what it left behind is
  // the user's to remove) and is counted for the run's last line, unless its task was ended
  // from outside; one that succeeds is not logged.
  for (TypeTaskID task = GetTaskPrevious(0); task != 0; task = GetTaskPrevious(task)) {
    if (GetTaskStatus(task) != TaskStatus::Undo) continue;
    QZ3ITrace::Integer("cleaning up taskID", task);
    const char* command = GetCommand(task);
    bool undone = true;
    if (!*command) {
      TypeMetaCode meta = GetMeta(task);
      QZ3ITrace::Integer("cleanup meta code", meta);
      if (meta != 0) undone = Meta(meta) == metaSucceeded;
    } else {
      QZ3ITrace::String("cleanup command", GetMaskedCommand(task));
      QZ3ITimer timer;
      timer.TimerOn();
      QZ3IShell shell;
      shell.Prepare(command, GetCommandArguments(task));
      // Undo steps run one after the other: a background start would leave its child behind.
      TypeExecution type = GetExecuteType(task);
      shell.Execute(type == QZ3IShell::executeBackground ? QZ3IShell::executeWait : type);
      undone = shell.GetExecuteStatus() == Outcome::Succeeded;
      if (!undone)
        logBlock(shell.GetMaskedCommand(), shell.GetExecuteOutput(), 1, shell.GetShellStatus(), timer.TimerOff());
    }
    if (undone) {
      SetTaskStatus(task, TaskStatus::Undone);
      continue;
    }
    QZ3ITrace::Log("undo failed: the task stays to be undone");
    if (task != endedTask) ++undoFailures;
  }
}

void QZ3IControl::UndoEndedTask(TypeTaskID task) {
  SetTaskStatus(task, TaskStatus::Undo);
  endedTask = task;
}

std::string QZ3IControl::SourceDirectory(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

int QZ3IControl::IsSystemLocked() {
  int rc = QZ3IIO::IsExist(lockFile);
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3IControl::LockSystem() {
  QZ3ITrace::Scope trace("QZ3IControl::LockSystem()");
  // The file is created exclusively and never through a planted link, and held with a kernel
  // lock on the open file, which the kernel drops however its holder ends: a file that nobody
  // holds was left by an installer no longer running, and is taken over. Of two installers
  // started together exactly one holds it, and only that one ever removes it.
  for (int attempt = 0; attempt < 8; ++attempt) {
    TypeDescriptor fd(::open(lockFile, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    int created = fd ? 1 : 0;
    if (!created) {
      QZ3ITrace::Integer("errno", errno);
      if (errno != EEXIST) {
        // A lock that cannot be made for another reason (a full /tmp) does not stop the run,
        // but the lock this process did not make is never removed; a planted link does.
        hasRun = errno != ELOOP;
        return hasRun;
      }
      fd.reset(::open(lockFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      if (!fd && errno == ENOENT) continue;  // released in between: made afresh
      if (!fd) return hasRun = 0;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return hasRun = 0;  // another installer holds it
    // Only the lock on the file now at the path counts: the holder may have removed the file
    // after this process opened it.
    // clang-format off
    struct stat held {}, now {};
    // clang-format on
    if (::fstat(fd.get(), &held) != 0 || ::lstat(lockFile, &now) != 0 || held.st_ino != now.st_ino ||
        held.st_dev != now.st_dev)
      continue;
    if (!S_ISREG(held.st_mode)) return hasRun = 0;
    staleLockTaken = !created;
    QZ3ITrace::Integer("staleLockTaken", staleLockTaken);
    lockHeld = std::move(fd);
    isSystemLocked = 1;
    hasRun = 1;
    return 1;
  }
  return hasRun = 0;
}

void QZ3IControl::UnlockSystem() {
  // Removed while still held: an installer waiting for it then finds no file, or a new one.
  if (isSystemLocked) QZ3IIO::Remove(lockFile);
  lockHeld.reset();
  isSystemLocked = 0;
  hasRun = 0;
  systemChanged = 0;
}

void QZ3IControl::ResetErrorCount() {
  totalErrors = 0;
  undoFailures = 0;
  keptAtEnd = 0;
  endedTask = 0;
  QZ3ITrace::Integer("totalErrors", totalErrors);
}

void QZ3IControl::IncrementErrorCount() {
  ++totalErrors;
  QZ3ITrace::Integer("totalErrors", totalErrors);
}

int QZ3IControl::GetErrorCount() {
  QZ3ITrace::Integer("totalErrors", totalErrors);
  return totalErrors;
}

void QZ3IControl::logBlock(const char* command, const char* output, int failed, int status,
                           const TypeVString& elapsed) {
  TypeVString time = elapsed;
  TypeVString minutes = time.Token(':');
  TypeVString seconds = time;
  // The command has ended: its whole block in one write.
  TypeVString block = ExpandString("L_LOG_COMMAND");
  block += "\n";
  block += command ? command : "";
  block += "\n\n";
  block += ExpandString("L_LOG_OUTPUT");
  block += output ? output : "";
  if (failed)
    block += ExpandString("L_LOG_TERMINATE_FAILURE", status);
  else
    block += ExpandString("L_LOG_TERMINATE_SUCCESS");
  block += ExpandString("L_LOG_ELAPSE_TIME", minutes.Print(), seconds.Print());
  TypeVString rule;
  block += "\n";
  block += rule.Repeat('=', 79);
  block += "\n\n";
  Log.Log(block.Print());
}

int QZ3IControl::Meta(TypeMetaCode code) {
  QZ3ITimer timer;
  timer.TimerOn();
  QZ3ITrace::Scope trace("QZ3IControl::Meta()");
  QZ3ITrace::Integer("mcode", code);
  if (code == noMeta) return metaSucceeded;
  const TypeMetaOperation* row = nullptr;
  bool undo = false;
  for (const TypeMetaOperation& r : metaOperation) {
    if (r.code == code || r.code + undoOffset == code) {
      row = &r;
      undo = r.code != code;
    }
  }
  if (!row) {
    SetMessage(Code::UnknownMetaCode, code);
    return metaFailed;
  }
  QZ3IInstance& o = *instances[row->instance - 1];
  QZ3ISecurity& owner = o.GetOwner();
  QZ3IProtocol& service = row->kind == TypeMetaOperation::SecondService ? o.GetSecondProtocol() : o.GetProtocol();
  int rc = 0;
  switch (row->kind) {
    case TypeMetaOperation::Group: rc = undo ? owner.RemoveGroup() : owner.CreateGroup(); break;
    case TypeMetaOperation::User: rc = undo ? owner.RemoveUser() : owner.CreateUser(); break;
    case TypeMetaOperation::Password: rc = undo ? owner.RemovePassword() : owner.CreatePassword(); break;
    case TypeMetaOperation::Service:
    case TypeMetaOperation::SecondService: rc = undo ? service.RemoveTCP() : service.CreateTCP(); break;
  }
  TypeVString elapsed = timer.TimerOff();
  // The account commands are logged, of an undo only when it failed (a removal logs each).
  bool logged = (!undo || !rc || removing) &&
                (row->kind == TypeMetaOperation::Group || row->kind == TypeMetaOperation::User);
  TypeVString command = logged ? owner.GetExecuteCommand() : "";
  TypeVString output = logged ? owner.GetExecuteOutput() : "";
  QZ3ITrace::String("command", command.Print());
  QZ3ITrace::String("output", output.Print());
  // A failure names the exit status of the account command that failed.
  if (command.IsNotNull() || output.IsNotNull())
    logBlock(command.Print(), output.Print(), !rc, owner.GetShellStatus(), elapsed);
  int mc = rc ? metaSucceeded : metaFailed;
  QZ3ITrace::Integer("rc", rc);
  QZ3ITrace::Integer("mc", mc);
  return mc;
}
