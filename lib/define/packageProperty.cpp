// The packages by platform group: label key and file-name format, seven rows per package.
#include "define/QZ3IDefinition.h"

#include <cstddef>
#include <iterator>

namespace {

// One package: its label key and its Linux file-name format ("" = not on Linux).
struct Package {
  // The codes have gaps (22 is followed by 26, then 32), so a code cannot serve as an index into
  // packages.
  TypePackageCode code;
  // Package 18 has an empty key, yet it still gets its seven rows like the others.
  const char* label;
  // Each format that is not empty takes exactly two strings for its %s places, so a new name has
  // to keep both.
  const char* linuxName;
};

// clang-format off
constexpr Package packages[] = {
  // code  label          Linux name
  {  1, "P_RTX",        "qz3cliv%s%s"},
  {  2, "P_JDBC",       "qz3jdbc%s%s"},
  {  3, "P_QZ3RTE",     "qz3rte%s%s"},
  {  4, "P_QZ3ENGN",    "qz3engn%s%s"},
  {  5, "P_CSRTE",      "qz3crte%s%s"},
  {  6, "P_CSSNA",      "qz3csna%s%s"},
  {  7, "P_CSDRDA",     "qz3cdrd%s%s"},
  {  8, "P_CSIPX",      "qz3cipx%s%s"},
  {  9, "P_QZ3REPL",    "qz3repl%s%s"},
  { 10, "P_QZ3KPQ",     "qz3kpq%s%s"},
  { 11, "P_QZ3CTLSRV",  "qz3ctsr%s%s"},
  { 12, "P_QZ3MGS",     "qz3mgs%s%s"},
  { 13, "P_QZ3SAMPL",   "qz3smpl%s%s"},
  { 14, "P_QZ3CLX",     "qz3pext%s%s"},
  { 15, "P_QZ3FREF",    "qz3fref%s%s"},
  { 16, "P_QZ3GVA",     "qz3xgva%s%s"},
  { 17, "P_QZ3GVS",     "qz3xgvs%s%s"},
  { 18, "",             "qz3cucs%s%s"},
  { 19, "P_QZ3CONVJP",  "qz3cnvj%s%s"},
  { 20, "P_QZ3CONVKR",  "qz3cnvk%s%s"},
  { 21, "P_QZ3CONVCN",  "qz3cnvc%s%s"},
  { 22, "P_QZ3CONVTW",  "qz3cnvt%s%s"},
  { 26, "P_GWCS",       "qz3conn%s%s"},
  { 32, "P_QZ3ADT",     "qz3adt%s%s"},
  { 33, "P_QZ3ADTSP",   "qz3adts%s%s"},
  { 34, "P_MSGEN",      ""},
  { 35, "P_MSGFR",      ""},
  { 36, "P_MSGFRI",     "qz3msfr%s%s"},
  { 37, "P_MSGDE",      ""},
  { 38, "P_MSGDEI",     "qz3msde%s%s"},
  { 39, "P_MSGES",      ""},
  { 40, "P_MSGESI",     "qz3mses%s%s"},
  { 41, "P_MSGIT",      ""},
  { 42, "P_MSGITI",     "qz3msit%s%s"},
  { 43, "P_MSGPT",      "qz3msbr%s%s"},
  { 44, "P_MSGJA",      ""},
  { 45, "P_MSGJAE",     "qz3msja%s%s"},
  { 46, "P_MSGKO",      ""},
  { 47, "P_MSGCN",      ""},
  { 48, "P_MSGTW",      ""},
  { 49, "P_MSGTWE",     ""},
  { 50, "P_MSGDA",      ""},
  { 51, "P_MSGDAI",     ""},
  { 52, "P_MSGFI",      ""},
  { 53, "P_MSGFII",     ""},
  { 54, "P_MSGNO",      ""},
  { 55, "P_MSGNOI",     ""},
  { 56, "P_MSGSV",      ""},
  { 57, "P_MSGSVI",     ""},
  { 58, "P_MSGCS",      ""},
  { 59, "P_MSGHU",      ""},
  { 60, "P_MSGPL",      ""},
  { 61, "P_MSGTR",      ""},
  { 62, "P_MSGRU",      ""},
  { 63, "P_MSGBG",      ""},
  { 64, "P_MSGSL",      ""},
  { 65, "P_MSGNL",      ""},
  { 66, "P_MSGNLI",     "qz3msnl%s%s"},
  { 67, "P_DOCHTEN",    "qz3hten%s%s"},
  { 68, "P_DOCHTFR",    "qz3htfr%s%s"},
  { 69, "P_DOCHTDE",    "qz3htde%s%s"},
  { 70, "P_DOCHTES",    "qz3htes%s%s"},
  { 71, "P_DOCHTIT",    "qz3htit%s%s"},
  { 72, "P_DOCHTPT",    "qz3htbr%s%s"},
  { 73, "P_DOCHTJA",    "qz3htja%s%s"},
  { 74, "P_DOCHTKO",    ""},
  { 75, "P_DOCHTCN",    ""},
  { 76, "P_DOCHTTW",    ""},
  { 77, "P_DOCHTDA",    ""},
  { 78, "P_DOCHTFI",    ""},
  { 79, "P_DOCHTNO",    ""},
  { 80, "P_DOCHTSV",    ""},
  { 81, "P_DOCHTCS",    ""},
  { 82, "P_DOCHTHU",    ""},
  { 83, "P_DOCHTPL",    ""},
  { 84, "P_DOCHTTR",    ""},
  { 85, "P_DOCHTRU",    ""},
  { 86, "P_DOCHTBG",    ""},
  { 87, "P_DOCHTSL",    ""},
  { 88, "P_DOCHTNL",    "qz3htnl%s%s"},
  { 89, "P_DOCWHEN",    "qz3when%s%s"},
  { 90, "P_DOCWHFR",    "qz3whfr%s%s"},
  { 91, "P_DOCWHDE",    "qz3whde%s%s"},
  { 92, "P_DOCWHES",    "qz3whes%s%s"},
  { 93, "P_DOCWHIT",    "qz3whit%s%s"},
  { 94, "P_DOCWHPT",    "qz3whbr%s%s"},
  { 95, "P_DOCWHJA",    "qz3whja%s%s"},
  { 96, "P_DOCWHKO",    "qz3whko%s%s"},
  { 97, "P_DOCWHCN",    ""},
  { 98, "P_DOCWHTW",    ""},
  { 99, "P_DOCWHDA",    ""},
  {100, "P_DOCWHFI",    ""},
  {101, "P_DOCWHNO",    ""},
  {102, "P_DOCWHSV",    ""},
};
// clang-format on

// Every package has one row per platform group, in this order; this installer serves Linux
// only, so the other groups' rows carry no file name.
constexpr TypePlatform platformGroups[] = {3, 4, 24, 32, 64, 128, 256};
// This must be one of the values in platformGroups. Otherwise no row would get a file name, and
// nothing at compile time would tell.
constexpr TypePlatform linuxGroup = 128;

// Lays the rows out package by package, with the groups in the order of platformGroups inside
// each. The row of the package at index i and the group at index g is therefore 7 * i + g: package
// 2 (index 1) in group 128 (index 5) lands in row 12 with "qz3jdbc%s%s", while its other six rows
// carry the label and an empty name.
constexpr auto makePackageProperty() {
  std::array<QZ3IDefinition::TypePackageProperty, QZ3IDefinition::packageRows> rows{};
  std::size_t n = 0;
  for (const Package& p : packages)
    for (TypePlatform group : platformGroups)
      rows[n++] = {p.code, group, p.label, group == linuxGroup ? p.linuxName : ""};
  // After the loops n is the index behind the last package row. No package has code 0, so this row
  // can mark the end.
  rows[n] = {0, 0, "", ""};
  return rows;
}
// The 94 packages times 7 groups, plus the end row, make 659. One more package needs packageRows
// raised by 7; one more group needs it raised by the number of packages.
static_assert(std::size(packages) * std::size(platformGroups) + 1 == QZ3IDefinition::packageRows);

}  // namespace

// constinit makes the compiler compute the whole table, so it is filled before any constructor of
// a static object in another source can read it.
constinit const std::array<QZ3IDefinition::TypePackageProperty, QZ3IDefinition::packageRows>
    QZ3IDefinition::packageProperty = makePackageProperty();
