// The communication set-up of one instance-like object: its TCP/IP service name and port and
// its IPX/SPX socket, proposed, verified, added and removed through the protocol library.
#pragma once

#include "core/TypeVString.h"
#include "define/QZ3IMessage.h"

// Declared but not defined here, so this header can hold and pass only pointers to these two
// structures, and a file that includes it needs no protocol library header.
struct PcfRequest;
struct PcfControl;

class QZ3IProtocol : public QZ3IMessage {
 public:
  static void Initialize();
  static void Shutdown();

  void Register(const char* name);
  void Deregister() { Register(""); }
  // The same set-up under another name: the owner it is registered for was renamed, and the
  // service entry it adds or proposes names the owner it has now.
  void Rename(const char* name);
  int IsRegistered() { return instanceName.IsNotNull(); }
  static int IsTCPRunning() { return isTCPRunning; }
  static int IsIPXRunning() { return isIPXRunning; }

  void AssignServiceName(const char* text);
  void AssignPortNumber(const char* text);
  void AssignSocketName(const char* text);
  void AssignFileServer(const char* text);
  void AssignObjectName(const char* text);
  char* GenerateServiceName();
  char* GeneratePortNumber();
  char* GenerateSocketName();
  char* GenerateFileServer();
  char* GenerateObjectName();

  int VerifyTCP(const char* service, const char* port);
  int VerifyIPX(const char* socket, const char* server, const char* object, int registerIPX, const char* user,
                const char* netwarePassword);
  int CreateTCP();
  int RemoveTCP();

  // Sets this object's flag and nothing else: isTCPRunning and the verify message are not
  // consulted. The IPX flag is independent, so both can be 1 at once.
  void SelectTCP() { isSelectedTCP = 1; }
  void SelectIPX() { isSelectedIPX = 1; }
  void DeselectTCP();
  void DeselectIPX();
  int IsNewTCP() { return isNewTCP; }
  int IsSelectedTCP() { return isSelectedTCP; }
  int IsSelectedIPX() { return isSelectedIPX; }
  int IsRegisteredIPX() { return isRegisteredIPX; }

  char* GetServiceName() { return serviceName.Print(); }
  char* GetPortNumber() { return portNumber.Print(); }
  char* GetSocketName() { return socketName.Print(); }
  char* GetFileServer() { return fileServer.Print(); }
  char* GetObjectName() { return objectName.Print(); }
  char* GetUserName() { return userName.Print(); }
  char* GetPassword() { return password.Print(); }

  static void DisableSocketName(const char* socket, const char* server, const char* object);

  char* GetVerifyMessage() { return message.Print(); }
  // Tests the same string that GetVerifyMessage returns, so an empty message means there is
  // nothing to report.
  int IsVerifyMessage() { return message.IsNotNull(); }

  // A value that would change a command line or a services entry: white space, quotes,
  // backslash and the shell's metacharacters.
  static int IsUnsafe(const char* text);

 private:
  void copyInstance(PcfRequest* block);
  char* generateIPX(TypeVString& member, int field);

  TypeVString instanceName;
  TypeVString serviceName;
  TypeVString portNumber;
  TypeVString socketName;
  TypeVString fileServer;
  TypeVString objectName;
  TypeVString userName;
  TypeVString password;
  // A fresh object counts its TCP entry as new, its IPX socket as unregistered and neither
  // protocol as selected.
  int isNewTCP = 1;
  int isRegisteredIPX = 0;
  int isSelectedTCP = 0;
  int isSelectedIPX = 0;
  TypeVString message;

  static int isTCPRunning;
  static int isIPXRunning;
  // One set of pointers for the whole process, like the two flags above: a change made through
  // them for one object is seen by the others.
  static PcfRequest* cdtcp;
  static PcfRequest* cdipx;
  static PcfControl* cftcp;
  static PcfControl* cfipx;
};
