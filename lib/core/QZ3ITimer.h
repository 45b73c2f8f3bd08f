// The elapsed time of one installation step, as minutes and seconds for the log.
#pragma once

#include "core/TypeVString.h"

class QZ3ITimer {
 public:
  // Milliseconds on a clock that never goes back; tests give their own.
  using Clock = long long (*)();

  QZ3ITimer();

  // Remembers the current time.
  void TimerOn();
  // The time since TimerOn (or since construction) as "%d:%d": whole minutes and the
  // remaining whole seconds, "2:5" for 125.4 seconds.
  char* TimerOff();

  // Replaces the clock of every timer; nullptr restores the system's monotonic clock.
  static void SetClock(Clock clock);

 private:
  static long long systemClock();
  static Clock clock;

  long long start;
  TypeVString elapsed;
};
