// What every outside command finds in its environment, and why; nothing else reaches it (not the
// caller's PATH, SSH_CLIENT, SHLVL, BASH_ENV, ENV, LD_PRELOAD, IFS, CDPATH, TERM ...).
#include "system/QZ3ICommandEnvironment.h"

using Source = QZ3ICommandEnvironment::Source;

// clang-format off
const QZ3ICommandEnvironment::Row QZ3ICommandEnvironment::rows[QZ3ICommandEnvironment::rowCount] = {
  {"PATH", Source::Fixed,    "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "the system's commands: rpm, useradd, ksh, su ... are found there and nowhere the caller chose"},
  {"HOME", Source::RootHome, "/root",                                                        "root's: rpm's configuration expands ~ to find its database"},
  {"LANG", Source::Own,      nullptr,                                                        "the installer's locale, so that the commands speak as it does"},
};
// clang-format on
