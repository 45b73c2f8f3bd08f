// The platform bits of the tables' rows.
#pragma once

#include "base/QZ3ITypes.h"

namespace Platform {

constexpr TypePlatform Linux = 128;
constexpr TypePlatform All = 511;

}  // namespace Platform
