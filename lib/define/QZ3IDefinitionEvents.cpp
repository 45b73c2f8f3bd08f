// The event mapping: the code a key gives on a panel, from the panel's rows, its style's
// default and its window's rows (see QZ3IDefinition.h).
#include "define/QZ3IDefinition.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/styleKinds.h"

namespace {

using D = QZ3IDefinition;

// The column of the default table that a style falls in, or -1 where every key gives 0.
int defaultColumn(TypeStyle style) {
  if (style == D::STYLE_BUTTON || (style < 0 && isBracketed(style))) return 0;  // buttons, disabled controls
  switch (style) {
    case D::STYLE_CHECK_BOX: return 1;
    case D::STYLE_INPUT_BOX:
    case D::STYLE_MASKED_INPUT_BOX: return 2;
    case D::STYLE_RADIO_BOX: return 3;
    case D::STYLE_TEXT_BOX: return 4;
    case D::STYLE_WINDOW:
    case D::STYLE_DIALOG: return 5;
    default: return -1;
  }
}

// Whether `keyCode` is a character class holding `key`.
bool isOfClass(int keyCode, int key) {
  if (key >= Key::Characters) return false;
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
  if (key == Key::CursesEnter) key = Key::Enter;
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
    return mc == 0 && windowKey == Key::Cancel ? Code::Leave : mc;
  }
  return 0;
}
