// The create window as far as a run needs it: opening with nothing to create chosen, the
// do-not-create radios, OK to the summary, Cancel, Help. Its owner dialogs are still to come.
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

// The create and do-not-create radios of the instance, the administration server and the
// link-file manager.
struct RadioPair {
  TypePanelID create, none;
};
constexpr RadioPair radioPairs[] = {{615, 618}, {621, 624}, {627, 630}};

}  // namespace

QZ3Installer::Step QZ3Installer::createEvent(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == Code::event(Window::Create)) {
    for (const RadioPair& p : radioPairs)
      if (!IsSelected(p.create) && !IsSelected(p.none)) SelectDefaultValue(p.none);
    SetMessage(Code::Draw);
    return Step::Stay;
  }
  for (const RadioPair& p : radioPairs) {
    if (code == Code::event(p.none)) {
      screen.SetRBValue(p.none);
      return Step::Stay;
    }
    if (code == Code::event(p.create)) return Step::Stay;  // the owner dialogs are not built yet
  }
  switch (code) {
    case Code::event(610):
      winCloseCount = 0;
      SetMessage(Code::Summary);
      return Step::Stay;
    case Code::event(611): SetMessage(isFirstInstall ? Code::Commit : Code::Reject); return Step::Stay;
    case Code::event(612): showHelp("MS_W", {"HELP_MS", "HELP_MS_I", "HELP_MS_T"}); return Step::Stay;
    default: return Step::Unhandled;
  }
}
