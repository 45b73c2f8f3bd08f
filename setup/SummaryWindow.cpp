// The summary window: its text, Continue, the installation source when the packages are not on
// the medium, the confirmation, and the tasks.
#include "setup/SummaryWindow.h"

#include "define/QZ3ICode.h"
#include "define/QZ3ITask.h"
#include "setup/QZ3Installer.h"

SetupWindow::Step SummaryWindow::Handle(TypeMessageCode code, QZ3IScreen&) {
  switch (code) {
    case Code::event(Window::Summary): opening(); return Step::Stay;
    case Code::event(Item::SummaryContinue): SetMessage(Code::RunStart); return Step::Stay;
    case Code::RunStart: start(); return Step::Stay;
    case Code::RunConfirm:
      if (!run.Ask("L_WARNING", "L_EXECUTE_CONFIRM")) return Step::Leave;
      run.StartRun();
      return Step::Stay;
    case Code::NextTask: run.ExecuteCommand(); return Step::Stay;
    default: return Step::Unhandled;
  }
}

void SummaryWindow::opening() {
  SetMessage(Code::Draw);
  QZ3IControl::ResetErrorCount();
  ResetTaskProperty();
  product.PrepareTasks();
  for (QZ3IInstance* o : QZ3IControl::Instances()) o->PrepareTasks();
  TypeVString summary = run.PrepareSummary();
  SetDefaultValue(Item::SummaryText, summary.Print());
  if (summary.IsNull()) {
    SetMessage(Code::Leave);
    SetMessage(Code::SummaryEmpty);
  }
}

void SummaryWindow::start() {
  // A package to be installed from a directory other than the medium: the directory is asked for.
  int fromMedium = 0;
  for (TypeTaskID t = Task::FirstPackage; t != 0 && !fromMedium; t = GetTaskNext(t)) {
    fromMedium = GetTaskStatus(t) == TaskStatus::Run;
    if (t == Task::Links) break;
  }
  if (!QZ3IControl::IsCDROMRunning() && fromMedium)
    run.OpenWindow(Window::MediaDirectory);
  else
    SetMessage(Code::RunConfirm);
}

void SummaryWindow::Help() { run.ShowHelp("SUMMARY_W", {"HELP_SUMMARY"}); }
