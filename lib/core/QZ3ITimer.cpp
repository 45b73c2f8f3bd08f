// Step timing for the log (see QZ3ITimer.h).
#include "core/QZ3ITimer.h"

#include <chrono>

#include "core/QZ3ITrace.h"

QZ3ITimer::Clock QZ3ITimer::clock = &QZ3ITimer::systemClock;

// Monotonic, so that a clock set during a long step cannot make its time negative.
long long QZ3ITimer::systemClock() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void QZ3ITimer::SetClock(Clock c) { clock = c ? c : &QZ3ITimer::systemClock; }

QZ3ITimer::QZ3ITimer() : start(clock()) {}

void QZ3ITimer::TimerOn() {
  QZ3ITrace::Scope scope("QZ3ITimer::TimerOn()");
  start = clock();
}

char* QZ3ITimer::TimerOff() {
  QZ3ITrace::Scope scope("QZ3ITimer::TimerOff()");
  long long seconds = (clock() - start) / 1000;  // cut to whole seconds
  if (seconds < 0) seconds = 0;
  elapsed.Format("%d:%d", seconds / 60, seconds % 60);
  QZ3ITrace::String("elapsed", elapsed.Print());
  return elapsed.Print();
}
