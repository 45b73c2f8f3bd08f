// The outside commands' environment, made from the table of commandEnvironment.cpp (see
// QZ3ICommandEnvironment.h).
#include "system/QZ3ICommandEnvironment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

std::string QZ3ICommandEnvironment::pathForTests;

QZ3ICommandEnvironment::QZ3ICommandEnvironment() {
  for (const Row& row : rows) {
    std::string value = row.value ? row.value : "";
    if (!pathForTests.empty() && std::strcmp(row.name, "PATH") == 0) value = pathForTests;
    if (row.source == Source::Own) {
      const char* own = std::getenv(row.name);
      if (!own || !*own) continue;
      value = own;
    } else if (row.source == Source::RootHome) {
      // getpwuid_r: the installer's own account look-ups keep their static buffer.
      passwd entry{};
      passwd* found = nullptr;
      char buffer[4096];
      if (::getpwuid_r(0, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir && *found->pw_dir)
        value = found->pw_dir;
    }
    entries.push_back(std::string(row.name) + "=" + value);
  }
  pointers.reserve(entries.size() + 1);
  for (std::string& entry : entries) pointers.push_back(entry.data());
  pointers.push_back(nullptr);
}

const char* QZ3ICommandEnvironment::Find(const char* name) const {
  const size_t length = std::strlen(name);
  for (const std::string& entry : entries)
    if (entry.size() > length && entry.compare(0, length, name) == 0 && entry[length] == '=')
      return entry.c_str() + length + 1;
  return nullptr;
}

std::string QZ3ICommandEnvironment::Locate(const std::string& program) const {
  if (program.empty() || program.find('/') != std::string::npos) return program;
  const char* list = Find("PATH");
  const std::string directories = list ? list : "";
  size_t from = 0;
  for (;;) {
    const size_t colon = directories.find(':', from);
    std::string directory = directories.substr(from, colon == std::string::npos ? colon : colon - from);
    if (!directory.empty()) {  // an empty entry would mean the current directory: never one here
      std::string candidate = directory.append("/").append(program);
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    if (colon == std::string::npos) return "";
    from = colon + 1;
  }
}
