// The developer trace (see QZ3ITrace.h).
#include "base/QZ3ITrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

std::FILE* QZ3ITrace::filePointer = nullptr;
int QZ3ITrace::traceLevel = 0;

void QZ3ITrace::Start(const char* path) {
  Stop();
  const char* on = std::getenv("QZ3ITRC");
  if (!on || !*on || !path) return;
  // Never through a link planted in /tmp, and readable by root alone: the trace shows the
  // whole run.
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::fchmod(fd, 0600) != 0 || !(filePointer = ::fdopen(fd, "w"))) {
    ::close(fd);
    return;
  }
  traceLevel = 0;
}

void QZ3ITrace::Stop() {
  if (filePointer) std::fclose(filePointer);
  filePointer = nullptr;
  traceLevel = 0;
}

void QZ3ITrace::writeLine(const std::string& line) {
  for (int i = 0; i < traceLevel; ++i) std::fputs("| ", filePointer);
  std::fwrite(line.data(), 1, line.size(), filePointer);
  std::fputc('\n', filePointer);
  std::fflush(filePointer);
}

void QZ3ITrace::Entry(const char* name) {
  if (!filePointer) return;
  Log("%s ENTRY into <%s>", "+-", name);
  ++traceLevel;
}

void QZ3ITrace::Exit(const char* name) {
  if (!filePointer) return;
  if (traceLevel > 0) --traceLevel;
  Log("%s EXIT from <%s>", "+-", name);
}

void QZ3ITrace::Integer(const char* label, int value) { Log("%s = (int) '%d'", label, value); }

void QZ3ITrace::String(const char* label, const char* text) { Log("%s = (str) '%s'", label, text); }

// A fixed row of asterisks: not even the password's length shows.
void QZ3ITrace::Secret(const char* label, const char*) { String(label, "********"); }
