// Owners of open files: a descriptor and a stdio stream, each closed when its owner goes out of
// scope or takes another. File access, the shell, the account-file rewrite, the response-file
// reader and the screen hold their files through these.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>

// A descriptor; -1 holds none.
class TypeDescriptor {
 public:
  TypeDescriptor() = default;
  explicit TypeDescriptor(int descriptor) : fd(descriptor) {}
  TypeDescriptor(TypeDescriptor&& other) noexcept : fd(other.release()) {}
  TypeDescriptor& operator=(TypeDescriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }
  TypeDescriptor(const TypeDescriptor&) = delete;
  TypeDescriptor& operator=(const TypeDescriptor&) = delete;
  ~TypeDescriptor() { reset(); }

  int get() const { return fd; }
  explicit operator bool() const { return fd >= 0; }
  // Gives the descriptor up without closing it.
  int release() { return std::exchange(fd, -1); }
  // Closes the descriptor held, if any, and holds `next`.
  void reset(int next = -1) {
    if (fd >= 0) ::close(fd);
    fd = next;
  }

 private:
  int fd = -1;
};

// A stdio stream, closed with fclose.
struct TypeFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using TypeFile = std::unique_ptr<std::FILE, TypeFileCloser>;
