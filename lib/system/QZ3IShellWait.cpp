// A child's wait: its output drained while it runs, its end reaped (see QZ3IShell.h).
#include "system/QZ3IShell.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "core/QZ3IPaceMeter.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"

namespace {

constexpr int pollMilliseconds = 100;
// The output pipe's size while a command is waited for: output between two drains fits.
constexpr int waitPipeBytes = 1 << 20;

}  // namespace

void QZ3IShell::waitForChild() {
  // Sleeps until the child ends, waking every 100 ms to drain the pipe (enlarged so that
  // what the child writes meanwhile fits): output that comes in many small pieces no longer
  // wakes the installer for each. After a drain that took a pipe's worth, the pipe's data
  // wakes it too, so that a child writing much more keeps running.
  // (The system call itself: this C library declares its wrapper for C only.)
  TypeDescriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
  if (!ended) {
    pollForChild();
    return;
  }
  int capacity = ::fcntl(pipeRead.get(), F_SETPIPE_SZ, waitPipeBytes);
  if (capacity <= 0) capacity = ::fcntl(pipeRead.get(), F_GETPIPE_SZ);
  size_t heavy = capacity > 0 ? static_cast<size_t>(capacity) / 2 : 32768;
  for (;;) {
    size_t before = drained.Str().size();
    drain();
    if (endOnInterrupt && IsInterrupted()) {
      Kill();
      break;
    }
    pollfd ready[2] = {{ended.get(), POLLIN, 0}, {pipeRead.get(), POLLIN, 0}};
    nfds_t watched = pipeRead && drained.Str().size() - before >= heavy ? 2 : 1;
    int n = ::poll(ready, watched, pollMilliseconds);
    if (n < 0 && errno != EINTR) {
      pollForChild();
      return;
    }
    if (n <= 0 || !(ready[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    int reaped = reapChild();
    if (reaped < 0) return;
    if (reaped > 0) break;
  }
  drain();
}

int QZ3IShell::reapChild() {
  int status = 0;
  // A stopped child has not ended: it is waited for until it ends or is killed.
  pid_t wrc = ::waitpid(child, &status, WNOHANG);
  if (wrc == child) {
    waitStatus = status;
    childAlive = 0;
    return 1;
  }
  if (wrc == 0) return 0;
  if (errno == EINTR) {
    QZ3ITrace::Log("Received interrupt...");
    return 0;
  }
  QZ3ITrace::Integer("wrc", wrc);
  QZ3ITrace::Integer("errno", errno);
  SetMessage(-1023);
  return -1;
}

void QZ3IShell::pollForChild() {
  // Waits in steps of at most 100 ms, draining the pipe between them: a child that writes
  // more than the pipe holds keeps running instead of blocking for ever.
  int hungUp = 0;
  useconds_t pause = 1000;
  for (;;) {
    drain();
    if (endOnInterrupt && IsInterrupted()) {
      Kill();
      break;
    }
    int reaped = reapChild();
    if (reaped < 0) return;
    if (reaped > 0) break;
    if (!hungUp && pipeRead) {
      pollfd ready{pipeRead.get(), POLLIN, 0};
      int n = ::poll(&ready, 1, pollMilliseconds);
      if (n > 0 && !(ready.revents & POLLIN)) hungUp = 1;
    } else {
      // Every writer has gone: the child is ending (or runs on without output), so look
      // again soon and then less and less often, up to the 100 ms step.
      ::usleep(pause);
      if (pause < 100000) pause = pause * 2 > 100000 ? 100000 : pause * 2;
    }
  }
  drain();
}

void QZ3IShell::drain() {
  if (!pipeRead) return;
  char piece[pieceSize + 1];
  for (;;) {
    ssize_t n = ::read(pipeRead.get(), piece, pieceSize);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    piece[n] = '\0';
    drained += piece;  // cut at the piece's first NUL byte
  }
}

void QZ3IShell::closePipe() {
  pipeRead.reset();
  pipeWrite.reset();
}

void QZ3IShell::Peek() {
  QZ3ITrace::Scope scope("QZ3IShell::Peek()");
  // Draining here too keeps a chatty child from blocking between two reads of the output.
  drain();
  if (endPending) {
    endPending = 0;
    SetMessage(Code::CommandEnded);
    return;
  }
  if (!childAlive) return;
  int status = 0;
  // Only an ended child is reported: a stopped one would read as a success.
  pid_t wrc = ::waitpid(child, &status, WNOHANG);
  QZ3ITrace::Integer("wrc", wrc);
  if (wrc == child) {
    waitStatus = status;
    if (!WIFSTOPPED(status)) {
      childAlive = 0;
      QZ3IPaceMeter::CommandEnded(child);
    }
    SetMessage(Code::CommandEnded);
  } else if (wrc < 0 && errno == EINTR) {
    QZ3ITrace::Log("Received interrupt...");
  } else if (wrc != 0) {
    QZ3ITrace::Integer("errno", errno);
    SetMessage(-1023);
  }
}
