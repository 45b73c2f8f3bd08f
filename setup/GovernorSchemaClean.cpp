// Whether the existing workload schema is cleaned: Yes, No and Help.
#include "setup/GovernorSchemaClean.h"

#include "config/QZ3IInstance.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

// Stores the answer about the workload schema as a flag on run.GVServerUse and then leaves. Yes
// and No share one case, where the comparison gives true for Yes and false for No. Radio events
// are taken by chooseRadio before the switch.
SetupWindow::Step GovernorSchemaClean::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (chooseRadio(code, screen)) return Step::Stay;
  switch (code) {
    case Code::event(Window::GovernorSchemaClean): SetMessage(Code::Draw); return Step::Stay;
    case Code::event(Item::SchemaCleanYes):
    case Code::event(Item::SchemaCleanNo):
      run.GVServerUse.SetSchemaClean(code == Code::event(Item::SchemaCleanYes));
      SetMessage(Code::Leave);
      return Step::Stay;
    default: return Step::Unhandled;
  }
}

void GovernorSchemaClean::Help() { run.ShowHelp("GVS_USE_CHK_D", {"GVS_USE_CHK_B_HELP"}); }
