// Fuzzes the loading of the resource file: any bytes as "qz3inst.rcx" (through QZ3IRCX), loaded
// by boot-up's own loader with the shipped catalogue, then a few texts expanded with arguments as
// the installer expands them. A key that the loader refuses is an internal error, which ends the
// process by design: the exit hook turns it into the end of this input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "define/QZ3IMessage.h"
#include "system/QZ3ICatalog.h"

namespace {

struct InternalError {};
void leave() { throw InternalError{}; }

// The resource file lives in memory: no file under /tmp.
int resourceFile() {
  static const int fd = [] {
    int d = ::memfd_create("qz3inst.rcx", MFD_CLOEXEC);
    if (d < 0) std::abort();
    ::setenv("QZ3IRCX", ("/proc/self/fd/" + std::to_string(d)).c_str(), 1);
    ::unsetenv("LANG");
    return d;
  }();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The shipped catalogue beside the fuzz targets' build (QZ3ICAT may name another).
  if (!std::getenv("QZ3ICAT")) ::setenv("QZ3ICAT", QZ3_FUZZ_CATALOG, 1);
  resourceFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = resourceFile();
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  for (TypeLocale locale : {TypeLocale(0), TypeLocale(2)}) {
    QZ3IMessage::ClearStringTable();
    QZ3IMessage::SetLocaleType(locale);
    QZ3IMessage::SetExitHook(leave);
    try {
      QZ3ICatalog::LoadStringTable();
    } catch (const InternalError&) {
      continue;
    }
    QZ3IMessage::SetExitHook(nullptr);
    QZ3IMessage texts;
    for (const char* key : {"L_LOG_START", "L_SUMMARY_LOG", "L_DEFAULT_PASSWORD", "QZI1502E", "L_ERROR"}) {
      (void)std::strlen(texts.ExpandString(key, "/tmp/qz3setup.log", 7, 2.5));
      (void)std::strlen(texts.ExpandString(key));
    }
  }
  QZ3IMessage::SetLocaleType(TypeLocale(0));
  QZ3IMessage::ClearStringTable();
  return 0;
}
