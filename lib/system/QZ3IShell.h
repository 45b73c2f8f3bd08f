// Runs outside commands in child processes (in the background, with a wait, or through the
// Korn shell into the swap file), each with the commands' own environment (QZ3ICommandEnvironment),
// and reads back their output and outcome; also the current and parent path and the installer's
// own environment, which no command sees.
#pragma once

#include <string>
#include <vector>

#include "core/QZ3ITypes.h"
#include "core/TypeVString.h"
#include "define/QZ3IMessage.h"
#include "system/TypeHandle.h"

class QZ3IShell : public QZ3IMessage {
 public:
  QZ3IShell() = default;
  ~QZ3IShell();
  QZ3IShell(const QZ3IShell&) = delete;
  QZ3IShell& operator=(const QZ3IShell&) = delete;

  // Execution types: in the background, waited for, through the Korn shell (3 and 4).
  static constexpr TypeExecution executeBackground = 1;
  static constexpr TypeExecution executeWait = 2;

  void Prepare(const char* commandLine);
  // A command that runs without a shell (types 1 and 2) as these arguments, each whole, blanks
  // and all; `commandLine` is the same command as one line, for the log and for type 3.
  void Prepare(const char* commandLine, const std::vector<std::string>& arguments);
  void SetExecuteInput(const char* text);
  void Execute(TypeExecution type);
  void Peek();
  // Ends the running command with every process it started: each is sent SIGTERM and given
  // `endGraceSeconds` to end, then whatever is left is killed. The command reads as ended by a
  // signal (2003).
  void Kill();
  static constexpr int endGraceSeconds = 10;
  // Set: a command waited for (type 2) is ended, its whole process group with it, as soon as
  // the process is asked to end (QZ3IMessage::IsInterrupted); it then reads as ended by a
  // signal. The unattended run's task shell sets it; the clean-up's shells never do.
  void SetEndOnInterrupt(int on) { endOnInterrupt = on; }

  char* GetExecuteCommand();
  // The prepared command line as it may be logged or traced: a password in it as asterisks.
  char* GetMaskedCommand();
  char* GetExecuteOutput();
  TypeMessageCode GetExecuteStatus();
  int IsSuccessful();
  int GetShellStatus();

  void IncreasePriority();
  void DecreasePriority();

  char* GetCurrentPath();
  char* GetParentPath(const char* fullPath);
  char* GetEnvVariable(const char* name);
  void SetEnvVariable(const char* assignment);

  // The file that shell-run commands append to: "/tmp/.qz3inst.swap". It belongs to the
  // installer that holds the lock; an object removes it on destruction only when it made it.
  // Tests outside the sandbox point it into a private directory.
  static const char* GetSwapFile() { return swapFile.Print(); }
  static void SetSwapFile(const char* file) { swapFile = file; }

 private:
  static constexpr int pieceSize = 1024;  // bytes per read from the pipe or the swap file

  // A child's start (QZ3IShellStart.cpp). The parts of a direct start: the command's words; the
  // output pipe and the input pipe with as much of the input in it as it takes at once
  // (`written`); the spawn, 1 when it was tried, with its error (0: the child runs) in `failed`.
  // 0: an error was posted.
  void executeDirect(TypeExecution type);
  std::vector<std::string> commandWords() const;
  int openPipes(TypeDescriptor& inputRead, TypeDescriptor& inputWrite, size_t& written);
  int spawnChild(std::vector<std::string>& words, const TypeDescriptor& inputRead, int& failed);

  // Its wait (QZ3IShellWait.cpp); its ending, Kill and the destructor, is QZ3IShellEnd.cpp's.
  void waitForChild();
  void pollForChild();  // the same without a process descriptor (an older kernel)
  int reapChild();      // 1 the child has ended, 0 it runs, -1 an error was posted
  void drain();
  void closePipe();

  // A command run through the Korn shell into the swap file.
  void executeShell();
  void readSwapFile();
  int createSwapFile();

  TypeVString environment;
  TypeVString command;
  TypeVString input;
  TypeVString output;
  TypeVString path;
  TypeVString shown;                   // buffer of GetMaskedCommand
  std::vector<std::string> arguments;  // set: run as these instead of the line split at blanks
  int child = -1;
  TypeDescriptor pipeRead;
  TypeDescriptor pipeWrite;
  TypeExecution executionType = 0;
  int waitStatus = 0;

  int childAlive = 0;   // 1 while the child has been started and not yet reaped
  int endPending = 0;   // 1 when a background command could not start and Peek has not told it
  TypeVString drained;  // pipe output read while waiting or peeking, not yet handed out
  int madeSwap = 0;     // 1 once this object has created the swap file
  int swapRefused = 0;  // 1 when the last shell run found no swap file it could make
  int endOnInterrupt = 0;

  static TypeVString swapFile;
  static int isRaised;    // 1 between IncreasePriority and DecreasePriority
  static int raisedFrom;  // the nice value before the raise
};
