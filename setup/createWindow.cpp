// The create window as far as a run needs it: opening with nothing to create chosen, the
// do-not-create radios, OK to the summary, Cancel, Help. Its owner dialogs are still to come.
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IOutcome.h"
#include "define/QZ3ITask.h"
#include "setup/names.h"

using namespace setup;

namespace {

// The create and do-not-create radios of the instance, the administration server and the
// link-file manager.
struct RadioPair {
  TypePanelID create, none;
};
constexpr RadioPair radioPairs[] = {{615, 618}, {621, 624}, {627, 630}};

}  // namespace

QZ3Installer::Step QZ3Installer::createEvent(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == event(panelCreate)) {
    for (const RadioPair& p : radioPairs)
      if (!IsSelected(p.create) && !IsSelected(p.none)) SelectDefaultValue(p.none);
    SetMessage(Code::Draw);
    return Step::Stay;
  }
  for (const RadioPair& p : radioPairs) {
    if (code == event(p.none)) {
      screen.SetRBValue(p.none);
      return Step::Stay;
    }
    if (code == event(p.create)) return Step::Stay;  // the owner dialogs are not built yet
  }
  switch (code) {
    case event(610):
      winCloseCount = 0;
      SetMessage(mcSummary);
      return Step::Stay;
    case event(611): SetMessage(isFirstInstall ? mcCommit : mcReject); return Step::Stay;
    case event(612): showHelp("MS_W", {"HELP_MS", "HELP_MS_I", "HELP_MS_T"}); return Step::Stay;
    default: return Step::Unhandled;
  }
}
