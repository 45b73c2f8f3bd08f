// CPU time of kinds of work (see QZ3ICpuMeter.h).
#include "core/QZ3ICpuMeter.h"

#include <time.h>

bool QZ3ICpuMeter::on = false;
long long QZ3ICpuMeter::nanoseconds[kinds] = {};
int QZ3ICpuMeter::spans[kinds] = {};

void QZ3ICpuMeter::SwitchOn() { on = true; }

double QZ3ICpuMeter::Milliseconds(Kind kind) { return static_cast<double>(nanoseconds[kind]) / 1e6; }

int QZ3ICpuMeter::Spans(Kind kind) { return spans[kind]; }

long long QZ3ICpuMeter::threadNanoseconds() {
  timespec now{};
  if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return -1;
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The switch is read once, here: a span begun while the meter was off counts nothing, even if
// SwitchOn comes before its end.
QZ3ICpuMeter::Span::Span(Kind k) : kind(k), start(on ? threadNanoseconds() : -1) {}

QZ3ICpuMeter::Span::~Span() {
  if (start < 0) return;
  long long end = threadNanoseconds();
  // A failed second reading is -1, below any valid start, so the span is dropped whole and no time
  // is subtracted.
  if (end < start) return;
  nanoseconds[kind] += end - start;
  ++spans[kind];
}
