// The run of the tasks, one task a call, the same for both installers: the next task, its meta
// operation or command, its outcome and the failure rule. How a command runs and how a run is
// ended from outside are each program's face: a progress dialog with its Cancel, or a plain
// wait with the signals.
#pragma once

#include "core/QZ3ITypes.h"

class QZ3ITaskRunner {
 public:
  // What a program does for the runner; the runner alone decides outcomes and statuses.
  class Face {
   public:
    virtual ~Face() = default;
    // Runs the command of `task` and logs its block: Outcome::Succeeded, Failed, or Killed when
    // the user or a signal ended it.
    virtual TypeMessageCode RunCommand(TypeTaskID task) = 0;
    // Runs a meta operation: QZ3IControl::metaSucceeded or metaFailed.
    virtual int RunMeta(TypeMetaCode meta) = 0;
    // 1 when the run is asked to end from outside (a hang-up, SIGTERM).
    virtual int IsEnding() = 0;
    // 1 when an error was posted during the task (an output file that cannot be read).
    virtual int TakeError() = 0;
  };

  // How the run goes on after one call.
  enum class Step {
    Next,       // the next task is queued (Code::NextTask)
    Completed,  // no task was left; the error count tells whether some failed
    Failed,     // a task failed whose failure stops the run
    Ended,      // the user or a signal ended the run
    Error,      // an error during a task ended the run
  };

  // Takes the next task, runs it through `face` and applies the failure rule: a task ended from
  // outside, or one that did its work before an error, is marked to be undone; one that the
  // end of the run kept from starting is cancelled, and so are the later ones.
  static Step RunNext(Face& face);
};
