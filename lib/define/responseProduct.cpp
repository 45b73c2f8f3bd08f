// The values of the response keyword "PROD" and the product boxes they select.
#include "define/QZ3IDefinition.h"

// clang-format off
const QZ3IDefinition::TypeResponseProduct QZ3IDefinition::responseProduct[QZ3IDefinition::responseProductRows] = {
  // value                box  recorded
  {"CLIENT_RUNTIME",      18,  0},
  {"CLIENT_ADMIN",        18,  1},
  {"SERVER_DESKTOP",      21,  1},
  {"GATEWAY_SINGLE",      24,  1},
  {"SERVER_TEAM",         27,  1},
  {"SERVER_SITE",         30,  1},
  {"GATEWAY_MULTI",       33,  1},
  {"SERVER_CLUSTER",      36,  1},
  {"LINK_FILE_MANAGER",   39,  1},
  {"GOVERNOR_SERVER",     44,  1},
  {"GOVERNOR_AGENT",      42,  1},
  {"DVK",                 46,  1},
};
// clang-format on
