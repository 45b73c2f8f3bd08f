// The create window: which of the database instance, the administration server and the
// link-file manager the installation creates, its layout on the medium, the create and
// do-not-create radios, OK towards the summary, Cancel and Help.
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IPackage.h"
#include "define/QZ3ISelection.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

namespace {

// A row of the window: its radios, its Customize button, its owner dialog and the step that
// withdraws its object as the do-not-create radio does.
struct CreateRow {
  TypePanelID create, none, customize, dialog;
  // Shares the branch of the do-not-create radio in createEvent, so a step outside this window can
  // withdraw the object with the same result.
  TypeMessageCode withdrawn;
};
constexpr CreateRow instanceRow{Item::CreateInstance, Item::CreateNoInstance, Item::CreateInstanceCustomize,
                                Window::InstanceOwner, Code::InstanceWithdrawn};
constexpr CreateRow adminRow{Item::CreateAdminServer, Item::CreateNoAdminServer, Item::CreateAdminServerCustomize,
                             Window::AdminOwner, Code::AdminServerWithdrawn};
constexpr CreateRow linkFileRow{Item::CreateLinkFileManager, Item::CreateNoLinkFileManager,
                                Item::CreateLinkFileManagerCustomize, Window::LinkFileManagerOwner,
                                Code::LinkFileManagerWithdrawn};
// The order matters where rows are walked: events are matched and objects withdrawn for the
// instance first, then the administration server, then the link-file manager.
constexpr CreateRow createRows[] = {instanceRow, adminRow, linkFileRow};

// The two radios of a row change together, which is why the rest of the window asks only about the
// create radio to learn whether the row can be chosen. The Customize button is left alone here.
void enablePair(const CreateRow& r, int on) {
  if (on) {
    QZ3IDefinition::Enable(r.create);
    QZ3IDefinition::Enable(r.none);
  } else {
    QZ3IDefinition::Disable(r.create);
    QZ3IDefinition::Disable(r.none);
  }
}

void setYOffsets(std::initializer_list<std::pair<TypePanelID, int>> offsets) {
  for (auto [panel, y] : offsets) QZ3IDefinition::SetYOffset(panel, y);
}

// The link-file manager's row with its heading text on line `y`: its choice three lines below,
// its do-not-create radio one more.
void setLinkFileManagerRow(int y) {
  setYOffsets({{Item::LinkFileManagerRowText, y},
               {Item::CreateLinkFileManager, y + 3},
               {Item::CreateLinkFileManagerText, y + 3},
               {Item::CreateLinkFileManagerCustomize, y + 3},
               {Item::CreateNoLinkFileManager, y + 4},
               {Item::CreateNoLinkFileManagerText, y + 4}});
}

}  // namespace

// Settles the window in three passes that build on one another: which rows can be chosen, then the
// layout, which reads that state back through IsEnabled, then the Customize buttons. A rule that
// enables or disables a row belongs before the layout.
void QZ3Installer::openCreateWindow() {
  QZ3ITrace::Scope scope("QZ3Installer::openCreateWindow()");
  // 1 to 7: which rows can be chosen.
  enablePair(instanceRow, 1);
  // The window can open more than once and the rules below mostly take away, so the state left by
  // an earlier opening is reset first.
  enablePair(adminRow, 1);
  enablePair(linkFileRow, 0);
  for (TypePanelID p : {Item::InstanceProperties, Item::InstanceAutoStart, Item::InstanceSampleDatabase}) Enable(p);
  // A row keeps an earlier choice; only one with neither radio selected falls back to
  // do-not-create.
  for (const CreateRow& r : createRows)
    if (!IsSelected(r.create) && !IsSelected(r.none)) SelectDefaultValue(r.none);
  if (!product.IsSelectedProduct(QZ3IProduct::PRODUCT_CLIENT)) enablePair(instanceRow, 0);
  if (!IsSelected(Item::AdminServer)) enablePair(adminRow, 0);
  if (!IsSelected(Item::ServerRuntime) ||
      (IsSelected(Item::SingleGateway) && !IsSelected(Item::CommunicationRuntime))) {
    Disable(Item::InstanceProperties);
    Disable(Item::InstanceAutoStart);
  }
  int linkFile = product.IsSelectedProduct(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER);
  // This is the one rule that turns a row on. The product must be selected, and its package
  // available or the client package absent.
  if (linkFile && (product.IsPackageAvailable(Package::LinkFileManager) || !product.IsPackageAvailable(Package::Client)))
    enablePair(linkFileRow, 1);
  // An object that exists already closes its row. These tests must stay below the rule that
  // enables the link-file row, which would otherwise open it again.
  if (AdminServer.IsExist()) enablePair(adminRow, 0);
  if (FileRef.IsExist()) enablePair(linkFileRow, 0);
  if (!IsSelected(Item::SampleDatabasePackage)) Disable(Item::InstanceSampleDatabase);

  // 9: the layout; a medium or a first installation for the link-file manager alone shows its row only.
  if (linkFile && (isFirstInstall || (product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
                                      !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_SITE)))) {
    // With both pairs disabled, OK has no question to ask about these two rows, since it asks only
    // about rows that can be chosen.
    enablePair(instanceRow, 0);
    enablePair(adminRow, 0);
    SetLabel(Window::Create, "MS_W_D");
    // Both the chain of panels and the downward cursor path go round the two upper rows: the
    // heading leads straight to the link-file row, and Help leads down to its create radio.
    SetNext(Item::CreateHeadText, Item::LinkFileManagerRowText);
    SetCirculateDown(Item::CreateHelp, linkFileRow.create);
    SetNext(Item::CreateNoLinkFileManagerText, 0);
    SetCirculateDown(linkFileRow.none, Item::CreateOK);
    setLinkFileManagerRow(4);
  } else {
    // A link-file row that cannot be chosen is left out of the layout altogether, while a disabled
    // instance row stays in it.
    int linkFileShown = IsEnabled(linkFileRow.create);
    SetLabel(Window::Create, "MS_W");
    SetNext(Item::CreateHeadText, Item::InstanceRowText);
    SetCirculateDown(Item::CreateHelp, instanceRow.create);
    SetNext(Item::CreateNoInstanceText, Item::AdminServerRowText);
    SetCirculateDown(instanceRow.none, adminRow.create);
    setYOffsets({{Item::InstanceRowText, 4},
                 {Item::CreateInstance, 7},
                 {Item::CreateInstanceText, 7},
                 {Item::CreateInstanceCustomize, 7},
                 {Item::CreateNoInstance, 8},
                 {Item::CreateNoInstanceText, 8}});
    // The onward links of the administration row are set even when that row is skipped, because
    // the skipping branch below copies them to the instance row.
    SetNext(Item::CreateNoAdminServerText, linkFileShown ? Item::LinkFileManagerRowText : 0);
    SetCirculateDown(adminRow.none, linkFileShown ? linkFileRow.create : Item::CreateOK);
    if (IsEnabled(adminRow.create)) {
      setLinkFileManagerRow(16);
    } else {
      // The administration rows are skipped.
      SetNext(Item::CreateNoInstanceText, GetNext(Item::CreateNoAdminServerText));
      SetCirculateDown(instanceRow.none, GetCirculateDown(adminRow.none));
      setLinkFileManagerRow(10);
    }
  }
  // 8: a Customize button only beside a chosen, choosable row.
  for (const CreateRow& r : createRows) {
    if (IsSelected(r.create) && IsEnabled(r.create))
      Enable(r.customize);
    else
      Disable(r.customize);
  }
  SetMessage(Code::Draw);
}

// Takes the opening first, then the radios, Customize buttons and owner-dialog results of the
// three rows, then the buttons at the foot. Codes of other windows come back as Unhandled.
QZ3Installer::Step QZ3Installer::createEvent(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == Code::event(Window::Create)) {
    openCreateWindow();
    return Step::Stay;
  }
  for (const CreateRow& r : createRows) {
    // The result is dereferenced unchecked, so a row added to the table needs an owner dialog that
    // locateOwnerDialog can find.
    const TypeOwnerDialog& d = *locateOwnerDialog(r.dialog);
    if (code == Code::event(r.create)) {
      // Choosing to create opens the owner dialog; its OK sets the radio.
      if (!screen.IsSelected(r.create)) SetMessage(Code::event(r.customize));
    } else if (code == Code::event(r.none) || code == r.withdrawn) {
      screen.SetRBValue(r.none);
      screen.Disable(r.customize);
      withdraw(d);
    } else if (code == d.chosen) {
      // The code comes from the owner dialog's own entry. Until it arrives the radio keeps its old
      // state, so leaving the dialog without it changes nothing here.
      screen.SetRBValue(r.create);
      screen.Enable(r.customize);
    } else if (code == Code::event(r.customize)) {
      openWindow(r.dialog);
    } else {
      continue;
    }
    return Step::Stay;
  }
  switch (code) {
    case Code::event(Item::CreateOK): createWindowOK(screen); return Step::Stay;
    case Code::event(Item::CreateCancel): return createWindowCancel(screen);
    case Code::event(Item::CreateHelp): createWindowHelp(); return Step::Stay;
    default: return Step::Unhandled;
  }
}

// Clears the object's selection and deregisters it, but leaves the radios to the caller.
void QZ3Installer::withdraw(const TypeOwnerDialog& d) {
  QZ3IInstance& object = GetInstance(d.type);
  object.PrepareSelection(d.dialog, Selection::Clear);
  object.Deregister();
  // The fenced user goes with the database instance. Its entry must carry another type than
  // INSTANCE_DATABASE, or this call would recurse without end.
  if (d.type == QZ3IInstance::INSTANCE_DATABASE) withdraw(*locateOwnerDialog(Window::FencedUser));
}

// Asks for confirmation for rows that could be chosen but were not. The first refusal suppresses
// the later questions and keeps the window open.
void QZ3Installer::createWindowOK(QZ3IScreen& screen) {
  int stay = 0;
  auto unchosen = [&screen](const CreateRow& r) { return IsEnabled(r.create) && !screen.IsSelected(r.create); };
  int linkFileMedium = product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
                       !product.IsProductOffered(QZ3IProduct::PRODUCT_SERVER_SITE);
  if (!linkFileMedium) {
    // The question stands last in the condition, so the dialog appears only when the other tests
    // have passed.
    if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_CLIENT) && !Instance.IsExist() && unchosen(instanceRow) &&
        !ask("L_WARNING", "QZI1756W"))
      stay = 1;
    if (IsSelected(Item::AdminServer) && unchosen(adminRow) && !stay && !AdminServer.IsExist() &&
        !ask("L_WARNING", "QZI1755W"))
      stay = 1;
  }
  if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) &&
      (product.IsProductOffered(QZ3IProduct::PRODUCT_LINK_FILE_MANAGER) || !product.IsPackageAvailable(Package::Client))) {
    if (stay) return;
    if (!FileRef.IsExist() && unchosen(linkFileRow) && !ask("L_WARNING", "QZI1754W")) stay = 1;
  }
  if (stay) return;
  winCloseCount = 0;
  SetMessage(Code::Summary);
}

// On a first installation, Cancel means going on without these objects: no question is asked and
// the window stays. Otherwise a confirmed Cancel rejects the values, withdraws the objects and
// leaves.
QZ3Installer::Step QZ3Installer::createWindowCancel(QZ3IScreen& screen) {
  auto withdrawAll = [this] {
    for (const CreateRow& r : createRows) withdraw(*locateOwnerDialog(r.dialog));
  };
  if (isFirstInstall) {
    withdrawAll();
    // Withdrawing does not touch the radios, so they are set to do-not-create here to agree with
    // the objects before the commit.
    for (const CreateRow& r : createRows)
      if (screen.IsSelected(r.create) || screen.IsSelected(r.none)) screen.SetRBValue(r.none);
    SetMessage(Code::Commit);
    return Step::Stay;
  }
  if (!ask("L_WARNING", "L_REJECT")) return Step::Stay;
  RejectValue();
  withdrawAll();
  return Step::Leave;
}

// The help follows the rows that can be chosen: without the link-file row its topic is dropped,
// and with that row alone only its topic is shown.
void QZ3Installer::createWindowHelp() {
  if (!IsEnabled(linkFileRow.create))
    showHelp("MS_W", {"HELP_MS", "HELP_MS_I", "HELP_MS_T"});
  else if (IsEnabled(instanceRow.create))
    showHelp("MS_W", {"HELP_MS", "HELP_MS_I", "HELP_MS_T", "HELP_MS_D"});
  else
    showHelp("MS_W_D", {"HELP_MS_D"});
}
