// A removal of what a receipt's run made, one step a call, the same for both installers: the
// plan read from the receipt, each planned task's undo step through the program's face (a plain
// wait, or the progress dialog), the receipt rewritten after each step, and at the end the
// product's directories, the receipt's mark and the last lines. A step that runs is never cut
// off: a signal or a Cancel stops the removal before the next step.
#pragma once

#include <cstddef>
#include <string>

#include "control/QZ3IControl.h"
#include "control/QZ3IReceipt.h"
#include "define/QZ3IMessage.h"

class QZ3IRemoval : public QZ3IMessage {
 public:
  // What a program does for the removal.
  class Face {
   public:
    virtual ~Face() = default;
    // Runs the undo command of `task` to its end and logs its block: Outcome::Succeeded when it
    // did its work.
    virtual TypeMessageCode RunStep(TypeTaskID task) = 0;
    // 1 when the removal is asked to stop (a signal, Cancel): it stops before the next step.
    virtual int IsStopping() = 0;
  };

  // How the removal goes on after one call.
  enum class Step {
    Next,       // a step was taken and more are left
    Completed,  // every step was taken
    Failed,     // a step failed: it and the later ones are left
    Ended,      // asked to stop before a step: it and the later ones are left
  };

  explicit QZ3IRemoval(QZ3IControl& owner) : control(owner) {}
  ~QZ3IRemoval() = default;
  QZ3IRemoval(const QZ3IRemoval&) = delete;
  QZ3IRemoval& operator=(const QZ3IRemoval&) = delete;

  // Reads the receipt `given` (a name in the receipts' directory or a path; null or "": the
  // newest) and plans its removal (QZ3IControl::PlanRemoval). 1 when it may go ahead, with
  // nothing left to remove among those; 0 when it is refused or the receipt cannot be used.
  int Plan(const char* given);
  int IsAccepted() const { return accepted; }
  // The plan's lines as the log gives them: the receipt, then its refusals, that nothing is
  // left, or what is taken back, newest first, and what is kept.
  const std::string& Report() const { return report; }
  // The receipt's file name ("" when none was read).
  std::string Name() const;

  // Takes the next step through `face`.
  Step Next(Face& face);
  // The task the next call takes back; 0 when none is left.
  TypeTaskID Pending() const { return at < plan.tasks.size() ? plan.tasks[at] : TypeTaskID(0); }
  // After the last call: the receipt marked removed when every step was taken (and the
  // product's directories that the run made and nothing uses any more removed), else rewritten
  // with what is left; the last lines logged (Ending). 1 when the removal was whole.
  int End();
  const std::string& Ending() const { return ending; }
  // The plan's lines as the removal left them: the report of one taken back whole; of one that
  // stopped, what it took back and what is left, each newest first.
  std::string Outcome() const;
  // The tasks not taken back are set aside, so that no clean-up runs their undo steps.
  void SetAside();

  QZ3IReceipt receipt;
  TypeRemovalPlan plan;

 private:
  // Plan's work: 1 when the removal may go ahead.
  int readAndPlan(const char* given);
  // The undo step of `task`: its meta operation, or its command through `face`. 1 when done.
  int takeBack(TypeTaskID task, Face& face);
  // The task no longer left in the receipt, which is written again.
  void forget(TypeTaskID task);
  void rewrite();

  QZ3IControl& control;
  std::string report, ending;
  std::size_t at = 0;
  int accepted = 0;
  int whole = 1;
};
