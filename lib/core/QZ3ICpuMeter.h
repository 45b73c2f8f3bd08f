// The CPU time this process spends in kinds of work that the benchmark reports apart: off
// unless switched on, when a span reads the kernel's clock of this thread as it begins and
// ends (the installer is one thread).
#pragma once

class QZ3ICpuMeter {
 public:
  enum Kind { hashing, accountLookUps, kinds };

  static void SwitchOn();
  static bool IsOn() { return on; }
  // The CPU time counted towards a kind so far, and the spans that counted it.
  static double Milliseconds(Kind kind);
  static int Spans(Kind kind);

  // Counts the CPU time of its own lifetime towards a kind; nothing when the meter is off.
  class Span {
   public:
    explicit Span(Kind kind);
    ~Span();
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

   private:
    Kind kind;
    long long start;  // nanoseconds of thread CPU time; -1 when not counting
  };

 private:
  static long long threadNanoseconds();
  static bool on;
  static long long nanoseconds[kinds];
  static int spans[kinds];
};
