// The product's tools through their contract: instances, servers, the qz3iexec lines and the failures.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
// GCC 12 warns of an uninitialised std::function inside <regex> when the sanitizers are on: a
// false alarm in the library's own code.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the carriers list against the source tree and the tool texts, then runs the installed
// tools as child processes and compares exit status and output. Carriers() and SourceOf() turn
// each row into a source path; the plain tests read those files, while the fixture copies them
// below kRelease, and its tests call Direct(), often with a line built by Exec(). Many table rows
// there rely on the state left by the rows before them, so their order matters. The fixture's
// tests are skipped unless QZ3_SANDBOX is 1.
const fs::path kRelease = "/usr/ZALqz3/V6.1";
const fs::path kRegistry = "/var/qz3/v61";

// One row of the list, each field kept as the text read. The mode is octal text that its users
// convert with base 8, and the package field may join several names with commas. A package of "-"
// goes with the install directory, a pairing that the first test enforces.
struct Carrier {
  std::string file, package, directory, mode, origin;
  // The packages that carry the file: the package field split at its commas.
  std::vector<std::string> Packages() const {
    std::vector<std::string> names;
    std::istringstream list(package);
    // "a,b" gives a and b, and a field without a comma gives itself. An empty field gives no names
    // at all, so the loops over packages would have nothing to check for that row.
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
  }
};

// Fields are split at white space, so none can hold a blank. A row with too few words is still
// returned, with its last fields empty, and the tests that use it then fail on them.
std::vector<Carrier> Carriers() {
  std::ifstream in(fs::path(QZ3_SOURCE_DIR) / "platform/product/carriers");
  std::vector<Carrier> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Carrier c;
    std::string extra;
    words >> c.file >> c.package >> c.directory >> c.mode >> c.origin;
    // A sixth word marks a malformed row. This is EXPECT and not ASSERT because ASSERT leaves with
    // a bare return, which does not compile in a function that returns a value.
    EXPECT_FALSE(words >> extra) << line;
    rows.push_back(c);
  }
  return rows;
}

// Every origin other than "build" resolves below the source tree. The function builds the path
// without looking at the disk; the first test checks that a file is there.
fs::path SourceOf(const Carrier& c) {
  return (c.origin == "build" ? fs::path(QZ3_BIN_DIR) : fs::path(QZ3_SOURCE_DIR) / "platform/product") / c.file;
}

// Returns the bytes unchanged. A file that cannot be opened gives "" just as an empty one does, so
// a comparison with "" says nothing about whether the file exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The checks use EXPECT so that one run reports all bad rows. The set of names built in the loop
// then serves two checks in the other direction: that the needed tools are in the list, and that
// the files on disk are.
TEST(ProductCarriers, NameEveryToolOnceInAProductPackageAndNoneWritableByOthers) {
  const std::set<std::string> packages = {"-",        "qz3rte61",  "qz3mgs61",  "qz3fref61", "qz3xgva61",
                                          "qz3xgvs61", "qz3smpl61", "qz3cliv61"};
  const std::set<std::string> directories = {"install", "instance", "bin", "lib", "doc", "cfg"};
  std::set<std::string> files;
  for (const Carrier& c : Carriers()) {
    EXPECT_TRUE(files.insert(c.file).second) << c.file << " listed twice";
    for (const std::string& package : c.Packages()) EXPECT_TRUE(packages.count(package)) << c.file << ": " << package;
    EXPECT_TRUE(directories.count(c.directory)) << c.file << ": " << c.directory;
    EXPECT_TRUE(c.origin == "product" || c.origin == "build") << c.file;
    // The text "755" becomes octal 0755, and 0755 & 022 is 0; "775" would leave 020 and fail. A
    // mode that is not a number makes stoul throw, which also fails the test.
    const unsigned long mode = std::stoul(c.mode, nullptr, 8);
    EXPECT_EQ(mode & 022, 0u) << c.file << " writable by group or others";
    // Rows of origin "build" point into QZ3_BIN_DIR, so the tools must be built before this test
    // runs.
    EXPECT_TRUE(fs::is_regular_file(SourceOf(c))) << SourceOf(c);
    // Compares two truth values, so it fails both for a "-" row outside install and for a packaged
    // file inside it.
    EXPECT_EQ(c.package == "-", c.directory == "install") << c.file;
  }
  // Every tool that the installer's command lines call is carried.
  for (const char* tool : {"qz3icrt", "qz3idrop", "qz3ilist", "qz3iset", "mgsicrt", "mgsilist", "mgsidrop",
                           "rvktcrt", "rvktlist", "rvktdrop", "xgvcrt", "xgvdrop", "xgvlist", "qz3insthtml", "qz3ln",
                           "qz3rmln", "qz3iexec", "qz3start", "qz3stop", "qz3admin", "rvkt", "qz3sampl", "qz3set",
                           "xgvsetup", "qz3"})
    EXPECT_TRUE(files.count(tool)) << tool;
  // Every script beside the list is in it.
  for (const auto& entry : fs::directory_iterator(fs::path(QZ3_SOURCE_DIR) / "platform/product")) {
    const std::string name = entry.path().filename();
    // The list itself, the build script and C sources need no row. Any other file added to the
    // directory fails here until it gets one.
    if (name == "carriers" || name == "CMakeLists.txt" || entry.path().extension() == ".c") continue;
    EXPECT_TRUE(files.count(name)) << name << " is not in carriers";
  }
}

// A tool's package carries every file of the release directory that the tool sources: the
// tools of a package run with no other package installed beside it (the query governor's
// packages on a medium without the client package).
TEST(ProductCarriers, EachPackageCarriesWhatItsToolsSource) {
  const std::vector<Carrier> carriers = Carriers();
  // Keyed by the full installed path because that is how the scripts write it after the dot, so a
  // sourced name can be looked up as it stands.
  std::map<std::string, std::set<std::string>> carried;  // "/usr/ZALqz3/V6.1/DIR/FILE" -> packages
  for (const Carrier& c : carriers)
    for (const std::string& package : c.Packages())
      carried[(kRelease / c.directory / c.file).string()].insert(package);
  // Counts the matched lines, so that the test cannot pass merely because the scan below
  // recognised nothing.
  int sourcing = 0;
  for (const Carrier& c : carriers) {
    // Only files taken from the product directory are scanned, and a "-" row names no package
    // whose contents could be incomplete.
    if (c.origin != "product" || c.package == "-") continue;
    std::istringstream lines(ReadFile(SourceOf(c)));
    for (std::string line; std::getline(lines, line);) {
      // A line ". FILE" whose FILE lies in the release directory.
      std::istringstream words(line);
      std::string dot, file;
      // Extraction skips leading blanks, so an indented line inside a condition counts too. The
      // slash after the release path keeps a sibling such as /usr/ZALqz3/V6.10/x from matching. A
      // path written with a shell variable does not match and is passed over.
      if (!(words >> dot >> file) || dot != "." || file.rfind(kRelease.string() + "/", 0) != 0) continue;
      ++sourcing;
      // A tool in two packages needs the sourced file in both of them. For a path that no row
      // installs, the lookup creates an empty set, so the count is 0 and the check fails.
      for (const std::string& package : c.Packages())
        EXPECT_TRUE(carried[file].count(package)) << c.file << " sources " << file << ", which " << package
                                                  << " does not carry";
    }
  }
  // The governor's tools and the instance tools are among them.
  EXPECT_GE(sourcing, 20);
}

// The wide pattern collects candidates and the narrow one accepts them, so an identifier with a
// foreign prefix, such as ABC1234N, is reported instead of being overlooked.
TEST(ProductMessages, EveryIdentifierIsTheToolsOwnFormAndNamesOneMessage) {
  // Anything shaped like a message identifier: letters, then four digits and a letter.
  const std::regex shaped(R"(\b[A-Z][A-Z0-9]{1,4}[0-9]{4}[A-Z]\b)");
  const std::regex own(R"(QZT[0-9]{4}[IWE])");
  std::map<std::string, std::string> seen;  // identifier -> the tool that prints it
  // Walks the directory and not the carriers list, so the list, the build script and C sources are
  // searched as well.
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(QZ3_SOURCE_DIR) / "platform/product")) {
    const std::string text = ReadFile(e.path()), tool = e.path().filename().string();
    // The iterators and matches point into text, which therefore has to stay a named variable for
    // the whole loop.
    for (auto m = std::sregex_iterator(text.begin(), text.end(), shaped); m != std::sregex_iterator(); ++m) {
      const std::string id = m->str();
      EXPECT_TRUE(std::regex_match(id, own)) << tool << " prints " << id;
      // emplace keeps an entry that is already there: fresh is then false and at refers to the
      // tool seen first, so the message names both places. A second mention within one tool fails
      // too, even in a comment of the script.
      auto [at, fresh] = seen.emplace(id, tool);
      EXPECT_TRUE(fresh) << id << " in " << tool << ", and in " << at->second;
    }
  }
  // A lower bound, so that a pattern or path that stops matching shows as a failure instead of an
  // empty success.
  EXPECT_GE(seen.size(), 80u);
}

// The status is the exit code, 128 plus the signal number for a killed child, or -1 when no pipe
// could be made. The child itself ends with 126 when it cannot change directory or identity, and
// with 127 when the program cannot be executed.
struct Result {
  int status;
  std::string output;
};

// Runs a command line the way the installer runs its direct commands: split at single blanks,
// no shell, in the medium's install directory, standard output and error together.
Result Direct(const std::string& line, uid_t as = 0) {
  std::vector<std::string> words;
  std::string::size_type start = 0;
  // Two blanks in a row, or one at the end, produce an empty word that is kept: "tool " becomes
  // the program and one empty argument. Quotes and backslashes pass through untouched, since no
  // shell sees them here.
  for (std::string::size_type blank; (blank = line.find(' ', start)) != std::string::npos; start = blank + 1)
    words.push_back(line.substr(start, blank - start));
  words.push_back(line.substr(start));
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {-1, "pipe"};
  const pid_t child = fork();
  if (child == 0) {
    // Both streams share one pipe, so a table row can look for its text without knowing which
    // stream the tool writes it to.
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    // Lines that start with "./qz3iexec" resolve from this directory.
    if (chdir((kRelease / "install").c_str()) != 0) _exit(126);
    // The group has to change first: once setuid has given up root, setgid would be refused.
    if (as != 0 && (setgid(as) != 0 || setuid(as) != 0)) _exit(126);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // execvp finds the end of the arguments by this null pointer. The others point into the
    // strings of words, which stay untouched until the exec.
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if execvp fails. _exit leaves at once, so the copy of the test process neither
    // flushes the buffers it inherited nor goes on to run tests.
    _exit(127);
  }
  // The parent has to close its own write end, or the read loop below would never see the end of
  // the output.
  close(pipeFds[1]);
  std::string output;
  char buffer[4096];
  // Drains the pipe before waitpid; the other way round, a child with more output than the pipe
  // holds would block while the parent waits for it. The loop ends when the last writer closes, so
  // a listener started by a tool must not keep this output open.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by signal 9 gives 137, the number a shell would report.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

// R("instance/qz3ilist") gives /usr/ZALqz3/V6.1/instance/qz3ilist. The argument must be relative,
// because joining a path with an absolute one drops the left side.
std::string R(const std::string& tool) { return (kRelease / tool).string(); }

// The reply of a listener on a local TCP port, or "" when nothing listens.
std::string Greeting(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  // Waits in one read for the listener to write or close. A listener that closes without a word
  // gives "" as well.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    char buffer[128];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) reply.assign(buffer, n);
  }
  close(fd);
  return reply;
}

// Everything below changes accounts, /etc/services, /usr/ZALqz3 and /var/qz3: sandbox only.
class ProductTools : public ::testing::Test {
 protected:
  // The tests share the machine's accounts and registries, so they run one at a time; each
  // installs the tools as their packages would and makes the accounts it needs.
  void SetUp() override {
    const char* sandbox = std::getenv("QZ3_SANDBOX");
    // Skipping returns from SetUp before anything is changed, and the lock stays at -1 for
    // TearDown.
    if (sandbox == nullptr || std::string(sandbox) != "1")
      GTEST_SKIP() << "changes the system: runs in the sandbox only (QZ3_SANDBOX=1)";
    // flock belongs to the open file, which a forked child shares. O_CLOEXEC closes it when a tool
    // is executed; otherwise a listener left running would go on holding the lock after TearDown.
    lock = open("/tmp/.qz3-product-tools.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    // Waits until another test process lets go, which makes tests started in parallel take turns.
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    for (const Carrier& c : Carriers()) {
      const fs::path to = kRelease / c.directory / c.file;
      fs::create_directories(to.parent_path());
      // Overwrites the copies of an earlier test, so the tools under test are the current ones.
      fs::copy_file(SourceOf(c), to, fs::copy_options::overwrite_existing);
      // chmod follows the copy because copy_file brings the source's own permissions, and because
      // the umask does not affect it: the result is exactly the listed mode.
      ASSERT_EQ(chmod(to.c_str(), static_cast<mode_t>(std::stoul(c.mode, nullptr, 8))), 0);
    }
    // Accounts are made only when getent does not find them, and they are left in place, so later
    // tests and later runs reuse them.
    for (const char* user : {"qzinst1", "qzfenc1", "qzadm1", "qzrvkt1", "qzgov1", "qzplain"})
      if (Direct(std::string("getent passwd ") + user).status != 0) {
        ASSERT_EQ(Direct(std::string("useradd -m -s /bin/bash ") + user).status, 0) << user;
      }
    // The first service name stands for both lines, which are therefore appended only once. The
    // tests rely on them: port 50600 is where the instance has to answer, and qz3c_tlv is the
    // service given to the governors.
    if (ReadFile("/etc/services").find("qz3c_qzinst1") == std::string::npos)
      std::ofstream("/etc/services", std::ios::app) << "qz3c_qzinst1\t50600/tcp\nqz3c_tlv\t50610/tcp\n";
  }
  void TearDown() override {
    // Closing the descriptor releases the lock. TearDown also runs after a skipped SetUp, where
    // there is nothing to close.
    if (lock >= 0) close(lock);
  }
  int lock = -1;

  // Exec("qzinst1", "pwd") gives "./qz3iexec qzinst1 . sqllib/qz3profile; pwd". Direct() passes
  // the part after the owner as separate words, and the owner's shell has to put the semicolons
  // back to use. The profile path is relative to the owner's home, so the instance must exist
  // first.
  static std::string Exec(const std::string& owner, const std::string& line) {
    return "./qz3iexec " + owner + " . sqllib/qz3profile; " + line;
  }
};

TEST_F(ProductTools, InstanceIsCreatedListedSetAndDropped) {
  // Kept in a variable because the first row of the table repeats it and must be refused.
  const std::string create = R("instance/qz3icrt") + " -a SERVER_ENCRYPT -u qzfenc1 qzinst1";
  Result r = Direct(create);
  // ASSERT, since everything after this needs the instance.
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(ReadFile(kRegistry / "profiles.reg"), "qzinst1\n");
  EXPECT_EQ(Direct(R("instance/qz3ilist")).output, "qzinst1\n");
  EXPECT_EQ(ReadFile("/home/qzinst1/sqllib/dbm.cfg"), "AUTHENTICATION=SERVER_ENCRYPT\n");
  EXPECT_EQ(ReadFile("/home/qzinst1/sqllib/fenced"), "qzfenc1\n");
  struct stat st{};
  ASSERT_EQ(stat("/home/qzinst1/sqllib/qz3profile", &st), 0);
  // When id prints the same number, the owner is compared with itself and passes; otherwise it is
  // compared with 0 and fails. A file left to root could slip through here, and the next check
  // catches it.
  EXPECT_EQ(st.st_uid, Direct("id -u qzinst1").output == std::to_string(st.st_uid) + "\n" ? st.st_uid : 0u);
  EXPECT_NE(st.st_uid, 0u) << "the owner's files are the owner's";

  // Rows run in order, and those that read a variable depend on the row that set it. An empty
  // output matches any text, so such a row checks the status alone.
  struct Case {
    std::string line;
    int status;
    std::string output;  // a part of the output
  } cases[] = {
      {create, 1, "exists already"},
      {R("instance/qz3icrt") + " -a SERVER -u qzfenc1 nosuchuser", 1, "user nosuchuser does not exist"},
      {R("instance/qz3icrt") + " -a SERVER -u nosuchuser qzplain", 1, "user nosuchuser does not exist"},
      {R("instance/qz3icrt") + " -a WHATEVER -u qzfenc1 qzplain", 1, "invalid authentication"},
      {R("instance/qz3icrt") + " -a SERVER -u qzfenc1 root", 1, "must not be root"},
      {R("instance/qz3icrt") + " qzplain", 2, "usage"},
      {R("instance/qz3iset") + " -i qzinst1 QZ3COMM=tcpip", 0, ""},
      {R("instance/qz3iset") + " -i qzinst1 QZ3COMM", 0, "tcpip\n"},
      {R("instance/qz3iset") + " QZ3AUTOSTART=TRUE -i qzinst1", 0, ""},
      {R("instance/qz3iset") + " -i qzinst1 QZ3_HASH_JOIN=ON", 0, ""},
      {R("instance/qz3iset") + " -i qzinst1 QZ3_HASH_JOIN", 0, "ON\n"},
      {R("instance/qz3iset") + " -i qzinst1 QZ3BIDI", 1, "not set"},
      {R("instance/qz3iset") + " -i qzinst1 NOSUCHVAR=1", 1, "unknown variable NOSUCHVAR"},
      {R("instance/qz3iset") + " -i qzplain QZ3COMM=tcpip", 1, "not an instance owner"},
      {R("instance/qz3iset") + " -i nosuchuser QZ3COMM=tcpip", 1, "does not exist"},
      {R("instance/qz3iset") + " -g QZ3SYSTEM=box", 0, ""},
      {R("instance/qz3iset") + " -g QZ3SYSTEM", 0, "box\n"},
      {R("instance/qz3iset") + " -g QZ3NOPE=1", 1, "unknown variable"},
      {R("instance/qz3iset") + " -g QZ3SYSTEM=two\nQZ3COMM=lines", 1, "one line"},
  };
  for (const Case& c : cases) {
    r = Direct(c.line);
    EXPECT_EQ(r.status, c.status) << c.line << "\n" << r.output;
    EXPECT_NE(r.output.find(c.output), std::string::npos) << c.line << "\n" << r.output;
  }
  // Proves that the refused rows left nothing behind: only the three accepted variables appear, in
  // the order they were set. The second was given with the -i option last, so the position of the
  // option does not matter.
  EXPECT_EQ(ReadFile("/home/qzinst1/sqllib/profile.env"), "QZ3COMM=tcpip\nQZ3AUTOSTART=TRUE\nQZ3_HASH_JOIN=ON\n");
  EXPECT_EQ(ReadFile(kRegistry / "default.env"), "QZ3SYSTEM=box\n");
  r = Direct(R("instance/qz3iset") + " -g QZ3SYSTEM=");
  EXPECT_EQ(ReadFile(kRegistry / "default.env"), "") << "an empty value removes the variable";

  r = Direct(R("instance/qz3idrop") + " qzinst1");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(fs::exists("/home/qzinst1/sqllib"));
  EXPECT_EQ(Direct(R("instance/qz3ilist")).output, "");
  // Allows an empty registry or one lone line end after the last name is gone.
  EXPECT_LE(fs::file_size(kRegistry / "profiles.reg"), 1u);
  r = Direct(R("instance/qz3idrop") + " qzinst1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("does not exist"), std::string::npos) << r.output;
}

TEST_F(ProductTools, ExecLinesRunAsTheOwnerAndRecordTheirEffects) {
  ASSERT_EQ(Direct(R("instance/qz3icrt") + " -a SERVER -u qzfenc1 qzinst1").status, 0);
  // One continuous session, so rows cannot be moved freely. The status is that of the last command
  // in a line: "qz3stop; qz3start" gives 0 although the instance was not running yet, and a line
  // that begins with a refused qz3start goes on to its later commands.
  struct Case {
    std::string line;
    int status;
    std::string output;
    // clang-format off
  } cases[] = {
      {Exec("qzinst1", "id -un"), 0, "qzinst1\n"},
      {Exec("qzinst1", "pwd"), 0, "/home/qzinst1\n"},
      {Exec("qzinst1", "echo $QZ3INSTANCE"), 0, "qzinst1\n"},
      {Exec("qzinst1", "qz3 update dbm cfg using svcename qz3c_qzinst1; qz3set -i qzinst1 qz3comm=tcpip; qz3 terminate"), 0,
       "QZT1132I The connection of this shell is ended."},
      {Exec("qzinst1", "qz3 update dbm cfg using DIAGLEVEL '4' MAXAGENTS \\\"\\\"; qz3 terminate"), 0, ""},
      {Exec("qzinst1", "qz3 update dbm cfg using NOSUCHPARAM 1"), 4, "QZT1103E \"NOSUCHPARAM\" is not a configuration parameter"},
      {Exec("qzinst1", "qz3 update dbm cfg using fileserver 'FS1' objectname 'OBJ1' ipx_socket '879E'; qz3set -i qzinst1 qz3comm=tcpip,ipxspx; qz3 terminate"), 0, ""},
      {Exec("qzinst1", "qz3 get dbm cfg |grep IPX; qz3 terminate"), 0,
       "IPX/SPX file server                      (FILESERVER) = FS1\n"
       " IPX/SPX object name                      (OBJECTNAME) = OBJ1\n"
       " IPX/SPX socket                           (IPX_SOCKET) = 879E\n"},
      {Exec("qzinst1", "qz3 register nwbindery user 'nwu' password \\'secret\\'; qz3 terminate"), 0, ""},
      {Exec("qzinst1", "qz3 register nwbindery user 'nwu' password \\'secret\\'"), 4, "QZT1112E OBJ1 is registered on FS1 already."},
      {Exec("qzinst1", "qz3 connect to SAMPLE"), 4, "QZT1125E The instance qzinst1 is not started"},
      {Exec("qzinst1", "qz3stop; qz3start"), 0, "QZT1200I The instance qzinst1 is started."},
      {Exec("qzinst1", "qz3start"), 1, "QZT1201W The instance qzinst1 is already started."},
      {Exec("qzinst1", "qz3sampl"), 0, "QZT1602I The sample database SAMPLE is created"},
      {Exec("qzinst1", "qz3sampl"), 1, "QZT1601E The instance qzinst1 has the database SAMPLE already."},
      {Exec("qzinst1", "qz3 connect to sample; qz3 \"select tabname from syscat.tables where tabschema = 'QZINST1'\"; qz3 terminate"), 0, "STOCK"},
      {Exec("qzinst1", "qz3start; qz3 connect to sample; qz3 \"select tabname from syscat.tables where tabschema = 'TLV'\""), 1, "Tables selected: 0\n\nQZT1123W The statement selected no tables.\n"},
      {Exec("qzinst1", "qz3 \"select tabname from syscat.tables\""), 4, "QZT1122E No database is connected"},
      {Exec("qzinst1", "qz3 connect to NODB"), 4, "QZT1126E The instance qzinst1 has no database \"NODB\"."},
      {Exec("qzinst1", "qz3 frobnicate"), 4, "QZT1100E \"frobnicate\" is not a command of the command processor."},
  };
  // clang-format on
  for (const Case& c : cases) {
    Result r = Direct(c.line);
    EXPECT_EQ(r.status, c.status) << c.line << "\n" << r.output;
    EXPECT_NE(r.output.find(c.output), std::string::npos) << c.line << "\n" << r.output;
  }
  // Exactly one line, because the second registration in the table was refused.
  EXPECT_EQ(ReadFile("/home/qzinst1/sqllib/nwbindery"), "nwu FS1 OBJ1\n");
  // The password given to the register command must not end up in the configuration.
  EXPECT_EQ(ReadFile("/home/qzinst1/sqllib/dbm.cfg").find("secret"), std::string::npos);
  EXPECT_NE(ReadFile("/home/qzinst1/sqllib/dbm.cfg").find("DIAGLEVEL=4\n"), std::string::npos);
  EXPECT_NE(ReadFile("/home/qzinst1/sqllib/profile.env").find("QZ3COMM=tcpip,ipxspx\n"), std::string::npos);
  // Ties three steps together: a row above sets svcename to qz3c_qzinst1, SetUp lists that service
  // at 50600, and qz3start has to listen there.
  EXPECT_EQ(Greeting(50600), "QZ3 6.1 instance qzinst1\n") << "the instance listens on its service's port";

  Result r = Direct(R("instance/qz3idrop") + " qzinst1");
  EXPECT_EQ(r.status, 1) << "an active instance is not dropped";
  EXPECT_NE(r.output.find("active"), std::string::npos) << r.output;
  // The instance has to be stopped before the drop below can succeed. The status checked is that
  // of qz3stop, the last command.
  r = Direct(Exec("qzinst1", "qz3 deregister nwbindery user 'nwu' password \\'secret\\'; qz3stop"));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Greeting(50600), "") << "qz3stop ends the listener";
  EXPECT_EQ(Direct(Exec("qzinst1", "qz3stop")).status, 1);
  // Also clears up: the accounts are shared, so an instance left here would make the next test's
  // create command fail.
  EXPECT_EQ(Direct(R("instance/qz3idrop") + " qzinst1").status, 0);
}

TEST_F(ProductTools, ExecRefusesCallersOtherThanRootAndUnknownUsers) {
  // An as of 0 keeps the identity of the test process, while another number is used as both group
  // and user. The first two rows run the same line and differ only in the caller. The last row
  // shows that the command's own exit status comes through unchanged.
  struct Case {
    std::string line;
    uid_t as;
    int status;
    std::string output;
  } cases[] = {
      {"./qz3iexec qzplain id -un", 0, 0, "qzplain\n"},
      {"./qz3iexec qzplain id -un", 65534, 1, "must be run by root"},
      {"./qz3iexec nosuchuser id -un", 0, 1, "user nosuchuser does not exist"},
      {"./qz3iexec -c id", 0, 1, "invalid user name"},
      {"./qz3iexec qzplain", 0, 2, "usage"},
      {"./qz3iexec qzplain exit 3", 0, 3, ""},
  };
  for (const Case& c : cases) {
    Result r = Direct(c.line, c.as);
    EXPECT_EQ(r.status, c.status) << c.line << "\n" << r.output;
    EXPECT_NE(r.output.find(c.output), std::string::npos) << c.line << "\n" << r.output;
  }
}

TEST_F(ProductTools, ServersGovernorsDocumentationAndLinks) {
  // Each kind of server is created, refused a duplicate, used and dropped, so the lists are empty
  // again at the end. The status of xgvlist follows the servers, not the text: it is 1 with only
  // an agent listed and 0 once qzinst1 is listed as a server.
  struct Case {
    std::string line;
    int status;
    std::string output;
    // clang-format off
  } cases[] = {
      {R("instance/mgsilist"), 1, ""},
      {R("instance/mgsicrt") + " qzadm1", 0, ""},
      {R("instance/mgsilist"), 0, "qzadm1\n"},
      {R("instance/mgsicrt") + " qzplain", 1, "exists already"},
      {Exec("qzadm1", "qz3admin start"), 0, "QZT1303I The administration server qzadm1 is started."},
      {Exec("qzadm1", "qz3 update admin cfg using fileserver 'FS1' objectname 'ADM1' ; qz3set -i qzadm1 qz3comm=tcpip,ipxspx; qz3 terminate"), 0, ""},
      {Exec("qzadm1", "qz3 update admin cfg using MAXAGENTS 5"), 4, "QZT1103E \"MAXAGENTS\" is not a configuration parameter"},
      {R("instance/mgsidrop") + " qzadm1", 1, "active"},
      {Exec("qzadm1", "qz3admin stop"), 0, "QZT1305I The administration server qzadm1 is stopped."},
      {R("instance/mgsidrop") + " qzplain", 1, "not the administration server"},
      {R("instance/mgsidrop") + " qzadm1", 0, ""},
      {R("instance/mgsilist"), 1, ""},

      {R("instance/rvktlist"), 1, ""},
      {R("instance/rvktcrt") + " -p 50620 qzrvkt1", 0, ""},
      {R("instance/rvktcrt") + " -p 50621 qzplain", 1, "exists already"},
      {R("instance/rvktcrt") + " -p 70000 qzplain", 1, "invalid port"},
      {R("instance/rvktlist"), 0, "qzrvkt1\n"},
      {Exec("qzrvkt1", "rvkt start"), 1, "not set up"},
      {Exec("qzrvkt1", "rvkt setup"), 0, ""},
      {Exec("qzrvkt1", "rvkt start"), 0, "port 50620"},
      {R("instance/rvktdrop") + " qzrvkt1", 1, "active"},
      {Exec("qzrvkt1", "rvkt stop"), 0, ""},
      {R("instance/rvktdrop") + " qzrvkt1", 0, ""},

      {R("instance/xgvlist"), 1, ""},
      {R("instance/xgvcrt") + " -a -p qz3c_tlv qzgov1", 0, ""},
      {R("instance/xgvlist"), 1, "qzgov1 agent qz3c_tlv\n"},
      {R("instance/xgvcrt") + " -a -p qz3c_tlv qzgov1", 1, "exists already"},
      {R("instance/xgvcrt") + " -a -p nosuchservice qzgov1", 1, "not in the services database"},
      {R("instance/xgvcrt") + " -s -p qz3c_tlv qzplain", 1, "not a database instance"},
      {R("instance/qz3icrt") + " -a SERVER -u qzfenc1 qzinst1", 0, ""},
      {R("instance/xgvcrt") + " -s -p qz3c_tlv qzinst1", 0, ""},
      {R("instance/xgvlist"), 0, "qzinst1 server qz3c_tlv\n"},
      {Exec("qzinst1", "xgvsetup -D SAMPLE -g NG1 -n 0 -t TS1 -r TS2 -l /home/qzinst1/xgv"), 1, "QZT1514E The instance qzinst1 has no database \"SAMPLE\"."},
      {Exec("qzinst1", "qz3sampl"), 0, ""},
      {Exec("qzinst1", "xgvsetup -D SAMPLE -g NG1 -n 0 -t TS1 -r TS2 -l /home/qzinst1/xgv -s 2000"), 0, ""},
      {Exec("qzinst1", "cat sqllib/xgv.cfg"), 0, "PATH=/home/qzinst1/xgv\nSIZE=2000\n"},
      {Exec("qzinst1", "qz3start; qz3 connect to SAMPLE; qz3 \"select tabname from syscat.tables where tabschema = 'TLV'\""), 0, "QUERIES"},
      {Exec("qzinst1", "xgvsetup -D SAMPLE -g NG1 -n 0 -t TS1 -r TS2 -l /home/qzinst1/xgv"), 1, "-o"},
      {Exec("qzinst1", "xgvsetup -D SAMPLE -g NG1 -n 0 -t TS1 -r TS2 -l /home/qzinst1/xgv -o"), 0, ""},
      {Exec("qzinst1", "xgvsetup -D SAMPLE -g NG1"), 2, "usage"},
      {R("instance/xgvdrop") + " qzinst1", 0, ""},
      {R("instance/xgvdrop") + " qzinst1", 1, "no query governor"},
      {R("instance/xgvlist"), 1, "qzgov1 agent"},
      {R("instance/xgvdrop") + " qzgov1", 0, ""},  // the agent too: a second run starts afresh
      {R("instance/xgvlist"), 1, ""},
      {Exec("qzinst1", "qz3stop"), 0, ""},
      {R("instance/qz3idrop") + " qzinst1", 0, ""},

      {R("doc/qz3insthtml") + " en_US", 0, ""},
      {R("doc/qz3insthtml") + " ", 0, ""},
      {R("doc/qz3insthtml") + " ../x", 1, "invalid locale"},
      {R("cfg/qz3ln"), 0, "/usr/lib/libqz3.so"},
      {"/bin/ls -L /usr/lib/libqz3.so", 0, ""},
      {R("cfg/qz3rmln"), 0, ""},
      {"/bin/ls -L /usr/lib/libqz3.so", 2, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    Result r = Direct(c.line);
    EXPECT_EQ(r.status, c.status) << c.line << "\n" << r.output;
    EXPECT_NE(r.output.find(c.output), std::string::npos) << c.line << "\n" << r.output;
  }
  EXPECT_TRUE(fs::exists(kRelease / "doc/en_US/html/index.html"));
  // The row with a trailing blank makes Direct() pass an empty locale, so the locale level drops
  // out of the path.
  EXPECT_TRUE(fs::exists(kRelease / "doc/html/index.html")) << "an empty locale";
}

}  // namespace
