// The create window's rows, layouts and buttons.
#include "setup/CreateWindow.h"

#include <utility>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IPackage.h"
#include "screen/QZ3IScreen.h"
#include "setup/OwnerDialog.h"
#include "setup/QZ3Installer.h"
#include "setup/windowKit.h"

namespace {

// A row of the window: its radios, its Customize button, its owner dialog and the step that
// withdraws its object as the do-not-create radio does.
struct CreateRow {
  // The dialog is also the key to OwnerDialog::Locate, which yields the object's type and the code
  // that reports it as chosen.
  TypePanelID create, none, customize, dialog;
  TypeMessageCode withdrawn;
};
constexpr CreateRow instanceRow{Item::CreateInstance, Item::CreateNoInstance, Item::CreateInstanceCustomize,
                                Window::InstanceOwner, Code::InstanceWithdrawn};
constexpr CreateRow adminRow{Item::CreateAdminServer, Item::CreateNoAdminServer, Item::CreateAdminServerCustomize,
                             Window::AdminOwner, Code::AdminServerWithdrawn};
constexpr CreateRow linkFileRow{Item::CreateLinkFileManager, Item::CreateNoLinkFileManager,
                                Item::CreateLinkFileManagerCustomize, Window::LinkFileManagerOwner,
                                Code::LinkFileManagerWithdrawn};
// Handle, ok and cancel walk this array, but the enabling in Prepare and the links in layout name
// the rows one by one, so a further row needs work there too.
constexpr CreateRow createRows[] = {instanceRow, adminRow, linkFileRow};

void enableRow(const CreateRow& r, int on) { windowKit::enablePair(r.create, r.none, on); }

void setYOffsets(std::initializer_list<std::pair<TypePanelID, int>> offsets) {
  for (auto [panel, y] : offsets) QZ3IDefinition::SetYOffset(panel, y);
}

// The rows' lines: the heading text of a row, its choice three lines below, its do-not-create
// radio one more; the instance's row first, then the administration server's.
constexpr int firstRowLine = 4, choiceBelowHeading = 3, adminRowLine = 16, secondRowLine = 10;

// The link-file manager's row with its heading text on line `y`.
void setLinkFileManagerRow(int y) {
  setYOffsets({{Item::LinkFileManagerRowText, y},
               {Item::CreateLinkFileManager, y + choiceBelowHeading},
               {Item::CreateLinkFileManagerText, y + choiceBelowHeading},
               {Item::CreateLinkFileManagerCustomize, y + choiceBelowHeading},
               {Item::CreateNoLinkFileManager, y + choiceBelowHeading + 1},
               {Item::CreateNoLinkFileManagerText, y + choiceBelowHeading + 1}});
}

}  // namespace

// Starts from a fixed state, the instance and administration rows open and the link-file row
// closed, then narrows or widens it by the selected products and the objects that exist. The reset
// keeps an earlier opening's state from leaking into this one. The layout comes after the enabling
// because it reads which rows are enabled, and the Customize buttons come last because the layout
// can still close rows.
void CreateWindow::Prepare() {
  QZ3ITrace::Scope scope("CreateWindow::Prepare()");
  // Which rows can be chosen.
  enableRow(instanceRow, 1);
  enableRow(adminRow, 1);
  enableRow(linkFileRow, 0);
  for (TypePanelID p : {Item::InstanceProperties, Item::InstanceAutoStart, Item::InstanceSampleDatabase})
    Enable(p);
  // Only a row with neither radio set gets the do-not-create default, so a choice made before
  // survives a reopening.
  for (const CreateRow& r : createRows)
    if (!IsSelected(r.create) && !IsSelected(r.none)) SelectDefaultValue(r.none);
  if (!product.IsSelectedProduct(QZ3IProduct::PRODUCT_CLIENT)) enableRow(instanceRow, 0);
  if (!IsSelected(Item::AdminServer)) enableRow(adminRow, 0);
  // Properties and automatic start need the server runtime; with the single gateway selected they
  // need the communication runtime as well.
  if (!IsSelected(Item::ServerRuntime) ||
      (IsSelected(Item::SingleGateway) && !IsSelected(Item::CommunicationRuntime))) {
    Disable(Item::InstanceProperties);
    Disable(Item::InstanceAutoStart);
  }
  int linkFile = product.IsSelectedProduct(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER);
  // The selected link-file manager stays closed in just one case here: the medium has the client
  // package but not the link-file manager's own.
  if (linkFile &&
      (product.IsPackageAvailable(Package::LinkFileManager) || !product.IsPackageAvailable(Package::Client)))
    enableRow(linkFileRow, 1);
  // An object that exists already closes its row, and ok() then counts that row as chosen.
  if (run.AdminServer.IsExist()) enableRow(adminRow, 0);
  if (run.FileRef.IsExist()) enableRow(linkFileRow, 0);
  if (!IsSelected(Item::SampleDatabasePackage)) Disable(Item::InstanceSampleDatabase);

  // A medium or a first installation for the link-file manager alone shows its row only.
  layout(linkFile && (run.isFirstInstall || (product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
                                             !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_SITE))));
  // A Customize button only beside a chosen, choosable row.
  for (const CreateRow& r : createRows)
    windowKit::enable(r.customize, IsSelected(r.create) && IsEnabled(r.create));
  SetMessage(Code::Draw);
}

// Relinks the panels and moves the rows for the link-file row alone or for the full window. Both
// branches set the label and the links that leave the heading text and the Help button, so either
// layout can replace the other.
void CreateWindow::layout(int linkFileAlone) {
  if (linkFileAlone) {
    enableRow(instanceRow, 0);
    enableRow(adminRow, 0);
    SetLabel(Window::Create, "MS_W_D");
    SetNext(Item::CreateHeadText, Item::LinkFileManagerRowText);
    SetCirculateDown(Item::CreateHelp, linkFileRow.create);
    SetNext(Item::CreateNoLinkFileManagerText, 0);
    SetCirculateDown(linkFileRow.none, Item::CreateOK);
    setLinkFileManagerRow(firstRowLine);
    return;
  }
  int linkFileShown = IsEnabled(linkFileRow.create);
  SetLabel(Window::Create, "MS_W");
  SetNext(Item::CreateHeadText, Item::InstanceRowText);
  SetCirculateDown(Item::CreateHelp, instanceRow.create);
  SetNext(Item::CreateNoInstanceText, Item::AdminServerRowText);
  SetCirculateDown(instanceRow.none, adminRow.create);
  constexpr int choice = firstRowLine + choiceBelowHeading;
  setYOffsets({{Item::InstanceRowText, firstRowLine},
               {Item::CreateInstance, choice},
               {Item::CreateInstanceText, choice},
               {Item::CreateInstanceCustomize, choice},
               {Item::CreateNoInstance, choice + 1},
               {Item::CreateNoInstanceText, choice + 1}});
  // Without the link-file row the panel chain ends here with an empty id, and the circulation goes
  // on to OK.
  SetNext(Item::CreateNoAdminServerText, linkFileShown ? Item::LinkFileManagerRowText : TypePanelID{});
  SetCirculateDown(adminRow.none, linkFileShown ? linkFileRow.create : Item::CreateOK);
  if (IsEnabled(adminRow.create)) {
    setLinkFileManagerRow(adminRowLine);
  } else {
    // The administration rows are skipped.
    SetNext(Item::CreateNoInstanceText, GetNext(Item::CreateNoAdminServerText));
    SetCirculateDown(instanceRow.none, GetCirculateDown(adminRow.none));
    setLinkFileManagerRow(secondRowLine);
  }
}

SetupWindow::Step CreateWindow::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == Code::event(Window::Create)) {
    Prepare();
    return Step::Stay;
  }
  // A code that belongs to a row ends the search there; one that fits no row falls through to the
  // window's own buttons below.
  for (const CreateRow& r : createRows) {
    const OwnerDialog::Row& d = *OwnerDialog::Locate(r.dialog);
    if (code == Code::event(r.create)) {
      // Choosing to create opens the owner dialog; its OK sets the radio.
      if (!screen.IsSelected(r.create)) SetMessage(Code::event(r.customize));
    } else if (code == Code::event(r.none) || code == r.withdrawn) {
      // The radio and the withdrawal code share this path, so the screen and the owner dialog's
      // object stay in step whichever of them arrives.
      screen.SetRBValue(r.none);
      screen.Disable(r.customize);
      OwnerDialog::Withdraw(d);
    } else if (code == d.chosen) {
      screen.SetRBValue(r.create);
      screen.Enable(r.customize);
    } else if (code == Code::event(r.customize)) {
      run.OpenWindow(r.dialog);
    } else {
      continue;
    }
    return Step::Stay;
  }
  switch (code) {
    case Code::event(Item::CreateOK): ok(screen); return Step::Stay;
    case Code::event(Item::CreateCancel): return cancel(screen);
    default: return Step::Unhandled;
  }
}

void CreateWindow::ok(QZ3IScreen& screen) {
  // An object is chosen when its row cannot be chosen or its create radio is set on the screen.
  auto chosen = [&screen](TypeInstance type) {
    // A closed row counts as chosen because the user has no way to set its radio; a type without a
    // row counts as not chosen.
    for (const CreateRow& r : createRows)
      if (OwnerDialog::Locate(r.dialog)->type == type)
        return !IsEnabled(r.create) || screen.IsSelected(r.create) ? 1 : 0;
    return 0;
  };
  // A nonzero answer keeps the window open, and the summary is not requested.
  if (run.StaysForUncreated(chosen)) return;
  SetMessage(Code::Summary);
}

// On a first installation, Cancel means creating nothing: all rows are withdrawn and the run goes
// on to the commit, without a question. Otherwise the user is asked first, and declining leaves
// values and objects as they were; agreeing rejects the values, withdraws the objects and leaves
// the window.
SetupWindow::Step CreateWindow::cancel(QZ3IScreen& screen) {
  auto withdrawAll = [] {
    for (const CreateRow& r : createRows) OwnerDialog::Withdraw(*OwnerDialog::Locate(r.dialog));
  };
  if (run.isFirstInstall) {
    withdrawAll();
    // A row with neither radio set on the screen is left as it is.
    for (const CreateRow& r : createRows)
      if (screen.IsSelected(r.create) || screen.IsSelected(r.none)) screen.SetRBValue(r.none);
    SetMessage(Code::Commit);
    return Step::Stay;
  }
  if (!run.Ask("L_WARNING", "L_REJECT")) return Step::Stay;
  RejectValue();
  withdrawAll();
  return Step::Leave;
}

// Picks the help by the open rows: HELP_MS_D is added when the link-file row can be chosen, and is
// shown alone when the instance row cannot be chosen beside it.
void CreateWindow::Help() {
  if (!IsEnabled(linkFileRow.create))
    run.ShowHelp("MS_W", {"HELP_MS", "HELP_MS_I", "HELP_MS_T"});
  else if (IsEnabled(instanceRow.create))
    run.ShowHelp("MS_W", {"HELP_MS", "HELP_MS_I", "HELP_MS_T", "HELP_MS_D"});
  else
    run.ShowHelp("MS_W_D", {"HELP_MS_D"});
}
