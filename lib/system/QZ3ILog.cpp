// The installation log (see QZ3ILog.h).
#include "system/QZ3ILog.h"

#include <cstdio>

#include "core/QZ3ITrace.h"

void QZ3ILog::SpoolOn(const char* path) {
  QZ3ITrace::Scope scope("QZ3ILog::SpoolOn()");
  spoolName = path ? path : "";
  QZ3ITrace::String("file", spoolName.Print());
  // Emptied, and only when it is a plain file of ours: never through a name planted in /tmp.
  if (!OpenOwn(spoolName.Print())) SetMessage(-3, spoolName);
  spooling = 1;
}

void QZ3ILog::SpoolOff() {
  QZ3ITrace::Scope scope("QZ3ILog::SpoolOff()");
  Close();
  spooling = 0;
}

void QZ3ILog::EchoOn() { echo = !muted; }

void QZ3ILog::Mute() {
  muted = 1;
  echo = 0;
}

void QZ3ILog::EchoOff() { echo = 0; }

void QZ3ILog::Log(const char* text) {
  QZ3ITrace::Scope scope("QZ3ILog::Log()");
  if (!text) return;
  // The first write that fails closes the file: its error is posted once, and nothing is
  // written after the gap.
  if (spooling && IsOpen() && !Write(text)) {
    Close();
    SetMessage(-3, spoolName);
  }
  if (echo) {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }
}

void QZ3ILog::Log() { Log("\n"); }

char* QZ3ILog::Retrieve() {
  QZ3ITrace::Scope scope("QZ3ILog::Retrieve()");
  retrieved = "";
  // A reader of its own, so that a log still being spooled stays open for writing.
  const char* name = spoolName.IsNotNull() ? spoolName.Print() : "/tmp/qz3setup.log";
  QZ3IIO reader;
  if (!reader.Open(name, "r")) {
    SetMessage(-3, name);
    return retrieved.Print();
  }
  while (!reader.IsEOF()) retrieved += reader.Read();
  reader.Close();
  QZ3ITrace::String("content", retrieved.Print());
  return retrieved.Print();
}
