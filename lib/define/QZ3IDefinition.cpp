// The panel, style, value and dependency look-ups and their run-time state, and the reply
// of a question dialog (see QZ3IDefinition.h).
#include "define/QZ3IDefinition.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IPlatform.h"
#include "define/styleKinds.h"

// Compares the message that GetMessage gives at the time of the call with Code::Affirmative,
// 13385001, which is what Code::step(1338, 1) works out to. Every other message counts as a no.
int QZ3IDefinition::GetReply() { return GetMessage() == Code::Affirmative ? 1 : 0; }

// Panels, styles, values and dependencies.

std::unique_ptr<TypePanelValue> QZ3IDefinition::panelValue;
std::array<TypePanelValue*, QZ3IDefinition::panelRows> QZ3IDefinition::valueIndex{};
TypePlatform QZ3IDefinition::platformName = Platform::All;
int QZ3IDefinition::release = 0;
// The last two rows that locateStyle found, kept as indexes into styleProperty. Both start at row
// 0, so the first look-up has valid rows to compare.
int QZ3IDefinition::styleLast = 0;
int QZ3IDefinition::stylePrevious = 0;
int QZ3IDefinition::dependencyLast = 0;
int QZ3IDefinition::dependencyPrevious = 0;
// Cursor of the dependency walk: the row GetDependencyNext examined last, or -1 before the first
// row. There is one cursor for the whole program, so two walks cannot be interleaved.
int QZ3IDefinition::di = -1;

namespace {

// A mirror that names itself, or a ring that never closes, must not hang the program:
// no walk goes further than the dependency table is long.
constexpr int walkLimit = QZ3IDefinition::dependencyRows;

bool holdsOwnValue(int flags) {
  return flags == 0 ||
         (flags & (QZ3IDefinition::DEP_SHARED | QZ3IDefinition::DEP_OPTIONAL | QZ3IDefinition::DEP_TYPICAL));
}

bool followsKey(int flags) { return flags & (QZ3IDefinition::DEP_REQUIRED | QZ3IDefinition::DEP_MIRROR); }

// Slot 0 is the default, 1 the committed and 2 the pending text. Any other number would land on
// applyValue too, so callers check the range 0 to 2 first.
TypeVString& slotOf(TypePanelValue& node, int slot) {
  return slot == 0 ? node.defaultValue : slot == 1 ? node.commitValue : node.applyValue;
}

}  // namespace

// A panel's ID is also its row number, so the look-up is one comparison, and the table must have
// no gaps or reordered rows. On a mismatch the labels around the expected place are traced to show
// where the table slipped, -1013 is posted, and row 0 is returned so that the caller's index stays
// within the table.
int QZ3IDefinition::locatePanel(TypePanelID id) {
  if (id >= 0 && id < panelRows && panelProperty[id].panelID == id) return id;
  QZ3ITrace::Log("Oops!  Panel initialization error...");
  QZ3ITrace::Integer("i", id);
  if (id - 1 >= 0 && id - 1 < panelRows) {
    const char* before = panelProperty[id - 1].label;
    QZ3ITrace::String("panelProperty[i-1]", before ? before : "");
  }
  if (id >= 0 && id < panelRows) {
    const char* at = panelProperty[id].label;
    QZ3ITrace::String("panelProperty[i]", at ? at : "");
  }
  SetMessage(-1013, id);
  return 0;
}

// Finds the row by exact code, so a style and its negated form are different look-ups. The two
// remembered rows let code that alternates between two styles go without a scan. An unknown style
// gives the end marker's row.
int QZ3IDefinition::locateStyle(TypeStyle style) {
  // A hit on the older row makes it the newer one, and the next test then returns it. Without the
  // swap, the following miss would drop the row that has just been used.
  if (styleProperty[stylePrevious].style == style) std::swap(styleLast, stylePrevious);
  if (styleProperty[styleLast].style == style) return styleLast;
  stylePrevious = styleLast;
  int i = 0;
  while (styleProperty[i].style != style && styleProperty[i].style != 0) ++i;
  styleLast = i;
  // Code 0 names the end marker itself, whose gutters are all 0.
  if (styleProperty[i].style != style) SetMessage(-1014);
  return i;
}

int QZ3IDefinition::locateDependency(TypePanelID id) {
  if (panelDependency[dependencyPrevious].panelID == id) std::swap(dependencyLast, dependencyPrevious);
  if (panelDependency[dependencyLast].panelID == id) return dependencyLast;
  dependencyPrevious = dependencyLast;
  dependencyLast = firstDependencyRow(id);
  return dependencyLast;
}

// The row the scan would stop at: the first that carries `id`, else the end marker's (the
// table's last row at the latest). The rows of every panel ID are indexed once.
int QZ3IDefinition::firstDependencyRow(TypePanelID id) {
  static const std::array<short, panelRows> firstRow = [] {
    int end = 0;
    while (end < dependencyRows - 1 && panelDependency[end].panelID != 0) ++end;
    std::array<short, panelRows> rows;
    rows.fill(static_cast<short>(end));
    for (int i = end - 1; i >= 0; --i) {
      TypePanelID panel = panelDependency[i].panelID;
      if (panel > 0 && panel < panelRows) rows[static_cast<size_t>(panel)] = static_cast<short>(i);
    }
    return rows;
  }();
  if (id >= 0 && id < panelRows) return firstRow[static_cast<size_t>(id)];
  int i = 0;
  while (i < dependencyRows - 1 && panelDependency[i].panelID != id && panelDependency[i].panelID != 0) ++i;
  return i;
}

TypePanelValue* QZ3IDefinition::locateValue(TypePanelID id) {
  if (id >= 0 && id < panelRows) return valueIndex[static_cast<size_t>(id)];
  for (TypePanelValue* node = panelValue.get(); node; node = node->next.get())
    if (node->panelID == id) return node;
  return nullptr;
}

// Panel fields.

int QZ3IDefinition::GetXOffset(TypePanelID id) { return panelProperty[locatePanel(id)].xOffset; }
int QZ3IDefinition::GetYOffset(TypePanelID id) { return panelProperty[locatePanel(id)].yOffset; }
int QZ3IDefinition::GetOWidth(TypePanelID id) { return panelProperty[locatePanel(id)].oWidth; }
int QZ3IDefinition::GetOHeight(TypePanelID id) { return panelProperty[locatePanel(id)].oHeight; }
TypeStyle QZ3IDefinition::GetStyle(TypePanelID id) { return panelProperty[locatePanel(id)].style; }
TypePanelID QZ3IDefinition::GetCirculateUp(TypePanelID id) { return panelProperty[locatePanel(id)].circulateUp; }
TypePanelID QZ3IDefinition::GetCirculateDown(TypePanelID id) {
  return panelProperty[locatePanel(id)].circulateDown;
}
TypePanelID QZ3IDefinition::GetParent(TypePanelID id) { return panelProperty[locatePanel(id)].parent; }
TypePanelID QZ3IDefinition::GetAssociate(TypePanelID id) { return panelProperty[locatePanel(id)].associate; }
TypePanelID QZ3IDefinition::GetNext(TypePanelID id) { return panelProperty[locatePanel(id)].next; }

void QZ3IDefinition::SetXOffset(TypePanelID id, int value) { panelProperty[locatePanel(id)].xOffset = value; }
void QZ3IDefinition::SetYOffset(TypePanelID id, int value) { panelProperty[locatePanel(id)].yOffset = value; }
void QZ3IDefinition::SetOWidth(TypePanelID id, int value) { panelProperty[locatePanel(id)].oWidth = value; }
void QZ3IDefinition::SetOHeight(TypePanelID id, int value) { panelProperty[locatePanel(id)].oHeight = value; }
void QZ3IDefinition::SetLabel(TypePanelID id, const char* key) { panelProperty[locatePanel(id)].label = key; }
// GetPrevious works out the way back by following these links, so there is no backward link to
// update with this one.
void QZ3IDefinition::SetNext(TypePanelID id, TypePanelID next) { panelProperty[locatePanel(id)].next = next; }
void QZ3IDefinition::SetParent(TypePanelID id, TypePanelID parent) {
  panelProperty[locatePanel(id)].parent = parent;
}
// The two circulation links are stored separately: setting the way up does not set the matching
// way down on the other panel.
void QZ3IDefinition::SetCirculateUp(TypePanelID id, TypePanelID up) {
  panelProperty[locatePanel(id)].circulateUp = up;
}
void QZ3IDefinition::SetCirculateDown(TypePanelID id, TypePanelID down) {
  panelProperty[locatePanel(id)].circulateDown = down;
}

char* QZ3IDefinition::GetLabel(TypePanelID id) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetLabel()");
  QZ3ITrace::Integer("panelID", id);
  const char* key = panelProperty[locatePanel(id)].label;
  if (!key || !*key) return HoldString("");
  return ExpandString(key);
}

// Follows the parent's chain from its first panel until it meets `id`. If P's next is A, A's
// associate is B and B's next is C, the panel before C is A, because associates are stepped
// through but not reported. The first panel, or one not on the chain, gives 0. The step limit ends
// a chain that runs in a circle.
TypePanelID QZ3IDefinition::GetPrevious(TypePanelID id) {
  TypePanelID position = GetParent(id);
  TypePanelID last = 0;
  for (int step = 0; step < panelRows; ++step) {
    TypePanelID c = GetNext(position);
    if (c == 0) return 0;
    if (c == id) return last;
    last = c;
    TypePanelID a = GetAssociate(c);
    // The chain goes on from the associate where there is one, so the next link of a panel that
    // has an associate is not followed here.
    position = a ? a : c;
  }
  return 0;
}

// Geometry. Panel 0 (no panel) ends every walk up the parents at the screen's origin.

int QZ3IDefinition::GetOXLMargin(TypePanelID id) {
  if (id == 0) return 0;
  TypeStyle s = GetStyle(id);
  if (s == STYLE_WINDOW || s == STYLE_DIALOG) return GetXOffset(id);
  if (isFramed(s) || isBracketed(s) || isBare(s)) return GetOXLMargin(GetParent(id)) + GetXOffset(id);
  return 0;
}

int QZ3IDefinition::GetOYTMargin(TypePanelID id) {
  if (id == 0) return 0;
  TypeStyle s = GetStyle(id);
  if (s == STYLE_WINDOW || s == STYLE_DIALOG) return GetYOffset(id);
  if (isFramed(s) || isBracketed(s) || isBare(s)) return GetOYTMargin(GetParent(id)) + GetYOffset(id);
  return 0;
}

// The margin is the last column that belongs to the panel, hence the -1: left 10 and width 20 give
// 29.
int QZ3IDefinition::GetOXRMargin(TypePanelID id) { return GetOXLMargin(id) + GetOWidth(id) - 1; }
int QZ3IDefinition::GetOYBMargin(TypePanelID id) { return GetOYTMargin(id) + GetOHeight(id) - 1; }

// Framed and bracketed panels lose one column to the border and then the gutter; bare ones lose
// only the gutter. With outer left 10 and gutter 1 the inner area starts at 12, or at 11 when
// bare.
int QZ3IDefinition::GetIXLMargin(TypePanelID id) {
  TypeStyle s = GetStyle(id);
  if (isFramed(s) || isBracketed(s)) return GetOXLMargin(id) + GetILGutter(s) + 1;
  if (isBare(s)) return GetOXLMargin(id) + GetILGutter(s);
  return 0;
}

int QZ3IDefinition::GetIXRMargin(TypePanelID id) {
  TypeStyle s = GetStyle(id);
  if (isFramed(s) || isBracketed(s)) return GetOXRMargin(id) - GetIRGutter(s) - 1;
  if (isBare(s)) return GetOXRMargin(id) - GetIRGutter(s);
  return 0;
}

// Must agree with the two inner margins. A framed panel of outer width 20 with gutters of 1 has 20
// - 1 - 1 - 2 = 16 columns; placed at 10 it runs from 12 to 27, which is also 16.
int QZ3IDefinition::GetIWidth(TypePanelID id) {
  TypeStyle s = GetStyle(id);
  if (isFramed(s) || isBracketed(s)) return GetOWidth(id) - GetILGutter(s) - GetIRGutter(s) - 2;
  if (isBare(s)) return GetOWidth(id) - GetILGutter(s) - GetIRGutter(s);
  return 0;
}

// Unlike the horizontal case, only framed panels lose a row to the border here. Brackets stand at
// the sides, so a bracketed panel is measured like a bare one vertically.
int QZ3IDefinition::GetIYTMargin(TypePanelID id) {
  TypeStyle s = GetStyle(id);
  if (isFramed(s)) return GetOYTMargin(id) + GetITGutter(s) + 1;
  if (isBracketed(s) || isBare(s)) return GetOYTMargin(id) + GetITGutter(s);
  return 0;
}

int QZ3IDefinition::GetIYBMargin(TypePanelID id) {
  TypeStyle s = GetStyle(id);
  if (isFramed(s)) return GetOYBMargin(id) - GetIBGutter(s) - 1;
  if (isBracketed(s) || isBare(s)) return GetOYBMargin(id) - GetIBGutter(s);
  return 0;
}

// The 2 is the top and bottom border row, which only framed panels have. Height 5 with no gutters
// leaves 3 rows when framed and 5 when bracketed or bare.
int QZ3IDefinition::GetIHeight(TypePanelID id) {
  TypeStyle s = GetStyle(id);
  if (isFramed(s)) return GetOHeight(id) - GetITGutter(s) - GetIBGutter(s) - 2;
  if (isBracketed(s) || isBare(s)) return GetOHeight(id) - GetITGutter(s) - GetIBGutter(s);
  return 0;
}

// Style fields.

int QZ3IDefinition::GetULCorner(TypeStyle s) { return styleProperty[locateStyle(s)].ulCorner; }
int QZ3IDefinition::GetTBorder(TypeStyle s) { return styleProperty[locateStyle(s)].tBorder; }
int QZ3IDefinition::GetURCorner(TypeStyle s) { return styleProperty[locateStyle(s)].urCorner; }
int QZ3IDefinition::GetRBorder(TypeStyle s) { return styleProperty[locateStyle(s)].rBorder; }
int QZ3IDefinition::GetLRCorner(TypeStyle s) { return styleProperty[locateStyle(s)].lrCorner; }
int QZ3IDefinition::GetBBorder(TypeStyle s) { return styleProperty[locateStyle(s)].bBorder; }
int QZ3IDefinition::GetLLCorner(TypeStyle s) { return styleProperty[locateStyle(s)].llCorner; }
int QZ3IDefinition::GetLBorder(TypeStyle s) { return styleProperty[locateStyle(s)].lBorder; }
int QZ3IDefinition::GetFGColor(TypeStyle s) { return styleProperty[locateStyle(s)].fgColor; }
int QZ3IDefinition::GetBGColor(TypeStyle s) { return styleProperty[locateStyle(s)].bgColor; }
int QZ3IDefinition::GetAlignment(TypeStyle s) { return styleProperty[locateStyle(s)].alignment; }
int QZ3IDefinition::GetOTGutter(TypeStyle s) { return styleProperty[locateStyle(s)].otGutter; }
int QZ3IDefinition::GetITGutter(TypeStyle s) { return styleProperty[locateStyle(s)].itGutter; }
int QZ3IDefinition::GetOLGutter(TypeStyle s) { return styleProperty[locateStyle(s)].olGutter; }
int QZ3IDefinition::GetILGutter(TypeStyle s) { return styleProperty[locateStyle(s)].ilGutter; }
int QZ3IDefinition::GetIRGutter(TypeStyle s) { return styleProperty[locateStyle(s)].irGutter; }
int QZ3IDefinition::GetORGutter(TypeStyle s) { return styleProperty[locateStyle(s)].orGutter; }
int QZ3IDefinition::GetIBGutter(TypeStyle s) { return styleProperty[locateStyle(s)].ibGutter; }
int QZ3IDefinition::GetOBGutter(TypeStyle s) { return styleProperty[locateStyle(s)].obGutter; }

// Enabled state.

TypeStyle QZ3IDefinition::flipStyle(TypeStyle style) { return isToggling(style) ? -style : style; }

// The disabled state is the minus sign of the style in the panel's row; there is no separate flag.
// A style that does not toggle counts as enabled whatever its sign.
int QZ3IDefinition::IsEnabled(TypePanelID id) {
  TypeStyle s = GetStyle(id);
  return (s < 0 && isToggling(s)) ? 0 : 1;
}

// Changes the panel's row itself, so later GetStyle calls return the negated code and style
// look-ups use the row for that code.
void QZ3IDefinition::ToggleStyle(TypePanelID id) {
  QZ3ITrace::Scope scope("QZ3IDefinition::ToggleStyle()");
  QZ3ITrace::Integer("panelID", id);
  TypePanelProperty& row = panelProperty[locatePanel(id)];
  row.style = flipStyle(row.style);
}

// Brings a panel, and with DEP_SHARED its whole ring, to one state. Each member is compared before
// it is toggled, so repeating the call changes nothing. In a ring A, B, C with B already disabled,
// Disable(A) flips only A and C. `enabled` must be exactly 0 or 1, since it is compared with
// IsEnabled's result.
void QZ3IDefinition::setEnabled(TypePanelID id, int enabled) {
  int flags = panelDependency[locateDependency(id)].flags;
  TypePanelID current = id;
  for (int step = 0; step < walkLimit; ++step) {
    if (IsEnabled(current) != enabled) ToggleStyle(current);
    if (!(flags & DEP_SHARED)) return;
    current = panelDependency[locateDependency(current)].ringNext;
    // Back at the start the ring is complete; 0 means that the member has no further link.
    if (current == id || current == 0) return;
  }
}

void QZ3IDefinition::Enable(TypePanelID id) {
  QZ3ITrace::Scope scope("QZ3IDefinition::Enable()");
  QZ3ITrace::Integer("panelID", id);
  setEnabled(id, 1);
}

void QZ3IDefinition::Disable(TypePanelID id) {
  QZ3ITrace::Scope scope("QZ3IDefinition::Disable()");
  QZ3ITrace::Integer("panelID", id);
  setEnabled(id, 0);
}

// Values.

TypeVString QZ3IDefinition::readValue(int slot, TypePanelID id, int depth) {
  const TypePanelDependency& row = panelDependency[locateDependency(id)];
  int flags = row.flags;
  TypePanelID key = row.keyPanel;
  TypeVString result;
  if (followsKey(flags) && depth < walkLimit) result = readValue(slot, key, depth + 1);
  if (!holdsOwnValue(flags)) return result;
  TypePanelID member = id;
  for (int step = 0; step < walkLimit; ++step) {
    if (TypePanelValue* node = locateValue(member))
      // A stored string-table key reads as its text; any other text exactly as stored.
      result = LookupString(slotOf(*node, slot).Print());
    // A panel that is not shared leaves after this first pass, so the loop serves both cases.
    if (!(flags & DEP_SHARED) || result == "YES") break;
    member = panelDependency[locateDependency(member)].ringNext;
    if (member == id || member == 0) break;
  }
  return result;
}

char* QZ3IDefinition::getValue(int slot, TypePanelID id) {
  QZ3ITrace::Scope scope("QZ3IDefinition::getValue(,)");
  QZ3ITrace::Integer("slot", slot);
  QZ3ITrace::Integer("panelID", id);
  TypeVString value;
  if (slot >= 0 && slot <= 2) value = readValue(slot, id, 0);
  return HoldString(value.Print());
}

void QZ3IDefinition::writeValue(int slot, TypePanelID id, const char* text, int depth) {
  const TypePanelDependency& row = panelDependency[locateDependency(id)];
  int flags = row.flags;
  TypePanelID key = row.keyPanel;
  if (holdsOwnValue(flags)) {
    TypePanelValue* node = locateValue(id);
    if (!node) {
      auto fresh = std::make_unique<TypePanelValue>();
      fresh->panelID = id;
      fresh->next = std::move(panelValue);
      panelValue = std::move(fresh);
      node = panelValue.get();
      if (id >= 0 && id < panelRows) valueIndex[static_cast<size_t>(id)] = node;
    }
    node->isTouched = 1;
    if (slot >= 0 && slot <= 2) slotOf(*node, slot) = text ? text : "";
  }
  if ((flags & DEP_MIRROR) && depth < walkLimit) writeValue(slot, key, text, depth + 1);
}

// Picks the trace form before writing. The absolute style is compared because a disabled box has a
// negated code, and its password must be kept out of the plain trace as well.
void QZ3IDefinition::setValue(int slot, TypePanelID id, const char* text) {
  QZ3ITrace::Scope scope("QZ3IDefinition::setValue(,,)");
  QZ3ITrace::Integer("slot", slot);
  QZ3ITrace::Integer("panelID", id);
  // Values of masked input boxes are passwords.
  if (std::abs(GetStyle(id)) == STYLE_MASKED_INPUT_BOX)
    QZ3ITrace::Secret("value", text);
  else
    QZ3ITrace::String("value", text ? text : "");
  writeValue(slot, id, text, 0);
}

// Takes the same route as readValue, over key, own node and ring, but stops at the first member
// with a nonzero mark. It reads wasTouched, which CommitValue sets, so a change not yet committed
// does not show.
int QZ3IDefinition::readTouched(TypePanelID id, int depth) {
  const TypePanelDependency& row = panelDependency[locateDependency(id)];
  int flags = row.flags;
  TypePanelID key = row.keyPanel;
  int result = (followsKey(flags) && depth < walkLimit) ? readTouched(key, depth + 1) : 0;
  if (!holdsOwnValue(flags)) return result;
  TypePanelID member = id;
  for (int step = 0; step < walkLimit; ++step) {
    if (TypePanelValue* node = locateValue(member)) result = node->wasTouched;
    if (!(flags & DEP_SHARED) || result != 0) break;
    member = panelDependency[locateDependency(member)].ringNext;
    if (member == id || member == 0) break;
  }
  return result;
}

int QZ3IDefinition::wasTouched(TypePanelID id) {
  QZ3ITrace::Scope scope("QZ3IDefinition::wasTouched()");
  QZ3ITrace::Integer("panelID", id);
  return readTouched(id, 0);
}

char* QZ3IDefinition::GetDefaultValue(TypePanelID id) { return getValue(0, id); }
char* QZ3IDefinition::GetCommitValue(TypePanelID id) { return getValue(1, id); }
char* QZ3IDefinition::GetApplyValue(TypePanelID id) { return getValue(2, id); }

// Pending text goes before committed text, and that before the default; an empty text means that
// the slot is not set. With default "/opt", commit "/usr" and an empty apply the answer is "/usr".
// Each pointer is tested and returned before the next getter runs.
char* QZ3IDefinition::GetValue(TypePanelID id) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetValue()");
  QZ3ITrace::Integer("panelID", id);
  char* apply = GetApplyValue(id);
  if (*apply) return apply;
  char* commit = GetCommitValue(id);
  if (*commit) return commit;
  return GetDefaultValue(id);
}

void QZ3IDefinition::SetDefaultValue(TypePanelID id, const char* text) { setValue(0, id, text); }
void QZ3IDefinition::SetCommitValue(TypePanelID id, const char* text) { setValue(1, id, text); }
void QZ3IDefinition::SetApplyValue(TypePanelID id, const char* text) { setValue(2, id, text); }
void QZ3IDefinition::ClearDefaultValue(TypePanelID id) { setValue(0, id, ""); }
void QZ3IDefinition::ClearCommitValue(TypePanelID id) { setValue(1, id, ""); }
void QZ3IDefinition::ClearApplyValue(TypePanelID id) { setValue(2, id, ""); }

void QZ3IDefinition::ClearValue(TypePanelID id) {
  ClearDefaultValue(id);
  ClearCommitValue(id);
  ClearApplyValue(id);
}

// Only styles 40 and 60, enabled or disabled, take YES and NO. For other styles the call does
// nothing, so a text value cannot be overwritten by a selection.
void QZ3IDefinition::selectValue(int slot, TypePanelID id, const char* text) {
  TypeStyle s = GetStyle(id);
  if (s == 40 || s == -40 || s == 60 || s == -60) setValue(slot, id, text);
}

void QZ3IDefinition::SelectDefaultValue(TypePanelID id) { selectValue(0, id, "YES"); }
void QZ3IDefinition::SelectCommitValue(TypePanelID id) { selectValue(1, id, "YES"); }
void QZ3IDefinition::SelectApplyValue(TypePanelID id) { selectValue(2, id, "YES"); }
void QZ3IDefinition::DeselectDefaultValue(TypePanelID id) { selectValue(0, id, "NO"); }
void QZ3IDefinition::DeselectCommitValue(TypePanelID id) { selectValue(1, id, "NO"); }
// Deselecting stores NO and does not clear the slot: an empty pending text would let a committed
// YES show through in GetValue.
void QZ3IDefinition::DeselectApplyValue(TypePanelID id) { selectValue(2, id, "NO"); }

// Goes through GetValue, so a pending choice counts before it is committed, and a shared ring
// answers for its members together.
int QZ3IDefinition::IsSelected(TypePanelID id) {
  TypeVString value = GetValue(id);
  return value == "YES" ? 1 : 0;
}

// Makes the pending texts the committed ones. A touched node with commit "a" and apply "b" ends
// with commit "b", an empty apply and wasTouched 1. Untouched nodes keep their texts.
void QZ3IDefinition::CommitValue() {
  QZ3ITrace::Scope scope("QZ3IDefinition::CommitValue()");
  for (TypePanelValue* node = panelValue.get(); node; node = node->next.get()) {
    bool secret = std::abs(GetStyle(node->panelID)) == STYLE_MASKED_INPUT_BOX;
    QZ3ITrace::Integer("panelID", node->panelID);
    if (secret) {
      QZ3ITrace::Secret("commitValue", node->commitValue.Print());
      QZ3ITrace::Secret("applyValue", node->applyValue.Print());
    } else {
      QZ3ITrace::String("commitValue", node->commitValue.Print());
      QZ3ITrace::String("applyValue", node->applyValue.Print());
    }
    QZ3ITrace::Integer("isTouched", node->isTouched);
    QZ3ITrace::Integer("wasTouched", node->wasTouched);
    if (node->isTouched) {
      node->commitValue = node->applyValue;
      node->applyValue = "";
      node->wasTouched = 1;
    }
  }
  // Without this reset a second CommitValue would copy the apply texts, now empty, over the values
  // just committed.
  for (TypePanelValue* node = panelValue.get(); node; node = node->next.get()) node->isTouched = 0;
}

// With the pending texts gone, GetValue falls back to the committed or default ones.
void QZ3IDefinition::RejectValue() {
  QZ3ITrace::Scope scope("QZ3IDefinition::RejectValue()");
  for (TypePanelValue* node = panelValue.get(); node; node = node->next.get()) node->applyValue = "";
}

void QZ3IDefinition::ClearPanelValue() {
  QZ3ITrace::Scope scope("QZ3IDefinition::ClearPanelValue()");
  // One node at a time: a long list must not unwind through recursive destructors.
  while (panelValue) panelValue = std::move(panelValue->next);
  valueIndex.fill(nullptr);
}

// The dependency walk.

TypePanelID QZ3IDefinition::GetDependency(int mask, TypePanelID key) {
  di = -1;
  return GetDependencyNext(mask, key);
}

TypePanelID QZ3IDefinition::GetDependencyNext(int mask, TypePanelID key) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetDependencyNext(,)");
  QZ3ITrace::Integer("mask", mask);
  QZ3ITrace::Integer("keyPanel", key);
  while (di + 1 < dependencyRows) {
    // The cursor moves before the row is tested, so the next call resumes after the row returned.
    // With matches in rows 3 and 7, the first call leaves `di` at 3 and the second at 7.
    const TypePanelDependency& row = panelDependency[++di];
    if (row.panelID == 0) break;
    // Flags and platforms are bit sets, and one common bit is enough: mask 3 accepts a row with
    // flags 2 but not one with flags 4.
    if (row.keyPanel == key && (row.flags & mask) && (row.platform & platformName)) {
      QZ3ITrace::Integer("panelID", row.panelID);
      return row.panelID;
    }
  }
  return 0;
}

// Platform and release.

void QZ3IDefinition::SetPlatform(TypePlatform platform) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetPlatform()");
  QZ3ITrace::Integer("platform", platform);
  platformName = platform;
}

TypePlatform QZ3IDefinition::GetPlatform() { return platformName; }

void QZ3IDefinition::SetRelease(int value) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetRelease()");
  QZ3ITrace::Integer("release", value);
  release = value;
}

int QZ3IDefinition::GetRelease() { return release; }
