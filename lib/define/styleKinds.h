// The kinds of style that the geometry, the enabled state and the event mapping tell apart.
#pragma once

#include <cstdlib>

#include "define/QZ3IDefinition.h"

inline bool isFramed(TypeStyle s) {
  using D = QZ3IDefinition;
  return s == D::STYLE_WINDOW || s == D::STYLE_DIALOG || s == D::STYLE_TEXT_BOX || s == D::STYLE_GROUP_BOX;
}

inline bool isBracketed(TypeStyle s) {
  int a = std::abs(s);
  return a == 30 || a == 40 || a == 50 || a == 55 || a == 60;
}

inline bool isBare(TypeStyle s) { return s == 0 || s == 70 || s == -70; }

inline bool isToggling(TypeStyle s) {
  int a = std::abs(s);
  return a == 30 || a == 40 || a == 50 || a == 55 || a == 60 || a == 70;
}
