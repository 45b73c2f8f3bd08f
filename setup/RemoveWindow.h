// The remove window: the runs of this installer recorded on this machine, newest first, with
// what each made; Remove takes back the newest run not taken back yet, after the plan's checks
// and a confirmation, under the progress, outcome and status windows of a run.
#pragma once

#include <string>

#include "core/TypeVString.h"
#include "setup/SetupWindow.h"

class QZ3IReceipt;

class RemoveWindow : public SetupWindow {
 public:
  RemoveWindow(QZ3Installer& installer, TypePanelID id) : SetupWindow(installer, id) {}

  // The list of the receipts in `dir`, newest first, the one that Remove takes back marked:
  // the newest with something left to take back (Candidate; "" when none has).
  TypeVString ListRuns(const std::string& dir);
  const std::string& Candidate() const { return candidate; }

 protected:
  Step Handle(TypeMessageCode code, QZ3IScreen& screen) override;
  void Help() override;

 private:
  // What the run of `receipt` made, a line a kind, and whether it is taken back.
  void describe(const QZ3IReceipt& receipt, TypeVString& text);
  // Remove: the plan of the candidate, refused or confirmed, then the removal's run.
  Step remove();

  std::string candidate;  // the receipt that Remove takes back
  int receipts = 0;       // the receipts listed
};
