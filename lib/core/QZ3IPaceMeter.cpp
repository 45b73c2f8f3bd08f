// The installer's pace (see QZ3IPaceMeter.h).
#include "core/QZ3IPaceMeter.h"

#include <time.h>

// Turns pairs of clock stamps into two lists of milliseconds, one for keys and one for task
// commands. KeyRead opens a key, and the next Waiting, KeyRead, CommandStarting or Report closes
// it through answerOpenKey. A task's figure needs CommandEnded, TaskCommandDone and NextTask in
// that order, each taking over the stamp the one before left. ChildEnded runs in the signal
// handler and leaves its stamps in the atomic ring, where CommandEnded looks them up by pid. A
// stamp of -1 means there is none.
static_assert(std::atomic<long long>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler's stores must not take a lock");

bool QZ3IPaceMeter::on = false;
QZ3IPaceMeter::Clock QZ3IPaceMeter::clock = QZ3IPaceMeter::systemClock;
long long QZ3IPaceMeter::wokenAt = -1;
long long QZ3IPaceMeter::keyArrived = -1;
long long QZ3IPaceMeter::keyReadAt = -1;
long long QZ3IPaceMeter::refreshedAt = -1;
long long QZ3IPaceMeter::commandEnd = -1;
long long QZ3IPaceMeter::taskEnd = -1;
std::vector<double> QZ3IPaceMeter::keys;
std::vector<double> QZ3IPaceMeter::answers;
std::vector<double> QZ3IPaceMeter::tasks;
std::atomic<int> QZ3IPaceMeter::endPid[endSlots] = {};
std::atomic<long long> QZ3IPaceMeter::endAt[endSlots] = {};
std::atomic<unsigned> QZ3IPaceMeter::endNext{0};

namespace {

double milliseconds(long long nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

}  // namespace

long long QZ3IPaceMeter::systemClock() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void QZ3IPaceMeter::SwitchOn() {
  wokenAt = clock();
  on = true;
}

void QZ3IPaceMeter::SetClock(Clock given) { clock = given ? given : systemClock; }

void QZ3IPaceMeter::Reset() {
  on = false;
  wokenAt = keyArrived = keyReadAt = refreshedAt = commandEnd = taskEnd = -1;
  keys.clear();
  answers.clear();
  tasks.clear();
  // Clearing the pids is enough: a slot's time is read only after its pid has matched.
  for (int i = 0; i < endSlots; ++i) endPid[i] = 0;
}

void QZ3IPaceMeter::answerOpenKey(long long now) {
  if (keyArrived < 0) return;
  // A refresh older than the key's reading drew something else, so it cannot be the answer. A key
  // that arrived at 3 ms, was read at 5 and drawn at 9 took 6 ms.
  long long answered = refreshedAt >= keyReadAt ? refreshedAt : now;
  keys.push_back(milliseconds(answered - keyArrived));
  answers.push_back(milliseconds(answered));
  keyArrived = -1;
}

void QZ3IPaceMeter::Waiting() {
  if (on) answerOpenKey(clock());
}

void QZ3IPaceMeter::Woken() {
  if (on) wokenAt = clock();
}

void QZ3IPaceMeter::KeyRead() {
  if (!on) return;
  long long now = clock();
  // Keys typed ahead: the one before is answered by what was drawn for it until now.
  answerOpenKey(now);
  // Several keys read after one wake share its stamp, so a later one's figure includes the
  // handling of those before it.
  keyArrived = wokenAt;
  keyReadAt = now;
}

void QZ3IPaceMeter::Refreshed() {
  if (on) refreshedAt = clock();
}

void QZ3IPaceMeter::CommandStarting() {
  if (!on) return;
  answerOpenKey(clock());
  commandEnd = -1;  // an earlier command's end is no longer the last thing that happened
}

void QZ3IPaceMeter::ChildEnded(int pid) {
  if (!on) return;
  unsigned slot = endNext.fetch_add(1) % endSlots;
  // Time first, pid second: whoever finds this pid in the slot also finds its time. The ninth end
  // overwrites the first.
  endAt[slot] = clock();
  endPid[slot] = pid;
}

void QZ3IPaceMeter::CommandEnded(int pid) {
  if (!on) return;
  commandEnd = clock();
  for (int i = 0; i < endSlots; ++i)
    if (endPid[i] == pid) {
      commandEnd = endAt[i];
      // Freed, so that a later command given the same pid cannot pick up this old end.
      endPid[i] = 0;
    }
}

void QZ3IPaceMeter::TaskCommandDone() {
  if (!on) return;
  taskEnd = commandEnd;
  commandEnd = -1;
}

void QZ3IPaceMeter::NextTask() {
  if (!on || taskEnd < 0) return;
  tasks.push_back(milliseconds(clock() - taskEnd));
  taskEnd = -1;
}

void QZ3IPaceMeter::Report(std::FILE* out, const char* program) {
  if (!on) return;
  // The key that ended the program is answered by its last screen (the one cleared at its end).
  answerOpenKey(clock());
  for (size_t i = 0; i < keys.size(); ++i)
    std::fprintf(out, "%s: key %zu answered in %.3f ms, at %.3f ms\n", program, i + 1, keys[i], answers[i]);
  for (size_t i = 0; i < tasks.size(); ++i)
    std::fprintf(out, "%s: task command %zu ended, next step in %.3f ms\n", program, i + 1, tasks[i]);
}
