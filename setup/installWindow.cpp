// The install window: its opening on the medium, the product boxes and their Customize
// buttons, OK towards the create window, the governor set-up or the summary, Cancel and Help.
#include <span>
#include <vector>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "define/QZ3ISelection.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

// A product row: its check box, its Customize button (0: none) and the dialog that opens.
struct ProductRow {
  // A row without a Customize button has 0 for its dialog too; the code that sets the buttons
  // tests customize alone.
  TypePanelID box, customize, dialog;
};
// Searched from either side: rowOfBox() by the box, rowOfCustomize() by the button. The governor
// rows can only be ticked, and the language rows are reached only through their buttons.
constexpr ProductRow productRows[] = {
    {Item::ProductClient, Item::ClientCustomize, Window::ClientDialog},
    {Item::ProductServerDesktop, Item::ServerDesktopCustomize, Window::ServerDesktopDialog},
    {Item::ProductGatewaySingle, Item::GatewaySingleCustomize, Window::GatewaySingleDialog},
    {Item::ProductServerTeam, Item::ServerTeamCustomize, Window::ServerTeamDialog},
    {Item::ProductServerSite, Item::ServerSiteCustomize, Window::ServerSiteDialog},
    {Item::ProductGatewayMulti, Item::GatewayMultiCustomize, Window::GatewayMultiDialog},
    {Item::ProductServerCluster, Item::ServerClusterCustomize, Window::ServerClusterDialog},
    {Item::ProductLinkFileManager, Item::LinkFileManagerCustomize, Window::LinkFileManagerDialog},
    {Item::ProductGovernorAgent, 0, 0},
    {Item::ProductGovernorServer, 0, 0},
    {Item::ProductDevKit, Item::DevKitCustomize, Window::DevKitDialog},
    {Item::MessageLanguages, Item::MessagesCustomize, Window::MessagesDialog},
    {Item::DocumentLanguages, Item::DocumentsCustomize, Window::DocumentationDialog},
};

// The language owners are hidden items, no boxes.
constexpr bool isLanguageOwner(TypePanelID box) {
  return box == Item::MessageLanguages || box == Item::DocumentLanguages;
}

// Null for a language owner, as for a panel that is no row's box; installEvent() then tries the
// panel as a Customize button.
const ProductRow* rowOfBox(TypePanelID box) {
  for (const ProductRow& r : productRows)
    if (r.box == box && !isLanguageOwner(box)) return &r;
  return nullptr;
}

const ProductRow* rowOfCustomize(TypePanelID button) {
  // The test against 0 is for the governor rows: their customize is 0, so a lookup of 0 would
  // otherwise find one and return a row whose dialog is 0.
  for (const ProductRow& r : productRows)
    if (r.customize == button && button != 0) return &r;
  return nullptr;
}

}  // namespace

void QZ3Installer::openInstallWindow() {
  QZ3ITrace::Scope scope("QZ3Installer::openInstallWindow()");
  if (!product.IsPackageAvailable(Package::ControlCentre)) {
    // The run-time client: no control-centre row in its dialog, which is one line shorter.
    static int shortened = 0;
    SetLabel(Item::ClientText, "MI_L_RTX_RUNTIME");
    SetLabel(Window::ClientDialog, "MI_L_RTX_RUNTIME");
    // Both links lead from the JDBC row straight to the Select button, so that neither passes
    // through a row this medium does not have.
    SetCirculateDown(Item::Jdbc, Item::ClientSelect);
    SetNext(Item::JdbcText, Item::ClientSelect);
    // The height is reduced from its present value, while the labels and links are set to fixed
    // ones. Without the flag a dialog of 20 lines would have 19 at the first opening and 18 at the
    // second.
    if (!shortened) SetOHeight(Window::ClientDialog, GetOHeight(Window::ClientDialog) - 1);
    shortened = 1;
  }
  openWindow(Window::Install);
}

QZ3Installer::Step QZ3Installer::installEvent(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == Code::event(Window::Install)) {
    // Each Customize button follows the recorded selection of its product before the Draw is
    // queued; after that, tickProduct() switches the buttons on the screen.
    for (const ProductRow& r : productRows) {
      if (r.customize == 0 || isLanguageOwner(r.box)) continue;
      if (IsSelected(r.box))
        Enable(r.customize);
      else
        Disable(r.customize);
    }
    SetMessage(Code::Draw);
    return Step::Stay;
  }
  // Panel 0 skips both lookups. A panel that is in neither, such as OK, Cancel or Help, goes on to
  // the switch.
  if (TypePanelID panel = Code::eventPanel(code)) {
    if (const ProductRow* r = rowOfBox(panel)) {
      tickProduct(r->box, screen);
      return Step::Stay;
    }
    if (const ProductRow* r = rowOfCustomize(panel)) {
      openWindow(r->dialog);
      return Step::Stay;
    }
  }
  switch (code) {
    case Code::event(Item::InstallOK):
      // The boxes ticked on the screen decide: a box without a marker item has no value before.
      screen.Flush();
      installWindowOK();
      return Step::Stay;
    case Code::event(Item::InstallCancel):
      // After a first install's window there is nothing to go back to without asking: a yes shuts
      // the installer down, a no leaves the window open with nothing queued. Otherwise the window
      // is rejected without a question.
      if (!isFirstInstall) {
        SetMessage(Code::Reject);
      } else if (ask("L_NOTICE", "M_B_CLOSE")) {
        SetMessage(Code::ShutDown);
        return Step::Leave;
      }
      return Step::Stay;
    case Code::event(Item::InstallHelp): installWindowHelp(); return Step::Stay;
    default: return Step::Unhandled;
  }
}

// Turns the box over from its state on the screen, and takes the Customize button and the
// product's components with it: a tick gives the typical selection, its removal clears them. The
// box must have a row, since the result of rowOfBox() is used untested; installEvent() calls this
// only with a box it has just found.
void QZ3Installer::tickProduct(TypePanelID box, QZ3IScreen& screen) {
  const ProductRow* r = rowOfBox(box);
  if (screen.IsSelected(box)) {
    screen.Deselect(box);
    if (r->customize) screen.Disable(r->customize);
    product.PrepareSelection(box, Selection::Clear);
  } else {
    screen.Select(box);
    if (r->customize) screen.Enable(r->customize);
    product.PrepareSelection(box, Selection::Typical);
  }
}

QZ3Installer::Step QZ3Installer::componentEvent(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == Code::event(Item::DocumentationOK)) {
    documentationOK(screen);
    return Step::Stay;
  }
  int controlCentre = product.IsPackageAvailable(Package::ControlCentre);
  for (const TypeComponentDialog& d : componentDialog) {
    // A row marked -1 holds on every medium; another one counts only if its mark equals the
    // availability of the control centre, so its buttons are passed over on the other kind of
    // medium.
    if (d.controlCentre != -1 && d.controlCentre != controlCentre) continue;
    if (code == Code::event(d.select)) {
      prepareSelection(Selection::All, d.owner, &screen);
    } else if (code == Code::event(d.deselect())) {
      prepareSelection(Selection::Clear, d.owner, &screen);
    } else if (code == Code::event(d.defaults())) {
      prepareSelection(Selection::Typical, d.owner, &screen);
    } else if (code == Code::event(d.helpButton())) {
      showHelp(GetLabel(d.dialog), d.help);
    } else {
      continue;
    }
    return Step::Stay;
  }
  return Step::Unhandled;
}

// Works on the dependants of the owner in two groups. All selects both, Typical selects the
// typical ones and deselects the optional ones, Clear deselects both. Dependants that are not
// enabled keep their state. The screen is used without a test, so it must not be null.
void QZ3Installer::prepareSelection(TypeSelection selection, TypePanelID owner, QZ3IScreen* screen) {
  QZ3ITrace::Integer("selection", selection);
  // The walk's cursor is shared: the dependants are collected before the screen is touched.
  auto dependants = [owner](int kind) {
    std::vector<TypePanelID> found;
    for (TypePanelID id = GetDependency(kind, owner); id; id = GetDependencyNext(kind, owner))
      if (IsEnabled(id)) found.push_back(id);
    return found;
  };
  for (TypePanelID id : dependants(DEP_TYPICAL)) {
    if (selection == Selection::Clear)
      screen->Deselect(id);
    else
      screen->Select(id);
  }
  // Handled after the typical ones, so the optional rule decides for an item that is in both
  // groups: under Typical it ends deselected.
  for (TypePanelID id : dependants(DEP_OPTIONAL)) {
    if (selection == Selection::All)
      screen->Select(id);
    else
      screen->Deselect(id);
  }
}

void QZ3Installer::documentationOK(QZ3IScreen& screen) {
  // A library in another language needs the English one beside it.
  screen.Flush();
  // The user is told, not asked: the English library is ticked after the notice, and the dialog is
  // accepted in either case.
  if (!IsSelected(Item::EnglishLibrary) && product.IsSelectedProduct(QZ3IProduct::PRODUCT_ANY_LIBRARY)) {
    notice("L_NOTICE", "QZI1763W");
    screen.Select(Item::EnglishLibrary);
  }
  SetMessage(Code::Accept);
}

// Chooses the next window by queuing a code: menuEvent() answers those of the Set-up and Create
// buttons as if they had been pressed. If the control-server warning is declined, nothing is
// queued and the install window stays open.
void QZ3Installer::installWindowOK() {
  if (IsSelected(Item::ControlServer) && !product.IsPackageInstalled(Package::ControlServer) &&
      !ask("L_WARNING", "WARNING_QZ3CTLSRV"))
    return;
  int agent = product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_AGENT);
  int server = product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_SERVER);
  if (isFirstInstall) {
    // On a first install a chosen governor part goes to the set-up, even beside other products;
    // without one the create window follows.
    SetMessage(agent || server ? Code::event(Item::SetupButton) : Code::event(Item::CreateButton));
  } else if ((agent && !product.IsPackageInstalled(Package::GovernorAgent)) ||
             (server && !product.IsPackageInstalled(Package::GovernorServer))) {
    SetMessage(Code::event(Item::SetupButton));
  } else if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
             !product.IsPackageInstalled(Package::LinkFileManager) && !FileRef.IsExist()) {
    // A link-file manager that is neither installed nor set up needs the create window, so the run
    // goes on as a first install. The flag also makes Cancel here ask before closing, and adds one
    // Leave when the run is closed.
    isFirstInstall = 1;
    SetMessage(Code::event(Item::CreateButton));
  } else {
    // Reset here because the summary is reached directly; on the other ways menuEvent() or
    // openGovernorSetup() resets the count.
    winCloseCount = 0;
    SetMessage(Code::Summary);
  }
}

void QZ3Installer::installWindowHelp() {
  if (product.IsPackageAvailable(Package::GovernorAgent) &&
      !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_CLUSTER))
    showHelp("MI_W", {"HELP_MI", "HELP_GVA", "HELP_GVS"});
  else
    showHelp("MI_W", {"HELP_MI", "HELP_MI_C", "HELP_DSK", "HELP_GSG", "HELP_MI_W", "HELP_MI_E", "HELP_MI_U",
                      "HELP_MI_P", "HELP_MI_L", "HELP_MI_K", "HELP_MI_M", "HELP_MI_D"});
}
