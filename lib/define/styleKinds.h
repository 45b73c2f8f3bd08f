// The kinds of style that the geometry, the enabled state, the event mapping and the screen's
// layout tell apart. A disabled control's style is its style negated.
#pragma once

#include "define/QZ3IDefinition.h"

inline TypeStyle magnitude(TypeStyle s) { return s < 0 ? -s : s; }
inline bool isWindowStyle(TypeStyle s) {
  return s == QZ3IDefinition::STYLE_WINDOW || s == QZ3IDefinition::STYLE_DIALOG;
}
inline bool isFramed(TypeStyle s) {
  return isWindowStyle(s) || s == QZ3IDefinition::STYLE_TEXT_BOX || s == QZ3IDefinition::STYLE_GROUP_BOX;
}
inline bool isButton(TypeStyle s) { return magnitude(s) == QZ3IDefinition::STYLE_BUTTON; }
inline bool isBox(TypeStyle s) {
  return magnitude(s) == QZ3IDefinition::STYLE_CHECK_BOX || magnitude(s) == QZ3IDefinition::STYLE_RADIO_BOX;
}
inline bool isInput(TypeStyle s) {
  return magnitude(s) == QZ3IDefinition::STYLE_INPUT_BOX || magnitude(s) == QZ3IDefinition::STYLE_MASKED_INPUT_BOX;
}
inline bool isLabel(TypeStyle s) { return magnitude(s) == QZ3IDefinition::STYLE_LABEL; }
// Controls drawn between brackets: buttons, check and radio boxes, input boxes.
inline bool isBracketed(TypeStyle s) { return isButton(s) || isBox(s) || isInput(s); }
// Styles placed without a frame or brackets: plain panels and labels.
inline bool isBare(TypeStyle s) { return s == QZ3IDefinition::STYLE_PLAIN || isLabel(s); }
// Styles that disabling negates.
inline bool isToggling(TypeStyle s) { return isBracketed(s) || isLabel(s); }
