// The developer trace (see QZ3ITrace.h).
#include "core/QZ3ITrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

std::FILE* QZ3ITrace::filePointer = nullptr;
int QZ3ITrace::traceLevel = 0;
std::string QZ3ITrace::deferredPath;
char* QZ3ITrace::held = nullptr;
size_t QZ3ITrace::heldSize = 0;

// The trace shows the whole run and lives in /tmp, where anyone may plant a name first:
// never through a symbolic link, never into a FIFO, and only into a plain file of our own
// with no other name (a hard link to /etc/shadow must not be truncated); readable by its
// owner alone. Null when the file cannot be had so.
std::FILE* QZ3ITrace::openFile(const char* path) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct stat st;
  bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
  std::FILE* file = nullptr;
  if (!ours || ::ftruncate(fd, 0) != 0 || ::fchmod(fd, 0600) != 0 ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(file = ::fdopen(fd, "w"))) {
    ::close(fd);
    return nullptr;
  }
  return file;
}

void QZ3ITrace::Start(const char* path) {
  Stop();
  const char* on = std::getenv("QZ3ITRC");
  if (!on || !*on || !path || !*path) return;
  filePointer = openFile(path);
}

void QZ3ITrace::Defer(const char* path) {
  Stop();
  const char* on = std::getenv("QZ3ITRC");
  if (!on || !*on || !path || !*path) return;
  deferredPath = path;
  filePointer = ::open_memstream(&held, &heldSize);
}

void QZ3ITrace::Claim() {
  if (deferredPath.empty()) return;
  std::string path = std::move(deferredPath);
  deferredPath.clear();
  std::fflush(filePointer);
  std::string lines(held ? held : "", heldSize);
  std::fclose(filePointer);
  std::free(held);
  held = nullptr;
  heldSize = 0;
  filePointer = openFile(path.c_str());
  if (filePointer) {
    std::fwrite(lines.data(), 1, lines.size(), filePointer);
    std::fflush(filePointer);
  }
}

void QZ3ITrace::Stop() {
  if (filePointer) std::fclose(filePointer);
  filePointer = nullptr;
  std::free(held);  // lines held for a file never claimed are dropped
  held = nullptr;
  heldSize = 0;
  deferredPath.clear();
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
