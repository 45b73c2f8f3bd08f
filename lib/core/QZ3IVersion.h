// A four-part version number (major, minor, modification, fix level), ordered part by part.
#pragma once

class QZ3IVersion {
 public:
  QZ3IVersion(int a = 0, int b = 0, int c = 0, int d = 0) : part{a, b, c, d} {}

  int Valid() const;
  void Invalidate() { part[0] = -1; }
  // The part at `index` (0 major .. 3 fix level); 0 for any other index.
  int Part(int index) const { return index >= 0 && index < 4 ? part[index] : 0; }

  QZ3IVersion& operator=(int v);
  QZ3IVersion& operator=(const int* parts);
  // Up to four decimal numbers separated by '.'; empty fields are skipped, missing parts are 0.
  QZ3IVersion& operator=(const char* text);

  int operator<(const QZ3IVersion& o) const { return compare(o) < 0; }
  int operator<=(const QZ3IVersion& o) const { return compare(o) <= 0; }
  int operator==(const QZ3IVersion& o) const { return compare(o) == 0; }
  int operator!=(const QZ3IVersion& o) const { return compare(o) != 0; }
  int operator>=(const QZ3IVersion& o) const { return !(*this < o); }
  int operator>(const QZ3IVersion& o) const { return !(*this <= o); }

 private:
  // Negative, 0 or positive as this version orders before, with or after `o`.
  int compare(const QZ3IVersion& o) const;

  int part[4];
};
