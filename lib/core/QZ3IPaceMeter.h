// How quickly the full-screen installer answers, for the benchmark: the time from each key's
// arrival to the screen that answers it, and from each task command's end to the runner's next
// step. Off unless switched on; the figures are kept in memory and written out at the end.
#pragma once

#include <atomic>
#include <cstdio>
#include <vector>

class QZ3IPaceMeter {
 public:
  // Nanoseconds on a clock that never goes back and may be read in a signal handler; tests give
  // their own.
  using Clock = long long (*)();

  static void SwitchOn();
  static bool IsOn() { return on; }
  // Replaces the clock; nullptr restores the system's monotonic clock.
  static void SetClock(Clock given);
  // Switched off, every figure and stamp dropped (for tests).
  static void Reset();

  // The key loop begins to wait for input: a key read before it is answered by the last screen
  // refresh since that key, or now when nothing was drawn for it.
  static void Waiting();
  // The wait has ended (a key, a signal or its time-out): a key read next arrived then at the
  // earliest, and one that was already waiting when the loop looked is counted from then too.
  static void Woken();
  static void KeyRead();
  static void Refreshed();
  // A command starts: the key that led to it is answered by the screen drawn before it, and the
  // end of the one before can no longer be a task's.
  static void CommandStarting();

  // A child's end as the kernel tells it (SIGCHLD): only atomic stores, safe in the handler.
  static void ChildEnded(int pid);
  // The shell has reaped its command PID: its end is the moment the signal told of it (or now
  // when none did).
  static void CommandEnded(int pid);
  // The command that ended last was a task's: its end waits for the runner's next step.
  static void TaskCommandDone();
  // The runner takes its next step: the next task, or the run's end when none is left.
  static void NextTask();

  static const std::vector<double>& KeyMilliseconds() { return keys; }
  // The moment each key was answered, in milliseconds of the clock.
  static const std::vector<double>& KeyAnswers() { return answers; }
  static const std::vector<double>& TaskMilliseconds() { return tasks; }
  // One line a figure on `out`, "PROGRAM: key N answered in X ms, at T ms" (T on the system's
  // monotonic clock, for a driver that noted when it sent the key) and "PROGRAM: task command N
  // ended, next step in X ms"; nothing when the meter is off. A key still open, the one that
  // ended the program, is answered by the last refresh. No key is named: a key may be a
  // character of a password.
  static void Report(std::FILE* out, const char* program);

 private:
  static long long systemClock();
  static void answerOpenKey(long long now);

  static bool on;
  static Clock clock;
  static long long wokenAt;     // the end of the key loop's last wait
  static long long keyArrived;  // of the key not yet answered; -1 when none is open
  static long long keyReadAt;
  static long long refreshedAt;
  static long long commandEnd;  // of the command reaped last; -1 once taken
  static long long taskEnd;     // of the task command waiting for the runner's next step; -1: none
  static std::vector<double> keys, answers, tasks;

  // The signal handler's stamps: the latest few children's ends, a ring.
  static constexpr int endSlots = 8;
  static std::atomic<int> endPid[endSlots];
  static std::atomic<long long> endAt[endSlots];
  static std::atomic<unsigned> endNext;
};
