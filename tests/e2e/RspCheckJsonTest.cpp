// qz3rspcheck --json from end to end: each case checks a response file in a sandbox of its own,
// reads the document back with a JSON parser and holds its fields: the samples' plans, a faulty
// file's problems, what exists already and is kept; no password of the file shows anywhere in it.
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/RootCase.h"
#include "support/ToolRun.h"

namespace {

using nlohmann::json;

// An aggregate filled by position: a case can stop after holds and take the defaults of the last
// three fields, but one that needs args or path must write setup too, if only as "". A new field
// in the middle would shift the values of the table.
struct Case {
  const char* name;
  const char* rsp;  // the response file, or "@NAME" for samples/NAME.rsp
  int status;       // the check's exit status, also the document's
  // A plain function pointer, so the lambdas of the table must capture nothing; what they judge
  // comes from the document alone. An ASSERT that fails inside one returns from that lambda, not
  // from the test.
  void (*holds)(const json& document);
  // Runs after the response file has been put at path, with $medium and $rsp set for it. The
  // check's output is read as JSON, so whatever a setup prints has to be redirected or it would
  // land in front of the document.
  const char* setup = "";                  // shell run as root in the sandbox first
  // Goes into the script unquoted, so that "/root/team.rsp --json" reaches the check as two
  // arguments.
  const char* args = "--json";             // the check's arguments
  // A case with another path has to name it in args as well, and to compare the document's "file"
  // itself: the test body does so for the default path.
  const char* path = "/tmp/.qz3inst.rsp";  // where the file is put (root's, mode 0600)
};

// A set, so comparisons ignore the order of the list and count a repeated name once. An entry
// without a "name" makes at() throw, which fails the test.
std::set<std::string> Names(const json& list) {
  std::set<std::string> names;
  for (const json& entry : list) names.insert(entry.at("name").get<std::string>());
  return names;
}

// The result points into list, which must outlive it; callers pass parts of the parsed document,
// never a temporary. It is null when no entry has the name, hence the ASSERT_TRUE before each use.
const json* Find(const json& list, const std::string& name) {
  for (const json& entry : list)
    if (entry.at("name") == name) return &entry;
  return nullptr;
}

// Every sample's plan: no problem, something to do, and every list of the plan present.
void Planned(const json& d) {
  EXPECT_EQ(d.at("format"), 1);
  EXPECT_EQ(d.at("program"), "qz3rspcheck");
  EXPECT_EQ(d.at("version"), "6.1.0.60");
  // rfind with position 0 looks at the start alone: it gives 0 when the host name begins with the
  // prefix, whatever follows it, and npos otherwise.
  EXPECT_EQ(d.at("host").get<std::string>().rfind("qz3sandbox", 0), 0u) << d.at("host");
  EXPECT_TRUE(d.at("problems").empty()) << d.at("problems").dump();
  EXPECT_TRUE(d.at("not_checked").empty());
  EXPECT_TRUE(d.at("warnings").is_array());
  const json& plan = d.at("plan");
  // A failure here leaves Planned but not the lambda that called it, which goes on to read the
  // plan; at() on a plan that is null then throws, and the test fails either way.
  ASSERT_TRUE(plan.is_object());
  // at() throws on a missing key, so these loops test that each list is present, even when empty,
  // as well as its type.
  for (const char* list : {"install", "remove", "installed"}) EXPECT_TRUE(plan.at("packages").at(list).is_array());
  for (const char* list : {"groups", "users", "services", "objects", "settings"})
    EXPECT_TRUE(plan.at(list).is_array());
  EXPECT_GT(plan.at("tasks").get<int>(), 0);
  EXPECT_TRUE(Names(plan.at("packages").at("install")).count("qz3cliv61"));
}

const Case cases[] = {
    {"ClientSample", "@client", 0,
     [](const json& d) {
       Planned(d);
       const json& plan = d.at("plan");
       // The whole set is compared, so a package too many fails as a missing one does. The server
       // samples use count() instead and accept further packages.
       EXPECT_EQ(Names(plan.at("packages").at("install")),
                 (std::set<std::string>{"qz3cliv61", "qz3adts61", "qz3msde61", "qz3hten61", "qz3htde61"}));
       EXPECT_TRUE(plan.at("users").empty());
       EXPECT_TRUE(plan.at("objects").empty());
     }},
    {"TeamServerSample", "@server-team", 0,
     [](const json& d) {
       Planned(d);
       const json& plan = d.at("plan");
       EXPECT_TRUE(Names(plan.at("packages").at("install")).count("qz3rte61"));
       const json* owner = Find(plan.at("users"), "qz3inst1");
       ASSERT_TRUE(owner);
       // Compares the entire object: a field added to or dropped from a user's entry fails here.
       // The order of the fields does not matter, since json keeps an object's keys sorted.
       EXPECT_EQ(*owner, (json{{"name", "qz3inst1"},
                               {"uid", 2101},
                               {"group", "qz3iadm1"},
                               {"home", "/home/qz3inst1"},
                               {"object", "Instance"},
                               {"create", true}}));
       const json* group = Find(plan.at("groups"), "qz3iadm1");
       ASSERT_TRUE(group);
       EXPECT_EQ(group->at("gid"), 2101);
       EXPECT_EQ(group->at("create"), true);
       EXPECT_EQ(Names(plan.at("users")), (std::set<std::string>{"qz3inst1", "qz3fenc1", "qz3as1"}));
       // Has to be an ASSERT: operator[] on a const array does not check its index, so reading
       // entry 0 of an empty list would be undefined.
       ASSERT_EQ(plan.at("services").size(), 1u);
       EXPECT_EQ(plan.at("services")[0], (json{{"name", "qz3c_inst1"},
                                               {"port", 50010},
                                               {"protocol", "tcp"},
                                               {"use", "instance"},
                                               {"object", "Instance"},
                                               {"create", true}}));
       ASSERT_GE(plan.at("objects").size(), 1u);
       EXPECT_EQ(plan.at("objects")[0], (json{{"object", "Instance"},
                                              {"owner", "qz3inst1"},
                                              {"authentication", "SERVER"},
                                              {"exists", false},
                                              {"autostart", true},
                                              {"sample_database", true}}));
     }},
    {"SiteServerSampleWithSettings", "@server-site", 0,
     [](const json& d) {
       Planned(d);
       // Its fenced user is the instance owner: a warning, not a problem.
       ASSERT_EQ(d.at("warnings").size(), 1u) << d.at("warnings").dump();
       EXPECT_EQ(d.at("warnings")[0].at("id"), "QZI1750W");
       const json& settings = d.at("plan").at("settings");
       // Searches for an equal entry, so the position among the settings is free. The types count:
       // the value is the string "4", and a number 4 would not match.
       EXPECT_NE(
           std::find(
               settings.begin(), settings.end(),
               json{{"object", "Instance"}, {"kind", "configuration"}, {"name", "DIAGLEVEL"}, {"value", "4"}}),
           settings.end())
           << settings.dump();
       // The nullptr stands for a JSON null, so the entry must carry "object" with the value null;
       // an entry that leaves the key out is not equal.
       EXPECT_NE(
           std::find(settings.begin(), settings.end(),
                     json{{"object", nullptr}, {"kind", "global"}, {"name", "QZ3SYSTEM"}, {"value", "qz3site"}}),
           settings.end())
           << settings.dump();
     }},
    {"ClusteredServerSampleHasItsInterNodeService", "@server-cluster", 0,
     [](const json& d) {
       Planned(d);
       const json* node = Find(d.at("plan").at("services"), "QZ3_qz3inst1");
       ASSERT_TRUE(node);
       EXPECT_EQ(node->at("port"), 60010);
       EXPECT_EQ(node->at("use"), "inter-node");
     }},
    {"LinkFileManagerSample", "@link-file-manager", 0,
     [](const json& d) {
       Planned(d);
       EXPECT_TRUE(Names(d.at("plan").at("packages").at("install")).count("qz3fref61"));
     }},
    {"GovernorSample", "@governor", 0,
     [](const json& d) {
       Planned(d);
       EXPECT_TRUE(Names(d.at("plan").at("packages").at("install")).count("qz3xgva61"));
     }},
    // What exists is kept: an installed package and an existing owner with its group.
    {"ExistingOwnerAndPackageAreKept", "@server-team", 0,
     [](const json& d) {
       // Planned cannot be used in this case: it wants qz3cliv61 among the packages to install,
       // and here the setup has installed that package already.
       EXPECT_TRUE(d.at("problems").empty()) << d.at("problems").dump();
       const json& plan = d.at("plan");
       EXPECT_TRUE(Names(plan.at("packages").at("installed")).count("qz3cliv61")) << plan.at("packages").dump();
       EXPECT_FALSE(Names(plan.at("packages").at("install")).count("qz3cliv61"));
       const json* owner = Find(plan.at("users"), "qz3inst1");
       ASSERT_TRUE(owner);
       EXPECT_EQ(owner->at("create"), false);
       const json* group = Find(plan.at("groups"), "qz3iadm1");
       ASSERT_TRUE(group);
       EXPECT_EQ(group->at("create"), false);
     },
     "groupadd -g 2101 qz3iadm1 && useradd -u 2101 -g qz3iadm1 -m qz3inst1 && "
     "rpm -ivh --nodeps \"$medium\"/qz3cliv61-6.1.0-60.i386.rpm >/dev/null 2>&1"},
    // On a host where the team server is installed already: the objects exist, the owners are
    // refused as taken by them, and no service is planned without a name.
    {"InstalledHostShowsWhatExists", "@server-team", 1,
     [](const json& d) {
       // Collecting the identifiers in a set lets the same problem occur for several owners, while
       // a different identifier, or no problem at all, fails the comparison.
       std::set<std::string> ids;
       for (const json& p : d.at("problems")) ids.insert(p.at("id").get<std::string>());
       EXPECT_EQ(ids, std::set<std::string>{"QZI1657E"}) << d.at("problems").dump();
       const json& plan = d.at("plan");
       EXPECT_TRUE(Names(plan.at("packages").at("installed")).count("qz3rte61"));
       EXPECT_TRUE(plan.at("packages").at("install").empty());
       for (const json& o : plan.at("objects")) {
         if (o.at("object") == "Instance" || o.at("object") == "AdminServer") {
           EXPECT_EQ(o.at("exists"), true) << o.dump();
         }
       }
       for (const json& u : plan.at("users")) EXPECT_EQ(u.at("create"), false) << u.dump();
       for (const json& s : plan.at("services")) EXPECT_NE(s.at("name"), "") << s.dump();
     },
     "(cd \"$medium/install\" && ./qz3rspsetup >/dev/null 2>&1) && install -m 0600 \"$rsp\" /tmp/.qz3inst.rsp"},
    // Every problem with its line, keyword, identifier and what the rule accepts; passwords, the
    // refused one among them, show nowhere.
    {"FaultyFileListsEveryProblem",
     "PROD = SERVER_TEAM\nNO_SUCH_KEYWORD = 1\nQZ3.DIAGLEVEL = 9\nCOMP = NO_SUCH_COMPONENT\n"
     "INSTALL_SOURCE_PATH = /nonexistent/qz3\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\n"
     "QZ3.PASSWORD = Secret$pw9\nQZ3.SVCENAME = qz3c_inst1\nQZ3.PORT_NUMBER = 70000\nADMIN.USER_NAME = qz3inst1\n"
     "ADMIN.GROUP_NAME = qz3asgrp\nADMIN.PASSWORD = Hidden.pw9\n",
     1,
     [](const json& d) {
       // The last three fields are json so that one table can hold numbers, strings and null, and
       // compare each with the document by type and value.
       struct Expected {
         const char* id;
         json line, keyword, accepts;
       };
       const Expected expected[] = {
           {"QZI1262E", 2, "NO_SUCH_KEYWORD", nullptr},
           {"QZI1261E", 3, "QZ3.DIAGLEVEL", "a whole number from 0 to 4"},
           {"QZI1261E", 8, "QZ3.PASSWORD", "1 to 14 characters, without ' \" ` \\ $ ; & | < > or a line end"},
           {"QZI1261E", 10, "QZ3.PORT_NUMBER", "a whole number from 1024 to 65535"},
           {"QZI1261E", 4, "COMP", nullptr},
           {"QZI1657E", 6, "QZ3.USER_NAME", nullptr},
           {"QZI1541E", nullptr, nullptr, nullptr},
       };
       const json& problems = d.at("problems");
       // Stops the lambda on a different count, because the loop and the checks after it index
       // problems up to entry 6.
       ASSERT_EQ(problems.size(), std::size(expected)) << problems.dump(2);
       for (size_t i = 0; i < std::size(expected); ++i) {
         const json& p = problems[i];
         EXPECT_EQ(p.at("id"), expected[i].id) << i;
         EXPECT_EQ(p.at("text").get<std::string>().rfind(expected[i].id, 0), 0u) << p.dump();
         EXPECT_EQ(p.at("line"), expected[i].line) << p.dump();
         EXPECT_EQ(p.at("keyword"), expected[i].keyword) << p.dump();
         EXPECT_EQ(p.at("accepts"), expected[i].accepts) << p.dump();
       }
       // The collision names both owners' lines.
       EXPECT_EQ(problems[5].at("lines"), (json{{{"line", 6}, {"keyword", "QZ3.USER_NAME"}},
                                                {{"line", 11}, {"keyword", "ADMIN.USER_NAME"}}}));
       // This problem has neither line nor keyword, so its text must name the path that was looked
       // for.
       EXPECT_NE(problems[6].at("text").get<std::string>().find("/nonexistent/qz3/"), std::string::npos);
       // Problems in the values do not suppress the plan, unlike a file that is refused before it
       // is read.
       EXPECT_TRUE(d.at("plan").is_object());
     }},
    // An owner given its password and its hash: one problem naming both lines; a hash of a
    // legacy method: refused by its rule. Neither value, nor the password, shows.
    {"PasswordAndHashForOneOwnerAndALegacyHash",
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.PASSWORD = Both1.pw9\n"
     "QZ3.PASSWORD_HASH = "
     "$6$abcdefgh$OLMe92T3mY2y5nT/QzMPJUTtH966dybrn8SCc21F8ZZ7sANh4sDydjF.sBzJ.jcpbOiiF6IideVcelkRA/9Q..\n"
     "UDF.USER_NAME = qz3fenc1\nUDF.GROUP_NAME = qz3fadm1\nUDF.PASSWORD_HASH = "
     "$1$abcdefgh$SCqFgJqDoEilAS6LPJLjL.\n",
     1,
     [](const json& d) {
       const json& problems = d.at("problems");
       ASSERT_GE(problems.size(), 2u) << problems.dump(2);
       EXPECT_EQ(problems[0], (json{{"id", "QZI1261E"},
                                    {"text", "QZI1261E The response file gives an invalid value on this line"},
                                    {"line", 8},
                                    {"keyword", "UDF.PASSWORD_HASH"},
                                    {"lines", {{{"line", 8}, {"keyword", "UDF.PASSWORD_HASH"}}}},
                                    {"accepts",
                                     "a whole crypt(3) password hash of a method this system's "
                                     "libcrypt takes, such as $y$ or $6$"}}));
       EXPECT_EQ(problems[1].at("id"), "QZI1261E");
       EXPECT_EQ(problems[1].at("lines"), (json{{{"line", 4}, {"keyword", "QZ3.PASSWORD"}},
                                                {{"line", 5}, {"keyword", "QZ3.PASSWORD_HASH"}}}));
       EXPECT_EQ(problems[1].at("accepts"), "an owner's password or its password hash, not both");
       // The test body searches for each whole value; these two look for a piece of each hash, so
       // a shortened or split hash would be noticed too.
       EXPECT_EQ(d.dump().find("OLMe92T3mY2y5nT"), std::string::npos);
       EXPECT_EQ(d.dump().find("SCqFgJqDoEilAS6LPJLjL"), std::string::npos);
     }},
    // A file the run would not read is a problem of no line, and there is no plan.
    {"TheRunsFileOfAnotherOwnerHasNoPlan", "@client", 1,
     [](const json& d) {
       ASSERT_EQ(d.at("problems").size(), 1u);
       EXPECT_EQ(d.at("problems")[0].at("id"), "QZI1260E");
       EXPECT_NE(d.at("problems")[0].at("text").get<std::string>().find("not owned by root"), std::string::npos);
       EXPECT_EQ(d.at("problems")[0].at("line"), nullptr);
       // The key must be there with the value null: at() throws if "plan" is left out.
       EXPECT_EQ(d.at("plan"), nullptr);
     },
     "chown nobody /tmp/.qz3inst.rsp"},
    // The file by path, the option after it.
    {"FileByPathBeforeTheOption", "@server-team", 0,
     [](const json& d) {
       Planned(d);
       EXPECT_EQ(d.at("file"), "/root/team.rsp");
     },
     "", "/root/team.rsp --json", "/root/team.rsp"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Also used by the RspCheckOutput test further down: unnamed namespaces of one source file are the
// same namespace.
const std::string buildDir = QZ3_BUILD_DIR;

using RspCheckJson = RootCase<Case>;

TEST_P(RspCheckJson, Case) {
  const Case& c = GetParam();
  const std::string medium = SharedMedium(E2E_MEDIUM, "qz3rspcheck", buildDir);
  dir = FreshDirectory(std::string("json-") + c.name);
  std::string rsp = c.rsp;
  // "@client" becomes samples/client.rsp, c.rsp + 1 stepping over the @. From here rsp holds the
  // text itself, which the password search at the end needs for samples as well as for inline
  // files.
  if (rsp[0] == '@') {
    std::ifstream in(std::string(QZ3_SOURCE_DIR "/samples/") + (c.rsp + 1) + ".rsp");
    rsp.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the sandbox reads it.
  std::ofstream(dir + "/rsp") << rsp;
  // The document alone on standard output, then the status on a line of its own.
  const std::string script = "set -e; medium=" + Quoted(medium) + "; rsp=" + Quoted(dir + "/rsp") +
                             "; install -m 0600 -o root -g root \"$rsp\" " + Quoted(c.path) + "; " +
                             (*c.setup ? c.setup : ":") + "; cd \"$medium/install\"; status=0; ./qz3rspcheck " +
                             c.args + " 2>/dev/null || status=$?; echo; echo \"status $status\"";
  // The whole script is quoted into a single argument of bash -c. Inside it, "|| status=$?" keeps
  // set -e from ending the script when the check exits with 1, which several cases expect.
  ToolResult run = RunTool(ToolPath("sandbox") + " -- bash -c " + Quoted(script));
  // The last match is taken, in case the report contains such text itself. The bare echo in the
  // script guarantees the line break in front of "status", and a missing marker means that the
  // script ended early.
  size_t end = run.output.rfind("\nstatus ");
  ASSERT_NE(end, std::string::npos) << run.output;
  // 8 is the length of the marker: a line break, the six letters of "status" and a space. stoi
  // stops at the line break after the number.
  EXPECT_EQ(std::stoi(run.output.substr(end + 8)), c.status) << run.output;
  // With exceptions switched off, bad JSON gives a discarded value, so the next line can fail with
  // the full output. Anything printed around the document makes the parse fail too.
  json document = json::parse(run.output.substr(0, end), nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << run.output;
  EXPECT_EQ(document.at("exit_status"), c.status);
  // The std::string makes this a comparison of text; two const char pointers would be compared by
  // address.
  if (c.path == std::string("/tmp/.qz3inst.rsp")) {
    EXPECT_EQ(document.at("file"), c.path);
  }
  c.holds(document);
  // No value of a password keyword shows in the document.
  for (size_t at = 0; (at = rsp.find("PASSWORD", at)) != std::string::npos; ++at) {
    // "PASSWORD" also matches within PASSWORD_HASH, so hashes are searched for like passwords. If
    // the last line has no line break, eol is npos, which is greater than any eq, and substr stops
    // at the end of the text.
    size_t eq = rsp.find('=', at), eol = rsp.find('\n', at);
    // An = beyond the line's end belongs to a later keyword, as when a line merely mentions
    // PASSWORD.
    if (eq == std::string::npos || eq > eol) continue;
    std::string value = rsp.substr(eq + 1, eol - eq - 1);
    // Leaves the bare value: " abc  ## note" becomes " abc  " here, then "abc  " and "abc". For a
    // value of blanks the first erase removes everything, and the second gets npos + 1, which is
    // 0, and does nothing.
    value = value.substr(0, value.find("##"));
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    // An empty string is found in any text, so a keyword without a value would fail the test.
    if (!value.empty()) {
      EXPECT_EQ(run.output.find(value), std::string::npos) << "password " << value << " shown";
    }
  }
}

// The case's name becomes the end of the test's name, so it must be unique in the table and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, RspCheckJson, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace

namespace {

// A report that cannot be written (a full disk) is a failed check, said on standard error,
// as text and as JSON: a reader finding nothing never takes status 0 for a pass.
TEST(RspCheckOutput, ThatCannotBeWrittenFailsTheCheck) {
  // A plain TEST without the RootCase fixture, so it checks for root itself.
  if (geteuid() != 0) GTEST_SKIP() << "the sandbox needs root";
  const std::string medium = SharedMedium(E2E_MEDIUM, "qz3rspcheck", buildDir);
  for (const char* args : {"", "--json"}) {
    SCOPED_TRACE(args);
    // The first run, under set -e, shows that the file passes when the output can be written, so
    // the later status 1 comes from the output. In the second run the order of the redirections
    // matters: standard error is first joined to the captured output, then standard output alone
    // goes to /dev/full, where each write fails as on a full disk. The other way round, the
    // message would be lost as well.
    const std::string script = "set -e; install -m 0600 -o root -g root " +
                               Quoted(QZ3_SOURCE_DIR "/samples/server-team.rsp") + " /tmp/.qz3inst.rsp; cd " +
                               Quoted(medium + "/install") + "; ./qz3rspcheck " + args +
                               " >/dev/null; echo \"readable $?\"; status=0; ./qz3rspcheck " + args +
                               " 2>&1 >/dev/full || status=$?; echo \"full $status\"";
    ToolResult run = RunTool(ToolPath("sandbox") + " -- bash -c " + Quoted(script));
    EXPECT_NE(run.output.find("readable 0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("qz3rspcheck: the report could not be written to standard output\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("full 1\n"), std::string::npos) << run.output;
  }
}

}  // namespace
