// The CPU meter counts the spans of a kind only once it is switched on, each kind apart.
#include "core/QZ3ICpuMeter.h"

#include <gtest/gtest.h>

namespace {

// Spends CPU time in this thread until the thread's own clock has moved by `ms`.
void spin(double ms) {
  timespec start{}, now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  do ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  while ((now.tv_sec - start.tv_sec) * 1e3 + (now.tv_nsec - start.tv_nsec) / 1e6 < ms);
}

}  // namespace

TEST(QZ3ICpuMeter, CountsOnlyWhenSwitchedOnAndEachKindApart) {
  using Meter = QZ3ICpuMeter;
  {
    Meter::Span off(Meter::hashing);
    spin(2);
  }
  EXPECT_FALSE(Meter::IsOn());
  EXPECT_EQ(Meter::Spans(Meter::hashing), 0);
  EXPECT_EQ(Meter::Milliseconds(Meter::hashing), 0.0);

  Meter::SwitchOn();
  for (int i = 0; i < 2; ++i) {
    Meter::Span on(Meter::hashing);
    spin(3);
  }
  spin(5);  // outside every span
  EXPECT_EQ(Meter::Spans(Meter::hashing), 2);
  EXPECT_GE(Meter::Milliseconds(Meter::hashing), 6.0);
  EXPECT_LT(Meter::Milliseconds(Meter::hashing), 10.0);
  EXPECT_EQ(Meter::Spans(Meter::accountLookUps), 0);
  EXPECT_EQ(Meter::Milliseconds(Meter::accountLookUps), 0.0);
}
