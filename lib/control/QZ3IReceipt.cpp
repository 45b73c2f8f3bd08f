// Receipts of runs: made afresh in root's own directory, read back only when still root's alone
// (see QZ3IReceipt.h).
#include "control/QZ3IReceipt.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/QZ3ITrace.h"
#include "system/TypeHandle.h"

namespace {

std::string errorText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// The directory part of a path ("." for a bare name).
std::string parentOf(const std::string& file) {
  std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

// 1 when the directory opened as `fd` is root's, with no rights for group or others.
int isPrivate(int fd, const std::string& dir, std::string& why) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return why = errorText(dir.c_str()), 0;
  if (!S_ISDIR(st.st_mode) || st.st_uid != 0 || (st.st_mode & 077) != 0) {
    why = dir + " is not a directory of root's with mode 0700";
    return 0;
  }
  return 1;
}

}  // namespace

int QZ3IReceipt::MakeDirectory(const std::string& dir, std::string& why) {
  QZ3ITrace::Scope trace("QZ3IReceipt::MakeDirectory()");
  // Its parents as the system keeps /var/lib: made when missing, root's, mode 0755.
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    std::string part = dir.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return why = errorText(part.c_str()), 0;
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return why = errorText(dir.c_str()), 0;
  TypeDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return why = errorText(dir.c_str()), 0;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return why = errorText(dir.c_str()), 0;
  // Root's but wider than 0700 (made by hand): narrowed. Anyone else's is never used.
  if (st.st_uid == 0 && (st.st_mode & 077) != 0) ::fchmod(fd.get(), 0700);
  return isPrivate(fd.get(), dir, why);
}

int QZ3IReceipt::IsReceiptName(const std::string& name) {
  if (name.size() != 24) return 0;  // 20270103T234512Z-01.json
  // Eight digits of the date, "T", six of the time, "Z-", two digits, ".json".
  auto digits = [&name](std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    return true;
  };
  return digits(0, 8) && name[8] == 'T' && digits(9, 6) && name.compare(15, 2, "Z-") == 0 && digits(17, 2) &&
                 name.compare(19, 5, ".json") == 0
             ? 1
             : 0;
}

std::vector<std::string> QZ3IReceipt::List(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  // Regular files only: a link or anything else under a receipt's name is no receipt.
  while (dirent* e = ::readdir(d)) {
    struct stat st {};
    if (IsReceiptName(e->d_name) && ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      names.emplace_back(e->d_name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

int QZ3IReceipt::put(int dirFd, const std::string& name, bool exclusive, std::string& why) {
  std::string text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // A new receipt is made under its own name, exclusively; a receipt written again goes to a
  // fresh name first and is renamed over the old one, so that it is never half written.
  std::string fresh = exclusive ? name : "." + name + ".new";
  if (!exclusive && ::unlinkat(dirFd, fresh.c_str(), 0) != 0 && errno != ENOENT)
    return why = errorText(fresh.c_str()), 0;
  TypeDescriptor fd(::openat(dirFd, fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) return why = errorText(fresh.c_str()), 0;
  int ok = ::fchown(fd.get(), 0, 0) == 0 && ::fchmod(fd.get(), 0600) == 0;
  for (std::size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = 0;
    else
      done += static_cast<std::size_t>(n);
  }
  if (ok) ok = ::fsync(fd.get()) == 0;
  if (ok && !exclusive) ok = ::renameat(dirFd, fresh.c_str(), dirFd, name.c_str()) == 0;
  if (!ok) {
    why = errorText(name.c_str());
    ::unlinkat(dirFd, fresh.c_str(), 0);
    return 0;
  }
  ::fsync(dirFd);
  return 1;
}

int QZ3IReceipt::Create(const std::string& dir, const std::string& stamp, std::string& why) {
  QZ3ITrace::Scope trace("QZ3IReceipt::Create()");
  if (!MakeDirectory(dir, why)) return 0;
  TypeDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dirFd || !isPrivate(dirFd.get(), dir, why)) return why.empty() ? (why = errorText(dir.c_str()), 0) : 0;
  for (int sequence = 1; sequence < 100; ++sequence) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%02d.json", stamp.c_str(), sequence);
    struct stat st {};
    if (::fstatat(dirFd.get(), name, &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (!put(dirFd.get(), name, true, why)) return 0;
    path = dir + "/" + name;
    QZ3ITrace::String("receipt", path.c_str());
    return 1;
  }
  why = "no free name for " + stamp + " in " + dir;
  return 0;
}

int QZ3IReceipt::Rewrite(std::string& why) {
  QZ3ITrace::Scope trace("QZ3IReceipt::Rewrite()");
  std::string dir = parentOf(path);
  std::string name = path.substr(path.rfind('/') + 1);
  TypeDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dirFd) return why = errorText(dir.c_str()), 0;
  if (!isPrivate(dirFd.get(), dir, why)) return 0;
  return put(dirFd.get(), name, false, why);
}

int QZ3IReceipt::Read(const std::string& file, std::string& why) {
  QZ3ITrace::Scope trace("QZ3IReceipt::Read()");
  QZ3ITrace::String("file", file.c_str());
  path = file;
  std::string dir = parentOf(file);
  TypeDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd) return why = errorText(dir.c_str()), 0;
  if (!isPrivate(dirFd.get(), dir, why)) return 0;
  std::string name = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
  TypeDescriptor fd(::openat(dirFd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return why = errorText(file.c_str()), 0;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return why = errorText(file.c_str()), 0;
  if (!S_ISREG(st.st_mode) || st.st_uid != 0 || (st.st_mode & 077) != 0) {
    why = file + " is not a regular file of root's with mode 0600";
    return 0;
  }
  if (st.st_size > largest) return why = file + " is too large for a receipt", 0;
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  document = nlohmann::ordered_json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    document = nlohmann::ordered_json::object();
    why = file + " holds no receipt";
    return 0;
  }
  return 1;
}
