// The dialogs' input boxes that no response keyword receives, each with the keyword whose rule
// its value follows: the repeated passwords, the link-file manager's port as its TCP/IP dialog
// holds it, the query-governor agent's dialog, and the new server instance's owners and service.
// The other input boxes follow the keyword of their row in the response table.
#include "define/QZ3IRule.h"

// clang-format off
const TypeInputKeyword inputKeyword[] = {
  // item  keyword
  {  12, "INSTALL_SOURCE_PATH"},
  { 649, "QZ3.PASSWORD"},
  { 677, "ADMIN.PASSWORD"},
  { 706, "UDF.PASSWORD"},
  { 733, "RVKT.PASSWORD"},
  { 829, "RVKT.RVKT_PORT"},
  { 894, "XGV.USER_NAME"},
  { 897, "XGV.SVCENAME"},
  { 899, "XGV.PORT_NUMBER"},
  { 946, "QZ3.USER_NAME"},
  { 948, "QZ3.UID"},
  { 952, "QZ3.GROUP_NAME"},
  { 954, "QZ3.GID"},
  { 958, "QZ3.HOME_DIRECTORY"},
  { 960, "QZ3.PASSWORD"},
  { 962, "QZ3.PASSWORD"},
  { 974, "UDF.USER_NAME"},
  { 976, "UDF.UID"},
  { 980, "UDF.GROUP_NAME"},
  { 982, "UDF.GID"},
  { 986, "UDF.HOME_DIRECTORY"},
  { 988, "UDF.PASSWORD"},
  { 990, "UDF.PASSWORD"},
  {1029, "QZ3.SVCENAME"},
  {1031, "QZ3.PORT_NUMBER"},
  {1033, "QZ3.FCM_PORT_NUMBER"},
};
// clang-format on

const int inputKeywordSize = static_cast<int>(sizeof inputKeyword / sizeof inputKeyword[0]);
