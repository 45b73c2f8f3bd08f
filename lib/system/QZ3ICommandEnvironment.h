// The environment every outside command starts with, whatever the installer's caller had: the
// rows of commandEnvironment.cpp, as sudo's env_reset gives a command its own.
#pragma once

#include <string>
#include <vector>

class QZ3ICommandEnvironment {
 public:
  // Where a row's value comes from.
  enum class Source {
    Fixed,     // the row's value
    Own,       // the installer's own value of the name, when set and not empty; else left out
    RootHome,  // root's home directory from the account database, the row's value without one
  };
  struct Row {
    const char* name;
    Source source;
    const char* value;
    const char* why;
  };
  static constexpr int rowCount = 3;
  static const Row rows[rowCount];

  // The entries ("NAME=value"), made from the rows and the installer's environment now.
  QZ3ICommandEnvironment();
  QZ3ICommandEnvironment(const QZ3ICommandEnvironment&) = delete;
  QZ3ICommandEnvironment& operator=(const QZ3ICommandEnvironment&) = delete;

  // The entries as execve takes them, ending in a null pointer; valid while this object lives.
  char* const* Entries() { return pointers.data(); }
  // A name's value here, or nullptr when the commands do not get it.
  const char* Find(const char* name) const;
  // Tests put their stand-ins first: the PATH that the commands get instead of the table's;
  // empty puts the table's back. Nothing outside the code sets it.
  static void SetPath(const std::string& path) { pathForTests = path; }

  // A program named without a '/' as found in the commands' PATH (the first regular file that
  // may be run), empty when none is; one named with a '/' as it stands.
  std::string Locate(const std::string& program) const;

 private:
  std::vector<std::string> entries;
  std::vector<char*> pointers;
  static std::string pathForTests;
};
