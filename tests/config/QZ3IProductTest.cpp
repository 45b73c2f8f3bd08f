// Product packages: availability, selections, implied choices, task statuses, command lines and
// the log record of a command.
#include "config/QZ3IProduct.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "core/QZ3ITimer.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3ISelection.h"

using P = QZ3IProduct;

namespace {

// A clean run on Linux: no panel values, every task at 11; shell output goes to a private swap file.
class Product : public ::testing::Test {
 protected:
  void SetUp() override {
    P::SetPlatform(128);
    P::ClearPanelValue();
    P::ResetTaskProperty();
    P::SetPackageLists("", "");
    QZ3IShell::SetSwapFile(dir.Path("swap").c_str());
  }
  void TearDown() override {
    P::ClearPanelValue();
    P::ResetTaskProperty();
    P::SetPackageLists("", "");
    QZ3IShell::SetSwapFile("/tmp/.qz3inst.swap");
  }
  // Runs PrepareTasks with the trace on; answers the items it selected by implication, in order.
  std::vector<std::string> prepareTasksImplying() {
    ::setenv("QZ3ITRC", "1", 1);
    std::string file = dir.Path("trace");
    QZ3ITrace::Start(file.c_str());
    product.PrepareTasks();
    QZ3ITrace::Stop();
    ::unsetenv("QZ3ITRC");
    std::string trace = TempDir::Read(file);
    std::vector<std::string> items;
    const std::string label = "implied = (int) '";
    for (size_t at = 0; (at = trace.find(label, at)) != std::string::npos;) {
      at += label.size();
      items.push_back(trace.substr(at, trace.find('\'', at) - at));
    }
    return items;
  }

  TempDir dir;
  P product;
};

// Every package code of the visiting order.
std::vector<TypePackageCode> allPackages() {
  std::vector<TypePackageCode> codes;
  for (TypePackageCode code = P::GetPackageNext(0); code; code = P::GetPackageNext(code)) codes.push_back(code);
  return codes;
}

}  // namespace

TEST_F(Product, AvailabilityAndInstalledAnswerFromTheListings) {
  for (TypePackageCode code : allPackages()) {
    EXPECT_EQ(product.IsPackageAvailable(code), 0) << code;
    EXPECT_EQ(product.IsPackageInstalled(code), 0) << code;
  }

  P::SetPackageLists("qz3cliv61-6.1.0-60.i386.rpm\nqz3rte61-6.1.0-60.i386.rpm\n",
                     "qz3cliv61-6.1.0-60.i386\nxqz3jdbc61y\n");
  EXPECT_EQ(product.IsPackageAvailable(3), 1);  // server run-time
  EXPECT_EQ(product.IsPackageAvailable(1), 1);
  EXPECT_EQ(product.IsPackageAvailable(4), 0);  // database engine: not on the medium
  EXPECT_EQ(product.IsPackageInstalled(1), 1);
  EXPECT_EQ(product.IsPackageInstalled(2), 1);  // a plain substring, no word boundary
  EXPECT_EQ(product.IsPackageInstalled(3), 0);
  // English messages have no Linux name: never installed nor available, whatever is listed.
  EXPECT_EQ(product.IsPackageInstalled(34), 0);
  EXPECT_EQ(product.IsPackageAvailable(34), 0);
}

TEST_F(Product, InitializeListsTheInstallationSource) {
  P::SetCommitValue(12, (dir.Path("medium") + "/").c_str());
  ASSERT_EQ(::mkdir(dir.Path("medium").c_str(), 0755), 0);
  product.Initialize();
  for (TypePackageCode code : allPackages()) EXPECT_EQ(product.IsPackageAvailable(code), 0) << code;

  dir.Write("medium/qz3rte61-6.1.0-60.i386.rpm", "");
  product.Initialize();
  EXPECT_EQ(product.IsPackageAvailable(3), 1);
  EXPECT_EQ(product.IsPackageAvailable(1), 0);

  // A source that does not exist lists nothing but the error.
  P::SetCommitValue(12, (dir.Path("missing") + "/").c_str());
  product.Initialize();
  EXPECT_EQ(product.IsPackageAvailable(3), 0);
}

TEST_F(Product, PrepareSelectionSetsTheKindsOfDependantsTheSelectionAsksFor) {
  const std::vector<TypePanelID> required = {101, 103, 105, 107, 111, 109};
  const std::vector<TypePanelID> typical = {79, 81, 88, 86, 90, 92};
  const std::vector<TypePanelID> optional = {83};
  const struct {
    TypeSelection kind;
    const char *required, *typical, *optional;
  } cases[] = {
      {Selection::Typical, "YES", "YES", "NO"},
      {Selection::Required, "YES", "NO", "NO"},
      {Selection::All, "YES", "YES", "YES"},
      {Selection::Clear, "NO", "NO", "NO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    P::ClearPanelValue();
    product.PrepareSelection(21, c.kind);
    for (TypePanelID id : required) EXPECT_STREQ(product.GetApplyValue(id), c.required) << id;
    for (TypePanelID id : typical) EXPECT_STREQ(product.GetApplyValue(id), c.typical) << id;
    for (TypePanelID id : optional) EXPECT_STREQ(product.GetApplyValue(id), c.optional) << id;
    // The desktop server's marker follows its required selection.
    EXPECT_EQ(product.IsSelectedProduct(P::PRODUCT_SERVER_DESKTOP), c.kind != Selection::Clear);
  }

  // A disabled dependant keeps its value.
  P::ClearPanelValue();
  P::Disable(79);
  product.PrepareSelection(21, 3);
  P::Enable(79);
  EXPECT_STREQ(product.GetApplyValue(79), "");
  EXPECT_STREQ(product.GetApplyValue(81), "YES");
}

TEST_F(Product, IsSelectedProductTestsTheItemOfEachCode) {
  const struct {
    TypeProductCode code;
    TypePanelID item;  // selecting it makes the code hold (a product item for its marker)
    // clang-format off
  } cases[] = {
      {P::PRODUCT_CLIENT, 72},           {P::PRODUCT_DEVKIT, 46},  // 443 reads the kit's item
      {P::PRODUCT_SERVER_DESKTOP, 21},   {P::PRODUCT_GATEWAY_SINGLE, 24},
      {P::PRODUCT_SERVER_TEAM, 27},      {P::PRODUCT_SERVER_SITE, 30},
      {P::PRODUCT_GATEWAY_MULTI, 33},    {P::PRODUCT_SERVER_CLUSTER, 36},
      {P::PRODUCT_LINK_FILE_MANAGER, 39}, {P::PRODUCT_GOVERNOR_SERVER, 44},
      {P::PRODUCT_GOVERNOR_AGENT, 42},   {P::PRODUCT_SERVER_RUNTIME, 177},
      {P::PRODUCT_ANY_LIBRARY, 525},     {P::PRODUCT_ANY_LIBRARY, 567},
      {P::PRODUCT_ANY_MESSAGES, 447},    {P::PRODUCT_ANY_MESSAGES, 511},
      {P::PRODUCT_ANY_HELP, 569},        {P::PRODUCT_ANY_HELP, 595},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " item " << c.item);
    P::ClearPanelValue();
    EXPECT_EQ(product.IsSelectedProduct(c.code), 0);
    P::SelectCommitValue(c.item);
    EXPECT_EQ(product.IsSelectedProduct(c.code), 1);
  }

  // The library and help walks split item 53's languages between them.
  P::ClearPanelValue();
  P::SelectCommitValue(567);
  EXPECT_EQ(product.IsSelectedProduct(P::PRODUCT_ANY_HELP), 0);
  P::ClearPanelValue();
  P::SelectCommitValue(569);
  EXPECT_EQ(product.IsSelectedProduct(P::PRODUCT_ANY_LIBRARY), 0);

  P::ClearPanelValue();
  EXPECT_EQ(product.IsSelectedProduct(P::PRODUCT_NO_SERVER_RUNTIME), 1);
  P::SelectCommitValue(177);
  EXPECT_EQ(product.IsSelectedProduct(P::PRODUCT_NO_SERVER_RUNTIME), 0);
  for (TypeProductCode unknown : {0, 3, 32768, -2}) EXPECT_EQ(product.IsSelectedProduct(unknown), 0) << unknown;
}

TEST_F(Product, FrenchMessagesAloneImplyTheClientButNoUnicodeConversion) {
  P::SelectCommitValue(451);  // French messages, ISO 8859 (package 36, task 135)
  EXPECT_EQ(prepareTasksImplying(), (std::vector<std::string>{"72"}));
  EXPECT_EQ(product.IsSelected(72), 1);
  EXPECT_EQ(P::GetTaskStatus(100), 2);
  EXPECT_EQ(P::GetTaskStatus(135), 2);
  // Unicode conversion reads as a required part of the client, but nothing asks for it.
  EXPECT_EQ(P::GetTaskStatus(101), 11);
  EXPECT_EQ(product.IsSelected(62), 0);
  EXPECT_EQ(product.IsSelected(64), 0);
  EXPECT_EQ(product.IsSelected(525), 0);
  EXPECT_EQ(P::GetTaskStatus(103), 0);  // server run-time: unchanged
}

TEST_F(Product, EnglishHelpAloneImpliesClientControlCentreJdbcAndUnicodeInThatOrder) {
  P::SelectCommitValue(569);
  // Unicode conversion (74) comes with the client as its required part; JDBC needs it anyway.
  EXPECT_EQ(prepareTasksImplying(), (std::vector<std::string>{"72", "64", "62"}));
  for (TypePanelID id : {72, 64, 62, 74}) EXPECT_EQ(product.IsSelected(id), 1) << id;
  EXPECT_EQ(product.IsSelected(525), 0);
  // Client, Unicode conversion, JDBC, the control centre, the English help package and the help files.
  for (TypeTaskID task : {100, 101, 102, 110, 188, 1072}) EXPECT_EQ(P::GetTaskStatus(task), 2) << task;
  EXPECT_EQ(P::GetTaskStatus(1050), 0);
}

// The summary plans before the choices are committed: a package that the dialogs left unticked
// (their "NO" still to commit, here on every item of the control centre, of JDBC and Unicode
// conversion) is still brought in by what needs it.
TEST_F(Product, ImpliedPackagesPassOverTheDialogsUnticked) {
  P::SelectApplyValue(569);  // English help, ticked
  for (TypePanelID id : {64, 155, 426, 62, 74}) P::DeselectApplyValue(id);
  product.PrepareTasks();
  for (TypePanelID id : {72, 64, 62, 74}) EXPECT_EQ(product.IsSelected(id), 1) << id;
  for (TypeTaskID task : {100, 101, 102, 110, 188}) EXPECT_EQ(P::GetTaskStatus(task), 2) << task;
}

TEST_F(Product, PrepareTasksImpliesTheEnglishLibraryAndFollowsEveryItem) {
  P::SelectCommitValue(527);  // French HTML library
  product.PrepareTasks();
  EXPECT_EQ(product.IsSelected(525), 1);
  EXPECT_EQ(product.IsSelected(72), 1);
  for (TypeTaskID task : {100, 166, 167, 1050, 1051}) EXPECT_EQ(P::GetTaskStatus(task), 2) << task;

  // The server run-time brings Unicode conversion; a package installed before and now cleared
  // is removed; tasks past the package, documentation and link range stay as they were.
  P::ClearPanelValue();
  P::SetTaskStatus(1031, 2);
  P::SelectCommitValue(177);
  P::SelectDefaultValue(430);  // links, installed before
  P::DeselectCommitValue(430);
  product.PrepareTasks();
  EXPECT_EQ(product.IsSelected(74), 1);
  EXPECT_EQ(P::GetTaskStatus(101), 2);
  EXPECT_EQ(P::GetTaskStatus(103), 2);
  EXPECT_EQ(P::GetTaskStatus(1049), 4);
  EXPECT_EQ(P::GetTaskStatus(1031), 2);
  EXPECT_EQ(P::GetTaskStatus(1009), 11);
}

// Every library and help language asked for: each locale's HTML files are installed once, by
// the library's task; what this platform has no locale or package file for runs nothing.
TEST_F(Product, EveryDocumentationLanguageInstallsEachLocaleOnce) {
  P::SetCommitValue(12, "/cdrom/");
  for (TypePanelID id = 525; id <= 595; id += 2) P::SelectCommitValue(id);
  for (TypePanelID id : {64, 447, 449}) P::SelectCommitValue(id);  // the control centre; English and French messages
  product.PrepareTasks();
  product.PrepareCommands();

  for (TypeTaskID task = 1050; task <= 1056; ++task) {
    EXPECT_EQ(P::GetTaskStatus(task), 2) << task;
    EXPECT_EQ(product.IsUnavailable(task), 0) << task;
  }
  for (TypeTaskID task = 1072; task <= 1078; ++task) {  // each goes with the library of its locale
    EXPECT_EQ(P::GetTaskStatus(task), 11) << task;
    EXPECT_EQ(product.GetSharedTask(task), task - 22) << task;
    EXPECT_EQ(product.IsUnavailable(task), 0) << task;
    EXPECT_STREQ(P::GetCommand(task), "") << task;
  }
  for (TypeTaskID task : {1057, 1064, 1071, 1079, 1085}) {  // no locale on this platform
    EXPECT_EQ(P::GetTaskStatus(task), 11) << task;
    EXPECT_EQ(product.IsUnavailable(task), 1) << task;
    EXPECT_EQ(product.GetSharedTask(task), 0) << task;
  }
  std::vector<std::string> commands;
  for (TypeTaskID task = 1050; task <= 1085; ++task)
    if (*P::GetCommand(task)) commands.push_back(P::GetCommand(task));
  EXPECT_EQ(commands, (std::vector<std::string>{"/usr/ZALqz3/V6.1/doc/qz3insthtml en_US",
                                                "/usr/ZALqz3/V6.1/doc/qz3insthtml fr_FR",
                                                "/usr/ZALqz3/V6.1/doc/qz3insthtml de_DE",
                                                "/usr/ZALqz3/V6.1/doc/qz3insthtml es_ES",
                                                "/usr/ZALqz3/V6.1/doc/qz3insthtml it_IT",
                                                "/usr/ZALqz3/V6.1/doc/qz3insthtml pt_BR",
                                                "/usr/ZALqz3/V6.1/doc/qz3insthtml ja_JP.ujis"}));

  // Packages: English messages have no file here and are not available; the French ones are.
  EXPECT_EQ(P::GetTaskStatus(133), 11);
  EXPECT_EQ(product.IsUnavailable(133), 1);
  EXPECT_EQ(P::GetTaskStatus(100), 2);
  EXPECT_EQ(product.IsUnavailable(100), 0);
  EXPECT_EQ(product.IsUnavailable(1049), 0);

  // Help without its library installs its own files; nothing asked for is unavailable.
  P::ClearPanelValue();
  P::SelectCommitValue(569);
  product.PrepareTasks();
  EXPECT_EQ(P::GetTaskStatus(1072), 2);
  EXPECT_EQ(product.GetSharedTask(1072), 0);
  for (TypeTaskID task = 100; task != 1009; task = P::GetTaskNext(task)) EXPECT_EQ(product.IsUnavailable(task), 0) << task;
}

TEST_F(Product, PrepareCommandsFillsInEachTaskForItsStatus) {
  P::SetCommitValue(12, "/cdrom/");
  const struct {
    TypeTaskID task;
    TypeStatus status;
    const char* command;
  } cases[] = {
      {100, 2, "/bin/rpm -ivh /cdrom/qz3cliv61-6.1.0-60.i386.rpm"},
      {103, 2, "/bin/rpm -ivh /cdrom/qz3rte61-6.1.0-60.i386.rpm"},
      {100, 4, "/bin/rpm -ev --nodeps qz3cliv61-6.1.0-60"},
      {103, 10, "/bin/rpm -ev --nodeps qz3rte61-6.1.0-60"},
      {135, 2, "/bin/rpm -ivh /cdrom/qz3msfr61-6.1.0-60.i386.rpm"},
      {133, 2, ""},  // English messages: no package on this platform, nothing to run
      {100, 11, ""},
      {1050, 2, "/usr/ZALqz3/V6.1/doc/qz3insthtml en_US"},
      {1056, 2, "/usr/ZALqz3/V6.1/doc/qz3insthtml ja_JP.ujis"},
      {1071, 2, ""},  // Dutch: no locale here, nothing to run
      {1072, 2, "/usr/ZALqz3/V6.1/doc/qz3insthtml en_US"},
      {1078, 2, "/usr/ZALqz3/V6.1/doc/qz3insthtml ja_JP.ujis"},
      {1079, 2, ""},
      {1051, 4, "/bin/rm -rf /usr/ZALqz3/V6.1/doc/fr_FR/html"},
      {1085, 10, ""},  // not doc//html, where the tool puts files without a locale
      {1049, 2, "/usr/ZALqz3/V6.1/cfg/qz3ln"},
      {1049, 4, "/usr/ZALqz3/V6.1/cfg/qz3rmln"},
      {1049, 10, "/usr/ZALqz3/V6.1/cfg/qz3rmln"},
      {1049, 8, ""},  // a query is not this service's to prepare
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "task " << c.task << " status " << c.status);
    P::ResetTaskProperty();
    P::SetTaskStatus(c.task, c.status);
    product.PrepareCommands();
    EXPECT_STREQ(P::GetCommand(c.task), c.command);
  }

  // A task at status 0 keeps the command it had.
  P::ResetTaskProperty();
  P::SetTaskStatus(100, 2);
  product.PrepareCommands();
  P::SetTaskStatus(100, 0);
  P::SetCommitValue(12, "/mnt/");
  product.PrepareCommands();
  EXPECT_STREQ(P::GetCommand(100), "/bin/rpm -ivh /cdrom/qz3cliv61-6.1.0-60.i386.rpm");
}

namespace {

long long clockCalls = 0;
// Every reading is 125 seconds after the one before.
long long slowClock() { return 125'000 * clockCalls++; }

// The log record of one command, read back from a private log file.
class LoggedCommand : public Product {
 protected:
  void SetUp() override {
    Product::SetUp();
    P::SetStringCode("L_LOG_COMMAND", "Command:\n");
    P::SetStringCode("L_LOG_OUTPUT", "Output:\n");
    P::SetStringCode("L_LOG_TERMINATE_SUCCESS", "Success.\n");
    P::SetStringCode("L_LOG_TERMINATE_FAILURE", "Failure %d.\n");
    P::SetStringCode("L_LOG_TERMINATE_BY_USER", "Cancelled.\n");
    P::SetStringCode("L_LOG_ELAPSE_TIME", "Elapsed %s min %s s\n");
    QZ3ITimer::SetClock(&slowClock);
  }
  void TearDown() override {
    QZ3ITimer::SetClock(nullptr);
    Product::TearDown();
  }
  // Runs `command` with `type` through ExecuteLoggedCommand; answers the log's content.
  std::string run(const char* command, TypeExecution type, TypeMessageCode expected) {
    QZ3ILog log;
    log.SpoolOn(dir.Path("log").c_str());
    QZ3IShell shell;
    shell.Prepare(command);
    EXPECT_EQ(product.ExecuteLoggedCommand(shell, type, log), expected);
    EXPECT_EQ(P::IsRunning(), 0);
    EXPECT_STREQ(shell.GetExecuteCommand(), command);
    log.SpoolOff();
    return TempDir::Read(dir.Path("log"));
  }
  static std::string record(const std::string& command, const std::string& output, const std::string& outcome) {
    return "Command:\n\n" + command + "\n\nOutput:\n" + output + outcome + "Elapsed 2 min 5 s\n\n" +
           std::string(79, '=') + "\n\n";
  }
};

}  // namespace

TEST_F(LoggedCommand, RecordsCommandOutputOutcomeAndElapsedTime) {
  EXPECT_EQ(run("/bin/echo hello", 2, 2001), record("/bin/echo hello", "hello\n", "Success.\n"));
  EXPECT_EQ(run("(echo out; echo err >&2; exit 3)", 3, 2002),
            record("(echo out; echo err >&2; exit 3)", "out\nerr\n", "Failure 3.\n"));
  EXPECT_EQ(run("kill -9 $$", 3, 2003), record("kill -9 $$", "", "Cancelled.\n"));
}

TEST_F(LoggedCommand, APasswordShowsAsAsterisksInTheLogAndTrace) {
  ::setenv("QZ3ITRC", "1", 1);
  std::string trace = dir.Path("trace");
  QZ3ITrace::Start(trace.c_str());
  const char* command = "/bin/true register nwbindery user 'nw' password \\'s3cr3t\\'";
  std::string log = run(command, 2, 2001);
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");

  EXPECT_EQ(log, record("/bin/true register nwbindery user 'nw' password \\'********\\'", "", "Success.\n"));
  std::string traced = TempDir::Read(trace);
  EXPECT_NE(traced.find("password \\'********\\'"), std::string::npos);
  EXPECT_EQ(traced.find("s3cr3t"), std::string::npos);
}

namespace {

// Builds the empty package NAME-6.1.0-60.i386.rpm into `dir`/RPMS/i386/; answers that directory.
std::string buildPackage(const TempDir& dir, const std::string& name) {
  dir.Write(name + ".spec", "Name: " + name +
                                "\nVersion: 6.1.0\nRelease: 60\nSummary: test package\nLicense: none\n"
                                "AutoReqProv: no\n%description\ntest package\n%files\n");
  std::string command = "rpmbuild --define '_topdir " + dir.Path("top") + "' --target i386 -bb " +
                        dir.Path(name + ".spec") + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return dir.Path("top/RPMS/i386/");
}

}  // namespace

// The real package manager installs and removes a package from the medium, as the run does.
TEST_F(LoggedCommand, InSandboxThePackageOfTheClientInstallsAndIsRemoved) {
  const char* sandbox = std::getenv("QZ3_SANDBOX");
  if (!sandbox || std::string(sandbox) != "1") GTEST_SKIP() << "needs the sandbox (QZ3_SANDBOX=1)";
  if (std::system("rpm -q qz3cliv61-6.1.0-60 >/dev/null 2>&1") == 0) GTEST_SKIP() << "already installed";
  std::string medium = buildPackage(dir, "qz3cliv61");
  P::SetCommitValue(12, medium.c_str());
  product.Initialize();
  EXPECT_EQ(product.IsPackageAvailable(1), 1);
  EXPECT_EQ(product.IsPackageAvailable(3), 0);
  EXPECT_EQ(product.IsPackageInstalled(1), 0);

  P::SelectCommitValue(72);
  P::SelectCommitValue(177);  // the server run-time, whose file the medium lacks
  product.PrepareTasks();
  product.PrepareCommands();
  ASSERT_EQ(P::GetTaskStatus(100), 2);
  std::string log = run(P::GetCommand(100), 2, 2001);
  EXPECT_NE(log.find("/bin/rpm -ivh " + medium + "qz3cliv61-6.1.0-60.i386.rpm\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Success.\n"), std::string::npos) << log;
  EXPECT_EQ(std::system("rpm -q qz3cliv61-6.1.0-60 >/dev/null 2>&1"), 0);
  product.Initialize();
  EXPECT_EQ(product.IsPackageInstalled(1), 1);

  // A missing package file fails with rpm's own exit status in the record.
  ASSERT_EQ(P::GetTaskStatus(103), 2);
  log = run(P::GetCommand(103), 2, 2002);
  EXPECT_NE(log.find("Failure 1.\n"), std::string::npos) << log;

  // The clean-up's undo status removes it again.
  P::SetTaskStatus(100, 10);
  product.PrepareCommands();
  EXPECT_STREQ(P::GetCommand(100), "/bin/rpm -ev --nodeps qz3cliv61-6.1.0-60");
  run(P::GetCommand(100), 2, 2001);
  EXPECT_NE(std::system("rpm -q qz3cliv61-6.1.0-60 >/dev/null 2>&1"), 0);
}

TEST_F(Product, AProductIsOfferedByItsMarkFileAlone) {
  P::SetPackageLists("qz3cliv61-6.1.0-60.i386.rpm\nqz3prod.SERVER_SITE\nqz3prod.GOVERNOR_SERVERX\nxqz3prod.SERVER_CLUSTER\n", "");
  EXPECT_EQ(product.IsProductOffered(P::PRODUCT_SERVER_SITE), 1);
  EXPECT_EQ(product.IsProductOffered(P::PRODUCT_GOVERNOR_SERVER), 0);  // the whole line is the mark
  EXPECT_EQ(product.IsProductOffered(P::PRODUCT_SERVER_CLUSTER), 0);
  EXPECT_EQ(product.IsProductOffered(P::PRODUCT_LINK_FILE_MANAGER), 0);
  EXPECT_EQ(product.IsProductOffered(P::PRODUCT_CLIENT), 0);  // no mark names it
  P::SetPackageLists("qz3prod.LINK_FILE_MANAGER", "");
  EXPECT_EQ(product.IsProductOffered(P::PRODUCT_LINK_FILE_MANAGER), 1);  // the last line, without its end
}
