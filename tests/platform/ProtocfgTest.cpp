// The protocol library through every call and result bit, on a private services file.
#include "protocfg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Calls the protocol library on services files written by the tests and checks return codes,
// result bits and the exact bytes left behind. Each test gets its own directory, and PCF_SERVICES
// points the library at the file in it. Open() gives blocks that pcfInit has accepted, VerifyTcp()
// fills in the TCP fields and returns the bits, and Read() shows what a call did to the file. The
// sample text holds a name with both TCP and UDP, an alias, a name with two ports and a UDP-only
// name; the expected results depend on those entries.
const char kServices[] =
    "# Network services\n"
    "svc1\t\t50000/tcp\talias1\t# first\n"
    "svc1\t\t50000/udp\n"
    "svc2 50001/tcp\n"
    "svc2 50011/tcp\n"
    "svcu 50002/udp\n"
    "\n";

// A private services database that the library is pointed at for one test.
class Protocfg : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "protocfg.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The directory is made below the working directory. The absolute form is what the library and
    // the symlink test receive, so neither depends on where a path is resolved from.
    dir = fs::absolute(pattern);
    services = dir / "services";
    Write(kServices);
    setenv("PCF_SERVICES", services.c_str(), 1);
  }
  void TearDown() override {
    // Without this, the next code to run in the process would still be pointed at a file that is
    // about to be removed.
    unsetenv("PCF_SERVICES");
    fs::remove_all(dir);
  }

  // Replaces the whole file. The temporary stream is destroyed at the end of the statement, so the
  // text is on file before the next library call reads it.
  void Write(const std::string& text) { std::ofstream(services, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(services, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  // Fresh, initialised blocks of one family, as the installer prepares them.
  struct Blocks {
    // The braces zero both blocks, so an unset field reads as an empty string or 0.
    PcfRequest request{};
    PcfControl control{};
  };
  static Blocks Open(int family, const char* instance = "inst1") {
    Blocks b;
    // The family goes in before pcfInit, which refuses a value it does not know. The instance name
    // is not judged there: a test opens blocks with an empty one and is refused only by
    // pcfGenerate.
    b.request.family = static_cast<uint8_t>(family);
    std::snprintf(b.request.moduleDirectory, sizeof b.request.moduleDirectory, "%s", "/cdrom/install/");
    std::snprintf(b.request.instanceName, sizeof b.request.instanceName, "%s", instance);
    EXPECT_EQ(pcfInit(&b.request, &b.control), PCF_OK);
    return b;
  }
  // The name and port stay in the block afterwards, and a later call on the same block works with
  // them.
  static int VerifyTcp(Blocks& b, const char* name, uint32_t port) {
    std::snprintf(b.request.tcp.serviceName, sizeof b.request.tcp.serviceName, "%s", name);
    b.request.tcp.portNumber = port;
    return pcfVerify(&b.request, &b.control);
  }

  fs::path dir, services;
};

TEST_F(Protocfg, BlockLayoutIsLittleEndianAtTheFixedOffsets) {
  PcfRequest request{};
  request.family = PCF_FAMILY_TCPIP;
  // Four different bytes make the order visible: little-endian storage is 50 C3 02 01, so offset
  // 1428 holds 0x50 and offset 1431 holds 0x01.
  request.tcp.portNumber = 0x0102C350;
  std::snprintf(request.tcp.serviceName, sizeof request.tcp.serviceName, "%s", "abc");
  const auto* bytes = reinterpret_cast<const unsigned char*>(&request);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1428], 0x50);
  EXPECT_EQ(bytes[1431], 0x01);
  // Four bytes are compared, so the terminator after "abc" is checked too.
  EXPECT_EQ(std::memcmp(bytes + 1412, "abc", 4), 0);
  // A link is a 32-bit number that pcfSocketNode() turns back into the node's address. Zero stands
  // for the null pointer in both directions, and -1, which was never handed out, gives null. The
  // nodes are static so that their addresses stay valid after the test.
  static const PcfSocketNode older{}, newer{};
  request.socketsInUse = pcfSocketLink(&older);
  const int32_t link = pcfSocketLink(&newer);
  ASSERT_NE(link, 0);
  EXPECT_NE(link, request.socketsInUse);
  EXPECT_EQ(pcfSocketNode(link), &newer);
  EXPECT_EQ(pcfSocketNode(request.socketsInUse), &older);
  EXPECT_EQ(pcfSocketNode(0), nullptr);
  EXPECT_EQ(pcfSocketNode(-1), nullptr);
  EXPECT_EQ(pcfSocketLink(nullptr), 0);
}

TEST_F(Protocfg, InitChecksTheFamilyAndEveryCallNeedsIt) {
  Blocks b;
  // An unknown family leaves the blocks uninitialised, and correcting the family afterwards is not
  // enough: every call below is refused until pcfInit succeeds.
  b.request.family = 4;
  EXPECT_EQ(pcfInit(&b.request, &b.control), PCF_EINVAL);
  b.request.family = PCF_FAMILY_TCPIP;
  EXPECT_EQ(pcfQuery(&b.request, &b.control), PCF_EINVAL) << "not initialised";
  EXPECT_EQ(pcfGenerate(&b.request, &b.control), PCF_EINVAL);
  EXPECT_EQ(pcfAdd(&b.request, &b.control), PCF_EINVAL);
  EXPECT_EQ(pcfDelete(&b.request, &b.control), PCF_EINVAL);
  EXPECT_EQ(pcfTerm(&b.request, &b.control), PCF_EINVAL);
  EXPECT_EQ(pcfInit(nullptr, &b.control), PCF_EINVAL);

  Blocks tcp = Open(PCF_FAMILY_TCPIP);
  // The blocks stay bound to the family they were initialised with, so changing the field makes
  // the next call fail. It is put back below because pcfTerm needs the match as well.
  tcp.request.family = PCF_FAMILY_IPXSPX;
  EXPECT_EQ(pcfQuery(&tcp.request, &tcp.control), PCF_EINVAL) << "a block of the other family";
  tcp.request.family = PCF_FAMILY_TCPIP;
  EXPECT_EQ(pcfTerm(&tcp.request, &tcp.control), PCF_OK);
  EXPECT_EQ(pcfQuery(&tcp.request, &tcp.control), PCF_EINVAL) << "after pcfTerm";

  Blocks ipx = Open(PCF_FAMILY_IPXSPX);
  EXPECT_EQ(pcfTerm(&ipx.request, &ipx.control), PCF_OK);
}

TEST_F(Protocfg, QueryAnswersWhetherTheFamilyIsConfigured) {
  Blocks tcp = Open(PCF_FAMILY_TCPIP);
  EXPECT_EQ(pcfQuery(&tcp.request, &tcp.control), PCF_OK);
  // The variable changes after pcfInit and the next query already answers differently, so the
  // library has to look it up at each call and not keep the path from the start.
  setenv("PCF_SERVICES", (dir / "missing").c_str(), 1);
  EXPECT_EQ(pcfQuery(&tcp.request, &tcp.control), PCF_ENOTCONF);

  Blocks ipx = Open(PCF_FAMILY_IPXSPX);
  // The answer depends on the machine, so the expected value is worked out from the same kernel
  // file instead of being fixed.
  EXPECT_EQ(pcfQuery(&ipx.request, &ipx.control), access("/proc/net/ipx", F_OK) == 0 ? PCF_OK : PCF_ENOTCONF);
}

TEST_F(Protocfg, GenerateProposesANameAndAPortBothFree) {
  // In the second row qz3c_inst1 is taken, so a 1 is appended, and ports 50000 and 50001 are
  // taken, which leaves 50002. In the last row all single digits are used up: qz3c_abcdefgh has 13
  // characters, and adding 10 would make 15, so the stem loses its h and the result is
  // qz3c_abcdefg10.
  struct Case {
    const char* services;
    const char* instance;
    const char* name;
    uint32_t port;
  } cases[] = {
      {"", "inst1", "qz3c_inst1", 50000},
      {"qz3c_inst1 50000/tcp\nx 50001/tcp\n", "inst1", "qz3c_inst11", 50002},
      {"other 50000/tcp qz3c_inst1\n", "inst1", "qz3c_inst11", 50001},  // an alias takes the name too
      {"qz3c_inst1 50000/udp\n", "inst1", "qz3c_inst1", 50000},        // UDP entries do not count
      {"qz3c_abcdefgh 1/tcp\n", "abcdefgh", "qz3c_abcdefgh1", 50000},
      {"qz3c_abcdefgh 1/tcp\nqz3c_abcdefgh1 2/tcp\nqz3c_abcdefgh2 3/tcp\nqz3c_abcdefgh3 4/tcp\n"
       "qz3c_abcdefgh4 5/tcp\nqz3c_abcdefgh5 6/tcp\nqz3c_abcdefgh6 7/tcp\nqz3c_abcdefgh7 8/tcp\n"
       "qz3c_abcdefgh8 9/tcp\nqz3c_abcdefgh9 10/tcp\n",
       "abcdefgh", "qz3c_abcdefg10", 50000},  // 14 characters at most
  };
  for (const Case& c : cases) {
    Write(c.services);
    // New blocks for each row, so a proposal cannot be influenced by the fields of the row before.
    Blocks b = Open(PCF_FAMILY_TCPIP, c.instance);
    EXPECT_EQ(pcfGenerate(&b.request, &b.control), PCF_OK) << c.services;
    EXPECT_STREQ(b.request.tcp.serviceName, c.name) << c.services;
    EXPECT_EQ(b.request.tcp.portNumber, c.port) << c.services;
    EXPECT_EQ(VerifyTcp(b, c.name, c.port), 0) << "a proposal verifies as new";
  }
  // With no instance name there is nothing to form a service name from, and the call is refused.
  Blocks empty = Open(PCF_FAMILY_TCPIP, "");
  EXPECT_EQ(pcfGenerate(&empty.request, &empty.control), PCF_EINVAL);
  setenv("PCF_SERVICES", (dir / "missing").c_str(), 1);
  Blocks b = Open(PCF_FAMILY_TCPIP);
  // A database that cannot be read gives an error instead of a proposal, since nothing could be
  // known to be free.
  EXPECT_EQ(pcfGenerate(&b.request, &b.control), PCF_EIO);
}

TEST_F(Protocfg, VerifySetsEachResultBit) {
  // The bits add up, and 0 means a new entry that can be used. For svc1 with 50001, the name
  // belongs to port 50000 and the port to svc2, so both bits are set. A malformed name is reported
  // through the name bit, while an empty one has only its port checked.
  struct Case {
    const char* name;
    uint32_t port;
    int bits;
  } cases[] = {
      {"svc1", 50000, PCF_TCP_EXISTS},
      {"alias1", 50000, PCF_TCP_EXISTS},
      {"new", 50005, 0},
      {"svc1", 50005, PCF_TCP_NAME_TAKEN},
      {"new", 50000, PCF_TCP_PORT_TAKEN},
      {"svc1", 50001, PCF_TCP_NAME_TAKEN | PCF_TCP_PORT_TAKEN},
      {"new", 0, PCF_TCP_PORT_RANGE},
      {"new", 65536, PCF_TCP_PORT_RANGE},
      {"new", 65535, 0},
      {"svc2", 50001, PCF_TCP_EXISTS | PCF_TCP_NAME_TAKEN},  // 9: listed twice with two ports
      {"svcu", 50002, 0},                                    // a UDP entry leaves the TCP port free
      {"bad name", 50005, PCF_TCP_NAME_TAKEN},
      {"has#hash", 50005, PCF_TCP_NAME_TAKEN},
      {"", 50000, PCF_TCP_PORT_TAKEN},
      {"", 50005, 0},
  };
  Blocks b = Open(PCF_FAMILY_TCPIP);
  for (const Case& c : cases) EXPECT_EQ(VerifyTcp(b, c.name, c.port), c.bits) << c.name << " " << c.port;

  // Fills the field to its last byte, so a reader that relied on a terminator would run on into
  // the next field. The port is still the free 50005 of the last row, which leaves the name bit
  // alone.
  std::memset(b.request.tcp.serviceName, 'x', sizeof b.request.tcp.serviceName);  // no terminator
  EXPECT_EQ(pcfVerify(&b.request, &b.control), PCF_TCP_NAME_TAKEN);
  setenv("PCF_SERVICES", (dir / "missing").c_str(), 1);
  // The error bit comes together with the name bit, so an unreadable database cannot be mistaken
  // for a free name.
  EXPECT_EQ(VerifyTcp(b, "new", 50005), PCF_VERIFY_ERROR | PCF_TCP_NAME_TAKEN);
}

TEST_F(Protocfg, AddAppendsOneLineAndKeepsTheRestOwnerAndMode) {
  // A mode unlike the usual 0644 of a new file, so a replacement that forgot to carry the mode
  // over would be noticed.
  ASSERT_EQ(chmod(services.c_str(), 0640), 0);
  struct stat before{};
  ASSERT_EQ(stat(services.c_str(), &before), 0);
  Blocks b = Open(PCF_FAMILY_TCPIP);
  std::snprintf(b.request.tcp.serviceName, sizeof b.request.tcp.serviceName, "%s", "qz3c_inst1");
  b.request.tcp.portNumber = 50003;
  ASSERT_EQ(pcfAdd(&b.request, &b.control), PCF_OK);

  EXPECT_EQ(Read(), std::string(kServices) + "qz3c_inst1\t50003/tcp\t\t\t# QZ3 instance inst1\n");
  struct stat after{};
  ASSERT_EQ(stat(services.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_NE(after.st_ino, before.st_ino) << "a new file renamed into place";
  // Only the services file itself may remain, so a temporary file used for the rewrite must be
  // gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no file left beside it";
  EXPECT_EQ(VerifyTcp(b, "qz3c_inst1", 50003), PCF_TCP_EXISTS);

  // A name or port in use gives PCF_EEXIST, and a value that could never be an entry gives
  // PCF_EINVAL. The file is compared after all rows, so no refusal may have altered it.
  struct Case {
    const char* name;
    uint32_t port;
    int result;
    // clang-format off
  } refused[] = {
      {"qz3c_inst1", 50003, PCF_EEXIST},  // the same entry again
      {"svc1", 50004, PCF_EEXIST},        // the name is taken
      {"fresh", 50000, PCF_EEXIST},       // the port is taken
      {"fresh", 0, PCF_EINVAL},
      {"bad name", 50004, PCF_EINVAL},
      {"", 50004, PCF_EINVAL},
  };
  // clang-format on
  const std::string kept = Read();
  for (const Case& c : refused) {
    std::snprintf(b.request.tcp.serviceName, sizeof b.request.tcp.serviceName, "%s", c.name);
    b.request.tcp.portNumber = c.port;
    EXPECT_EQ(pcfAdd(&b.request, &b.control), c.result) << c.name;
  }
  EXPECT_EQ(Read(), kept);
}

TEST_F(Protocfg, AddEndsAnUnterminatedLastLineAndFollowsASymlink) {
  // There is no line end after the last entry. Appending directly would fuse the two into "last
  // 1/tcpn" and spoil both.
  Write("last 1/tcp");
  fs::create_symlink(services, dir / "link");
  setenv("PCF_SERVICES", (dir / "link").c_str(), 1);
  Blocks b = Open(PCF_FAMILY_TCPIP);
  std::snprintf(b.request.tcp.serviceName, sizeof b.request.tcp.serviceName, "%s", "n");
  b.request.tcp.portNumber = 2;
  ASSERT_EQ(pcfAdd(&b.request, &b.control), PCF_OK);
  // Renaming the new file over the given path would replace the link with a plain file. The
  // library has to rewrite the file that the link leads to, which is what Read() then opens.
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(Read(), "last 1/tcp\nn\t2/tcp\t\t\t# QZ3 instance inst1\n");
}

TEST_F(Protocfg, DeleteRemovesOnlyTheNamedTcpEntries) {
  Blocks b = Open(PCF_FAMILY_TCPIP);
  std::snprintf(b.request.tcp.serviceName, sizeof b.request.tcp.serviceName, "%s", "svc1");
  // The port is left at 0: entries are found by name and protocol. The UDP line of the same name
  // and the comment line stay.
  ASSERT_EQ(pcfDelete(&b.request, &b.control), PCF_OK);
  EXPECT_EQ(Read(),
            "# Network services\n"
            "svc1\t\t50000/udp\n"
            "svc2 50001/tcp\n"
            "svc2 50011/tcp\n"
            "svcu 50002/udp\n"
            "\n");
  EXPECT_EQ(pcfDelete(&b.request, &b.control), PCF_ENOENT);
  std::snprintf(b.request.tcp.serviceName, sizeof b.request.tcp.serviceName, "%s", "svcu");
  EXPECT_EQ(pcfDelete(&b.request, &b.control), PCF_ENOENT) << "a UDP entry is not ours to remove";
  std::snprintf(b.request.tcp.serviceName, sizeof b.request.tcp.serviceName, "%s", "svc2");
  // Both svc2 lines go in one call, so a name listed with two ports leaves nothing behind.
  EXPECT_EQ(pcfDelete(&b.request, &b.control), PCF_OK);
  EXPECT_EQ(Read(), "# Network services\nsvc1\t\t50000/udp\nsvcu 50002/udp\n\n");

  // Add, then delete, gives the file back byte for byte.
  Write(kServices);
  std::snprintf(b.request.tcp.serviceName, sizeof b.request.tcp.serviceName, "%s", "qz3c_inst1");
  b.request.tcp.portNumber = 50003;
  ASSERT_EQ(pcfAdd(&b.request, &b.control), PCF_OK);
  ASSERT_EQ(pcfDelete(&b.request, &b.control), PCF_OK);
  EXPECT_EQ(Read(), kServices);
}

// IPX/SPX: proposals and checks against the sockets in use; no service entries to add.
class ProtocfgIpx : public Protocfg {
 protected:
  // Puts a node at the head of the request's list: the old head link goes into next before the
  // head is replaced. The block refers to the node by number only, so the fixture has to keep the
  // node alive while the block is in use.
  PcfSocketNode* Use(Blocks& b, const char* socket, const char* server, const char* object) {
    nodes.push_back(std::make_unique<PcfSocketNode>());
    PcfSocketNode* node = nodes.back().get();
    std::snprintf(node->socketName, sizeof node->socketName, "%s", socket);
    std::snprintf(node->fileServer, sizeof node->fileServer, "%s", server);
    std::snprintf(node->objectName, sizeof node->objectName, "%s", object);
    node->next = b.request.socketsInUse;
    b.request.socketsInUse = pcfSocketLink(node);
    EXPECT_NE(b.request.socketsInUse, 0);
    return node;
  }
  // Owns the nodes. Holding them by pointer keeps their addresses fixed when the vector grows,
  // which the links handed out earlier depend on.
  std::vector<std::unique_ptr<PcfSocketNode>> nodes;
};

TEST_F(ProtocfgIpx, GenerateProposesAFreeSocketTheHostAndTheInstance) {
  Blocks b = Open(PCF_FAMILY_IPXSPX, "inst1");
  ASSERT_EQ(pcfGenerate(&b.request, &b.control), PCF_OK);
  EXPECT_STREQ(b.request.ipx.socketName, "879E");
  EXPECT_STREQ(b.request.ipx.objectName, "INST1");
  // The file server comes from the machine, so the test can only ask that it is not empty.
  EXPECT_NE(b.request.ipx.fileServer[0], '\0');
  Use(b, "879E", "FS", "A");
  // The lower-case name has to count as 879F. With 879E and 879F in use, the next free hexadecimal
  // number is 87A0.
  Use(b, "879f", "FS", "B");
  ASSERT_EQ(pcfGenerate(&b.request, &b.control), PCF_OK);
  EXPECT_STREQ(b.request.ipx.socketName, "87A0");

  // The unsupported calls must leave the request byte for byte as it was, and the services file
  // too.
  PcfRequest untouched = b.request;
  EXPECT_EQ(pcfAdd(&b.request, &b.control), PCF_ENOTSUP);
  EXPECT_EQ(pcfDelete(&b.request, &b.control), PCF_ENOTSUP);
  EXPECT_EQ(std::memcmp(&untouched, &b.request, sizeof untouched), 0);
  EXPECT_EQ(Read(), kServices);
}

TEST_F(ProtocfgIpx, VerifySetsEachResultBit) {
  // One socket is in use, 879E on FS1 for OBJ1. Matching all three, in upper or lower case, gives
  // only the registered bit and not the two in-use bits. Sharing just the socket, or just the
  // server and object, gives the matching in-use bit. A socket name needs four hexadecimal digits,
  // so 87A and 87G0 are invalid.
  struct Case {
    const char *socket, *server, *object, *user, *password;
    int bits;
  } cases[] = {
      {"87A0", "FS1", "NEW", "", "", 0},
      {"879E", "FS1", "OBJ1", "", "", PCF_IPX_REGISTERED},
      {"879e", "fs1", "obj1", "nwuser", "secret", PCF_IPX_REGISTERED},
      {"879E", "FS2", "OBJ2", "", "", PCF_IPX_SOCKET_IN_USE},
      {"87A0", "FS1", "OBJ1", "", "", PCF_IPX_OBJECT_IN_USE},
      {"87G0", "FS1", "NEW", "", "", PCF_IPX_SOCKET_INVALID},
      {"87A", "FS1", "NEW", "", "", PCF_IPX_SOCKET_INVALID},
      {"87A0", "", "NEW", "", "", PCF_IPX_SERVER_INVALID},
      {"87A0", "F S", "NEW", "", "", PCF_IPX_SERVER_INVALID},
      {"87A0", "FS1", "", "", "", PCF_IPX_OBJECT_INVALID},
      {"87A0", "FS1", "A;B", "", "", PCF_IPX_OBJECT_INVALID},
      {"87A0", "FS1", "NEW", "a user", "", PCF_IPX_USER_INVALID},
      {"87A0", "FS1", "NEW", "nwuser", "line\nend", PCF_IPX_PASSWORD_INVALID},
  };
  Blocks b = Open(PCF_FAMILY_IPXSPX);
  Use(b, "879E", "FS1", "OBJ1");
  // On a machine without IPX each answer carries one more bit, so it is added to every expected
  // value and the table itself stays independent of the machine.
  const int notConfigured = access("/proc/net/ipx", F_OK) == 0 ? 0 : PCF_IPX_NOT_CONFIGURED;
  for (const Case& c : cases) {
    PcfIpxFields& f = b.request.ipx;
    std::snprintf(f.socketName, sizeof f.socketName, "%s", c.socket);
    std::snprintf(f.fileServer, sizeof f.fileServer, "%s", c.server);
    std::snprintf(f.objectName, sizeof f.objectName, "%s", c.object);
    std::snprintf(f.userName, sizeof f.userName, "%s", c.user);
    std::snprintf(f.password, sizeof f.password, "%s", c.password);
    EXPECT_EQ(pcfVerify(&b.request, &b.control), c.bits | notConfigured) << c.socket << " " << c.object;
  }
  // The mask leaves out the registered and not-configured bits, so a caller that tests it does not
  // treat either as a failed check.
  EXPECT_EQ(PCF_IPX_FAILURES, PCF_IPX_SOCKET_INVALID | PCF_IPX_SOCKET_IN_USE | PCF_IPX_SERVER_INVALID |
                                  PCF_IPX_OBJECT_INVALID | PCF_IPX_OBJECT_IN_USE | PCF_IPX_USER_INVALID |
                                  PCF_IPX_PASSWORD_INVALID);
}

}  // namespace
