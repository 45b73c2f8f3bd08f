// Protocol set-up through the protocol library, on a private services file.
#include "config/QZ3IProtocol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/PrivateServices.h"
#include "system/QZ3ISystem.h"
#include "define/QZ3IMessage.h"

namespace {

class QZ3IProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override { p.Register("qz3inst"); }
  PrivateServices world{"# services\n"
                        "ftp\t\t21/tcp\n"
                        "qz3svc2\t\t50000/tcp\n"
                        "twice\t\t50100/tcp\n"
                        "twice\t\t50101/tcp\n"
                        "abcdefghijklmn\t50200/tcp\n"};
  TempDir& dir = world.dir;
  const std::string& services = world.path;
  QZ3IProtocol p;
};

}  // namespace

TEST_F(QZ3IProtocolTest, InitializeOffersTcpOnly) {
  EXPECT_EQ(QZ3IProtocol::IsTCPRunning(), 1);
  EXPECT_EQ(QZ3IProtocol::IsIPXRunning(), 0);
}

TEST_F(QZ3IProtocolTest, NoServicesDatabaseTurnsTcpOff) {
  // SetUp has already initialized with a good file, so the library is shut down and started again
  // to see the new path.
  QZ3IProtocol::Shutdown();
  ::setenv("PCF_SERVICES", dir.Path("missing").c_str(), 1);
  QZ3IProtocol::Initialize();
  EXPECT_EQ(QZ3IProtocol::IsTCPRunning(), 0);
}

TEST_F(QZ3IProtocolTest, VerifyWithoutTcpSelectedChangesNothing) {
  // The 1 only means there was nothing to object to. The service name stays empty because
  // SelectTCP was not called first.
  EXPECT_EQ(p.VerifyTCP("ftp", "21"), 1);
  EXPECT_STREQ(p.GetServiceName(), "");
  EXPECT_EQ(p.IsVerifyMessage(), 0);
}

TEST_F(QZ3IProtocolTest, VerifyResults) {
  struct {
    const char* service;
    const char* port;
    int result;
    const char* message;
    int isNew;
  } cases[] = {
      {"qz3inst", "50010", 1, "", 1},         // both free: a new entry
      {"qz3svc2", "50000", 1, "", 0},          // the entry exists with these values
      {"qz3svc2", "50001", 0, "QZI1701E", 1},  // name taken with another port
      {"other", "50000", 0, "QZI1702E", 1},   // port taken by another name
      {"other", "70000", 0, "QZI1702E", 1},   // out of range
      {"twice", "50100", 0, "QZI1701E", 0},   // result 9: exists, and the name also elsewhere
      {"abcdefghijklmn", "50200", 1, "", 0},  // the longest name the rule takes (an entry already)
      {"qz3inst", "1024", 1, "", 1},          // the lowest port it takes
  };
  for (const auto& c : cases) {
    QZ3IProtocol q;
    q.Register("qz3inst");
    q.SelectTCP();
    EXPECT_EQ(q.VerifyTCP(c.service, c.port), c.result) << c.service << " " << c.port;
    if (!c.result) {
      EXPECT_STREQ(q.GetVerifyMessage(), c.message) << c.service;
    }
    EXPECT_EQ(q.IsNewTCP(), c.isNew) << c.service;
  }
}

TEST_F(QZ3IProtocolTest, EmptyValuesAndRefusedCharacters) {
  QZ3IMessage::SetStringCode("L_NOT_NULL", "%s is required.");
  QZ3IMessage::SetStringCode("MSPPT_I_L_PORTNUM", "Port number");
  p.SelectTCP();
  EXPECT_EQ(p.VerifyTCP("qz3inst", ""), 0);
  EXPECT_STREQ(p.GetVerifyMessage(), "Port number is required.");
  // Shell patterns too: the name goes unquoted into a line run by the owner's shell.
  // And what the response file's rule refuses: the library keeps 14 characters of a name, so a
  // longer one would be cut in the services entry and kept whole in the instance's configuration.
  // clang-format off
  for (const char* bad : {"a b", "a'b", "a\"b", "a\\b", "a;b", "a&b", "a|b", "a$b", "a`b", "a<b", "a>b", "a\nb", "a\tb",
                          "s*", "s?", "s[ab]", "~svc", "abcdefghijklmnopqrst", "abcdefghijklmno", "#svc"}) {
  // clang-format on
    QZ3IProtocol q;
    q.Register("qz3inst");
    q.SelectTCP();
    EXPECT_EQ(q.VerifyTCP(bad, "50010"), 0) << bad;
    EXPECT_STREQ(q.GetVerifyMessage(), "QZI1701E") << bad;
    EXPECT_STREQ(q.GetServiceName(), "") << bad;  // refused before anything is kept
  }
  for (const char* bad : {"50 10", "50;10", "5e3", "-1", "1000", "1023", "65536"}) {
    EXPECT_EQ(p.VerifyTCP("qz3inst", bad), 0) << bad;
    EXPECT_STREQ(p.GetVerifyMessage(), "QZI1702E") << bad;
  }
  QZ3IProtocol ipx;
  ipx.Register("qz3inst");
  ipx.SelectIPX();
  EXPECT_EQ(ipx.VerifyIPX("87a2", "srv;rm", "obj", 0, "", ""), 0);
  EXPECT_STREQ(ipx.GetVerifyMessage(), "QZI1711E");
}

TEST_F(QZ3IProtocolTest, NewEntryUnderNetworkNameService) {
  QZ3ISystem::SetNameService(1);
  p.SelectTCP();
  EXPECT_EQ(p.VerifyTCP("qz3inst", "50010"), 0);
  EXPECT_STREQ(p.GetVerifyMessage(), "QZI1722E");
  EXPECT_EQ(p.VerifyTCP("qz3svc2", "50000"), 1);  // an existing entry needs no change
}

TEST_F(QZ3IProtocolTest, CreateAndRemoveTheServiceEntry) {
  std::string before = TempDir::Read(services);
  p.SelectTCP();
  ASSERT_EQ(p.VerifyTCP("qz3svc2", "50000"), 1);
  EXPECT_EQ(p.CreateTCP(), 1);  // exists already: nothing added
  EXPECT_EQ(p.RemoveTCP(), 1);  // and never removed: not ours
  EXPECT_EQ(TempDir::Read(services), before);

  ASSERT_EQ(p.VerifyTCP("qz3inst", "50010"), 1);
  ASSERT_EQ(p.CreateTCP(), 1);
  std::string added = TempDir::Read(services);
  EXPECT_NE(added.find("qz3inst"), std::string::npos);
  EXPECT_NE(added.find("50010/tcp"), std::string::npos);
  ASSERT_EQ(p.RemoveTCP(), 1);
  EXPECT_EQ(TempDir::Read(services).find("qz3inst"), std::string::npos);
}

// A set-up renamed with its owner keeps what was chosen and verified; its proposals and the
// entry it adds name the new owner, and its removal takes that line alone.
TEST_F(QZ3IProtocolTest, RenameKeepsTheSetUpAndTheEntryNamesTheNewOwner) {
  std::string before = TempDir::Read(services);
  p.Register("qz3inst1");
  EXPECT_STREQ(p.GenerateServiceName(), "qz3c_qz3inst1");
  p.SelectTCP();
  ASSERT_EQ(p.VerifyTCP("qzsvc77", "51234"), 1);
  p.Rename("dbown7");
  EXPECT_EQ(p.IsRegistered(), 1);
  EXPECT_EQ(p.IsSelectedTCP(), 1);
  EXPECT_EQ(p.IsNewTCP(), 1);
  EXPECT_STREQ(p.GetServiceName(), "qzsvc77");
  EXPECT_STREQ(p.GetPortNumber(), "51234");
  ASSERT_EQ(p.CreateTCP(), 1);
  EXPECT_EQ(TempDir::Read(services), before + "qzsvc77\t51234/tcp\t\t\t# QZ3 instance dbown7\n");
  ASSERT_EQ(p.RemoveTCP(), 1);
  EXPECT_EQ(TempDir::Read(services), before);
  QZ3IProtocol proposal;
  proposal.Register("qz3inst1");
  proposal.Rename("dbown7");
  EXPECT_STREQ(proposal.GenerateServiceName(), "qz3c_dbown7");
}

TEST_F(QZ3IProtocolTest, GenerateProposesFreeValues) {
  std::string service = p.GenerateServiceName();
  std::string port = p.GeneratePortNumber();
  EXPECT_FALSE(service.empty());
  EXPECT_FALSE(port.empty());
  p.SelectTCP();
  // The proposals have to pass the same check as typed values, and as a new entry rather than one
  // already in the file.
  EXPECT_EQ(p.VerifyTCP(service.c_str(), port.c_str()), 1);
  EXPECT_EQ(p.IsNewTCP(), 1);
}

TEST_F(QZ3IProtocolTest, DeselectKeepsTheNetWareUser) {
  p.SelectIPX();
  p.VerifyIPX("87a2", "SRV", "OBJ", 1, "nwuser", "nwpass");
  p.DeselectIPX();
  EXPECT_STREQ(p.GetUserName(), "nwuser");
  EXPECT_STREQ(p.GetSocketName(), "");
  EXPECT_EQ(p.IsSelectedIPX(), 0);
  EXPECT_EQ(p.IsRegisteredIPX(), 0);
  p.SelectTCP();
  // Sets a name without any verification, just so that DeselectTCP has something to clear.
  p.AssignServiceName("x");
  p.DeselectTCP();
  EXPECT_STREQ(p.GetServiceName(), "");
  EXPECT_EQ(p.IsNewTCP(), 1);
}
