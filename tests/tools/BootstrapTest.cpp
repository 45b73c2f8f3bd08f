// tools/bootstrap: every command and file that the tools and tests use comes from a package that
// it installs, or from one that every Debian system has (essential or required).
#include <gtest/gtest.h>

#include <string>

#include "support/ToolRun.h"

namespace {

// The package names that tools/bootstrap installs, blank-separated.
std::string BootstrapPackages() {
  // The range runs from the line that starts with packages=" to the next line that holds a quote.
  // sed looks for that end only from the following line on, so the assignment has to span at least
  // two lines. The line breaks inside the list stay in the output.
  ToolResult list = RunTool("sed -n '/^packages=\"/,/\"/p' " + ToolPath("bootstrap") + " | tr -d '\"' | sed 's/^packages=//'");
  // A blank at either end lets Lists() find the first and the last name too, as it wants a
  // separator on both sides.
  return " " + list.output + " ";
}

// Whether every fresh Debian system has PACKAGE.
bool EveryDebianHas(const std::string& package) {
  // The single quotes keep the shell from expanding ${Essential} and ${Priority}, which are for
  // dpkg-query to fill in.
  ToolResult fields = RunTool("dpkg-query -W -f='${Essential} ${Priority}' " + Quoted(package));
  // "yes required" passes by its first field and "no required" by its second, while "no optional"
  // fails. A package that dpkg-query does not know gives a nonzero status and counts as not there.
  return fields.status == 0 && (fields.output.find("yes") == 0 || fields.output.find("required") != std::string::npos);
}

bool Lists(const std::string& packages, const std::string& package) {
  for (const char* blank : {" ", "\n", "\t"})
    for (const char* end : {" ", "\n", "\t"})
      if (packages.find(blank + package + end) != std::string::npos) return true;
  return false;
}

TEST(Bootstrap, InstallsThePackageOfEveryCommandCalled) {
  if (RunTool("command -v dpkg-query").status != 0) GTEST_SKIP() << "not a Debian system";
  const std::string packages = BootstrapPackages();
  // Stops here if the list could not be read, since each package looked up in an empty list would
  // be reported as not installed by tools/bootstrap.
  ASSERT_TRUE(Lists(packages, "rpm")) << packages;
  struct Case {
    const char* command;  // or a file, by its absolute path
    const char* package;  // the package that carries it on Debian 12
    const char* user;     // who calls it
    // clang-format off
  } cases[] = {
      {"cmake", "cmake", "tools/check"},
      {"ninja", "ninja-build", "tools/check"},
      {"gencat", "libc-dev-bin", "the build of the texts"},
      {"readelf", "binutils", "tests/rspsetup"},
      {"rpm", "rpm", "the installers, tools/mkmedium"},
      {"rpmbuild", "rpm", "tools/mkmedium"},
      {"ksh", "ksh", "the installers' shell commands"},
      {"unshare", "util-linux", "tools/sandbox"},
      {"mount", "mount", "tools/sandbox"},
      {"ip", "iproute2", "tools/sandbox"},
      {"findmnt", "util-linux", "tests/tools"},
      {"setpriv", "util-linux", "the product's tools, tests/e2e"},
      {"su", "util-linux", "qz3iexec"},
      {"flock", "util-linux", "tests/e2e"},
      {"ps", "procps", "the installers, tests/tools"},
      {"pgrep", "procps", "tests/tools"},
      {"useradd", "passwd", "the installers"},
      {"chpasswd", "passwd", "tools/bench"},
      {"pwck", "passwd", "tests/e2e"},
      {"column", "bsdextrautils", "tools/demo"},
      {"getent", "libc-bin", "the product's tools"},
      {"perl", "perl-base", "tests/e2e"},
      {"timeout", "coreutils", "tools/demo, tests/e2e"},
      {"diff", "diffutils", "tools/demo"},
      {"/etc/services", "netbase", "libprotocfg, the product's tools"},
      {"shellcheck", "shellcheck", "tools/check"},
      {"clang-format", "clang-format", "tools/format, tools/check"},
      {"man", "man-db", "tests/tools (the manual pages)"},
      {"groff", "groff-base", "tests/tools (the manual pages)"},
      {"clang++", "clang", "tools/fuzz"},
      {"/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a", "libclang-rt-14-dev", "tools/fuzz"},
      {"/usr/sbin/sshd", "openssh-server", "tools/testhosts"},
      {"ssh", "openssh-client", "tools/testhosts, Ansible"},
      {"ssh-keygen", "openssh-client", "tools/testhosts"},
      {"nsenter", "util-linux", "tools/testhosts"},
      {"ansible-playbook", "ansible-core", "tests/e2e/fleet, tools/fleetbench"},
      {"ansible-vault", "ansible-core", "tests/e2e/fleet, tools/fleetbench"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // EXPECT lets the loop go on, so one run reports every case that fails. dpkg-query is asked
    // only about packages that are not listed.
    EXPECT_TRUE(Lists(packages, c.package) || EveryDebianHas(c.package))
        << c.command << " (used by " << c.user << ") comes from " << c.package
        << ", which tools/bootstrap does not install";
    // A file such as /etc/services is no command, so for an absolute path it is enough that it
    // exists.
    const std::string find = c.command[0] == '/' ? "test -e " : "command -v ";
    // Checks this machine, not the list: a package can be listed and still not be installed here.
    EXPECT_EQ(RunTool(find + c.command).status, 0) << c.command << " is missing";
  }
}

}  // namespace
