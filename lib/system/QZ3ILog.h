// The installation log: lines spooled to a file (flushed at once) and echoed to standard
// output on request, and read back whole for display.
#pragma once

#include "core/TypeVString.h"
#include "system/QZ3IIO.h"

class QZ3ILog : public QZ3IIO {
 public:
  QZ3ILog() = default;

  void SpoolOn(const char* path);
  void SpoolOff();
  void EchoOn();
  void EchoOff();
  // From now on nothing is echoed, EchoOn notwithstanding: standard output carries another
  // document.
  void Mute();
  // Writes `text` unchanged, without a line end; `Log()` writes one line end. A write to the
  // file that fails (a full /tmp) posts error -3 with the file's name, once, and the file
  // takes no more text: a log cut off mid-line never passes for a whole one.
  void Log(const char* text);
  void Log();
  char* Retrieve();

 private:
  int spooling = 0;
  int echo = 0;
  int muted = 0;
  TypeVString spoolName;
  TypeVString retrieved;
};
