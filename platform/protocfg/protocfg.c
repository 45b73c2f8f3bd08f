/* The protocol-configuration library: TCP/IP service entries in the services database, IPX/SPX proposals and
 * checks. */
#include "protocfg.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

/* What the library keeps in the caller's control block. */
typedef struct PcfState {
  /* Set by pcfInit and zeroed by pcfTerm; checkBlocks refuses a block without it. */
  uint32_t magic;
  /* The family given to pcfInit; a request that changes family afterwards is refused. */
  uint32_t family;
  /* Pads the state to the size of the control block: 4 + 4 + 7 * 4 = 36 bytes. */
  uint32_t reserved[7];
} PcfState;
_Static_assert(sizeof(PcfState) == sizeof(PcfControl), "state fills the control block");

enum { PCF_MAGIC = 0x31464350 }; /* "PCF1" */

/* Proposals: service names "qz3c_" + instance, ports from 50000, IPX/SPX sockets from 879E. */
static const char servicePrefix[] = "qz3c_";
/* MAX_NODES bounds both the node registry and the walk along a list. */
enum { FIRST_PORT = 50000, FIRST_SOCKET = 0x879E, MAX_SERVICES_SIZE = 16 << 20, MAX_NODES = 65536 };

static PcfState *stateOf(PcfControl *control) { return (PcfState *)(void *)control->opaque; }

/* Widths leave out the NUL, so width + 1 is the whole array: an 8-character instance name passes
   with its NUL in the ninth byte. Text functions may be used on a field only after this check. */
static int isTerminated(const char *field, size_t width) { return memchr(field, '\0', width + 1) != NULL; }

/* Guards every call but pcfInit: the control block must come from pcfInit, for the same family. */
static int checkBlocks(const PcfRequest *request, PcfControl *control) {
  if (request == NULL || control == NULL) return 0;
  const PcfState *state = stateOf(control);
  return state->magic == PCF_MAGIC && state->family == request->family &&
         isTerminated(request->instanceName, PCF_INSTANCE_LEN);
}

static const char *servicesPath(void) {
  const char *path = secure_getenv("PCF_SERVICES");
  return path != NULL && *path != '\0' ? path : "/etc/services";
}

/* A service name may hold neither blanks nor "#" nor "/", and fits its field. */
static int isServiceName(const char *name) {
  /* parseEntry splits at blanks and stops at "#", so a name holding one could be written but never
     found again. */
  size_t length = strlen(name);
  if (length == 0 || length > PCF_SERVICE_LEN) return 0;
  for (const char *c = name; *c != '\0'; c++)
    if (isspace((unsigned char)*c) || iscntrl((unsigned char)*c) || *c == '#' || *c == '/') return 0;
  return 1;
}

/* ---- The services database ---- */

typedef struct Text {
  /* Allocated by readAll with a NUL after the last byte; the caller frees it. */
  char *data;
  size_t length;
} Text;

/* Reads the whole file; on failure nothing stays allocated. */
static int readAll(int fd, Text *text) {
  struct stat st;
  text->data = NULL;
  text->length = 0;
  if (fstat(fd, &st) != 0 || st.st_size > MAX_SERVICES_SIZE) return 0;
  size_t capacity = (size_t)st.st_size + 1;
  text->data = malloc(capacity);
  while (text->data != NULL) {
    /* One byte stays reserved for the NUL. Without growing here the read would ask for 0 bytes,
       and its answer of 0 would pass for the end of the file. A 100-byte file starts with capacity
       101, fills it, and grows to 202 before the read that finds the end. */
    if (text->length + 1 == capacity) {
      /* A capacity already above the limit is not doubled again, so a file that keeps growing ends
         in failure. When realloc fails, the old block is still in text->data and is freed below. */
      char *bigger = capacity > MAX_SERVICES_SIZE ? NULL : realloc(text->data, capacity * 2);
      if (bigger == NULL) break;
      text->data = bigger;
      capacity *= 2;
    }
    ssize_t got = read(fd, text->data + text->length, capacity - 1 - text->length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    if (got == 0) {
      text->data[text->length] = '\0';
      return 1;
    }
    text->length += (size_t)got;
  }
  free(text->data);
  text->data = NULL;
  return 0;
}

/* Takes no lock: writers here rename a finished file into place, so an open descriptor sees either
   the old contents or the new. */
static int readServices(Text *text) {
  int fd = open(servicesPath(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  int ok = readAll(fd, text);
  close(fd);
  return ok;
}

/* One line of the database: "name port/protocol alias... # comment". */
typedef struct Entry {
  /* These point into the line that was parsed, so an Entry is usable only as long as that text. */
  const char *words[64]; /* name, then aliases; not NUL-terminated */
  size_t lengths[64];
  size_t count;
  long port;
  int isTcp;
} Entry;

/* "http 80/tcp www # web" gives the words "http" and "www", port 80, isTcp 1 and the answer 1.
   Blank lines, comment lines and malformed ports answer 0, and the entry must then not be used. */
static int parseEntry(const char *line, size_t length, Entry *entry) {
  entry->count = 0;
  entry->port = -1;
  entry->isTcp = 0;
  size_t i = 0, word = 0;
  while (i < length && line[i] != '#') {
    while (i < length && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
    if (i == length || line[i] == '#') break;
    size_t start = i;
    while (i < length && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') i++;
    /* The second word is the port and protocol and is not stored among the names. It is copied
       because the line has no NUL for strtol to stop at; the slash then splits "80/tcp" into "80"
       and "tcp". */
    if (word == 1) {
      char portText[32];
      size_t n = i - start;
      if (n >= sizeof portText) return 0;
      memcpy(portText, line + start, n);
      portText[n] = '\0';
      char *slash = strchr(portText, '/');
      if (slash == NULL) return 0;
      *slash = '\0';
      char *end;
      errno = 0;
      long port = strtol(portText, &end, 10);
      if (errno != 0 || end == portText || *end != '\0' || port < 0) return 0;
      entry->port = port;
      entry->isTcp = strcmp(slash + 1, "tcp") == 0;
    } else if (entry->count < 64) {
      entry->words[entry->count] = line + start;
      entry->lengths[entry->count] = i - start;
      entry->count++;
    }
    word++;
  }
  /* A name without a port is no entry. */
  return word >= 2;
}

/* Matches the name or an alias, case-sensitively. Lengths are compared first because the words are
   not terminated. */
static int entryNames(const Entry *entry, const char *name) {
  size_t length = strlen(name);
  for (size_t k = 0; k < entry->count; k++)
    if (entry->lengths[k] == length && memcmp(entry->words[k], name, length) == 0) return 1;
  return 0;
}

/* What the TCP/IP entries say about a name and a port (an empty name or a port of 0 is not looked for). */
typedef struct Findings {
  int exact;     /* an entry with this name and this port */
  int nameOther; /* an entry with this name and another port */
  int portOther; /* an entry with this port and another name */
} Findings;

/* Reads to the end without stopping at a match, so several flags can be set. Looking for
   "qz3c_db1" and 50000 among "qz3c_db1 50001/tcp" and "other 50000/tcp" sets both nameOther and
   portOther. */
static Findings findTcp(const Text *text, const char *name, long port) {
  Findings found = {0, 0, 0};
  const char *line = text->data, *end = text->data + text->length;
  while (line < end) {
    const char *next = memchr(line, '\n', (size_t)(end - line));
    size_t length = next != NULL ? (size_t)(next - line) : (size_t)(end - line);
    Entry entry;
    if (parseEntry(line, length, &entry) && entry.isTcp) {
      /* With an empty name named stays 0, so every entry on the port counts as portOther;
         pcfGenerate relies on this to find a free port. */
      int named = *name != '\0' && entryNames(&entry, name);
      if (named && entry.port == port) found.exact = 1;
      if (named && entry.port != port) found.nameOther = 1;
      if (!named && port != 0 && entry.port == port) found.portOther = 1;
    }
    line = next != NULL ? next + 1 : end;
  }
  return found;
}

/* Carries on after short writes and interruptions; a write of 0 bytes counts as failure, since
   repeating it might never end. */
static int writeAll(int fd, const char *data, size_t length) {
  while (length > 0) {
    ssize_t put = write(fd, data, length);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return 0;
    data += put;
    length -= (size_t)put;
  }
  return 1;
}

/* Replaces the file at real by the given parts: a new file beside it, with the old one's owner
   and mode, synced and renamed into place, so that the file is whole at every moment. */
static int replaceFile(const char *real, const struct stat *old, const char *parts[], const size_t lengths[],
                       size_t count) {
  char temporary[PATH_MAX + 16];
  if (snprintf(temporary, sizeof temporary, "%s.pcfXXXXXX", real) >= (int)sizeof temporary) return 0;
  /* The file lies in the same directory because rename cannot cross file systems. */
  int fd = mkostemp(temporary, O_CLOEXEC);
  if (fd < 0) return 0;
  /* The owner goes first, since changing it can clear set-ID bits that fchmod then restores. */
  int ok = fchown(fd, old->st_uid, old->st_gid) == 0 && fchmod(fd, old->st_mode & 07777) == 0;
  for (size_t k = 0; ok && k < count; k++) ok = writeAll(fd, parts[k], lengths[k]);
  /* Synced before the rename, so that a crash cannot leave the real name on contents that never
     reached the disk. */
  ok = ok && fsync(fd) == 0;
  /* close stands first so that it runs even when an earlier step failed. */
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary, real) == 0;
  if (!ok) {
    unlink(temporary);
    return 0;
  }
  char directory[PATH_MAX];
  snprintf(directory, sizeof directory, "%s", real);
  /* The directory is synced to make the rename itself lasting: "/etc/services" is cut to "/etc",
     while "/services" keeps its slash and becomes "/". A failure here is ignored, as the new file
     is already in place. */
  char *slash = strrchr(directory, '/');
  if (slash != NULL) {
    *(slash == directory ? slash + 1 : slash) = '\0';
    int dirFd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      fsync(dirFd);
      close(dirFd);
    }
  }
  return 1;
}

/* Opens and locks the database for a rewrite; a writer that renamed a new file into place
   meanwhile makes us lock that one instead. Answers the descriptor or -1. */
static int lockServices(const char *real, struct stat *st) {
  /* A lock belongs to the opened file, not to its path, so device and inode are compared with what
     the path names now. On success st describes the locked file, whose owner and mode replaceFile
     copies. The attempts are limited so that constant replacement ends in -1. */
  for (int attempt = 0; attempt < 16; attempt++) {
    int fd = open(real, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat now;
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, st) == 0 && stat(real, &now) == 0 && now.st_dev == st->st_dev &&
        now.st_ino == st->st_ino)
      return fd;
    close(fd);
  }
  return -1;
}

/* Adds "name port/tcp" or removes the TCP/IP entries of name. */
static int rewriteServices(const char *name, uint32_t port, const char *instance, int add) {
  char real[PATH_MAX];
  if (realpath(servicesPath(), real) == NULL) return PCF_EIO;
  struct stat st;
  int fd = lockServices(real, &st);
  if (fd < 0) return PCF_EIO;
  Text text;
  if (!readAll(fd, &text)) {
    close(fd);
    return PCF_EIO;
  }
  int result = PCF_OK;
  if (add) {
    Findings found = findTcp(&text, name, (long)port);
    if (found.exact || found.nameOther || found.portOther) {
      result = PCF_EEXIST;
    } else {
      char line[128];
      int n = snprintf(line, sizeof line, "%s%s\t%u/tcp\t\t\t# QZ3 instance %s\n",
                       text.length > 0 && text.data[text.length - 1] != '\n' ? "\n" : "", name, port, instance);
      const char *parts[] = {text.data, line};
      const size_t lengths[] = {text.length, (size_t)n};
      if (!replaceFile(real, &st, parts, lengths, 2)) result = PCF_EIO;
    }
  } else {
    /* Keep every line but the entries of name, byte for byte. */
    char *kept = malloc(text.length + 1);
    size_t keptLength = 0;
    int removed = 0;
    if (kept == NULL) {
      result = PCF_EIO;
    } else {
      const char *line = text.data, *end = text.data + text.length;
      while (line < end) {
        const char *next = memchr(line, '\n', (size_t)(end - line));
        size_t length = next != NULL ? (size_t)(next - line) + 1 : (size_t)(end - line);
        Entry entry;
        if (parseEntry(line, next != NULL ? length - 1 : length, &entry) && entry.isTcp &&
            entry.lengths[0] == strlen(name) && memcmp(entry.words[0], name, entry.lengths[0]) == 0) {
          removed = 1;
        } else {
          memcpy(kept + keptLength, line, length);
          keptLength += length;
        }
        line += length;
      }
      const char *parts[] = {kept};
      const size_t lengths[] = {keptLength};
      if (!removed)
        result = PCF_ENOENT;
      else if (!replaceFile(real, &st, parts, lengths, 1))
        result = PCF_EIO;
    }
    free(kept);
  }
  free(text.data);
  close(fd);
  return result;
}

/* ---- IPX/SPX ---- */

static int ipxConfigured(void) { return access("/proc/net/ipx", F_OK) == 0; }

/* Does not check the length; callers first make sure that the field is terminated. */
static int isNetWareName(const char *name) {
  if (*name == '\0') return 0;
  for (const char *c = name; *c != '\0'; c++)
    if (isspace((unsigned char)*c) || iscntrl((unsigned char)*c) || strchr("/\\:;,*?\"'", *c) != NULL) return 0;
  return 1;
}

/* Exactly four digits in either case: "879E" and "879e" pass, "79E" does not. */
static int isSocket(const char *socket) {
  if (strlen(socket) != PCF_SOCKET_LEN) return 0;
  for (const char *c = socket; *c != '\0'; c++)
    if (!isxdigit((unsigned char)*c)) return 0;
  return 1;
}

/* The registered socket nodes; a handle is its index plus one. */
static const PcfSocketNode **socketNodes;
/* Shared by the whole process. Nodes are only appended, never removed, so a handle keeps its
   meaning. */
static size_t socketNodeCount, socketNodeCapacity;

/* Keeps the pointer and not a copy, so the node must stay allocated and in place. The first node
   gets handle 1, which leaves 0 free to mean none; registering a node twice gives it two handles. */
int32_t pcfSocketLink(const PcfSocketNode *node) {
  if (node == NULL || socketNodeCount == MAX_NODES) return 0;
  if (socketNodeCount == socketNodeCapacity) {
    size_t capacity = socketNodeCapacity == 0 ? 16 : socketNodeCapacity * 2;
    const PcfSocketNode **bigger = realloc(socketNodes, capacity * sizeof *bigger);
    if (bigger == NULL) return 0;
    socketNodes = bigger;
    socketNodeCapacity = capacity;
  }
  socketNodes[socketNodeCount++] = node;
  return (int32_t)socketNodeCount;
}

const PcfSocketNode *pcfSocketNode(int32_t link) {
  return link >= 1 && (size_t)link <= socketNodeCount ? socketNodes[link - 1] : NULL;
}

/* Calls visit for every node of the sockets-in-use list until it answers non-zero. */
static int walkSockets(const PcfRequest *request, int (*visit)(const PcfSocketNode *, void *), void *arg) {
  const PcfSocketNode *node = pcfSocketNode(request->socketsInUse);
  /* The count ends the walk even if the links form a circle. */
  for (int k = 0; node != NULL && k < MAX_NODES; k++, node = pcfSocketNode(node->next)) {
    /* A node with an unterminated text is passed over, and the walk goes on with its successor. */
    if (!isTerminated(node->socketName, PCF_SOCKET_LEN) || !isTerminated(node->fileServer, PCF_FILE_SERVER_LEN) ||
        !isTerminated(node->objectName, PCF_OBJECT_NAME_LEN))
      continue;
    if (visit(node, arg)) return 1;
  }
  return 0;
}

/* Answering non-zero stops the walk, so walkSockets then tells whether the socket is in use. */
static int socketMatches(const PcfSocketNode *node, void *socket) {
  return strcasecmp(node->socketName, (const char *)socket) == 0;
}

typedef struct IpxCheck {
  const PcfIpxFields *fields;
  int bits;
} IpxCheck;

/* For socket 879E and object DB1 on SRV, a node with 879E and DB2 on SRV sets the socket-in-use
   bit, and one with 879F and DB1 on SRV the object-in-use bit. Answering 0 each time lets the walk
   gather bits from the whole list. */
static int checkNode(const PcfSocketNode *node, void *arg) {
  IpxCheck *check = arg;
  int sameSocket = strcasecmp(node->socketName, check->fields->socketName) == 0;
  int sameObject = strcasecmp(node->fileServer, check->fields->fileServer) == 0 &&
                   strcasecmp(node->objectName, check->fields->objectName) == 0;
  if (sameSocket && sameObject) check->bits |= PCF_IPX_REGISTERED;
  if (sameSocket && !sameObject) check->bits |= PCF_IPX_SOCKET_IN_USE;
  if (!sameSocket && sameObject) check->bits |= PCF_IPX_OBJECT_IN_USE;
  return 0;
}

/* Cuts a longer text at width; the target must hold width + 1 bytes. */
static void upperCopy(char *to, size_t width, const char *from) {
  size_t k = 0;
  for (; k < width && from[k] != '\0'; k++) to[k] = (char)toupper((unsigned char)from[k]);
  to[k] = '\0';
}

/* ---- The calls ---- */

int pcfInit(PcfRequest *request, PcfControl *control) {
  /* Must come before the other calls. A refused request leaves the control block untouched;
     otherwise its old contents are overwritten. */
  if (request == NULL || control == NULL) return PCF_EINVAL;
  if (request->family != PCF_FAMILY_TCPIP && request->family != PCF_FAMILY_IPXSPX) return PCF_EINVAL;
  if (!isTerminated(request->moduleDirectory, PCF_MODULE_DIR_LEN)) return PCF_EINVAL;
  PcfState *state = stateOf(control);
  memset(state, 0, sizeof *state);
  state->magic = PCF_MAGIC;
  state->family = request->family;
  return PCF_OK;
}

int pcfQuery(PcfRequest *request, PcfControl *control) {
  if (!checkBlocks(request, control)) return PCF_EINVAL;
  if (request->family == PCF_FAMILY_IPXSPX) return ipxConfigured() ? PCF_OK : PCF_ENOTCONF;
  return access(servicesPath(), R_OK) == 0 ? PCF_OK : PCF_ENOTCONF;
}

int pcfGenerate(PcfRequest *request, PcfControl *control) {
  if (!checkBlocks(request, control)) return PCF_EINVAL;
  const char *instance = request->instanceName;
  if (*instance == '\0') return PCF_EINVAL;
  if (request->family == PCF_FAMILY_IPXSPX) {
    PcfIpxFields *ipx = &request->ipx;
    int socket = FIRST_SOCKET;
    char candidate[PCF_SOCKET_LEN + 1];
    for (; socket <= 0xFFFF; socket++) {
      /* The list is walked once per candidate: with 879E and 879F in use the proposal is 87A0. */
      snprintf(candidate, sizeof candidate, "%04X", (unsigned)socket);
      if (!walkSockets(request, socketMatches, candidate)) break;
    }
    if (socket > 0xFFFF) return PCF_EFULL;
    memcpy(ipx->socketName, candidate, sizeof candidate);
    /* The last byte is kept out of gethostname's reach and stays zero, so a cut name is still
       terminated. */
    char host[256] = "";
    if (gethostname(host, sizeof host - 1) != 0 || *host == '\0') snprintf(host, sizeof host, "%s", "LOCALHOST");
    /* Only the part before the first dot is proposed: "srv1.lan" becomes "SRV1". */
    host[strcspn(host, ".")] = '\0';
    upperCopy(ipx->fileServer, PCF_FILE_SERVER_LEN, host);
    upperCopy(ipx->objectName, PCF_OBJECT_NAME_LEN, instance);
    return PCF_OK;
  }
  if (!isServiceName(instance)) return PCF_EINVAL;
  Text text;
  if (!readServices(&text)) return PCF_EIO;
  int result = PCF_EFULL;
  char name[PCF_SERVICE_LEN + 1];
  /* The first try has no suffix, the later ones 1 to 99. The instance is cut to make room:
     "INSTANCE" with suffix 10 gives "qz3c_INSTANC10", exactly 14 characters. */
  for (int n = 0; n < 100; n++) {
    char suffix[4] = "";
    if (n > 0) snprintf(suffix, sizeof suffix, "%d", n);
    int room = PCF_SERVICE_LEN - (int)strlen(servicePrefix) - (int)strlen(suffix);
    snprintf(name, sizeof name, "%s%.*s%s", servicePrefix, room, instance, suffix);
    if (!findTcp(&text, name, 0).nameOther) {
      result = PCF_OK;
      break;
    }
  }
  long port = FIRST_PORT;
  while (result == PCF_OK && port <= 65535 && findTcp(&text, "", port).portOther) port++;
  free(text.data);
  /* Either search may have run out: all 100 names, or the ports up to 65535. The request is filled
     in only after this, so a failure leaves it unchanged. */
  if (result != PCF_OK || port > 65535) return PCF_EFULL;
  memcpy(request->tcp.serviceName, name, sizeof name);
  request->tcp.portNumber = (uint32_t)port;
  return PCF_OK;
}

int pcfVerify(PcfRequest *request, PcfControl *control) {
  if (!checkBlocks(request, control))
    return PCF_VERIFY_ERROR |
           (request != NULL && request->family == PCF_FAMILY_IPXSPX ? PCF_IPX_NOT_CONFIGURED : PCF_TCP_NAME_TAKEN);
  if (request->family == PCF_FAMILY_IPXSPX) {
    PcfIpxFields *ipx = &request->ipx;
    IpxCheck check = {ipx, ipxConfigured() ? 0 : PCF_IPX_NOT_CONFIGURED};
    int terminated = isTerminated(ipx->socketName, PCF_SOCKET_LEN) &&
                     isTerminated(ipx->fileServer, PCF_FILE_SERVER_LEN) &&
                     isTerminated(ipx->objectName, PCF_OBJECT_NAME_LEN);
    if (!isTerminated(ipx->socketName, PCF_SOCKET_LEN) || !isSocket(ipx->socketName))
      check.bits |= PCF_IPX_SOCKET_INVALID;
    if (!isTerminated(ipx->fileServer, PCF_FILE_SERVER_LEN) || !isNetWareName(ipx->fileServer))
      check.bits |= PCF_IPX_SERVER_INVALID;
    if (!isTerminated(ipx->objectName, PCF_OBJECT_NAME_LEN) || !isNetWareName(ipx->objectName))
      check.bits |= PCF_IPX_OBJECT_INVALID;
    if (!isTerminated(ipx->userName, PCF_USER_LEN) || (*ipx->userName != '\0' && !isNetWareName(ipx->userName)))
      check.bits |= PCF_IPX_USER_INVALID;
    if (!isTerminated(ipx->password, PCF_PASSWORD_LEN)) {
      check.bits |= PCF_IPX_PASSWORD_INVALID;
    } else {
      for (const char *c = ipx->password; *c != '\0'; c++)
        if (iscntrl((unsigned char)*c)) check.bits |= PCF_IPX_PASSWORD_INVALID;
    }
    if (terminated) walkSockets(request, checkNode, &check);
    return check.bits;
  }
  int bits = 0;
  const char *name = request->tcp.serviceName;
  if (!isTerminated(name, PCF_SERVICE_LEN)) return PCF_TCP_NAME_TAKEN;
  int nameValid = *name == '\0' || isServiceName(name);
  if (!nameValid) bits |= PCF_TCP_NAME_TAKEN;
  uint32_t port = request->tcp.portNumber;
  int portValid = port >= 1 && port <= 65535;
  if (!portValid) bits |= PCF_TCP_PORT_RANGE;
  Text text;
  if (!readServices(&text)) return bits | PCF_VERIFY_ERROR | PCF_TCP_NAME_TAKEN;
  Findings found = findTcp(&text, nameValid ? name : "", portValid ? (long)port : 0);
  free(text.data);
  if (found.exact) bits |= PCF_TCP_EXISTS;
  if (found.nameOther) bits |= PCF_TCP_NAME_TAKEN;
  if (found.portOther) bits |= PCF_TCP_PORT_TAKEN;
  return bits;
}

int pcfAdd(PcfRequest *request, PcfControl *control) {
  if (!checkBlocks(request, control)) return PCF_EINVAL;
  if (request->family != PCF_FAMILY_TCPIP) return PCF_ENOTSUP;
  const char *name = request->tcp.serviceName;
  uint32_t port = request->tcp.portNumber;
  if (!isTerminated(name, PCF_SERVICE_LEN) || !isServiceName(name) || port < 1 || port > 65535) return PCF_EINVAL;
  /* The instance name goes into the entry's comment, where a newline would start another line. It
     may be empty. */
  if (!isServiceName(request->instanceName) && *request->instanceName != '\0') return PCF_EINVAL;
  return rewriteServices(name, port, request->instanceName, 1);
}

int pcfDelete(PcfRequest *request, PcfControl *control) {
  if (!checkBlocks(request, control)) return PCF_EINVAL;
  if (request->family != PCF_FAMILY_TCPIP) return PCF_ENOTSUP;
  const char *name = request->tcp.serviceName;
  if (!isTerminated(name, PCF_SERVICE_LEN) || !isServiceName(name)) return PCF_EINVAL;
  /* The port and instance arguments are not used when removing. */
  return rewriteServices(name, 0, request->instanceName, 0);
}

int pcfTerm(PcfRequest *request, PcfControl *control) {
  if (!checkBlocks(request, control)) return PCF_EINVAL;
  /* Clears the magic, so later calls answer PCF_EINVAL until pcfInit runs again. Registered socket
     nodes remain. */
  memset(control, 0, sizeof *control);
  return PCF_OK;
}
