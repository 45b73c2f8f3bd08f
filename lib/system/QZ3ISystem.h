// What the installer needs to know about the machine, read once at boot-up: the host name,
// the release (which fixes the platform), the name service of the account databases.
#pragma once

#include "core/TypeVString.h"
#include "define/QZ3IMessage.h"

class QZ3ISystem : public QZ3IMessage {
 public:
  QZ3ISystem() = default;

  void Initialize();
  void Shutdown();
  char* GetHostName();
  char* GetNLDate();
  static int SecurityPasswd() { return securityPasswd; }
  static int SecurityGroup() { return securityGroup; }
  static int SecurityServices() { return securityServices; }
  // Sets the three name-service values as boot-up would have found them (a seam for tests).
  static void SetNameService(int service) { securityPasswd = securityGroup = securityServices = service; }

  // 2 (NIS+) when a process list shows the NIS+ cache manager, 1 (NIS) when it shows the
  // NIS binder, else 0 (local files); plain substring tests on the whole text.
  static int nameService(const char* processList);
  // The leading decimal number of a release text ("2.2.14" gives 2); 0 when there is none.
  static int releaseNumber(const char* releaseText);

 private:
  static TypeVString hostString;
  static int securityPasswd;
  static int securityGroup;
  static int securityServices;

  TypeVString date;
};
