// The definition tables' look-ups and run-time state (see QZ3IDefinition.h).
#include "define/QZ3IDefinition.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IPlatform.h"

int QZ3IDefinition::GetReply() { return GetMessage() == Code::Affirmative ? 1 : 0; }

// Panels, styles, values and dependencies.

std::unique_ptr<TypePanelValue> QZ3IDefinition::panelValue;
TypePlatform QZ3IDefinition::platformName = Platform::All;
int QZ3IDefinition::release = 0;
int QZ3IDefinition::styleLast = 0;
int QZ3IDefinition::stylePrevious = 0;
int QZ3IDefinition::dependencyLast = 0;
int QZ3IDefinition::dependencyPrevious = 0;
int QZ3IDefinition::di = -1;

namespace {

// A mirror that names itself, or a ring that never closes, must not hang the program:
// no walk goes further than the dependency table is long.
constexpr int walkLimit = QZ3IDefinition::dependencyRows;

bool isFramed(TypeStyle s) {
  using D = QZ3IDefinition;
  return s == D::STYLE_WINDOW || s == D::STYLE_DIALOG || s == D::STYLE_TEXT_BOX || s == D::STYLE_GROUP_BOX;
}

bool isBracketed(TypeStyle s) {
  int a = std::abs(s);
  return a == 30 || a == 40 || a == 50 || a == 55 || a == 60;
}

bool isBare(TypeStyle s) { return s == 0 || s == 70 || s == -70; }

bool isToggling(TypeStyle s) {
  int a = std::abs(s);
  return a == 30 || a == 40 || a == 50 || a == 55 || a == 60 || a == 70;
}

bool holdsOwnValue(int flags) {
  return flags == 0 || (flags & (QZ3IDefinition::DEP_SHARED | QZ3IDefinition::DEP_OPTIONAL |
                                 QZ3IDefinition::DEP_TYPICAL));
}

bool followsKey(int flags) {
  return flags & (QZ3IDefinition::DEP_REQUIRED | QZ3IDefinition::DEP_MIRROR);
}

TypeVString& slotOf(TypePanelValue& node, int slot) {
  return slot == 0 ? node.defaultValue : slot == 1 ? node.commitValue : node.applyValue;
}

}  // namespace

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

int QZ3IDefinition::locateStyle(TypeStyle style) {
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
  if (panelDependency[dependencyPrevious].panelID == id)
    std::swap(dependencyLast, dependencyPrevious);
  if (panelDependency[dependencyLast].panelID == id) return dependencyLast;
  dependencyPrevious = dependencyLast;
  int i = 0;
  while (i < dependencyRows - 1 && panelDependency[i].panelID != id &&
         panelDependency[i].panelID != 0)
    ++i;
  dependencyLast = i;
  return i;
}

TypePanelValue* QZ3IDefinition::locateValue(TypePanelID id) {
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
TypePanelID QZ3IDefinition::GetCirculateUp(TypePanelID id) {
  return panelProperty[locatePanel(id)].circulateUp;
}
TypePanelID QZ3IDefinition::GetCirculateDown(TypePanelID id) {
  return panelProperty[locatePanel(id)].circulateDown;
}
TypePanelID QZ3IDefinition::GetParent(TypePanelID id) { return panelProperty[locatePanel(id)].parent; }
TypePanelID QZ3IDefinition::GetAssociate(TypePanelID id) {
  return panelProperty[locatePanel(id)].associate;
}
TypePanelID QZ3IDefinition::GetNext(TypePanelID id) { return panelProperty[locatePanel(id)].next; }

void QZ3IDefinition::SetXOffset(TypePanelID id, int value) { panelProperty[locatePanel(id)].xOffset = value; }
void QZ3IDefinition::SetYOffset(TypePanelID id, int value) { panelProperty[locatePanel(id)].yOffset = value; }
void QZ3IDefinition::SetOWidth(TypePanelID id, int value) { panelProperty[locatePanel(id)].oWidth = value; }
void QZ3IDefinition::SetOHeight(TypePanelID id, int value) { panelProperty[locatePanel(id)].oHeight = value; }
void QZ3IDefinition::SetLabel(TypePanelID id, const char* key) { panelProperty[locatePanel(id)].label = key; }
void QZ3IDefinition::SetNext(TypePanelID id, TypePanelID next) { panelProperty[locatePanel(id)].next = next; }
void QZ3IDefinition::SetParent(TypePanelID id, TypePanelID parent) {
  panelProperty[locatePanel(id)].parent = parent;
}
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
  if (!key || !*key) return ExpandString("%s", "");
  return ExpandString(key);
}

TypePanelID QZ3IDefinition::GetPrevious(TypePanelID id) {
  TypePanelID position = GetParent(id);
  TypePanelID last = 0;
  for (int step = 0; step < panelRows; ++step) {
    TypePanelID c = GetNext(position);
    if (c == 0) return 0;
    if (c == id) return last;
    last = c;
    TypePanelID a = GetAssociate(c);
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

int QZ3IDefinition::GetOXRMargin(TypePanelID id) { return GetOXLMargin(id) + GetOWidth(id) - 1; }
int QZ3IDefinition::GetOYBMargin(TypePanelID id) { return GetOYTMargin(id) + GetOHeight(id) - 1; }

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

int QZ3IDefinition::GetIWidth(TypePanelID id) {
  TypeStyle s = GetStyle(id);
  if (isFramed(s) || isBracketed(s)) return GetOWidth(id) - GetILGutter(s) - GetIRGutter(s) - 2;
  if (isBare(s)) return GetOWidth(id) - GetILGutter(s) - GetIRGutter(s);
  return 0;
}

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

int QZ3IDefinition::IsEnabled(TypePanelID id) {
  TypeStyle s = GetStyle(id);
  return (s < 0 && isToggling(s)) ? 0 : 1;
}

void QZ3IDefinition::ToggleStyle(TypePanelID id) {
  QZ3ITrace::Scope scope("QZ3IDefinition::ToggleStyle()");
  QZ3ITrace::Integer("panelID", id);
  TypePanelProperty& row = panelProperty[locatePanel(id)];
  row.style = flipStyle(row.style);
}

void QZ3IDefinition::setEnabled(TypePanelID id, int enabled) {
  int flags = panelDependency[locateDependency(id)].flags;
  TypePanelID current = id;
  for (int step = 0; step < walkLimit; ++step) {
    if (IsEnabled(current) != enabled) ToggleStyle(current);
    if (!(flags & DEP_SHARED)) return;
    current = panelDependency[locateDependency(current)].ringNext;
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
  return ExpandString("%s", value);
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
    }
    node->isTouched = 1;
    if (slot >= 0 && slot <= 2) slotOf(*node, slot) = text ? text : "";
  }
  if ((flags & DEP_MIRROR) && depth < walkLimit) writeValue(slot, key, text, depth + 1);
}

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

void QZ3IDefinition::selectValue(int slot, TypePanelID id, const char* text) {
  TypeStyle s = GetStyle(id);
  if (s == 40 || s == -40 || s == 60 || s == -60) setValue(slot, id, text);
}

void QZ3IDefinition::SelectDefaultValue(TypePanelID id) { selectValue(0, id, "YES"); }
void QZ3IDefinition::SelectCommitValue(TypePanelID id) { selectValue(1, id, "YES"); }
void QZ3IDefinition::SelectApplyValue(TypePanelID id) { selectValue(2, id, "YES"); }
void QZ3IDefinition::DeselectDefaultValue(TypePanelID id) { selectValue(0, id, "NO"); }
void QZ3IDefinition::DeselectCommitValue(TypePanelID id) { selectValue(1, id, "NO"); }
void QZ3IDefinition::DeselectApplyValue(TypePanelID id) { selectValue(2, id, "NO"); }

int QZ3IDefinition::IsSelected(TypePanelID id) {
  TypeVString value = GetValue(id);
  return value == "YES" ? 1 : 0;
}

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
  for (TypePanelValue* node = panelValue.get(); node; node = node->next.get()) node->isTouched = 0;
}

void QZ3IDefinition::RejectValue() {
  QZ3ITrace::Scope scope("QZ3IDefinition::RejectValue()");
  for (TypePanelValue* node = panelValue.get(); node; node = node->next.get()) node->applyValue = "";
}

void QZ3IDefinition::ClearPanelValue() {
  QZ3ITrace::Scope scope("QZ3IDefinition::ClearPanelValue()");
  // One node at a time: a long list must not unwind through recursive destructors.
  while (panelValue) panelValue = std::move(panelValue->next);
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
    const TypePanelDependency& row = panelDependency[++di];
    if (row.panelID == 0) break;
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

// End of panels, styles, values and dependencies.

// Tasks, commands, packages and responses.

QZ3IDefinition::TypeTaskState QZ3IDefinition::taskState[QZ3IDefinition::taskRows];
QZ3IDefinition::TypeResponseState QZ3IDefinition::responseState[QZ3IDefinition::responseRows];
QZ3IDefinition::TypeTaskCursor QZ3IDefinition::taskCursor;
QZ3IDefinition::TypeTaskCursor QZ3IDefinition::groupCursor;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::taskMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::commandMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::packageMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::packageMappingMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::responseMemory;
QZ3IDefinition::TypeRowMemory QZ3IDefinition::responsePackageMappingMemory;
TypeVString QZ3IDefinition::packageName;

namespace {

constexpr int taskEnd = QZ3IDefinition::taskRows - 1;
constexpr const char* productRelease = "V6.1";  // gives the "6" and "1" of the package names
// In a command format, the slot of a password stands between a backslash-quote pair.
constexpr const char* passwordSlot = "\\'%s\\'";
constexpr const char* maskedSlot = "\\'%.0s********\\'";

int isPlatform(TypePlatform mask) { return (mask & QZ3IDefinition::GetPlatform()) != 0; }

}  // namespace

// Tests "previous" (swapping it with "last" on a match), then "last", then scans from `first`;
// the remembered rows are forgotten when the platform has changed since they were found.
template <typename Match>
int QZ3IDefinition::recall(TypeRowMemory& memory, int first, int end, Match matches) {
  if (memory.platform != GetPlatform()) memory = {0, 0, GetPlatform()};
  if (matches(memory.previous)) std::swap(memory.previous, memory.last);
  if (matches(memory.last)) return memory.last;
  memory.previous = memory.last;
  int row = first;
  while (row < end && !matches(row)) ++row;
  memory.last = row;
  return row;
}

int QZ3IDefinition::locateTask(TypeTaskID task) {
  int row = recall(taskMemory, 1, taskEnd, [task](int i) { return taskProperty[i].taskID == task; });
  if (row == taskEnd && task != 0) SetMessage(-1016, task);
  return row;
}

int QZ3IDefinition::locateCommand(TypeCommandCode code) {
  constexpr int end = commandRows - 1;
  int row = recall(commandMemory, 0, end, [code](int i) {
    return commandTable[i].code == code && isPlatform(commandTable[i].platform);
  });
  if (row == end) SetMessage(-1024, code);
  return row;
}

int QZ3IDefinition::locateTaskMapping(TypeTaskID task, TypeStatus status) {
  for (int row = 0; row < taskMappingRows - 1; ++row)
    if (taskMapping[row].task == task && taskMapping[row].status == status) return row;
  return -1;
}

int QZ3IDefinition::IsHidden(TypeTaskID task) { return taskState[locateTask(task)].hidden; }

void QZ3IDefinition::HideTask(TypeTaskID task) {
  QZ3ITrace::Scope scope("QZ3IDefinition::HideTask()");
  QZ3ITrace::Integer("taskID", task);
  taskState[locateTask(task)].hidden = 1;
}

void QZ3IDefinition::UnhideTask(TypeTaskID task) {
  QZ3ITrace::Scope scope("QZ3IDefinition::UnhideTask()");
  QZ3ITrace::Integer("taskID", task);
  taskState[locateTask(task)].hidden = 0;
}

int QZ3IDefinition::GetSeverity(TypeTaskID task) { return taskProperty[locateTask(task)].severity; }

TypePanelID QZ3IDefinition::GetReference(TypeTaskID task) { return taskProperty[locateTask(task)].reference; }

TypeTaskGroup QZ3IDefinition::GetTaskGroup(TypeTaskID task) { return taskProperty[locateTask(task)].group; }

TypeStatus QZ3IDefinition::GetTaskStatus(TypeTaskID task) { return taskState[locateTask(task)].status; }

void QZ3IDefinition::SetTaskStatus(TypeTaskID task, TypeStatus status) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetTaskStatus(,)");
  QZ3ITrace::Integer("taskID", task);
  QZ3ITrace::Integer("status", status);
  taskState[locateTask(task)].status = status;
}

void QZ3IDefinition::SetTaskStatus(TypeTaskID first, TypeTaskID last, TypeStatus status) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetTaskStatus(,,)");
  QZ3ITrace::Integer("first", first);
  QZ3ITrace::Integer("last", last);
  QZ3ITrace::Integer("status", status);
  int end = locateTask(last);
  for (int row = locateTask(first); row <= end; ++row) taskState[row].status = status;
}

char* QZ3IDefinition::GetTaskLabel(TypeTaskID task) {
  const char* key = taskProperty[locateTask(task)].label;
  return ExpandString(*key ? key : "");
}

TypeStatus QZ3IDefinition::GetItemTaskStatus(TypePanelID item) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetTaskStatus()");
  QZ3ITrace::Integer("panelID", item);
  TypeVString defaultValue = GetDefaultValue(item);
  TypeVString value = GetValue(item);
  TypeStatus status = itemTaskStatus(GetStyle(item), defaultValue, value, wasTouched(item));
  QZ3ITrace::Integer("status", status);
  return status;
}

TypeStatus QZ3IDefinition::itemTaskStatus(TypeStyle style, const TypeVString& defaultValue,
                                          const TypeVString& value, int touched) {
  if (style < 0) style = -style;
  if (style == STYLE_CHECK_BOX || style == STYLE_RADIO_BOX) {
    if (defaultValue == "YES") return value == "YES" ? 0 : 4;
    return value == "YES" ? 2 : 0;
  }
  if (style != STYLE_INPUT_BOX && style != STYLE_MASKED_INPUT_BOX) return 11;
  if (defaultValue == value) return touched ? 2 : 0;
  if (defaultValue.IsNull()) return 2;
  if (value.IsNull()) return 4;
  return touched ? 2 : 11;
}

int QZ3IDefinition::HasTaskStatus(TypeTaskID task, TypeStatus status) {
  return GetTaskStatus(task) == status ? 1 : 0;
}

int QZ3IDefinition::IsTaskActive(TypeTaskID first, TypeTaskID last, TypeStatus status) {
  int end = locateTask(last);
  for (int row = locateTask(first); row <= end; ++row)
    if (taskState[row].status == status) return 1;
  return 0;
}

int QZ3IDefinition::isReached(TypeStatus status) {
  return status == 1 || status == 10 || status == 12 || status == -1 || status == -2;
}

int QZ3IDefinition::IsTaskActive(TypeTaskID first, TypeTaskID last) {
  int end = locateTask(last);
  for (int row = locateTask(first); row <= end; ++row)
    if (isReached(taskState[row].status)) return 1;
  return 0;
}

int QZ3IDefinition::IsTaskActive(TypeTaskID task) { return IsTaskActive(task, task); }

void QZ3IDefinition::setCommand(TypeTaskID task, std::initializer_list<TypeFormatArg> args) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetCommand(,)");
  QZ3ITrace::Integer("taskID", task);
  TypeTaskState& state = taskState[locateTask(task)];
  int mapping = locateTaskMapping(task, state.status);
  if (mapping < 0 || taskMapping[mapping].command == 0) return;
  const char* format = commandTable[locateCommand(taskMapping[mapping].command)].format;
  state.command = TypeVString(QZ3IFormatter::Format(format, args));
  // Each blank-separated piece of the format is one argument; the slots of the pieces before
  // it are passed over with "%.0s", which writes nothing.
  state.arguments.clear();
  std::string skipped;
  std::string_view rest = format;
  for (;;) {
    std::size_t blank = rest.find(' ');
    std::string piece(rest.substr(0, blank));
    state.arguments.push_back(QZ3IFormatter::Format(skipped + piece, args));
    for (std::size_t at = piece.find("%s"); at != std::string::npos; at = piece.find("%s", at + 2)) skipped += "%.0s";
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  std::string masked = format;
  std::size_t slot = masked.find(passwordSlot);
  if (slot == std::string::npos) {
    state.maskedCommand = "";
    QZ3ITrace::String("commandString", state.command->Print());
    return;
  }
  masked.replace(slot, std::strlen(passwordSlot), maskedSlot);
  state.maskedCommand = QZ3IFormatter::Format(masked, args);
  QZ3ITrace::String("commandString", state.maskedCommand.Print());
}

const char* QZ3IDefinition::GetCommand(TypeTaskID task) {
  const TypeTaskState& state = taskState[locateTask(task)];
  return state.command ? state.command->Print() : "";
}

const std::vector<std::string>& QZ3IDefinition::GetCommandArguments(TypeTaskID task) {
  return taskState[locateTask(task)].arguments;
}

const char* QZ3IDefinition::GetMaskedCommand(TypeTaskID task) {
  const TypeTaskState& state = taskState[locateTask(task)];
  if (!state.command) return "";
  return state.maskedCommand.IsNotNull() ? state.maskedCommand.Print() : state.command->Print();
}

TypeMetaCode QZ3IDefinition::GetMeta(TypeTaskID task) {
  int mapping = locateTaskMapping(task, GetTaskStatus(task));
  return mapping < 0 ? 0 : taskMapping[mapping].meta;
}

TypeExecution QZ3IDefinition::GetExecuteType(TypeTaskID task) {
  int mapping = locateTaskMapping(task, GetTaskStatus(task));
  return mapping < 0 ? 0 : taskMapping[mapping].execution;
}

TypeTaskID QZ3IDefinition::GetTaskNext() {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetTaskNext()");
  TypeTaskCursor& c = taskCursor;
  if (c.forward) {
    do ++c.row;
    while (c.row < taskEnd && taskState[c.row].status != 2);
    if (c.row < taskEnd) {
      QZ3ITrace::Integer("taskID", taskProperty[c.row].taskID);
      return taskProperty[c.row].taskID;
    }
    c.forward = 0;
  }
  do --c.row;
  while (c.row > 0 && taskState[c.row].status != 4 && taskState[c.row].status != 3);
  if (c.row == 0) c.forward = 1;
  QZ3ITrace::Integer("taskID", taskProperty[c.row].taskID);
  return taskProperty[c.row].taskID;
}

TypeTaskID QZ3IDefinition::GetTaskNext(TypeTaskID task) {
  int row = locateTask(task);
  return row < taskEnd ? taskProperty[row + 1].taskID : 0;
}

TypeTaskID QZ3IDefinition::GetTaskPrevious(TypeTaskID task) {
  if (task == 0) return taskProperty[taskEnd - 1].taskID;
  int row = locateTask(task);
  return row > 0 ? taskProperty[row - 1].taskID : 0;
}

TypeTaskID QZ3IDefinition::GetGroupTaskNext(TypeTaskGroup group) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetTaskNext()");
  QZ3ITrace::Integer("group", group);
  TypeTaskCursor& c = groupCursor;
  auto due = [group](int row, int forward) {
    TypeStatus s = taskState[row].status;
    if (taskProperty[row].group != group) return false;
    return forward ? s == 2 : s == 3 || s == 4 || s == 10;
  };
  if (c.forward) {
    do ++c.row;
    while (c.row < taskEnd && !due(c.row, 1));
    if (c.row < taskEnd) return taskProperty[c.row].taskID;
    c.forward = 0;
  }
  do --c.row;
  while (c.row > 0 && !due(c.row, 0));
  if (c.row == 0) c.forward = 1;
  return taskProperty[c.row].taskID;
}

int QZ3IDefinition::CanProceedFailedTask(TypeTaskID task) {
  QZ3ITrace::Scope scope("QZ3IDefinition::CanProceedFailedTask()");
  SetTaskStatus(task, -1);
  QZ3ITrace::Integer("taskID", task);
  int failed = locateTask(task);
  TypeTaskGroup group = taskProperty[failed].group;
  auto sweepGroup = [group](int cancel) {
    for (int row = 1; row < taskEnd; ++row) {
      if (taskProperty[row].group != group) continue;
      if (taskState[row].status == 1) {
        QZ3ITrace::Integer("cleanup task", taskProperty[row].taskID);
        taskState[row].status = 10;
      } else if (cancel && taskState[row].status == 2) {
        QZ3ITrace::Integer("cancel task", taskProperty[row].taskID);
        taskState[row].status = -2;
      }
    }
  };
  switch (taskProperty[failed].severity) {
    case -1:
      QZ3ITrace::Log("severity critical");
      for (TypeTaskID next = GetTaskNext(); next != 0; next = GetTaskNext()) {
        QZ3ITrace::Integer("cancel task", next);
        SetTaskStatus(next, -2);
      }
      sweepGroup(0);
      return 0;
    case -2:
      QZ3ITrace::Log("severity moderate");
      sweepGroup(1);
      return 1;
    case 0:
      QZ3ITrace::Log("severity ignore");
      return 1;
    default:
      return 1;
  }
}

void QZ3IDefinition::ResetTaskProperty() {
  QZ3ITrace::Scope scope("QZ3IDefinition::ResetTaskProperty()");
  for (int row = 1; row < taskRows; ++row) {
    taskState[row].command.reset();
    taskState[row].maskedCommand = "";
    taskState[row].arguments.clear();
    taskState[row].status = 11;
  }
  // A run cut short leaves the walks mid-table; the next plan starts from the top.
  taskCursor = {};
  groupCursor = {};
}

int QZ3IDefinition::locatePackage(TypePackageCode code) {
  constexpr int end = packageRows - 1;
  int row = recall(packageMemory, 0, end, [code](int i) {
    return packageProperty[i].code == code && isPlatform(packageProperty[i].platform);
  });
  if (row == end) SetMessage(-1017, code);
  return row;
}

int QZ3IDefinition::locatePackageMapping(TypePackageCode code) {
  constexpr int end = packageMappingRows - 1;
  int row = recall(packageMappingMemory, 0, end, [code](int i) { return packageMapping[i].package == code; });
  if (row == end) SetMessage(-1018, code);
  return row;
}

int QZ3IDefinition::locateResponse(TypeResponseCode code) {
  constexpr int end = responseRows - 1;
  int row = recall(responseMemory, 0, end, [code](int i) {
    return responseProperty[i].code == code && isPlatform(responseProperty[i].platform);
  });
  if (row == end) SetMessage(-1019, code);
  return row;
}

int QZ3IDefinition::locateResponsePackageMapping(const char* keyword) {
  const char* key = keyword ? keyword : "";
  return recall(responsePackageMappingMemory, 0, responsePackageMappingRows - 1,
                [key](int i) { return std::strcmp(responsePackageMapping[i].keyword, key) == 0; });
}

const char* QZ3IDefinition::GetPackageLabel(TypePackageCode code) { return packageProperty[locatePackage(code)].label; }

char* QZ3IDefinition::GetPackageName(TypePackageCode code) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetPackageName()");
  QZ3ITrace::Integer("package", code);
  const char* format = packageProperty[locatePackage(code)].nameFormat;
  std::string release = productRelease;
  std::size_t dot = release.find('.');
  std::string major = release.substr(1, dot - 1);
  std::string minor = dot == std::string::npos ? "" : release.substr(dot + 1);
  if (*format)
    packageName.Format(format, major, minor);
  else
    packageName = "";
  QZ3ITrace::String("packageName", packageName.Print());
  return packageName.Print();
}

TypePackageCode QZ3IDefinition::GetPackageNext(TypePackageCode code) {
  if (code == 0) return packageMapping[0].package;
  int row = locatePackageMapping(code);
  return row < packageMappingRows - 1 ? packageMapping[row + 1].package : 0;
}

TypeTaskID QZ3IDefinition::GetPackageTask(TypePackageCode code) { return packageMapping[locatePackageMapping(code)].task; }

TypeResponseCode QZ3IDefinition::GetResponseCode(const char* keyword) {
  if (!keyword) return 0;
  for (int row = 0; row < responseRows - 1; ++row)
    if (std::strcmp(responseProperty[row].keyword, keyword) == 0 && isPlatform(responseProperty[row].platform))
      return responseProperty[row].code;
  return 0;
}

const char* QZ3IDefinition::GetResponseLabel(TypeResponseCode code) { return responseProperty[locateResponse(code)].keyword; }

TypePanelID QZ3IDefinition::GetResponseReference(TypeResponseCode code) {
  return responseProperty[locateResponse(code)].reference;
}

int QZ3IDefinition::GetResponseLineNumber(TypeResponseCode code) { return responseState[locateResponse(code)].lineNumber; }

TypeResponseStatus QZ3IDefinition::GetResponseStatus(TypeResponseCode code) {
  return responseState[locateResponse(code)].status;
}

void QZ3IDefinition::SetResponseLineNumber(TypeResponseCode code, int line) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetResponseLineNumber(,)");
  QZ3ITrace::Integer("responseCode", code);
  QZ3ITrace::Integer("lineNumber", line);
  responseState[locateResponse(code)].lineNumber = line;
}

void QZ3IDefinition::SetResponseStatus(TypeResponseCode code, TypeResponseStatus status) {
  QZ3ITrace::Scope scope("QZ3IDefinition::SetResponseStatus(,)");
  QZ3ITrace::Integer("responseCode", code);
  QZ3ITrace::Integer("status", status);
  responseState[locateResponse(code)].status = status;
}

TypePackageCode QZ3IDefinition::GetResponsePackage(const char* keyword) {
  QZ3ITrace::Scope scope("QZ3IDefinition::GetResponsePackage()");
  QZ3ITrace::String("keyword", keyword ? keyword : "");
  TypePackageCode package = responsePackageMapping[locateResponsePackageMapping(keyword)].package;
  if (package == 0) return 0;
  for (const TypePackageProperty& row : packageProperty)
    if (row.code == package && isPlatform(row.platform)) return row.code;
  return 0;
}
// End of tasks, commands, packages and responses.

// Event mapping.

namespace {

constexpr int keyEnter = 10;
constexpr int keyCursesEnter = 343;  // KEY_ENTER
constexpr int keyCancel = 361;
constexpr int characterLimit = 256;  // keys from here on are no characters
constexpr TypeMessageCode leaveWindow = 10;

// The column of the default table that a style falls in, or -1 where every key gives 0.
int defaultColumn(TypeStyle style) {
  if (style == 30 || (style < 0 && isBracketed(style))) return 0;  // buttons, disabled controls
  switch (style) {
    case 40: return 1;
    case 50:
    case 55: return 2;
    case 60: return 3;
    case 80: return 4;
    case 10:
    case 20: return 5;
    default: return -1;
  }
}

// Whether `keyCode` is a character class holding `key`.
bool isOfClass(int keyCode, int key) {
  if (key >= characterLimit) return false;
  for (const QZ3IDefinition::TypeEventClass& c : QZ3IDefinition::eventClass)
    if (c.keyCode == keyCode)
      return std::string_view(c.characters).find(static_cast<char>(key)) != std::string_view::npos;
  return false;
}

// Whether `panel` is a row of the table with a masked input box (read without look-up
// errors: a bad ID fails later, where the style's default is needed).
bool isMaskedBox(TypePanelID panel) {
  if (panel <= 0 || panel >= QZ3IDefinition::panelRows) return false;
  const TypePanelProperty& row = QZ3IDefinition::panelProperty[panel];
  TypeStyle style = row.style < 0 ? -row.style : row.style;
  return row.panelID == panel && style == QZ3IDefinition::STYLE_MASKED_INPUT_BOX;
}

}  // namespace

TypeMessageCode QZ3IDefinition::GetEventMapping(TypePanelID panel, int key) {
  if (key <= 0) return 0;  // no key was read: asked on every idle pass, so left untraced
  QZ3ITrace::Scope scope("QZ3IDefinition::GetEventMapping(,)");
  QZ3ITrace::Integer("panelID", panel);
  // A key typed into a password box is part of the password.
  if (isMaskedBox(panel))
    QZ3ITrace::String("keyCode", "*");
  else
    QZ3ITrace::Integer("keyCode", key);
  if (key == keyCursesEnter) key = keyEnter;
  const TypeEventMapping* row = locateEvent(panel, key);
  TypeMessageCode mc = row ? row->mc : defaultEvent(panel, key);
  QZ3ITrace::Integer("mc", mc);
  return mc;
}

const QZ3IDefinition::TypeEventMapping* QZ3IDefinition::locateEvent(TypePanelID panel, int key) {
  for (const TypeEventMapping& row : eventMapping) {
    if (row.panelID == 0) break;
    if (row.panelID == panel && (row.keyCode == key || isOfClass(row.keyCode, key))) return &row;
  }
  return nullptr;
}

TypeMessageCode QZ3IDefinition::defaultEvent(TypePanelID panel, int key) {
  int column = defaultColumn(GetStyle(panel));
  if (column < 0) return 0;
  for (const TypeEventDefault& d : eventDefault) {
    if (d.keyCode != key) continue;
    if (d.mc[column] >= 0) return d.mc[column];
    // Sent on to the window; a window without a cancel code is left all the same.
    int windowKey = -d.mc[column];
    TypeMessageCode mc = GetEventMapping(GetParent(panel), windowKey);
    return mc == 0 && windowKey == keyCancel ? leaveWindow : mc;
  }
  return 0;
}

// End of event mapping.
