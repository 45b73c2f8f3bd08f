// System information (see QZ3ISystem.h).
#include "system/QZ3ISystem.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstring>

#include "core/QZ3ITrace.h"
#include "define/QZ3IDefinition.h"
#include "define/QZ3IPlatform.h"
#include "system/QZ3IShell.h"

// Gathers facts about the host by asking the kernel through uname and by running ps and date as
// child processes. Initialize stores the host name and the name service code in static members and
// hands release and platform to QZ3IDefinition, so it has to run before GetHostName has anything
// to return. The date is fetched anew on each call.
TypeVString QZ3ISystem::hostString;
int QZ3ISystem::securityPasswd = 0;
int QZ3ISystem::securityGroup = 0;
int QZ3ISystem::securityServices = 0;

namespace {
constexpr TypePlatform linuxPlatform = Platform::Linux;
}

void QZ3ISystem::Initialize() {
  QZ3ITrace::Scope scope("QZ3ISystem::Initialize()");
  // Zeroed so that a failed uname leaves an empty release text, which releaseNumber turns into 0.
  utsname names{};
  if (::uname(&names) == 0) {
    QZ3ITrace::String("v", names.version);
    QZ3ITrace::String("r", names.release);
    hostString = names.nodename;
  }
  QZ3ITrace::String("hostString", hostString.Print());
  QZ3IDefinition::SetRelease(releaseNumber(names.release));
  QZ3IDefinition::SetPlatform(linuxPlatform);  // this program serves Linux alone

  // Run directly, not through the shell: boot-up comes before the lock, and the shell-run
  // commands' swap file belongs to the installer that holds it.
  QZ3IShell shell;
  shell.Prepare("ps aux");
  shell.Execute(2);
  TypeVString processes = shell.GetExecuteOutput();
  QZ3ITrace::String("s", processes.Print());
  securityPasswd = securityGroup = securityServices = nameService(processes.Print());
  QZ3ITrace::Integer("securityPasswd", securityPasswd);
  QZ3ITrace::Integer("securityGroup", securityGroup);
  QZ3ITrace::Integer("securityServices", securityServices);
}

void QZ3ISystem::Shutdown() { QZ3ITrace::Scope scope("QZ3ISystem::Shutdown()"); }

char* QZ3ISystem::GetHostName() { return hostString.Print(); }

char* QZ3ISystem::GetNLDate() {
  QZ3ITrace::Scope scope("QZ3ISystem::GetNLDate()");
  QZ3IShell shell;
  shell.Prepare("date");
  shell.Execute(2);
  // Held in the object because the shell ends with this call; the next call replaces the text
  // behind the returned pointer.
  date = shell.GetExecuteOutput();
  QZ3ITrace::String("date", date.Print());
  return date.Print();
}

int QZ3ISystem::nameService(const char* processList) {
  if (!processList) return 0;
  // Tested first, so a list with both names gives 2.
  if (std::strstr(processList, "nis_cachemgr")) return 2;
  if (std::strstr(processList, "ypbind")) return 1;
  return 0;
}

// Takes the leading digits: "5.14.0" gives 5, null or a leading non-digit 0. The bound stops after
// nine significant digits, at most 999999999, which fits an int.
int QZ3ISystem::releaseNumber(const char* releaseText) {
  int number = 0;
  for (const char* c = releaseText; c && std::isdigit(static_cast<unsigned char>(*c)) && number < 100000000; ++c)
    number = number * 10 + (*c - '0');
  return number;
}
