// The protocol checks of an instance object that both installers run: its service and port,
// its IPX/SPX set-up and the inter-node service named after the owner, against a private
// services file; what each refuses, with which message, and which protocol says it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "system/QZ3ISystem.h"
#include "config/QZ3IInstance.h"
#include "define/QZ3IMessage.h"
#include "support/PrivateServices.h"

namespace {

using Check = QZ3IInstance::ProtocolCheck;
constexpr const char* portNeeded = "Port number is required.";
constexpr const char* serviceNeeded = "Service name is required.";

class InstanceProtocols : public ::testing::Test {
 protected:
  void SetUp() override {
    QZ3IMessage::SetStringCode("L_NOT_NULL", "%s is required.");
    QZ3IMessage::SetStringCode("MSPPT_I_L_SERVICE", "Service name");
    QZ3IMessage::SetStringCode("MSPPT_I_L_PORTNUM", "Port number");
    ASSERT_EQ(QZ3IProtocol::IsTCPRunning(), 1);
  }
  PrivateServices services{"ftp\t\t21/tcp\n"
                           "qz3svc2\t\t50000/tcp\n"
                           "QZ3_qz3tbus\t60099/tcp\n"};
};

const TypeIpxValues goodIpx{"87A2", "*", "*", 0, "", ""};
const TypeIpxValues badIpx{"87A2", "srv;rm", "*", 0, "", ""};

}  // namespace

// Each row: the values given, whether TCP/IP and IPX/SPX are chosen, the name service, and
// the refusals (the check and its message) in order, all reported or only the first.
TEST_F(InstanceProtocols, WhatEachCheckRefusesAndWithWhichMessage) {
  struct Refusal {
    Check check;
    std::string message;
    bool operator==(const Refusal&) const = default;
  };
  struct {
    const char* name;
    const char* owner;
    const char* service;
    const char* port;
    const TypeIpxValues* ipx;
    const char* nodePort;  // null: no inter-node service asked for
    int tcp, ipxChosen, nis, goOn;
    std::vector<Refusal> refusals;
    // clang-format off
  } cases[] = {
      {"new service", "qz3tnew", "qz3c_new", "50010", nullptr, nullptr, 1, 0, 0, 1, {}},
      {"new service and inter-node service", "qz3tnew", "qz3c_new", "50010", nullptr, "60010", 1, 0, 0, 1, {}},
      {"existing entry, its own values", "qz3tnew", "qz3svc2", "50000", nullptr, "60010", 1, 0, 0, 1, {}},
      {"service name taken on another port", "qz3tnew", "qz3svc2", "50001", nullptr, nullptr, 1, 0, 0, 1,
       {{Check::Service, "QZI1701E"}}},
      {"port taken by another service", "qz3tnew", "qz3c_new", "21", nullptr, nullptr, 1, 0, 0, 1,
       {{Check::Service, "QZI1702E"}}},
      {"service name with a semicolon", "qz3tnew", "qz3;x", "50010", nullptr, nullptr, 1, 0, 0, 1,
       {{Check::Service, "QZI1701E"}}},
      {"service name with a pattern", "qz3tnew", "qz3*", "50010", nullptr, nullptr, 1, 0, 0, 1,
       {{Check::Service, "QZI1701E"}}},
      {"port not a number", "qz3tnew", "qz3c_new", "5e3", nullptr, nullptr, 1, 0, 0, 1,
       {{Check::Service, "QZI1702E"}}},
      {"port out of range", "qz3tnew", "qz3c_new", "70000", nullptr, nullptr, 1, 0, 0, 1,
       {{Check::Service, "QZI1702E"}}},
      {"empty service name", "qz3tnew", "", "50010", nullptr, nullptr, 1, 0, 0, 1,
       {{Check::Service, serviceNeeded}}},
      {"empty port", "qz3tnew", "qz3c_new", "", nullptr, nullptr, 1, 0, 0, 1, {{Check::Service, portNeeded}}},
      {"new entry under NIS", "qz3tnew", "qz3c_new", "50010", nullptr, nullptr, 1, 0, 1, 1,
       {{Check::Service, "QZI1722E"}}},
      {"inter-node port taken", "qz3tnew", "qz3c_new", "50010", nullptr, "50000", 1, 0, 0, 1,
       {{Check::NodeService, "QZI1702E"}}},
      {"inter-node port not a number", "qz3tnew", "qz3c_new", "50010", nullptr, "6x", 1, 0, 0, 1,
       {{Check::NodeService, "QZI1702E"}}},
      {"inter-node port empty", "qz3tnew", "qz3c_new", "50010", nullptr, "", 1, 0, 0, 1,
       {{Check::NodeService, portNeeded}}},
      {"inter-node name taken on another port", "qz3tbus", "qz3c_new", "50010", nullptr, "60010", 1, 0, 0, 1,
       {{Check::NodeService, "QZI1701E"}}},
      {"existing service, new inter-node entry under NIS", "qz3tnew", "qz3svc2", "50000", nullptr, "60010", 1, 0,
       1, 1, {{Check::NodeService, "QZI1722E"}}},
      {"IPX/SPX chosen on a machine without it", "qz3tnew", "qz3c_new", "50010", &goodIpx, nullptr, 1, 1, 0, 1,
       {{Check::Ipx, "QZI1711E"}}},
      {"IPX/SPX file server with a semicolon", "qz3tnew", "qz3c_new", "50010", &badIpx, nullptr, 1, 1, 0, 1,
       {{Check::Ipx, "QZI1711E"}}},
      {"IPX/SPX not chosen: not looked at", "qz3tnew", "qz3c_new", "50010", &badIpx, nullptr, 1, 0, 0, 1, {}},
      // The inter-node service goes with the instance's TCP/IP: without it nothing is checked.
      {"no TCP/IP: the inter-node port is not looked at", "qz3tnew", "", "", nullptr, "", 0, 0, 0, 1, {}},
      {"every refusal reported", "qz3tnew", "qz3svc2", "50001", &badIpx, "50000", 1, 1, 0, 1,
       {{Check::Service, "QZI1701E"}, {Check::Ipx, "QZI1711E"}, {Check::NodeService, "QZI1702E"}}},
      {"the first refusal ends the checks", "qz3tnew", "qz3svc2", "50001", &badIpx, "50000", 1, 1, 0, 0,
       {{Check::Service, "QZI1701E"}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The owner of the services; the NIS case's user name service is changed after the
    // owner is named, as the checks of the owner come first.
    QZ3IInstance instance;
    instance.Register(c.owner);
    if (c.tcp) instance.GetProtocol().SelectTCP();
    if (c.ipxChosen) instance.GetProtocol().SelectIPX();
    QZ3ISystem::SetNameService(c.nis);
    std::vector<Refusal> refusals;
    int passed = instance.VerifyProtocols(c.service, c.port, c.ipx, c.nodePort, [&](Check check, QZ3IProtocol& p) {
      EXPECT_EQ(&p, check == Check::NodeService ? &instance.GetSecondProtocol() : &instance.GetProtocol());
      refusals.push_back({check, p.GetVerifyMessage()});
      return c.goOn;
    });
    QZ3ISystem::SetNameService(0);
    EXPECT_EQ(passed, c.refusals.empty() ? 1 : 0);
    EXPECT_EQ(refusals.size(), c.refusals.size());
    for (std::size_t i = 0; i < refusals.size() && i < c.refusals.size(); ++i) {
      EXPECT_EQ(refusals[i].check, c.refusals[i].check) << i;
      EXPECT_EQ(refusals[i].message, c.refusals[i].message) << i;
    }
    QZ3IProtocol& nodes = instance.GetSecondProtocol();
    if (c.nodePort && c.tcp && c.goOn) {
      // Chosen, and named after the owner, whatever its check said.
      EXPECT_EQ(nodes.IsSelectedTCP(), 1);
      EXPECT_EQ(std::string(nodes.GetServiceName()), std::string("QZ3_") + c.owner);
    } else if (c.nodePort && !c.tcp) {
      EXPECT_EQ(nodes.IsSelectedTCP(), 0);
    }
  }
}

// The inter-node service's name and the port proposed beside the instance's.
TEST_F(InstanceProtocols, InterNodeNameAndProposedPort) {
  QZ3IInstance instance;
  instance.Register("qz3tnew");
  EXPECT_STREQ(TypeVString(instance.NodeServiceName()).Print(), "QZ3_qz3tnew");
  // clang-format off
  const std::pair<const char*, const char*> ports[] = {
      {"50010", "60010"}, {"0", "10000"}, {"", ""}, {"5e3", ""}, {"-1", ""}, {" 1", ""},
      {"99999999999", "99999999999"},  // past any range it stays itself, to be refused as such
  };
  // clang-format on
  for (auto [port, beside] : ports)
    EXPECT_STREQ(TypeVString(QZ3IInstance::NodePortBeside(port)).Print(), beside) << "[" << port << "]";
}

// A new entry is added by the meta operations after these checks: the inter-node service
// checked here is new, under the instance's name.
TEST_F(InstanceProtocols, TheCheckedInterNodeServiceIsNewAndOwned) {
  QZ3IInstance instance;
  instance.Register("qz3tnew");
  instance.GetProtocol().SelectTCP();
  auto goOn = [](Check, QZ3IProtocol&) { return 1; };
  ASSERT_EQ(instance.VerifyProtocols("qz3c_new", "50010", nullptr, "60011", goOn), 1);
  QZ3IProtocol& nodes = instance.GetSecondProtocol();
  EXPECT_EQ(nodes.IsRegistered(), 1);
  EXPECT_EQ(nodes.IsNewTCP(), 1);
  EXPECT_STREQ(nodes.GetPortNumber(), "60011");
  EXPECT_EQ(instance.GetProtocol().IsNewTCP(), 1);
  EXPECT_STREQ(instance.GetProtocol().GetServiceName(), "qz3c_new");
}
