// qz3rspcheck from end to end: each case runs the check in a sandbox whose upper layers are
// kept, finds them and /tmp as they were, and, for the samples, runs qz3rspsetup afterwards
// and finds in its log the summary that the check printed.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "support/ToolRun.h"

namespace {

struct Case {
  const char* name;
  int status;              // the check's exit status
  const char* rsp;         // the response file, or "@NAME" for samples/NAME.rsp
  const char* checks;      // check functions of tests/e2e/checks.sh on the check's output
  bool install = false;    // qz3rspsetup runs afterwards; its summary must be the check's
  const char* args = "";   // the check's arguments
  const char* as = "";     // the user who runs the check; empty: root
  const char* setup = "";  // shell run as root before the check
  const char* from = "";   // start the check (and the run) by full path from here; empty: ./qz3rspcheck
};

#define PASSED(file) "out_last 'The response file " file " is right: qz3rspsetup would go ahead'\n"
#define FAILED(file) "out_last 'The response file " file " is not right for this host'\n"

// clang-format off
const Case cases[] = {
    // ---- The samples: the summary that the run then logs
    {"ClientSample", 0, "@client", PASSED("/tmp/.qz3inst.rsp"), true},
    {"TeamServerSample", 0, "@server-team", PASSED("/tmp/.qz3inst.rsp") "out_has 'Database instance'", true},
    // Started by full path from /, as remote-execution tools do: the check plans the run that
    // would follow from there, which then installs.
    {"TeamServerSampleByFullPathFromRoot", 0, "@server-team",
     PASSED("/tmp/.qz3inst.rsp") "out_has 'Database instance'; out_lacks QZI1543E\n", true, "", "", "", "/"},
    {"SiteServerSample", 0, "@server-site", PASSED("/tmp/.qz3inst.rsp"), true},
    {"ClusteredServerSample", 0, "@server-cluster", PASSED("/tmp/.qz3inst.rsp"), true},
    {"LinkFileManagerSample", 0, "@link-file-manager", PASSED("/tmp/.qz3inst.rsp"), true},
    {"GovernorSample", 0, "@governor", PASSED("/tmp/.qz3inst.rsp"), true},
    // ---- Every problem in one pass
    {"FiveFaultsInOneRun", 1,
     "PROD = SERVER_TEAM\nNO_SUCH_KEYWORD = 1\nQZ3.DIAGLEVEL = 9\nCOMP = NO_SUCH_COMPONENT\n"
     "INSTALL_SOURCE_PATH = /nonexistent/qz3\n"
     "QZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.PASSWORD = Inst1.pw9\nQZ3.SVCENAME = qz3c_inst1\n"
     "QZ3.PORT_NUMBER = 50010\nADMIN.USER_NAME = qz3inst1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.PASSWORD = Adm1.pw9\n",
     "out_has QZI1262E; out_has '2: NO_SUCH_KEYWORD = 1'; out_has QZI1261E; out_has '3: QZ3.DIAGLEVEL = 9'\n"
     "out_has '4: COMP = NO_SUCH_COMPONENT'; out_has 'QZI1541E The installation source /nonexistent/qz3/ lacks'\n"
     "out_has QZI1702E; out_has QZI1657E; out_has 'Problems found: 6.'; out_lacks 'To be installed:'\n"
     FAILED("/tmp/.qz3inst.rsp"),
     false, "", "", "echo 'qz3taken 50010/tcp' >>/etc/services\n"},
    // A value refused by its rule says what the rule accepts (a password without showing it),
    // and is one problem: the checks that would read it find nothing more to say. A user name
    // that useradd refuses is refused as one.
    {"RefusedValuesSayWhatIsAcceptedAndStandAlone", 1,
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.PASSWORD = Inst1$pw9\n"
     "QZ3.SVCENAME = qz3c_servicename20\nQZ3.PORT_NUMBER = 70000\n"
     "ADMIN.USER_NAME = qz3a:s1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.PASSWORD = Adm1.pw9\n",
     "out_has '4: QZ3.PASSWORD = ********'; out_has 'Accepted: 1 to 14 characters, without '; out_lacks 'Inst1$pw9'\n"
     "out_has '5: QZ3.SVCENAME = qz3c_servicename20'; out_has 'Accepted: the word BLANK; or 1 to 14 characters'\n"
     "out_has '6: QZ3.PORT_NUMBER = 70000'; out_has 'Accepted: a whole number from 1024 to 65535.'\n"
     "out_lacks 'must not be empty'; out_has QZI1652E; out_has '7: ADMIN.USER_NAME = qz3a:s1'\n"
     "out_has 'Problems found: 4.'\n" FAILED("/tmp/.qz3inst.rsp")},
    {"InstanceWithoutItsProduct", 1,
     "PROD = CLIENT_RUNTIME\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.PASSWORD = Inst1.pw9\n",
     "out_has 'QZI1542E Database instance'; out_has /usr/ZALqz3/V6.1/instance/qz3icrt; out_has qz3rte61\n"
     FAILED("/tmp/.qz3inst.rsp")},
    // The medium's helper that the instance commands would start cannot be run: the check
    // names it, as the run would fail there.
    {"HelperThatCannotBeRunFails", 1, "@server-team",
     "out_has \"QZI1543E The run would start the program $medium/install/qz3iexec\"\n" FAILED("/tmp/.qz3inst.rsp"),
     false, "", "", ": >/tmp/e2e/noexec; mount --bind /tmp/e2e/noexec \"$medium/install/qz3iexec\"\n"},
    // ---- The inter-node service of a clustered server goes with the instance's TCP/IP
    {"ClusteredServerWithoutTcpIpHasNoInterNodeService", 0,
     "PROD = SERVER_CLUSTER\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.PASSWORD = Inst1.pw9\n"
     "UDF.USER_NAME = qz3fenc1\nUDF.GROUP_NAME = qz3fadm1\nUDF.PASSWORD = Fenc1.pw9\n",
     "out_has 'Database instance'; out_lacks QZ3_qz3inst1; out_lacks QZI1702E\n" PASSED("/tmp/.qz3inst.rsp")},
    {"ClusteredServerInterNodePortTakenIsRefusedByItsLine", 1, "@server-cluster",
     "out_has QZI1702E; out_has 'Given in the response file:'; out_has 'QZ3.PORT_NUMBER    = 50010'\n"
     FAILED("/tmp/.qz3inst.rsp"),
     false, "", "", "echo 'qz3taken 60010/tcp' >>/etc/services\n"},
    // ---- Who runs it, and which file
    {"AnyUserChecksItsOwnFileAndSaysWhatItCouldNotCheck", 0, "@server-team",
     "out_has 'Not checked: qz3rspsetup must run as root'; out_has 'Not checked: which packages are installed'\n"
     PASSED("/tmp/e2e/draft.rsp"),
     false, "/tmp/e2e/draft.rsp", "nobody", "install -m 0644 -o nobody /tmp/.qz3inst.rsp /tmp/e2e/draft.rsp\n"},
    {"TheRunsFileOfAnotherOwnerFails", 1, "@client",
     "out_has QZI1260E; out_has 'not owned by root'\n" FAILED("/tmp/.qz3inst.rsp"), false, "", "",
     "chown nobody /tmp/.qz3inst.rsp\n"},
    {"ARunningInstallerIsNoted", 0, "@client", "out_has 'another installer holds /tmp/.qz3inst.lck'\n", false, "", "",
     ": >/tmp/.qz3inst.lck\n"},
    {"TwoFilesAreAUsageError", 2, "@client", "out_has 'unexpected argument \"/tmp/b\"'; out_has 'usage: qz3rspcheck'\n",
     false, "/tmp/a /tmp/b"},
    {"UnknownOptionIsAUsageError", 2, "@client", "out_has 'unexpected argument \"--plan\"'\n", false, "--plan"},
};
// clang-format on

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::string buildDir = QZ3_BUILD_DIR;

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class RspCheck : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the sandbox needs root";
  }
  void TearDown() override {
    if (!dir.empty()) RunTool("rm -rf " + Quoted(dir));
    if (!layers.empty()) RunTool("rm -rf " + Quoted(layers.substr(0, layers.rfind('/'))));
  }
  std::string dir;
  std::string layers;  // the run's kept layers
};

TEST_P(RspCheck, Case) {
  const Case& c = GetParam();
  const std::string medium = SharedMedium(E2E_MEDIUM, "qz3rspcheck", buildDir);
  dir = FreshDirectory(std::string("check-") + c.name);
  // Kept where no sandbox overlays, wherever the checkout lies.
  layers = ScratchDirectory(std::string("check-") + c.name) + "/layers";
  std::string rsp = c.rsp;
  if (rsp[0] == '@') {
    std::ifstream in(std::string(QZ3_SOURCE_DIR "/samples/") + (c.rsp + 1) + ".rsp");
    rsp.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Write(dir + "/rsp", rsp);
  Write(dir + "/checks", c.checks);
  Write(dir + "/args", c.args);
  Write(dir + "/as", c.as);
  Write(dir + "/setup", c.setup);
  Write(dir + "/from", c.from);
  Write(dir + "/status", std::to_string(c.status) + "\n");
  if (c.install) Write(dir + "/install", "");
  ToolResult run = RunTool(ToolPath("sandbox") + " --keep " + Quoted(layers) + " -- " +
                           Quoted(QZ3_SOURCE_DIR "/tests/e2e/checkcase") + " " + Quoted(dir) + " " + Quoted(medium) +
                           " " + Quoted(layers));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("checks: "), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Runs, RspCheck, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
