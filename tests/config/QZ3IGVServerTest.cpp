// The query-governor server in an existing instance: the checks of its database values and
// the commands that create it and set it up.
#include "config/QZ3IGVServer.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "system/QZ3IShell.h"
#include "system/QZ3ISystem.h"

namespace {

class GVServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QZ3ISystem::SetNameService(0);
    QZ3IDefinition::SetPlatform(128);
    QZ3IDefinition::ResetTaskProperty();
    QZ3IShell::SetSwapFile(dir.Path("swap").c_str());
    QZ3IMessage::SetStringCode("L_NOT_NULL", "%s?");
    passwd* pw = ::getpwnam("daemon");
    ASSERT_NE(pw, nullptr);
    user = pw->pw_name;
    tlv.Initialize(QZ3IInstance::INSTANCE_TLV_USER);
    tlv.Register("tlv");
    tlv.GetProtocol().SelectTCP();
    tlv.GetProtocol().AssignServiceName("xgv1");
    server.Initialize(QZ3IInstance::INSTANCE_GV_SERVER_USE);
    installerDirectory = QZ3IInstance::GetInstallerDirectory();
    QZ3IInstance::SetInstallerDirectory("/medium/install");
  }
  void TearDown() override {
    QZ3IInstance::SetInstallerDirectory(installerDirectory.c_str());
    QZ3IShell::SetSwapFile("/tmp/.qz3inst.swap");
    QZ3IDefinition::ResetTaskProperty();
  }
  int verify(const char* dms) {
    return server.VerifyName(user.c_str(), "ng1", "0", "qz3db", "ts1", "rts1", "/qz3/ts", dms);
  }
  std::string setup() {
    server.PrepareTasks();
    server.PrepareCommands();
    return QZ3IDefinition::GetCommand(1040);
  }

  TempDir dir;
  std::string installerDirectory;  // the program's own, put back after each test
  std::string user;
  QZ3IInstance tlv;
  QZ3IGVServer server;
};

const std::string head = " . sqllib/qz3profile; xgvsetup -D qz3db -g ng1 -n 0 -t ts1 -r rts1 -l /qz3/ts";

}  // namespace

TEST_F(GVServerTest, SetUpCommandWithAndWithoutDMSSizeAndSchemaCleaning) {
  ASSERT_EQ(verify("2000"), 1) << server.GetVerifyMessage();
  EXPECT_STREQ(server.DMSSize(), " -s 2000");
  EXPECT_EQ(setup(), "/medium/install/qz3iexec " + user + head + " -s 2000");
  EXPECT_EQ(QZ3IDefinition::GetCommand(1039), "/usr/ZALqz3/V6.1/instance/xgvcrt -s -p xgv1 " + user);
  server.SetSchemaClean(1);
  EXPECT_EQ(setup(), "/medium/install/qz3iexec " + user + head + " -s 2000 -o");

  ASSERT_EQ(verify(""), 1);  // a second verification clears the schema cleaning
  EXPECT_STREQ(server.SchemaClean(), "");
  EXPECT_EQ(setup(), "/medium/install/qz3iexec " + user + head);
  server.SetSchemaClean(1);
  EXPECT_EQ(setup(), "/medium/install/qz3iexec " + user + head + " -o");

  QZ3IDefinition::SetTaskStatus(1039, 10);
  QZ3IDefinition::SetTaskStatus(1040, 10);
  server.PrepareCommands();
  EXPECT_EQ(QZ3IDefinition::GetCommand(1039), "/usr/ZALqz3/V6.1/instance/xgvdrop " + user);
  EXPECT_STREQ(QZ3IDefinition::GetCommand(1040), "true");
}

TEST_F(GVServerTest, MissingValuesInOrder) {
  // A null user stands for the account from SetUp. Checking stops at the first empty value: with
  // just the group filled in, the node number is reported and the four empty values after it are
  // not.
  struct Case {
    const char *user, *group, *number, *db, *space, *result, *path;
    const char* message;
  } cases[] = {
      {"", "ng1", "0", "db", "ts", "rts", "/p", "MSP_I_L_UNAME?"},
      {"qz3tnobody", "", "", "", "", "", "", "QZI1101E"},  // before any value is tested
      {nullptr, "", "0", "db", "ts", "rts", "/p", "GVS_USE_L_NODEGROUP?"},
      {nullptr, "ng1", "", "", "", "", "", "GVS_USE_L_NODENUMBER?"},
      {nullptr, "ng1", "0", "", "ts", "rts", "/p", "GVS_USE_L_DATABASE?"},
      {nullptr, "ng1", "0", "db", "", "rts", "/p", "GVS_USE_L_TABLESPACE?"},
      {nullptr, "ng1", "0", "db", "ts", "", "/p", "GVS_USE_L_RESULT?"},
      {nullptr, "ng1", "0", "db", "ts", "rts", "", "GVS_USE_L_RESULT?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(server.VerifyName(c.user ? c.user : user.c_str(), c.group, c.number, c.db, c.space, c.result, c.path,
                                ""),
              0)
        << c.message;
    EXPECT_STREQ(server.GetVerifyMessage(), c.message);
  }
}

TEST_F(GVServerTest, RefusedCharactersInEveryField) {
  const std::string refused[] = {" ", "\t", "'", "\"", "`", "\\", "$", ";", "&", "|", "<", ">", "\n"};
  // clang-format off
  const char* labels[] = {"QZI1652E",             "GVS_USE_L_NODEGROUP?", "GVS_USE_L_NODENUMBER?",
                          "GVS_USE_L_DATABASE?",  "GVS_USE_L_TABLESPACE?", "GVS_USE_L_RESULT?",
                          "GVS_USE_L_RESULT?",    "GVS_USE_L_RESULT?"};
  // clang-format on
  for (int field = 0; field < 8; ++field)
    for (const std::string& bad : refused) {
      std::string v[8] = {user, "ng1", "0", "qz3db", "ts1", "rts1", "/qz3/ts", "2000"};
      // The refused character stands between two letters, so trimming the ends of the value could
      // not hide it.
      v[field] = "x" + bad + "y";
      QZ3IDefinition::ResetTaskProperty();
      EXPECT_EQ(server.VerifyName(v[0].c_str(), v[1].c_str(), v[2].c_str(), v[3].c_str(), v[4].c_str(),
                                  v[5].c_str(), v[6].c_str(), v[7].c_str()),
                0)
          << field << " [" << bad << "]";
      EXPECT_STREQ(server.GetVerifyMessage(), labels[field]) << field << " [" << bad << "]";
    }
}

TEST_F(GVServerTest, ExistenceChecksAreCommandOutcomes) {
  // Neither the product's tools nor an instance of this owner are here: both answer no.
  ASSERT_EQ(verify(""), 1);
  // Where the tool is installed the answer would depend on the machine, so the check is left out
  // there.
  if (!QZ3IIO::IsExist("/usr/ZALqz3/V6.1/instance/xgvlist")) {
    EXPECT_EQ(server.XGVServerExists(), 0);
  }
  EXPECT_EQ(server.TLVObjectsExist(), 0);
}

// The workload tables are looked for through the owner helper of the installer's directory by
// its absolute path, from any current directory, its path one argument even with a blank.
TEST_F(GVServerTest, WorkloadTablesLookedForThroughTheHelperByItsPath) {
  ASSERT_EQ(verify(""), 1);
  const std::string install = dir.Path("QZ3 disc/install");
  std::filesystem::create_directories(install);
  dir.Write("QZ3 disc/install/qz3iexec", "#!/bin/sh\nprintf '%s\\n' \"$@\" >'" + dir.Path("words") + "'\n");
  ::chmod((install + "/qz3iexec").c_str(), 0755);
  QZ3IInstance::SetInstallerDirectory(install.c_str());
  const std::filesystem::path original = std::filesystem::current_path();
  std::filesystem::current_path("/");
  int found = server.TLVObjectsExist();
  std::filesystem::current_path(original);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(TempDir::Read(dir.Path("words")),
            user +
                "\n.\nsqllib/qz3profile;\nqz3start;\nqz3\nconnect\nto\nqz3db;\nqz3\n\"select\ntabname\nfrom\n"
                "syscat.tables\nwhere\ntabschema\n=\n'TLV'\"\n");
}

// The listing of xgvlist gives the service of the server that exists, with its port from the
// services database; a listing without a server, or a line that is not a server's, gives none.
TEST_F(GVServerTest, ExistingServerServiceFromTheListing) {
  const struct {
    const char* listing;
    int status;
    const char* service;
    const char* port;
  } rows[] = {
      {"qz3gva agent xgva\nqz3inst2 server ssh\n", 0, "ssh", "22"},
      {"qz3inst2 server ssh\nqz3inst3 server domain\n", 0, "ssh", "22"},  // the first server's
      {"qz3gva agent ssh\n", 1, "", ""},                                  // agents only: no server
      {"qz3inst2 server\n", 0, "", ""},                                   // no service listed
      {"qz3inst2 server a;b\n", 0, "", ""},                               // nothing for a command line
      {"qz3inst2 server qz3nosuchservice\n", 0, "qz3nosuchservice", ""},  // not in the database
  };
  const std::string release = dir.Path("release"), before = QZ3IInstance::GetReleaseDirectory();
  std::filesystem::create_directories(release + "/instance");
  QZ3IInstance::SetReleaseDirectory(release.c_str());
  for (const auto& row : rows) {
    std::string list = dir.Write("release/instance/xgvlist", std::string("#!/bin/sh\nprintf '") + row.listing +
                                                                  "'\nexit " + std::to_string(row.status) + "\n");
    ::chmod(list.c_str(), 0755);
    EXPECT_EQ(server.XGVServerExists(), row.status == 0) << row.listing;
    EXPECT_STREQ(server.ServerService(), row.service) << row.listing;
    EXPECT_STREQ(server.ServerPort(), row.port) << row.listing;
  }
  QZ3IInstance::SetReleaseDirectory(before.c_str());
}
