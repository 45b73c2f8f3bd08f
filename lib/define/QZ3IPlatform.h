// The platform bits of the tables' rows.
#pragma once

#include "core/QZ3ITypes.h"

namespace Platform {

constexpr TypePlatform Linux = 128;
constexpr TypePlatform All = 511;

}  // namespace Platform
