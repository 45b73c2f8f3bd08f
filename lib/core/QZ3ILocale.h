// The process-wide locale type, which decides where multi-byte characters begin in the texts
// that the installer measures and reads. Boot-up sets it; QZ3IMessage's get and set forward here.
#pragma once

#include "core/QZ3ITypes.h"

class QZ3ILocale {
 public:
  static TypeLocale Get() { return localeType; }
  static void Set(TypeLocale type) { localeType = type; }

 private:
  static TypeLocale localeType;
};
