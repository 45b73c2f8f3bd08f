// The response codes that the recorder of a response file names: the groups of the response
// table by their first code, and the keywords it writes itself. A test holds each name against
// its keyword in responseProperty.
#pragma once

#include "core/QZ3ITypes.h"

namespace Response {

constexpr TypeResponseCode SourcePath = 1, Products = 100, Components = 101;

// The groups, in table order: each object's owner and values, then its settings.
constexpr TypeResponseCode InstanceFirst = 1000, FencedFirst = 1050, InstanceSettings = 1100;
constexpr TypeResponseCode AdminFirst = 2000, AdminSettings = 2100;
constexpr TypeResponseCode LinkFileManagerFirst = 3000, LinkFileManagerSettings = 3100;
constexpr TypeResponseCode GovernorFirst = 4000, GlobalSettings = 5000;

// The instance's values.
constexpr TypeResponseCode InstanceAuthentication = 1006, InstanceSample = 1007, InstanceAutoStart = 1008;
constexpr TypeResponseCode InstanceService = 1009, InstancePort = 1010, InstanceNodePort = 1011;
// The IPX/SPX values of the instance and of the administration server, first to last.
constexpr TypeResponseCode InstanceIpxFirst = 1012, InstanceIpxLast = 1016;
constexpr TypeResponseCode AdminIpxFirst = 2006, AdminIpxLast = 2010;
// The link-file manager's and the query governor's services, the governor's user.
constexpr TypeResponseCode LinkFileManagerService = 3006, LinkFileManagerPort = 3007;
constexpr TypeResponseCode GovernorUser = 4000, GovernorService = 4008, GovernorPort = 4009;

}  // namespace Response

// What the reading of a response file found for a keyword.
namespace ResponseStatus {

constexpr TypeResponseStatus NotGiven = 0;  // the file has no line for it (the initial status)
constexpr TypeResponseStatus Accepted = 1;
constexpr TypeResponseStatus Refused = -2;  // its value, or for COMP an unknown component

}  // namespace ResponseStatus
