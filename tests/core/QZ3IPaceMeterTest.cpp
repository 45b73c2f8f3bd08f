// The pace meter: a key counts from the end of the wait it came in to the last refresh before
// the next wait or command; a task command from its end as the signal told it to the runner's
// next step. Each case is a run of events on a clock of its own, in milliseconds.
#include "core/QZ3IPaceMeter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Meter = QZ3IPaceMeter;

long long now = 0;  // nanoseconds
long long testClock() { return now; }

enum Event {
  Woken,
  KeyRead,
  Refreshed,
  Waiting,
  CommandStarting,
  ChildEnded,
  CommandEnded,
  TaskCommandDone,
  NextTask
};

struct At {
  double ms;
  Event event;
  int pid = 0;
};

struct PaceCase {
  const char* name;
  std::vector<At> events;
  std::vector<double> keys, tasks;
};

void play(const std::vector<At>& events) {
  for (const At& e : events) {
    now = static_cast<long long>(e.ms * 1e6);
    switch (e.event) {
      case Woken: Meter::Woken(); break;
      case KeyRead: Meter::KeyRead(); break;
      case Refreshed: Meter::Refreshed(); break;
      case Waiting: Meter::Waiting(); break;
      case CommandStarting: Meter::CommandStarting(); break;
      case ChildEnded: Meter::ChildEnded(e.pid); break;
      case CommandEnded: Meter::CommandEnded(e.pid); break;
      case TaskCommandDone: Meter::TaskCommandDone(); break;
      case NextTask: Meter::NextTask(); break;
    }
  }
}

class Pace : public ::testing::TestWithParam<PaceCase> {
 protected:
  void SetUp() override {
    Meter::Reset();
    Meter::SetClock(testClock);
    now = 0;
    Meter::SwitchOn();
  }
  void TearDown() override {
    Meter::Reset();
    Meter::SetClock(nullptr);
  }
};

const PaceCase paceCases[] = {
    {"KeyToTheLastRefreshBeforeTheNextWait",
     {{10, Woken}, {10.2, KeyRead}, {11, Refreshed}, {13, Refreshed}, {20, Waiting}},
     {3},
     {}},
    {"KeyThatDrewNothingToTheNextWait", {{10, Woken}, {10.5, KeyRead}, {15, Waiting}}, {5}, {}},
    // A refresh from before the key does not answer it.
    {"RefreshBeforeTheKeyDoesNotCount", {{9, Refreshed}, {10, Woken}, {11, KeyRead}, {16, Waiting}}, {6}, {}},
    // The second key was there when the loop looked: it counts from the loop's last wake.
    {"KeyTypedAheadCountsFromTheLastWake",
     {{10, Woken}, {11, KeyRead}, {12, Refreshed}, {30, KeyRead}, {31, Refreshed}, {40, Waiting}},
     {2, 21},
     {}},
    // Continue starts the run: the key is answered by the screen before the first command,
    // not by the progress dialog's later refreshes.
    {"KeyThatStartsACommandToTheScreenBeforeIt",
     {{10, Woken}, {11, KeyRead}, {14, Refreshed}, {15, CommandStarting}, {50, Refreshed}, {60, Waiting}},
     {4},
     {}},
    {"WaitsAndWakesWithoutAKeyCountNothing", {{10, Woken}, {11, Refreshed}, {20, Waiting}, {30, Woken}}, {}, {}},
    // The end as the signal told it, not as the shell reaped it later.
    {"TaskCommandFromItsSignalledEndToTheNextStep",
     {{100, ChildEnded, 42}, {140, CommandEnded, 42}, {141, TaskCommandDone}, {141.5, NextTask}},
     {},
     {41.5}},
    {"TaskCommandWithoutASignalFromItsReaping",
     {{100, CommandEnded, 42}, {101, TaskCommandDone}, {102, NextTask}},
     {},
     {2}},
    // Another child's end and a command that was not a task's are no task's end (nor is one
    // before a later command's start, when a task's command was never reaped); the first step of
    // a run has no command before it.
    {"OnlyATaskCommandsEndCounts",
     {{5, NextTask},
      {90, ChildEnded, 7},
      {100, CommandEnded, 42},
      {110, NextTask},
      {111, CommandStarting},
      {112, TaskCommandDone},
      {113, NextTask},
      {115, CommandStarting},
      {120, ChildEnded, 43},
      {121, CommandEnded, 43},
      {122, TaskCommandDone},
      {123, NextTask},
      {130, NextTask}},
     {},
     {3}},
};

TEST_P(Pace, Figures) {
  play(GetParam().events);
  const std::vector<double>& keys = Meter::KeyMilliseconds();
  const std::vector<double>& tasks = Meter::TaskMilliseconds();
  ASSERT_EQ(keys.size(), GetParam().keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_NEAR(keys[i], GetParam().keys[i], 1e-9) << "key " << i + 1;
  ASSERT_EQ(Meter::KeyAnswers().size(), keys.size());
  ASSERT_EQ(tasks.size(), GetParam().tasks.size());
  for (size_t i = 0; i < tasks.size(); ++i) EXPECT_NEAR(tasks[i], GetParam().tasks[i], 1e-9) << "task " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Events, Pace, ::testing::ValuesIn(paceCases),
                         [](const ::testing::TestParamInfo<PaceCase>& c) { return c.param.name; });

std::string report() {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = ::open_memstream(&text, &size);
  Meter::Report(out, "qz3setup");
  std::fclose(out);
  std::string lines(text, size);
  std::free(text);
  return lines;
}

TEST_F(Pace, ReportsALineAFigureAndNothingWhenOff) {
  // The last key ends the program: its screen is the last one drawn.
  play({{10, Woken},
        {10.25, KeyRead},
        {11.5, Waiting},
        {20, CommandEnded, 9},
        {20, TaskCommandDone},
        {20.75, NextTask},
        {30, Woken},
        {30.5, KeyRead},
        {32, Refreshed}});
  EXPECT_EQ(report(),
            "qz3setup: key 1 answered in 1.500 ms, at 11.500 ms\n"
            "qz3setup: key 2 answered in 2.000 ms, at 32.000 ms\n"
            "qz3setup: task command 1 ended, next step in 0.750 ms\n");
  Meter::Reset();
  play({{10, Woken}, {11, KeyRead}, {12, Waiting}, {20, CommandEnded, 9}, {20, TaskCommandDone}, {21, NextTask}});
  EXPECT_TRUE(Meter::KeyMilliseconds().empty());
  EXPECT_TRUE(Meter::TaskMilliseconds().empty());
  EXPECT_EQ(report(), "");
}

}  // namespace
