// The installer's file service (see QZ3IIO.h).
#include "system/QZ3IIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/QZ3ITrace.h"

namespace {

bool isNone(const char* path) { return !path || !*path; }

// The open(2) flags of a stream mode, or -1 for a mode that is none of "r", "w", "a"
// with optional "+", "b", "e" and "x".
int modeFlags(const char* mode) {
  if (isNone(mode)) return -1;
  bool plus = std::strchr(mode + 1, '+') != nullptr;
  int flags;
  switch (mode[0]) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return -1;
  }
  for (const char* m = mode + 1; *m; ++m) {
    if (*m == 'x')
      flags |= O_EXCL;
    else if (!std::strchr("+be", *m))
      return -1;
  }
  return flags;
}

}  // namespace

TypeFile QZ3IIO::openStream(const char* path, const char* mode) {
  int flags = modeFlags(mode);
  if (isNone(path) || flags < 0) return nullptr;
  // A file the installer writes may sit in /tmp, where anyone can plant a link to
  // /etc/shadow under its name, or a FIFO that would hang the run.
  bool writes = (flags & O_ACCMODE) != O_RDONLY;
  if (writes) flags |= O_NOFOLLOW | O_NONBLOCK;
  TypeDescriptor fd(::open(path, flags | O_CLOEXEC, 0666));
  if (fd.get() < 0) return nullptr;
  if (writes && ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0) return nullptr;
  std::string streamMode(1, mode[0]);
  if (std::strchr(mode, '+')) streamMode += '+';
  TypeFile stream(::fdopen(fd.get(), streamMode.c_str()));
  if (stream) fd.release();
  return stream;
}

int QZ3IIO::Open(const char* path, const char* mode) {
  QZ3ITrace::Scope scope("QZ3IIO::Open(,)");
  QZ3ITrace::String("fname", path);
  QZ3ITrace::String("mode", mode);
  file = openStream(path, mode);
  int rc = file ? 1 : 0;
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3IIO::OpenOwn(const char* path) {
  QZ3ITrace::Scope scope("QZ3IIO::OpenOwn()");
  QZ3ITrace::String("fname", path);
  file.reset();
  if (isNone(path)) return 0;
  TypeDescriptor fd(::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  struct stat st {};
  bool ours = fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
              st.st_uid == ::geteuid();
  // Emptied only once it is known to be ours.
  if (ours && ::ftruncate(fd.get(), 0) == 0 &&
      ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) == 0) {
    file.reset(::fdopen(fd.get(), "w"));
    if (file) fd.release();
  }
  int rc = IsOpen();
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

void QZ3IIO::Close() {
  QZ3ITrace::Scope scope("QZ3IIO::Close()");
  file.reset();
}

// A read error ends the file too: a reader looping until the end must not spin on EIO.
int QZ3IIO::IsEOF() const { return !file || std::feof(file.get()) || std::ferror(file.get()) ? 1 : 0; }

char* QZ3IIO::Read() {
  QZ3ITrace::Scope scope("QZ3IIO::Read()");
  std::array<char, lineBytes + 1> block;
  if (file && std::fgets(block.data(), static_cast<int>(block.size()), file.get()))
    line = block.data();
  else
    line = "";
  return line.Print();
}

char* QZ3IIO::Read(int n) {
  QZ3ITrace::Scope scope("QZ3IIO::Read()");
  QZ3ITrace::Integer("n", n);
  line = "";
  if (!file) return line.Print();
  std::rewind(file.get());
  for (int i = 0; i < n; ++i)
    if (*Read() == '\0') break;
  return line.Print();
}

char* QZ3IIO::GetToken(char delimiter) {
  QZ3ITrace::Scope scope("QZ3IIO::GetToken()");
  std::string token;
  if (file) {
    std::FILE* f = file.get();
    TypeLocale locale = GetLocaleType();
    if (locale == 0) {
      // Single bytes only: the C library finds the delimiter in its buffer at once.
      char* piece = nullptr;
      size_t capacity = 0;
      ssize_t n = ::getdelim(&piece, &capacity, static_cast<unsigned char>(delimiter), f);
      std::unique_ptr<char, decltype(&std::free)> owned(piece, &std::free);
      if (n > 0) token.assign(piece, static_cast<size_t>(n) - (piece[n - 1] == delimiter ? 1 : 0));
      line = token;
      return line.Print();
    }
    int c;
    // Byte by byte without the stream's lock: the stream is this object's, the process has
    // one thread.
    while ((c = ::getc_unlocked(f)) != EOF && c != static_cast<unsigned char>(delimiter)) {
      token += static_cast<char>(c);
      // The trail bytes of a multi-byte character are taken unread: one of them may
      // equal the delimiter.
      int trail = TypeVString::TrailBytes(locale, static_cast<unsigned char>(c));
      for (int i = 0; i < trail && (c = ::getc_unlocked(f)) != EOF; ++i) token += static_cast<char>(c);
    }
  }
  line = token;
  return line.Print();
}

int QZ3IIO::Write(const char* text) {
  QZ3ITrace::Scope scope("QZ3IIO::Write()");
  if (!file) return 0;
  std::string_view t = text ? text : "";
  bool ok = std::fwrite(t.data(), 1, t.size(), file.get()) == t.size();
  ok = std::fflush(file.get()) == 0 && ok;
  return ok ? 1 : 0;
}

int QZ3IIO::Grep(const char* pattern) {
  QZ3ITrace::Scope scope("QZ3IIO::Grep()");
  QZ3ITrace::String("pattern", pattern);
  std::string_view p = pattern ? pattern : "";
  int rc = 0;
  if (file) {
    // Searches block by block, keeping the last bytes of each block so that a pattern
    // across two blocks is found too.
    std::string window;
    std::array<char, copyBlock> block;
    size_t n;
    while (!rc && (n = std::fread(block.data(), 1, block.size(), file.get())) > 0) {
      window.append(block.data(), n);
      if (window.find(p) != std::string::npos)
        rc = 1;
      else if (window.size() > p.size())
        window.erase(0, window.size() - p.size());
    }
    if (p.empty()) rc = 1;
  }
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3IIO::CopyTo(const char* path) {
  QZ3ITrace::Scope scope("QZ3IIO::CopyTo()");
  QZ3ITrace::String("target", path);
  int rc = 0;
  if (file && std::fseek(file.get(), 0, SEEK_SET) == 0) {
    std::clearerr(file.get());
    TypeFile target = openStream(path, "w");
    if (target) {
      std::array<char, copyBlock> block;
      bool ok = true;
      size_t n;
      while (ok && (n = std::fread(block.data(), 1, block.size(), file.get())) > 0)
        ok = std::fwrite(block.data(), 1, n, target.get()) == n;
      ok = ok && !std::ferror(file.get());
      ok = std::fclose(target.release()) == 0 && ok;
      rc = ok ? 1 : 0;
    }
  }
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

void QZ3IIO::Display(const char* key) {
  QZ3ITrace::Scope scope("QZ3IIO::Display()");
  QZ3ITrace::String("key", key);
  std::fputs(ExpandString(key ? key : ""), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int QZ3IIO::IsExist(const char* path) {
  QZ3ITrace::Scope scope("QZ3IIO::IsExist()");
  QZ3ITrace::String("fname", path);
  int rc = isNone(path) ? 0 : TypeDescriptor(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)).get() >= 0;
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3IIO::IsDirectoryExist(const char* path) {
  QZ3ITrace::Scope scope("QZ3IIO::IsDirectoryExist()");
  QZ3ITrace::String("directory", path);
  int rc = 0;
  if (!isNone(path)) {
    if (DIR* d = ::opendir(path)) {
      ::closedir(d);
      rc = 1;
    }
  }
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

long QZ3IIO::Size(const char* path) {
  QZ3ITrace::Scope scope("QZ3IIO::Size()");
  QZ3ITrace::String("fname", path);
  long rc = -1;
  if (!isNone(path)) {
    TypeDescriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0) rc = static_cast<long>(st.st_size);
  }
  QZ3ITrace::Integer("rc", static_cast<int>(rc));
  return rc;
}

void QZ3IIO::Touch(const char* path) {
  QZ3ITrace::Scope scope("QZ3IIO::Touch()");
  QZ3ITrace::String("fname", path);
  openStream(path, "w");
}

void QZ3IIO::Remove(const char* path) {
  QZ3ITrace::Scope scope("QZ3IIO::Remove()");
  QZ3ITrace::String("fileName", path);
  if (!isNone(path)) ::unlink(path);
}

void QZ3IIO::Rename(const char* from, const char* to) {
  QZ3ITrace::Scope scope("QZ3IIO::Rename(,)");
  QZ3ITrace::String("source", from);
  QZ3ITrace::String("target", to);
  if (!isNone(from) && !isNone(to)) ::rename(from, to);
}

void QZ3IIO::ChangeMode(const char* path, int mode) {
  QZ3ITrace::Scope scope("QZ3IIO::ChangeMode(,)");
  QZ3ITrace::String("fname", path);
  QZ3ITrace::Integer("mode", mode);
  if (!isNone(path)) ::chmod(path, static_cast<mode_t>(mode) & 07777);
}
