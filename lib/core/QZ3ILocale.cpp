// The process-wide locale type (see QZ3ILocale.h).
#include "core/QZ3ILocale.h"

// Single-byte until boot-up reads LANG; constant-initialised, so objects built before main see it.
constinit TypeLocale QZ3ILocale::localeType = 0;
