// The developer trace: entry and exit lines of every traced operation, indented by depth,
// and named values between them. Off unless QZ3ITRC is set when Start is called.
#pragma once

#include <cstdio>
#include <string>

#include "core/QZ3IFormatter.h"

class QZ3ITrace {
 public:
  static void Start(const char* path);
  // Starts the trace in memory: its lines reach `path` only when `Claim` is called (once the
  // program holds the lock, so that an installer refused because another runs never touches
  // that one's trace); `Stop` without a claim drops them.
  static void Defer(const char* path);
  static void Claim();
  static void Stop();
  static bool IsOn() { return filePointer != nullptr; }

  template <typename... A>
  static void Log(const char* format, const A&... args) {
    if (filePointer) writeLine(QZ3IFormatter::Format(format ? format : "", {TypeFormatArg(args)...}));
  }
  static void Entry(const char* name);
  static void Exit(const char* name);
  static void Integer(const char* label, int value);
  static void String(const char* label, const char* text);
  // A value line whose text is a password: asterisks stand in its place.
  static void Secret(const char* label, const char* text);

  // Writes the entry line now and the exit line when the scope ends, on every path out.
  class Scope {
   public:
    explicit Scope(const char* function) : name(function) { Entry(function); }
    ~Scope() { Exit(name); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    const char* name;
  };

 private:
  static void writeLine(const std::string& line);
  static std::FILE* openFile(const char* path);

  static std::FILE* filePointer;
  static int traceLevel;
  static std::string deferredPath;  // the file of a deferred trace, until it is claimed
  static char* held;                // the lines of a deferred trace
  static size_t heldSize;
};
