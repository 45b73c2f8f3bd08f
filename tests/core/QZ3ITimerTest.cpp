// Step timing: minutes and seconds without leading zeros, cut to whole seconds.
#include "core/QZ3ITimer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

long long now = 0;  // milliseconds of the test clock
long long testClock() { return now; }

class QZ3ITimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now = 1'700'000'000'123;
    QZ3ITimer::SetClock(&testClock);
  }
  void TearDown() override { QZ3ITimer::SetClock(nullptr); }
};

TEST_F(QZ3ITimerTest, MinutesAndSecondsWithoutLeadingZeros) {
  struct Case {
    long long milliseconds;
    const char* text;
    // clang-format off
  } cases[] = {
      {0, "0:0"},       {999, "0:0"},       {59'900, "0:59"},  {60'000, "1:0"},
      {61'000, "1:1"},  {125'000, "2:5"},   {125'999, "2:5"},  {3'600'000, "60:0"},
      {-5'000, "0:0"},  // a clock that went back counts as no time
  };
  // clang-format on
  for (const Case& c : cases) {
    QZ3ITimer timer;
    timer.TimerOn();
    now += c.milliseconds;
    EXPECT_STREQ(timer.TimerOff(), c.text) << c.milliseconds << " ms";
  }
}

TEST_F(QZ3ITimerTest, TimerOffMeasuresFromTheLastTimerOn) {
  QZ3ITimer timer;  // without TimerOn: from construction
  now += 5'000;
  EXPECT_STREQ(timer.TimerOff(), "0:5");
  now += 5'000;
  EXPECT_STREQ(timer.TimerOff(), "0:10");
  timer.TimerOn();
  now += 61'500;
  std::string first = timer.TimerOff();
  EXPECT_EQ(first, "1:1");
}

TEST(QZ3ITimer, TheSystemClockRuns) {
  QZ3ITimer::SetClock(nullptr);
  QZ3ITimer timer;
  timer.TimerOn();
  EXPECT_STREQ(timer.TimerOff(), "0:0");
}

}  // namespace
