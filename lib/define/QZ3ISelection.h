// The selection kinds that PrepareSelection takes: which of a product's or an object's
// dependants it selects. A test holds each against what the product's selection does.
#pragma once

#include "core/QZ3ITypes.h"

namespace Selection {

constexpr TypeSelection Clear = -1;    // nothing: the dependants are cleared
constexpr TypeSelection Typical = 1;   // the required and typical parts
constexpr TypeSelection Required = 2;  // the required parts only
constexpr TypeSelection All = 3;       // the required, typical and optional parts

}  // namespace Selection
