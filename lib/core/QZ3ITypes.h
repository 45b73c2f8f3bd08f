// The enumerated integer types that the whole installer shares.
#pragma once

#include <cstdint>

// A key of one kind (a panel, a task): made from a number and read as one, but never from a key
// of another kind, which would take two user-defined conversions; a panel ID passed for a task ID
// does not compile. The tables' rows and the named keys stay plain numbers.
template <class Kind>
struct TypeKey {
  int value;
  constexpr TypeKey(int v = 0) : value(v) {}
  constexpr operator int() const { return value; }
  constexpr TypeKey& operator++() {
    ++value;
    return *this;
  }
  constexpr TypeKey& operator+=(int n) {
    value += n;
    return *this;
  }
};

using TypeMessageCode = std::int32_t;  // 0 none, > 0 events, -1..-999 user errors, <= -1000 internal
using TypeLocale = int;                // 0 single-byte, 1 Shift-JIS, 2 EUC-JP, 3..5 double-byte, 6 EUC-TW

// Panels (row index of the panel table, 0 = none) and their styles.
using TypePanelID = TypeKey<struct PanelKind>;
using TypeStyle = int;  // 10 window ... 90 group box; negative = disabled

// Tasks, their statuses, commands and the platform bit mask.
using TypeTaskID = TypeKey<struct TaskKind>;
using TypeTaskGroup = int;
using TypeStatus = int;
using TypeCommandCode = int;
using TypePlatform = int;  // Linux 128, all platforms 511

using TypeExecution = int;  // 1 background, 2 wait, 3 and 4 through the Korn shell
using TypeMetaCode = int;   // 101..129 create, 130..158 undo, -1 nothing

using TypePackageCode = int;
using TypeResponseCode = int;
using TypeResponseStatus = int;
using TypeProductCode = int;
using TypeInstance = int;  // 1..9, one per instance object
using TypeSelection = int;
