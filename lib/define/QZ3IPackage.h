// The packages that the programs name. A test holds each name against its row of packageProperty.
#pragma once

#include "core/QZ3ITypes.h"

namespace Package {

constexpr TypePackageCode Client = 1;
constexpr TypePackageCode ControlCentre = 10;
constexpr TypePackageCode ControlServer = 11;
constexpr TypePackageCode LinkFileManager = 15;
constexpr TypePackageCode GovernorAgent = 16;
constexpr TypePackageCode GovernorServer = 17;

}  // namespace Package
