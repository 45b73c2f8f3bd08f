/* The protocol-configuration library's interface: the request and control blocks and the seven calls. */
#ifndef PROTOCFG_H
#define PROTOCFG_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Protocol families (the request block's first byte). */
enum { PCF_FAMILY_TCPIP = 3, PCF_FAMILY_IPXSPX = 5 };

/* Widths of the text fields, without their terminating NUL. */
enum {
  PCF_INSTANCE_LEN = 8,
  PCF_MODULE_DIR_LEN = 1024,
  PCF_FILE_SERVER_LEN = 48,
  PCF_OBJECT_NAME_LEN = 48,
  PCF_SOCKET_LEN = 4,
  PCF_USER_LEN = 48,
  PCF_PASSWORD_LEN = 128,
  PCF_SERVICE_LEN = 14
};

/* The 1716-byte request block, one per family. Little-endian; every text is NUL-terminated
   within its field. From offset 1140 on the block holds the fields of its family: the IPX/SPX
   password and the TCP/IP service entry share bytes. Bytes not named here stay zero. */
typedef struct PcfIpxFields {
  char fileServer[PCF_FILE_SERVER_LEN + 1];
  char objectName[PCF_OBJECT_NAME_LEN + 1];
  char socketName[PCF_SOCKET_LEN + 1]; /* four hexadecimal digits */
  uint8_t reserved1[22];
  char userName[PCF_USER_LEN + 1];     /* NetWare user of the bindery registration */
  char password[PCF_PASSWORD_LEN + 1]; /* that user's NetWare password */
} PcfIpxFields;

typedef struct PcfTcpFields {
  uint8_t reserved1[272];
  char serviceName[PCF_SERVICE_LEN + 1];
  uint8_t reserved2;
  uint32_t portNumber;
} PcfTcpFields;

typedef struct PcfRequest {
  uint8_t family; /* PCF_FAMILY_TCPIP or PCF_FAMILY_IPXSPX */
  uint8_t reserved1[3];
  int32_t socketsInUse; /* IPX/SPX: link to the newest PcfSocketNode, 0 = none (see pcfSetLink) */
  char instanceName[PCF_INSTANCE_LEN + 1];
  uint8_t reserved2;
  char moduleDirectory[PCF_MODULE_DIR_LEN + 1]; /* the protocol modules' directory, ending in "/" */
  uint8_t reserved3[97];
  union {
    PcfIpxFields ipx;
    PcfTcpFields tcp;
  };
  uint8_t reserved4[272];
} PcfRequest;

/* The 36-byte control block: zero-filled by the caller, then the library's own. */
typedef struct PcfControl {
  uint8_t opaque[36];
} PcfControl;

/* A node of the IPX/SPX sockets-in-use list (204 bytes, zero-filled, newest first). */
typedef struct PcfSocketNode {
  uint8_t reserved1[9];
  char fileServer[PCF_FILE_SERVER_LEN + 1];
  char objectName[PCF_OBJECT_NAME_LEN + 1];
  char socketName[PCF_SOCKET_LEN + 1];
  uint8_t reserved2[88];
  int32_t next; /* link to the next older node, 0 = none */
} PcfSocketNode;

#ifdef __cplusplus
#define PCF_STATIC_ASSERT static_assert
#else
#define PCF_STATIC_ASSERT _Static_assert
#endif
PCF_STATIC_ASSERT(sizeof(PcfRequest) == 1716, "request block is 1716 bytes");
PCF_STATIC_ASSERT(offsetof(PcfRequest, socketsInUse) == 4, "socket list at 4");
PCF_STATIC_ASSERT(offsetof(PcfRequest, instanceName) == 8, "instance name at 8");
PCF_STATIC_ASSERT(offsetof(PcfRequest, moduleDirectory) == 18, "module directory at 18");
PCF_STATIC_ASSERT(offsetof(PcfRequest, ipx.fileServer) == 1140, "file server at 1140");
PCF_STATIC_ASSERT(offsetof(PcfRequest, ipx.objectName) == 1189, "object name at 1189");
PCF_STATIC_ASSERT(offsetof(PcfRequest, ipx.socketName) == 1238, "socket at 1238");
PCF_STATIC_ASSERT(offsetof(PcfRequest, ipx.userName) == 1265, "user at 1265");
PCF_STATIC_ASSERT(offsetof(PcfRequest, ipx.password) == 1314, "password at 1314");
PCF_STATIC_ASSERT(offsetof(PcfRequest, tcp.serviceName) == 1412, "service name at 1412");
PCF_STATIC_ASSERT(offsetof(PcfRequest, tcp.portNumber) == 1428, "port at 1428");
PCF_STATIC_ASSERT(sizeof(PcfControl) == 36, "control block is 36 bytes");
PCF_STATIC_ASSERT(sizeof(PcfSocketNode) == 204, "socket node is 204 bytes");
PCF_STATIC_ASSERT(offsetof(PcfSocketNode, fileServer) == 9, "node file server at 9");
PCF_STATIC_ASSERT(offsetof(PcfSocketNode, objectName) == 58, "node object name at 58");
PCF_STATIC_ASSERT(offsetof(PcfSocketNode, socketName) == 107, "node socket at 107");
PCF_STATIC_ASSERT(offsetof(PcfSocketNode, next) == 200, "node link at 200");
#undef PCF_STATIC_ASSERT

/* The list links are 32 bits wide on every build, too narrow for an address on 64-bit ones, so
   they hold handles that the library hands out: pcfSocketLink registers a node for the rest of
   the process and answers its handle (0 when it cannot), pcfSocketNode answers the node of a
   handle (NULL for 0 or an unknown handle). To put a node at the head of the list:
     node->next = request->socketsInUse; request->socketsInUse = pcfSocketLink(node); */
int32_t pcfSocketLink(const PcfSocketNode *node);
const PcfSocketNode *pcfSocketNode(int32_t link);

/* Results of the calls: 0 = success. */
enum {
  PCF_OK = 0,
  PCF_EINVAL = 1,   /* bad block: family, unterminated field, missing value, not initialised */
  PCF_ENOTCONF = 2, /* the protocol is not configured on this machine */
  PCF_EEXIST = 3,   /* add: the name or the port is taken */
  PCF_ENOENT = 4,   /* delete: no such entry */
  PCF_EIO = 5,      /* the services database could not be read or rewritten */
  PCF_EFULL = 6,    /* generate: no free value left */
  PCF_ENOTSUP = 7   /* the call does not apply to this family */
};

/* Result bits of pcfVerify, TCP/IP. */
#define PCF_TCP_EXISTS 0x1     /* an entry with this name and port exists */
#define PCF_TCP_PORT_TAKEN 0x2 /* the port belongs to another name */
#define PCF_TCP_PORT_RANGE 0x4 /* the port is not within 1 to 65535 */
#define PCF_TCP_NAME_TAKEN 0x8 /* the name is invalid or belongs to another port */

/* Result bits of pcfVerify, IPX/SPX (failures: PCF_IPX_FAILURES and PCF_IPX_NOT_CONFIGURED). */
#define PCF_IPX_SOCKET_INVALID 0x2     /* not four hexadecimal digits */
#define PCF_IPX_SOCKET_IN_USE 0x4      /* used by another file server or object */
#define PCF_IPX_REGISTERED 0x20        /* already registered: no bindery registration needed */
#define PCF_IPX_SERVER_INVALID 0x40    /* file server name empty or invalid */
#define PCF_IPX_OBJECT_INVALID 0x80    /* object name empty or invalid */
#define PCF_IPX_OBJECT_IN_USE 0x200    /* object name used with another socket on that server */
#define PCF_IPX_USER_INVALID 0x400     /* NetWare user name invalid */
#define PCF_IPX_PASSWORD_INVALID 0x800 /* NetWare password invalid */
#define PCF_IPX_NOT_CONFIGURED 0x1000  /* no IPX/SPX support on this machine */
#define PCF_IPX_FAILURES 3782

/* Set with the other bits when the verification itself could not be done. */
#define PCF_VERIFY_ERROR 0x10000

/* TCP/IP service entries live in the services database, "/etc/services" unless the
   environment variable PCF_SERVICES names another file (ignored in set-user-ID programs). */

int pcfInit(PcfRequest *request, PcfControl *control);     /* family, module directory */
int pcfQuery(PcfRequest *request, PcfControl *control);    /* 0 = the family is configured */
int pcfGenerate(PcfRequest *request, PcfControl *control); /* instance name -> proposal */
int pcfVerify(PcfRequest *request, PcfControl *control);   /* every field -> result bits */
int pcfAdd(PcfRequest *request, PcfControl *control);      /* TCP/IP: service name and port */
int pcfDelete(PcfRequest *request, PcfControl *control);   /* TCP/IP: service name */
int pcfTerm(PcfRequest *request, PcfControl *control);

#ifdef __cplusplus
}
#endif

#endif
