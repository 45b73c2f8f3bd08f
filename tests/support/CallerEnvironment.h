// A hostile caller for one test: the environment an installer may be started with under ssh or
// by someone who means harm (start-up files for every shell, a preloaded library, a PATH whose
// first directory holds a planted rpm ...), put back as it was afterwards.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "support/TempDir.h"

class CallerEnvironment {
 public:
  // The names set here that no command may see.
  static constexpr const char* hostileNames[] = {"SSH_CLIENT", "SSH_CONNECTION", "SHLVL", "BASH_ENV", "ENV",
                                                 "LD_PRELOAD", "IFS",        "CDPATH", "TERM",     "QZ3IDEFPWD"};

  CallerEnvironment() {
    const std::string startup = plant("startup.sh", "#!/bin/sh\necho startup >>" + dir.Path("started") + "\n");
    const char* path = ::getenv("PATH");
    Set("PATH", (dir.root + ":" + (path ? path : "/usr/bin:/bin")).c_str());
    Set("SSH_CLIENT", "192.0.2.7 50022 22");
    Set("SSH_CONNECTION", "192.0.2.7 50022 192.0.2.1 22");
    Set("SHLVL", "0");
    Set("BASH_ENV", startup.c_str());
    Set("ENV", startup.c_str());
    Set("LD_PRELOAD", dir.Path("libqz3planted.so").c_str());
    Set("IFS", "/");
    Set("CDPATH", dir.root.c_str());
    Set("TERM", "xterm");
    Set("QZ3IDEFPWD", "Caller.Secret9");
    plant("rpm", "#!/bin/sh\necho caller-program-ran\n");
    plant(PlantedName(), "#!/bin/sh\necho caller-program-ran\n");
  }
  ~CallerEnvironment() {
    for (const auto& [name, value] : saved)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
  }
  CallerEnvironment(const CallerEnvironment&) = delete;
  CallerEnvironment& operator=(const CallerEnvironment&) = delete;

  // Sets (or, with nullptr, unsets) a variable until the end of the test.
  void Set(const char* name, const char* value) {
    if (!saved.count(name)) {
      const char* before = ::getenv(name);
      saved[name] = before ? std::optional<std::string>(before) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // A program found only in the caller's PATH; it and the planted rpm print "caller-program-ran".
  static const char* PlantedName() { return "qz3-planted-by-caller"; }
  // Whether a shell ran the caller's start-up file.
  bool StartupRan() const { return std::filesystem::exists(dir.Path("started")); }

 private:
  std::string plant(const std::string& name, const std::string& body) {
    std::ofstream(dir.Path(name), std::ios::binary) << body;
    ::chmod(dir.Path(name).c_str(), 0755);
    return dir.Path(name);
  }

  TempDir dir;
  std::map<std::string, std::optional<std::string>> saved;
};
