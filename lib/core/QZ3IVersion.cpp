// Four-part version values (see QZ3IVersion.h).
#include "core/QZ3IVersion.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Reads, checks and orders versions as four ints, where any negative part makes the whole invalid.
// Comparison is numeric and the first differing part decides, so 5.10 orders after 5.9.
int QZ3IVersion::Valid() const {
  return std::all_of(part, part + 4, [](int p) { return p >= 0; }) ? 1 : 0;
}

QZ3IVersion& QZ3IVersion::operator=(int v) {
  std::fill(part, part + 4, v);
  return *this;
}

QZ3IVersion& QZ3IVersion::operator=(const int* parts) {
  if (parts) std::copy(parts, parts + 4, part);
  return *this;
}

QZ3IVersion& QZ3IVersion::operator=(const char* text) {
  std::fill(part, part + 4, 0);
  const char* p = text ? text : "";
  for (int i = 0; i < 4 && *p;) {
    if (*p == '.') {  // an empty field
      ++p;
      continue;
    }
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // Only a field with content advances i: "5..3" gives 5,3,0,0, while "x.2" gives 0,2,0,0
    // because a field without a leading number counts as 0.
    part[i++] = end == p ? 0 : static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
    while (*p && *p != '.') ++p;  // the rest of the field, number or not
  }
  return *this;
}

int QZ3IVersion::compare(const QZ3IVersion& o) const {
  for (int i = 0; i < 4; ++i)
    if (part[i] != o.part[i]) return part[i] < o.part[i] ? -1 : 1;
  return 0;
}
