// The install window: its opening on the medium, the product boxes and their Customize
// buttons, OK towards the create window, the governor set-up or the summary, Cancel and Help.
#include "setup/InstallWindow.h"

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IPackage.h"
#include "define/QZ3ISelection.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

using Row = InstallWindow::ProductRow;

// Language owners give null although they have rows: they are hidden items, so their events must
// not toggle a product.
const Row* rowOfBox(TypePanelID box) {
  for (const Row& r : InstallWindow::productRows)
    if (r.box == box && !InstallWindow::IsLanguageOwner(box)) return &r;
  return nullptr;
}

// Rows without a Customize button hold 0, so a lookup of 0 must not match the first of them.
const Row* rowOfCustomize(TypePanelID button) {
  for (const Row& r : InstallWindow::productRows)
    if (r.customize == button && button != 0) return &r;
  return nullptr;
}

}  // namespace

int InstallWindow::Open() {
  QZ3ITrace::Scope scope("InstallWindow::Open()");
  if (!product.IsPackageAvailable(Package::ControlCentre)) {
    // The run-time client: no control-centre row in its dialog, which is one line shorter.
    static int shortened = 0;
    SetLabel(Item::ClientText, "MI_L_RTX_RUNTIME");
    SetLabel(Window::ClientDialog, "MI_L_RTX_RUNTIME");
    // Both the downward path and the item chain now go past the missing row to ClientSelect.
    SetCirculateDown(Item::Jdbc, Item::ClientSelect);
    SetNext(Item::JdbcText, Item::ClientSelect);
    // The new height outlasts this window, so the static flag lets it shrink once per run: 12
    // lines become 11 and stay 11 at the next opening, not 10.
    if (!shortened) SetOHeight(Window::ClientDialog, GetOHeight(Window::ClientDialog) - 1);
    shortened = 1;
  }
  return SetupWindow::Open();
}

SetupWindow::Step InstallWindow::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == Code::event(Window::Install)) {
    // At opening the stored values decide which Customize buttons work. Rows without a button and
    // the language owners are skipped, so the latter's buttons keep their state.
    for (const Row& r : productRows) {
      if (r.customize == 0 || IsLanguageOwner(r.box)) continue;
      if (IsSelected(r.box))
        Enable(r.customize);
      else
        Disable(r.customize);
    }
    SetMessage(Code::Draw);
    return Step::Stay;
  }
  // Product rows are found through the table before the switch, so a new row needs no case of its
  // own.
  if (TypePanelID item = Code::eventPanel(code)) {
    if (const Row* r = rowOfBox(item)) {
      tickProduct(*r, screen);
      return Step::Stay;
    }
    if (const Row* r = rowOfCustomize(item)) {
      run.OpenWindow(r->dialog);
      return Step::Stay;
    }
  }
  switch (code) {
    case Code::event(Item::InstallOK):
      // The boxes ticked on the screen decide: a box without a marker item has no value before.
      screen.Flush();
      ok();
      return Step::Stay;
    case Code::event(Item::InstallCancel):
      // After a first install Cancel just rejects the window; during one it would end the run, so
      // it asks, and a refusal leaves the window open.
      if (!run.isFirstInstall) {
        SetMessage(Code::Reject);
      } else if (run.Ask("L_NOTICE", "M_B_CLOSE")) {
        SetMessage(Code::ShutDown);
        return Step::Leave;
      }
      return Step::Stay;
    default: return Step::Unhandled;
  }
}

// Reverses the state the screen shows. The box, its Customize button and the product's selection
// change together, so a box that is off can't be customized.
void InstallWindow::tickProduct(const Row& r, QZ3IScreen& screen) {
  if (screen.IsSelected(r.box)) {
    screen.Deselect(r.box);
    if (r.customize) screen.Disable(r.customize);
    product.PrepareSelection(r.box, Selection::Clear);
  } else {
    screen.Select(r.box);
    if (r.customize) screen.Enable(r.customize);
    product.PrepareSelection(r.box, Selection::Typical);
  }
}

// Picks one next step and queues it as a message; the main menu has the cases for the Set-up and
// Create buttons. It relies on the caller's Flush, as IsSelected reads stored values.
void InstallWindow::ok() {
  // The warning appears just for a control server being newly added; refusing it queues nothing,
  // so the window stays open.
  if (IsSelected(Item::ControlServer) && !product.IsPackageInstalled(Package::ControlServer) &&
      !run.Ask("L_WARNING", "WARNING_QZ3CTLSRV"))
    return;
  int agent = product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_AGENT);
  int server = product.IsSelectedProduct(QZ3IProduct::PRODUCT_GOVERNOR_SERVER);
  // On a first install a selected governor part goes to Set-up ahead of Create.
  if (run.isFirstInstall) {
    SetMessage(agent || server ? Code::event(Item::SetupButton) : Code::event(Item::CreateButton));
  } else if ((agent && !product.IsPackageInstalled(Package::GovernorAgent)) ||
             (server && !product.IsPackageInstalled(Package::GovernorServer))) {
    // Later runs go to Set-up just for a governor part not yet installed: an installed agent
    // selected alone passes on to the tests below.
    SetMessage(Code::event(Item::SetupButton));
  } else if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
             !product.IsPackageInstalled(Package::LinkFileManager) && !run.FileRef.IsExist()) {
    // A newly added link file manager without an existing FileRef is sent to Create as a first
    // install. The flag stays set, so Cancel here then asks about closing.
    run.isFirstInstall = 1;
    SetMessage(Code::event(Item::CreateButton));
  } else {
    SetMessage(Code::Summary);
  }
}

void InstallWindow::Help() {
  // The governor's agent on offer without the server cluster gets the short help; other media get
  // the full set of texts.
  if (product.IsPackageAvailable(Package::GovernorAgent) &&
      !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_CLUSTER))
    run.ShowHelp("MI_W", {"HELP_MI", "HELP_GVA", "HELP_GVS"});
  else
    run.ShowHelp("MI_W", {"HELP_MI", "HELP_MI_C", "HELP_DSK", "HELP_GSG", "HELP_MI_W", "HELP_MI_E", "HELP_MI_U",
                          "HELP_MI_P", "HELP_MI_L", "HELP_MI_K", "HELP_MI_M", "HELP_MI_D"});
}
