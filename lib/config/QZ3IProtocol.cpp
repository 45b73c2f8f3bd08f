// TCP/IP and IPX/SPX set-up through the protocol library (see QZ3IProtocol.h).
#include "config/QZ3IProtocol.h"

#include <unistd.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "core/QZ3ITrace.h"
#include "define/QZ3IRule.h"
#include "protocfg.h"
#include "system/QZ3ISystem.h"

// Both flags start at 1 and get their real values in Initialize, so a flag alone does not prove
// that the library was started; Shutdown tests the block pointer along with it.
int QZ3IProtocol::isTCPRunning = 1;
int QZ3IProtocol::isIPXRunning = 1;
// These point into the blocks owned by the unique_ptrs below and are null before Initialize and
// after Shutdown. They are static, so all objects of the class share one block per protocol, and a
// method must put its own values in before it calls the library.
PcfRequest* QZ3IProtocol::cdtcp = nullptr;
PcfRequest* QZ3IProtocol::cdipx = nullptr;
PcfControl* QZ3IProtocol::cftcp = nullptr;
PcfControl* QZ3IProtocol::cfipx = nullptr;

namespace {

// The library's blocks live from Initialize to Shutdown; the sockets in use until the end.
std::unique_ptr<PcfRequest> tcpRequest, ipxRequest;
std::unique_ptr<PcfControl> tcpControl, ipxControl;
// A deque, because adding at its end leaves the earlier nodes where they are; the list that
// DisableSocketName builds links these nodes by address.
std::deque<PcfSocketNode> socketsInUse;

// Copies `text` into a field of `width` characters and its terminator.
void copyField(char* field, const char* text, size_t width) {
  // The field must hold width + 1 bytes. At most `width` characters are copied over the zeros, so
  // the last byte stays zero: with a width of 8, a text of 10 characters keeps its first 8. A null
  // text leaves the field empty.
  std::memset(field, 0, width + 1);
  std::strncpy(field, text ? text : "", width);
}

// When the working directory cannot be read or does not fit the buffer, the result is just "/".
std::string moduleDirectory() {
  char cwd[1024];
  return std::string(::getcwd(cwd, sizeof cwd) ? cwd : "") + "/";
}

// A repeated call frees the previous blocks, so the caller must set its raw pointers again right
// after it, as Initialize does.
void allocate(std::unique_ptr<PcfRequest>& request, std::unique_ptr<PcfControl>& control, int family) {
  request = std::make_unique<PcfRequest>();
  control = std::make_unique<PcfControl>();
  std::memset(request.get(), 0, sizeof(PcfRequest));
  std::memset(control.get(), 0, sizeof(PcfControl));
  request->family = static_cast<uint8_t>(family);
  copyField(request->moduleDirectory, moduleDirectory().c_str(), PCF_MODULE_DIR_LEN);
}

// Tells generateIPX which field of the IPX block to take.
enum { fieldSocket, fieldServer, fieldObject };

}  // namespace

// Null and empty texts pass as 0. Pattern characters such as * are not in this set; VerifyTCP
// tests for them separately.
int QZ3IProtocol::IsUnsafe(const char* text) {
  return text && std::strpbrk(text, " \t\n\r\v\f'\"`\\$;&|<>") ? 1 : 0;
}

void QZ3IProtocol::Initialize() {
  QZ3ITrace::Scope trace("QZ3IProtocol::Initialize()");
  allocate(tcpRequest, tcpControl, PCF_FAMILY_TCPIP);
  cdtcp = tcpRequest.get();
  cftcp = tcpControl.get();
  QZ3ITrace::String("dllPath", cdtcp->moduleDirectory);
  QZ3ITrace::Log("Load TCP library");
  int crci = pcfInit(cdtcp, cftcp);
  QZ3ITrace::Integer("crci", crci);
  // TCP counts as running only when both calls answer 0; the query is not tried after a failed
  // start.
  isTCPRunning = crci == 0;
  if (isTCPRunning) {
    int crcq = pcfQuery(cdtcp, cftcp);
    QZ3ITrace::Integer("crcq", crcq);
    isTCPRunning = crcq == 0;
  }
  QZ3ITrace::Integer("isTCPRunning", isTCPRunning);

  allocate(ipxRequest, ipxControl, PCF_FAMILY_IPXSPX);
  cdipx = ipxRequest.get();
  cfipx = ipxControl.get();
  QZ3ITrace::Log("Load IPX library");
  QZ3ITrace::Integer("crci", pcfInit(cdipx, cfipx));
  // The block stays allocated all the same, so cdipx is not null and the IPX methods still call
  // the library.
  isIPXRunning = 0;  // never offered on this platform
  QZ3ITrace::Integer("isIPXRunning", isIPXRunning);
}

void QZ3IProtocol::Shutdown() {
  QZ3ITrace::Scope trace("QZ3IProtocol::Shutdown()");
  QZ3ITrace::Log("Unload TCP library if loaded");
  // The library is ended before the blocks are freed, since pcfTerm takes both of them.
  if (isTCPRunning && cdtcp) pcfTerm(cdtcp, cftcp);
  QZ3ITrace::Log("Unload IPX library if loaded");
  if (isIPXRunning && cdipx) pcfTerm(cdipx, cfipx);
  QZ3ITrace::Log("Free up static pointers");
  tcpRequest.reset();
  ipxRequest.reset();
  tcpControl.reset();
  ipxControl.reset();
  // Later calls see null here and take their path without the library instead of reaching freed
  // blocks.
  cdtcp = cdipx = nullptr;
  cftcp = cfipx = nullptr;
}

// Starts an instance afresh, with both protocols deselected and their names cleared; Rename
// changes the name alone.
void QZ3IProtocol::Register(const char* name) {
  instanceName = name ? name : "";
  DeselectTCP();
  DeselectIPX();
}

void QZ3IProtocol::Rename(const char* name) {
  instanceName = name ? name : "";
  QZ3ITrace::String("instanceName", instanceName.Print());
}

void QZ3IProtocol::AssignServiceName(const char* text) {
  serviceName = text ? text : "";
  QZ3ITrace::String("serviceName", serviceName.Print());
}

void QZ3IProtocol::AssignPortNumber(const char* text) {
  portNumber = text ? text : "";
  QZ3ITrace::String("portNumber", portNumber.Print());
}

void QZ3IProtocol::AssignSocketName(const char* text) {
  socketName = text ? text : "";
  QZ3ITrace::String("socketName", socketName.Print());
}

void QZ3IProtocol::AssignFileServer(const char* text) {
  fileServer = text ? text : "";
  QZ3ITrace::String("fileServer", fileServer.Print());
}

void QZ3IProtocol::AssignObjectName(const char* text) {
  objectName = text ? text : "";
  QZ3ITrace::String("objectName", objectName.Print());
}

// The block gets at most PCF_INSTANCE_LEN characters of the name, while instanceName keeps it
// whole.
void QZ3IProtocol::copyInstance(PcfRequest* block) {
  if (block) copyField(block->instanceName, instanceName.Print(), PCF_INSTANCE_LEN);
}

// Without a block, or when the generation fails, the name held so far is kept and returned.
char* QZ3IProtocol::GenerateServiceName() {
  QZ3ITrace::Scope trace("QZ3IProtocol::GenerateServiceName()");
  if (!cdtcp) return serviceName.Print();
  copyInstance(cdtcp);
  int crc = pcfGenerate(cdtcp, cftcp);
  if (crc == 0) serviceName = cdtcp->tcp.serviceName;
  QZ3ITrace::Integer("crc", crc);
  QZ3ITrace::String("serviceName", serviceName.Print());
  return serviceName.Print();
}

// Makes the same library call as GenerateServiceName but takes only the port from the block, so
// serviceName stays as it was.
char* QZ3IProtocol::GeneratePortNumber() {
  QZ3ITrace::Scope trace("QZ3IProtocol::GeneratePortNumber()");
  if (!cdtcp) return portNumber.Print();
  copyInstance(cdtcp);
  int crc = pcfGenerate(cdtcp, cftcp);
  if (crc == 0) portNumber.Format("%u", cdtcp->tcp.portNumber);
  QZ3ITrace::Integer("crc", crc);
  QZ3ITrace::String("portNumber", portNumber.Print());
  return portNumber.Print();
}

char* QZ3IProtocol::generateIPX(TypeVString& member, int field) {
  if (!cdipx) return member.Print();
  copyInstance(cdipx);
  auto take = [&] {
    const char* text = field == fieldSocket   ? cdipx->ipx.socketName
                       : field == fieldServer ? cdipx->ipx.fileServer
                                              : cdipx->ipx.objectName;
    member = text;
  };
  // Taken at once, or when a second generation answers 256.
  int crc = pcfGenerate(cdipx, cfipx);
  // The second generation runs only when the first answers something other than 0. If neither test
  // holds, the member keeps its earlier text. The trace below shows the first answer, not the
  // second.
  if (crc == 0 || pcfGenerate(cdipx, cfipx) == 256) take();
  QZ3ITrace::Integer("crc", crc);
  return member.Print();
}

char* QZ3IProtocol::GenerateSocketName() {
  QZ3ITrace::Scope trace("QZ3IProtocol::GenerateSocketName()");
  return generateIPX(socketName, fieldSocket);
}

char* QZ3IProtocol::GenerateFileServer() {
  QZ3ITrace::Scope trace("QZ3IProtocol::GenerateFileServer()");
  return generateIPX(fileServer, fieldServer);
}

char* QZ3IProtocol::GenerateObjectName() {
  QZ3ITrace::Scope trace("QZ3IProtocol::GenerateObjectName()");
  return generateIPX(objectName, fieldObject);
}

// The checks up to the response file's rules return at once, before any member but the message
// changes. The later ones all run, and each failing one replaces the message, so the last failure
// is the one reported.
int QZ3IProtocol::VerifyTCP(const char* service, const char* port) {
  QZ3ITrace::Scope trace("QZ3IProtocol::VerifyTCP(,)");
  if (!isSelectedTCP) return 1;
  service = service ? service : "";
  port = port ? port : "";
  // Values that would change a services entry or a command line never reach the library. The
  // service name also goes unquoted into a line that the owner's shell runs, where a pattern
  // would be expanded: the entry would name one service and the instance another.
  if (IsUnsafe(service) || std::strpbrk(service, "*?[]~")) {
    message = "QZI1701E";
    return 0;
  }
  // An empty port passes here, as both lengths are 0, and is refused further down with its own
  // message. For "50a0" the digits end after 2 of 4 characters, so it is refused.
  if (std::strspn(port, "0123456789") != std::strlen(port)) {
    message = "QZI1702E";
    return 0;
  }
  // What the response file's rules refuse is refused from a dialog too: a longer name would be
  // cut in the services entry and kept whole in the instance's configuration.
  auto follows = [](const char* value, const char* keyword) {
    // An empty value passes, as does any value whose keyword has no entry in the rules.
    const TypeKeywordEntry* entry = QZ3IRule::LocateEntry(keyword);
    return !*value || !entry || QZ3IRule().CheckEntry(value, *entry);
  };
  if (!follows(service, "QZ3.SVCENAME")) {
    message = "QZI1701E";
    return 0;
  }
  if (!follows(port, "QZ3.PORT_NUMBER")) {
    message = "QZI1702E";
    return 0;
  }
  int rc = 1;
  if (cdtcp) {
    copyInstance(cdtcp);
    serviceName = service;
    copyField(cdtcp->tcp.serviceName, service, PCF_SERVICE_LEN);
    portNumber = port;
    cdtcp->tcp.portNumber = static_cast<uint32_t>(portNumber.AsInteger());
  }
  // Without a block the answer counts as 0: no bit refuses the values, and the entry is taken as
  // new.
  int crc = cdtcp ? pcfVerify(cdtcp, cftcp) : 0;
  QZ3ITrace::Integer("crc", crc);
  if (crc & 8) {
    message = "QZI1701E";
    rc = 0;
  }
  // Either of the bits 2 and 4 refuses the port. With a crc of 10 (8 + 2) both tests hold, and the
  // port's message replaces the service's.
  if (crc & 6) {
    message = "QZI1702E";
    rc = 0;
  }
  if (!*service) {
    message = ExpandString("L_NOT_NULL", TypeVString(ExpandString("MSPPT_I_L_SERVICE")).Print());
    rc = 0;
  }
  if (!*port) {
    message = ExpandString("L_NOT_NULL", TypeVString(ExpandString("MSPPT_I_L_PORTNUM")).Print());
    rc = 0;
  }
  // Bit 1 refuses nothing by itself; it marks the entry as not new, so CreateTCP and RemoveTCP
  // leave it alone and the test for security services is skipped.
  isNewTCP = (crc & 1) ? 0 : 1;
  if (isNewTCP && QZ3ISystem::SecurityServices() != 0) {
    message = "QZI1722E";  // entries cannot be added under NIS or NIS+
    rc = 0;
  }
  QZ3ITrace::Integer("isNewTCP", isNewTCP);
  QZ3ITrace::Integer("isSelectedTCP", isSelectedTCP);
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3IProtocol::VerifyIPX(const char* socket, const char* server, const char* object, int registerIPX,
                            const char* user, const char* netwarePassword) {
  QZ3ITrace::Scope trace("QZ3IProtocol::VerifyIPX(,,,,,)");
  if (!isSelectedIPX) return 1;
  socket = socket ? socket : "";
  server = server ? server : "";
  object = object ? object : "";
  user = user ? user : "";
  netwarePassword = netwarePassword ? netwarePassword : "";
  // All five values are tested before any is stored, so a refusal leaves the members and the block
  // as they were.
  for (const char* text : {socket, server, object, user, netwarePassword}) {
    if (IsUnsafe(text)) {
      message = "QZI1711E";
      return 0;
    }
  }
  socketName = socket;
  fileServer = server;
  objectName = object;
  userName = user;
  password = netwarePassword;
  int crc = 0;
  if (cdipx) {
    copyInstance(cdipx);
    copyField(cdipx->ipx.socketName, socket, PCF_SOCKET_LEN);
    copyField(cdipx->ipx.fileServer, server, PCF_FILE_SERVER_LEN);
    copyField(cdipx->ipx.objectName, object, PCF_OBJECT_NAME_LEN);
    copyField(cdipx->ipx.userName, user, PCF_USER_LEN);
    copyField(cdipx->ipx.password, netwarePassword, PCF_PASSWORD_LEN);
    QZ3ITrace::String("socketName", socket);
    QZ3ITrace::String("fileServer", server);
    QZ3ITrace::String("objectName", object);
    QZ3ITrace::String("userName", user);
    QZ3ITrace::Secret("password", netwarePassword);
    crc = pcfVerify(cdipx, cfipx);
    // The block outlives this call, so the password is wiped from it once the library has
    // answered; the member still holds it.
    copyField(cdipx->ipx.password, "", PCF_PASSWORD_LEN);
  }
  QZ3ITrace::Integer("crc", crc);
  int rc = 1;
  // Each empty field replaces the message, so with several empty the last one tested is named.
  auto notNull = [this, &rc](const char* label) {
    message = ExpandString("L_NOT_NULL", TypeVString(ExpandString(label)).Print());
    rc = 0;
  };
  if (crc & 4096) {
    message = "QZI1715E";
    rc = 0;
  }
  // The mask is 2048 + 1024 + 512 + 128 + 64 + 4 + 2. Bits outside it, such as 32 and 256, do not
  // make the check fail here.
  if (crc & 3782) {
    message = "QZI1711E";
    rc = 0;
  }
  if (!*socket) notNull("MSPPI_I_L_SOCKET");
  if (!*server) notNull("MSPPI_I_L_SERVER");
  if (!*object) notNull("MSPPI_I_L_OBJECT");
  // A user name is required only for registration; an empty password is not refused here.
  if (registerIPX && !*user) notNull("MSPPI_I_L_UNAME");
  // Bit 32 turns registration off without failing the check: with registerIPX 1 and a crc of 32,
  // isRegisteredIPX becomes 0 while rc can stay 1.
  isRegisteredIPX = registerIPX && !(crc & 32) ? 1 : 0;
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

int QZ3IProtocol::CreateTCP() {
  QZ3ITrace::Scope trace("QZ3IProtocol::CreateTCP()");
  // Without the library this fails only if an entry would have to be added; having nothing to add
  // counts as success.
  if (!cdtcp) return isSelectedTCP && isNewTCP ? 0 : 1;
  copyInstance(cdtcp);
  if (!isSelectedTCP || !isNewTCP) return 1;
  // Filled in again, because the shared block may hold another object's values since this one was
  // verified.
  copyField(cdtcp->tcp.serviceName, serviceName.Print(), PCF_SERVICE_LEN);
  cdtcp->tcp.portNumber = static_cast<uint32_t>(portNumber.AsInteger());
  int crc = pcfAdd(cdtcp, cftcp);
  QZ3ITrace::Integer("crc", crc);
  return crc == 0 ? 1 : 0;
}

// Deletes only an entry that VerifyTCP found to be new; one that was there before stays, and the
// answer is still 1.
int QZ3IProtocol::RemoveTCP() {
  QZ3ITrace::Scope trace("QZ3IProtocol::RemoveTCP()");
  if (!cdtcp) return isSelectedTCP && isNewTCP ? 0 : 1;
  copyInstance(cdtcp);
  if (!isSelectedTCP || !isNewTCP) return 1;
  copyField(cdtcp->tcp.serviceName, serviceName.Print(), PCF_SERVICE_LEN);
  int crc = pcfDelete(cdtcp, cftcp);
  QZ3ITrace::Integer("crc", crc);
  return crc == 0 ? 1 : 0;
}

// With the selection off, VerifyTCP answers 1 without looking at its values, and CreateTCP and
// RemoveTCP do nothing.
void QZ3IProtocol::DeselectTCP() {
  serviceName = "";
  portNumber = "";
  isNewTCP = 1;
  isSelectedTCP = 0;
}

void QZ3IProtocol::DeselectIPX() {
  socketName = "";
  fileServer = "";
  objectName = "";
  isRegisteredIPX = 0;
  isSelectedIPX = 0;
}

void QZ3IProtocol::DisableSocketName(const char* socket, const char* server, const char* object) {
  if (!cdipx) return;
  PcfSocketNode& node = socketsInUse.emplace_back();
  std::memset(&node, 0, sizeof node);
  copyField(node.socketName, socket, PCF_SOCKET_LEN);
  copyField(node.fileServer, server, PCF_FILE_SERVER_LEN);
  copyField(node.objectName, object, PCF_OBJECT_NAME_LEN);
  // The old head must be saved in the node before the next line replaces it. After sockets A and
  // then B, the list starts at B, and B leads on to A.
  node.next = cdipx->socketsInUse;
  cdipx->socketsInUse = pcfSocketLink(&node);
}
