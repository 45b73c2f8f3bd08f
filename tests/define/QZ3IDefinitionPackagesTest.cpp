// The package and response tables and their look-ups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "define/QZ3IDefinition.h"
#include "define/QZ3IItem.h"

using D = QZ3IDefinition;

namespace {

// Fixture for the cases whose answers depend on the running platform. The platform is static state
// of D, so SetUp sets it to 128 before each case, which also undoes the 512 that ComponentKeywords
// leaves behind. The tables themselves are not restored.
class Packages : public ::testing::Test {
 protected:
  void SetUp() override { D::SetPlatform(128); }
};

}  // namespace

TEST(PackageTables, Counts) {
  EXPECT_EQ(D::packageProperty.size(), 659u);  // 94 packages, seven platform groups each
  EXPECT_EQ(std::size(D::packageMapping), 95u);
  EXPECT_EQ(std::size(D::responseProperty), 335u);
  EXPECT_EQ(std::size(D::responsePackageMapping), 79u);
  EXPECT_EQ(D::packageProperty.back().code, 0);
  EXPECT_EQ(D::packageMapping[94].package, 0);
  EXPECT_EQ(D::responseProperty[334].code, 0);
  EXPECT_EQ(D::responsePackageMapping[78].package, 0);
  EXPECT_STREQ(D::responsePackageMapping[78].keyword, "");
}

TEST(PackageTables, SevenPlatformRowsPerPackage) {
  // The seven masks share no bit and add up to 511, so a single platform bit up to 256 picks
  // exactly one row of a package.
  const TypePlatform groups[] = {3, 4, 24, 32, 64, 128, 256};
  // The bound leaves out the closing row. Row 9, for instance, has 9 % 7 = 2, so it must carry
  // platform 24 and the code of row 7, where its block starts.
  for (std::size_t i = 0; i + 1 < D::packageProperty.size(); ++i) {
    EXPECT_EQ(D::packageProperty[i].platform, groups[i % 7]) << i;
    EXPECT_EQ(D::packageProperty[i].code, D::packageProperty[i - i % 7].code) << i;
  }
}

TEST(PackageTables, MappingOrderAndTasks) {
  // The first 25 packages are not in numeric order, and their tasks follow no single offset: 1
  // gives 100 but 18 gives 101. From index 25 on both are regular: index 25 is package 34 with
  // task 133, index 93 is package 102 with task 201.
  const TypePackageCode core[] = {1, 18, 2, 10, 11, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 26, 32, 33};
  for (int i = 0; i < 25; ++i) EXPECT_EQ(D::packageMapping[i].package, core[i]) << i;
  for (int i = 25; i < 94; ++i) {
    EXPECT_EQ(D::packageMapping[i].package, 34 + i - 25);
    EXPECT_EQ(D::packageMapping[i].task, D::packageMapping[i].package + 99);
  }
  // Every package's task is decided by the package's selection item.
  struct Case {
    TypePackageCode package;
    TypeTaskID task;
    TypePanelID item;
    // clang-format off
  } cases[] = {{1, 100, 72}, {18, 101, 74}, {10, 110, 155}, {26, 125, 288}, {32, 131, 443},
               {33, 132, 428}, {34, 133, 447}, {66, 165, 511}, {67, 166, 525}, {88, 187, 567},
               {89, 188, 569}, {102, 201, 595}};
  // clang-format on
  for (const Case& c : cases) {
    // The two look-ups chain: package 66 gives task 165, and task 165 gives item 511.
    EXPECT_EQ(D::GetPackageTask(c.package), c.task) << c.package;
    EXPECT_EQ(D::GetReference(c.task), c.item) << c.package;
  }
}

TEST_F(Packages, NextWalksTheMappingOrder) {
  std::vector<TypePackageCode> walk;
  // Code 0 both starts the walk and ends it. The cap of 200 turns a chain that loops back into a
  // failed size check instead of a hang.
  for (TypePackageCode c = D::GetPackageNext(0); c != 0 && walk.size() < 200; c = D::GetPackageNext(c))
    walk.push_back(c);
  // An ASSERT, because the iterator range and back() below need a filled vector.
  ASSERT_EQ(walk.size(), 94u);
  EXPECT_EQ(std::vector<TypePackageCode>(walk.begin(), walk.begin() + 7),
            (std::vector<TypePackageCode>{1, 18, 2, 10, 11, 3, 4}));
  EXPECT_EQ(walk.back(), 102);  // the last control-centre help package
  EXPECT_EQ(D::GetPackageNext(102), 0);
}

TEST_F(Packages, NamesAndLabels) {
  // Name and label can be empty independently: 34 has a label but no name for platform 128, while
  // 18 has a name but no label.
  struct Case {
    TypePackageCode code;
    const char* name;
    const char* label;
    // clang-format off
  } cases[] = {
      {3, "qz3rte61", "P_QZ3RTE"},  {1, "qz3cliv61", "P_RTX"},    {18, "qz3cucs61", ""},
      {34, "", "P_MSGEN"},          {36, "qz3msfr61", "P_MSGFRI"}, {45, "qz3msja61", "P_MSGJAE"},
      {46, "", "P_MSGKO"},          {49, "", "P_MSGTWE"},         {66, "qz3msnl61", "P_MSGNLI"},
      {67, "qz3hten61", "P_DOCHTEN"}, {74, "", "P_DOCHTKO"},     {88, "qz3htnl61", "P_DOCHTNL"},
      {96, "qz3whko61", "P_DOCWHKO"}, {97, "", "P_DOCWHCN"},     {102, "", "P_DOCWHSV"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_STREQ(D::GetPackageName(c.code), c.name) << c.code;
    EXPECT_STREQ(D::GetPackageLabel(c.code), c.label) << c.code;
  }
  // 48 packages exist on Linux.
  int named = 0;
  // The comparison adds 1 for each name that is not empty, so 46 of the 94 packages have none
  // here.
  for (TypePackageCode c = D::GetPackageNext(0); c != 0; c = D::GetPackageNext(c)) named += *D::GetPackageName(c) != 0;
  EXPECT_EQ(named, 48);
}

TEST_F(Packages, ComponentKeywords) {
  struct Case {
    const char* keyword;
    TypePackageCode package;
  } cases[] = {
      {"QZ3_PRODUCT_MESSAGES_KOREAN", 46},  // a Linux row with an empty name still counts
      {"KOREAN", 0},
      {"JAVA_SUPPORT", 2},
      {"QZ3_SAMPLE_APPLICATIONS", 33},
      {"TRADITIONAL_CHINESE_CONVERSION", 22},
      {"QZ3_PRODUCT_MESSAGES_FRENCH_ISO", 36},
      {"QZ3_PRODUCT_MESSAGES_JAPANESE_EUC", 45},
      {"QZ3_PRODUCT_LIBRARY_DUTCH", 88},
      {"QZ3_CONTROL_CENTER_FINISH", 100},
      {"QZ3_CONTROL_CENTER_FINNISH", 0},
      {"qz3_product_messages_korean", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(D::GetResponsePackage(c.keyword), c.package) << c.keyword;
  EXPECT_EQ(D::GetResponsePackage(nullptr), 0);
  // Without a row of the running platform there is no package.
  D::SetPlatform(512);
  // 512 lies outside all seven masks, so a keyword that is found still yields 0.
  EXPECT_EQ(D::GetResponsePackage("JAVA_SUPPORT"), 0);
}

TEST_F(Packages, ResponseKeywords) {
  struct Case {
    const char* keyword;
    TypeResponseCode code;
    TypePanelID reference;
    // clang-format off
  } cases[] = {
      {"INSTALL_SOURCE_PATH", 1, 0}, {"COMP", 101, 0},          {"QZ3.USER_NAME", 1000, 633},
      {"QZ3.NETWARE_PWD", 1016, 848}, {"UDF.PASSWORD", 1055, 704}, {"QZ3.AGENTPRI", 1100, 1052},
      {"QZ3.UDF_MEM_SZ", 1167, 1119}, {"QZ3.QZ3ACCOUNT", 1200, 1120}, {"QZ3.QZ3_STRIPED_CONTAINERS", 1246, 1166},
      {"ADMIN.NETWARE_PWD", 2010, 867}, {"ADMIN.AUTHENTICATION", 2100, 1167}, {"ADMIN.QZ3PRIORITIES", 2204, 1183},
      {"RVKT.RVKT_PORT", 3007, 1275}, {"RVKT.AGENTPRI", 3100, 1184}, {"RVKT.UDF_MEM_SZ", 3155, 1239},
      {"RVKT.RVKT_LOG_LEVEL", 3234, 1274}, {"XGV.PORT_NUMBER", 4009, 1044}, {"QZ3ACCOUNT", 5000, 1276},
      {"QZ3CHECKCLIENTINTERVAL", 5007, 1282}, {"QZ3CHGPWD_NXN", 5006, 1283}, {"QZ3_STRIPED_CONTAINERS", 5051, 1327},
      // The owners' password hashes, beside their passwords: no item holds them.
      {"QZ3.PASSWORD_HASH", 1017, 0}, {"UDF.PASSWORD_HASH", 1056, 0}, {"ADMIN.PASSWORD_HASH", 2011, 0},
      {"RVKT.PASSWORD_HASH", 3008, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(D::GetResponseCode(c.keyword), c.code) << c.keyword;
    EXPECT_EQ(D::GetResponseReference(c.code), c.reference) << c.keyword;
    EXPECT_STREQ(D::GetResponseLabel(c.code), c.keyword);
  }
  EXPECT_EQ(D::GetResponseCode("qz3.user_name"), 0);  // case matters here
  EXPECT_EQ(D::GetResponseCode("NOSUCH"), 0);
  EXPECT_EQ(D::GetResponseCode(""), 0);
  std::set<TypeResponseCode> codes;
  for (int i = 0; i < 334; ++i) {
    codes.insert(D::responseProperty[i].code);
    EXPECT_EQ(D::responseProperty[i].platform, 511);
  }
  EXPECT_EQ(codes.size(), 334u);
}

TEST_F(Packages, ResponseRunTimeFields) {
  D::SetResponseStatus(1000, -2);
  D::SetResponseLineNumber(1000, 7);
  EXPECT_EQ(D::GetResponseStatus(1000), -2);
  EXPECT_EQ(D::GetResponseLineNumber(1000), 7);
  for (int i = 0; i < 334; ++i) {
    TypeResponseCode c = D::responseProperty[i].code;
    if (c == 1000) continue;
    EXPECT_EQ(D::GetResponseStatus(c), 0) << c;
    EXPECT_EQ(D::GetResponseLineNumber(c), 0) << c;
  }
  D::SetResponseStatus(1000, 0);
  D::SetResponseLineNumber(1000, 0);
}

TEST_F(Packages, RememberedRowsNeverChangeTheAnswer) {
  // The order matters: repeats such as 102, 102 and returns such as 3, 1, 3 would expose an answer
  // left over from the look-up before.
  const TypePackageCode probes[] = {3, 1, 3, 1, 102, 102, 3, 46};
  for (TypePackageCode c : probes) {
    EXPECT_EQ(D::packageProperty[D::locatePackage(c)].code, c);
    EXPECT_EQ(D::packageProperty[D::locatePackage(c)].platform, 128);
    EXPECT_EQ(D::packageMapping[D::locatePackageMapping(c)].package, c);
  }
  const char* keywords[] = {"REPLICATION", "JAVA_SUPPORT", "REPLICATION", "nothing", "JAVA_SUPPORT"};
  // An unknown keyword lands on the closing row with its empty keyword, so the result is still a
  // valid index, and JAVA_SUPPORT must be found again after that miss.
  for (const char* k : keywords) EXPECT_STREQ(D::responsePackageMapping[D::locateResponsePackageMapping(k)].keyword,
                                              std::string(k) == "nothing" ? "" : k);
}

TEST(PackagesDeathTest, CodesWithoutRowsAreInternalErrors) {
  // Set here because this suite does not use the fixture, and googletest runs suites named
  // DeathTest ahead of the others.
  D::SetPlatform(128);
  // The statement runs in a child process whose stderr alone is matched, hence the dup2 that sends
  // stdout there. An exit status keeps only the low eight bits, so -1018 arrives as 6.
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        D::GetPackageTask(150);
      },
      ::testing::ExitedWithCode(-1018 & 0xff), ::testing::HasSubstr("QZI1501E Bad package mapping initialization, 150."));
  // 23 falls in a gap of the package codes, between 22 and 26. The empty pattern accepts whatever
  // is printed, so just the status counts.
  EXPECT_EXIT(D::GetPackageName(23), ::testing::ExitedWithCode(-1017 & 0xff), "");
  EXPECT_EXIT(D::GetResponseReference(4711), ::testing::ExitedWithCode(-1019 & 0xff), "");
}

// The "PROD" values: one row a value, every product box of the install window reached, and of
// the two client values the recorded file writes the administration client's.
TEST(PackageTables, ResponseProductsAndTheValueRecordedForEachBox) {
  EXPECT_EQ(std::size(D::responseProduct), 12u);
  EXPECT_STREQ(D::responseProduct[0].value, "CLIENT_RUNTIME");
  EXPECT_EQ(D::responseProduct[0].box, Item::ProductClient);
  EXPECT_EQ(D::responseProduct[0].recorded, 0);
  EXPECT_STREQ(D::responseProduct[1].value, "CLIENT_ADMIN");
  EXPECT_EQ(D::responseProduct[1].box, Item::ProductClient);
  EXPECT_EQ(D::responseProduct[1].recorded, 1);
  EXPECT_STREQ(D::responseProduct[9].value, "GOVERNOR_SERVER");
  EXPECT_EQ(D::responseProduct[9].box, Item::ProductGovernorServer);
  EXPECT_STREQ(D::responseProduct[11].value, "DVK");
  EXPECT_EQ(D::responseProduct[11].box, Item::ProductDevKit);
  const std::set<TypePanelID> boxes{Item::ProductClient,          Item::ProductServerDesktop,
                                    Item::ProductGatewaySingle,   Item::ProductServerTeam,
                                    Item::ProductServerSite,      Item::ProductGatewayMulti,
                                    Item::ProductServerCluster,   Item::ProductLinkFileManager,
                                    Item::ProductGovernorServer,  Item::ProductGovernorAgent,
                                    Item::ProductDevKit};
  std::set<std::string> values;
  std::multiset<TypePanelID> recorded;
  for (const auto& row : D::responseProduct) {
    EXPECT_TRUE(values.insert(row.value).second) << row.value;
    EXPECT_TRUE(boxes.count(row.box)) << row.value;
    EXPECT_EQ(D::panelProperty[row.box].style, D::STYLE_CHECK_BOX) << row.value;
    if (row.recorded) recorded.insert(row.box);
  }
  // Each box is written back under one value, which selects it again.
  EXPECT_EQ(recorded, std::multiset<TypePanelID>(boxes.begin(), boxes.end()));
}
