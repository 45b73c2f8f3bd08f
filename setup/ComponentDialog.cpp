// The component dialogs' buttons: the selection of the product's dependants, and the
// documentation dialog's OK.
#include "setup/ComponentDialog.h"

#include <vector>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IPackage.h"
#include "define/QZ3ISelection.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

// Turns the Select, Deselect and Default buttons of a component dialog into selections on the
// screen, driven by a table of rows. Handle finds the row that fits this dialog and medium,
// matches the message code against that row's buttons and passes the row's owner item to
// prepareSelection, which works through the owner's typical and optional dependants. The
// documentation dialog's OK is taken before the table is consulted, so it needs no row. Help uses
// the same lookup and shows nothing when no row fits.
const ComponentDialog::Row* ComponentDialog::row() {
  int controlCentre = product.IsPackageAvailable(Package::ControlCentre);
  for (const Row& d : rows)
    if (d.dialog == Panel() && (d.controlCentre == -1 || d.controlCentre == controlCentre)) return &d;
  return nullptr;
}

SetupWindow::Step ComponentDialog::Handle(TypeMessageCode code, QZ3IScreen& screen) {
  if (code == Code::event(Item::DocumentationOK)) {
    documentationOK(screen);
    return Step::Stay;
  }
  const Row* d = row();
  if (!d) return Step::Unhandled;
  if (code == Code::event(d->select))
    prepareSelection(Selection::All, d->owner, screen);
  else if (code == Code::event(d->deselect()))
    prepareSelection(Selection::Clear, d->owner, screen);
  else if (code == Code::event(d->defaults()))
    prepareSelection(Selection::Typical, d->owner, screen);
  else
    return Step::Unhandled;
  return Step::Stay;
}

void ComponentDialog::Help() {
  if (const Row* d = row()) run.ShowHelp(GetLabel(d->dialog), d->help);
}

void ComponentDialog::prepareSelection(TypeSelection selection, TypePanelID owner, QZ3IScreen& screen) {
  QZ3ITrace::Integer("selection", selection);
  // The walk's cursor is shared: the dependants are collected before the screen is touched.
  auto dependants = [owner](int kind) {
    std::vector<TypePanelID> found;
    for (TypePanelID id = GetDependency(kind, owner); id; id = GetDependencyNext(kind, owner))
      if (IsEnabled(id)) found.push_back(id);
    return found;
  };
  // Default differs from the other two buttons by treating the kinds apart: Typical selects in
  // this loop and deselects in the next, while All selects in both and Clear deselects in both.
  for (TypePanelID id : dependants(DEP_TYPICAL)) {
    if (selection == Selection::Clear)
      screen.Deselect(id);
    else
      screen.Select(id);
  }
  for (TypePanelID id : dependants(DEP_OPTIONAL)) {
    if (selection == Selection::All)
      screen.Select(id);
    else
      screen.Deselect(id);
  }
}

void ComponentDialog::documentationOK(QZ3IScreen& screen) {
  // A library in another language needs the English one beside it.
  screen.Flush();
  // With English already selected, or no library selected at all, there is neither a notice nor an
  // added selection.
  if (!IsSelected(Item::EnglishLibrary) && product.IsSelectedProduct(QZ3IProduct::PRODUCT_ANY_LIBRARY)) {
    run.Notice("L_NOTICE", "QZI1763W");
    screen.Select(Item::EnglishLibrary);
  }
  SetMessage(Code::Accept);
}
