// The sandbox: what runs inside changes nothing outside, sees its own world, and ends with it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/ToolRun.h"

namespace {

const std::string sandbox = ToolPath("sandbox");

// Runs COMMAND (one shell line) in the sandbox.
ToolResult InSandbox(const std::string& command, const std::string& options = "") {
  return RunTool(sandbox + " " + options + " -- /bin/sh -c " + Quoted(command));
}

class Sandbox : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the sandbox needs root";
  }
};

// Checksums of everything a sandboxed installation changes on a real system.
const char* const hostDigest = R"(
  sha256sum /etc/passwd /etc/shadow /etc/group /etc/services
  db=$(rpm --eval %_dbpath 2>/dev/null)
  find "$db" -type f | sort | xargs -r sha256sum
  rpm -qa 2>/dev/null | sort | sha256sum
)";

TEST_F(Sandbox, LeavesTheHostByteIdentical) {
  const std::string probe = "/tmp/qz3sandbox-probe." + std::to_string(getpid());
  ToolResult before = RunTool(hostDigest);
  ASSERT_EQ(before.status, 0) << before.output;

  ToolResult run = InSandbox(R"(
    set -eu
    useradd -m qz3probe
    grep -q "^qz3probe:" /etc/shadow
    echo "qz3probe 47110/tcp" >> /etc/services
    mkdir -p /tmp/rpm/SPECS
    printf "%s\n" "Name: qz3probe" "Version: 1" "Release: 1" "Summary: probe" "License: none" \
      "AutoReqProv: no" "%description" "probe" "%files" > /tmp/rpm/SPECS/qz3probe.spec
    rpmbuild --quiet --define "_topdir /tmp/rpm" -bb /tmp/rpm/SPECS/qz3probe.spec
    rpm -ivh /tmp/rpm/RPMS/*/qz3probe-1-1.*.rpm
    rpm -q qz3probe
    echo written > )" + probe);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("qz3probe-1-1"), std::string::npos) << run.output;

  ToolResult after = RunTool(hostDigest);
  EXPECT_EQ(after.output, before.output);
  EXPECT_NE(access(probe.c_str(), F_OK), 0) << probe << " reached the host's /tmp";
}

TEST_F(Sandbox, PassesTheExitStatusThrough) {
  struct Case {
    const char* command;
    int status;
  } cases[] = {
      {"exit 0", 0},   {"exit 1", 1},     {"exit 42", 42},  {"exit 125", 125},
      {"exit 255", 255}, {"kill -KILL $$", 137}, {"false", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(InSandbox(c.command).status, c.status) << c.command;
  EXPECT_EQ(RunTool(sandbox + " -- /nonexistent/qz3command").status, 127);
}

TEST_F(Sandbox, SeesItsOwnWorld) {
  // /tmp is empty but for the work tree the tests run in, when that lies under /tmp.
  char cwd[4096];
  std::string here = getcwd(cwd, sizeof cwd) ? cwd : "";
  std::string held = here.rfind("/tmp/", 0) == 0 ? here.substr(5, here.find('/', 5) - 5) + "\n" : "";
  std::string freshTmp = "1777\n" + held;
  struct Case {
    const char* command;
    std::string expected;
    // clang-format off
  } cases[] = {
      {"echo \"$QZ3_SANDBOX\"", "1\n"},
      {"stat -c %a /tmp; ls -A /tmp", freshTmp},
      {"for t in /etc /home /root /usr /opt /var /tmp /proc; do findmnt -n -o FSTYPE --mountpoint $t | tail -n 1; done",
       "overlay\noverlay\noverlay\noverlay\noverlay\noverlay\ntmpfs\nproc\n"},
      {"ip -o link | cut -d' ' -f2-3", "lo: <LOOPBACK,UP,LOWER_UP>\n"},
      // ps writes its list before awk starts, so awk is never caught between fork and exec.
      {"ps -e -o pid=,comm= >/tmp/ps.list; awk '{ print $1 == 1 ? \"init\" : \"\", $2 }' /tmp/ps.list",
       "init sh\n sh\n ps\n"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(InSandbox(c.command).output, c.expected) << c.command;

  ToolResult host = RunTool("uname -n");
  ToolResult inside = InSandbox("uname -n");
  EXPECT_NE(inside.output, host.output);
  EXPECT_EQ(inside.output.rfind("qz3sandbox", 0), 0u) << inside.output;
}

TEST_F(Sandbox, EndsWhatItLeavesBehind) {
  ToolResult run = InSandbox("sleep 4711 & sleep 4712 & echo started");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "started\n");
  EXPECT_EQ(RunTool("pgrep -f '^sleep 471[12]$'").status, 1) << "a process outlived its sandbox";
}

// The layers are kept where no sandbox overlays, wherever the checkout lies.
TEST_F(Sandbox, KeepsTheUpperLayers) {
  const std::string base = ScratchDirectory("sandbox-keep");
  const std::string keep = base + "/layers";
  ToolResult run = InSandbox("echo kept > /etc/qz3kept && rm /etc/hostname && mkdir /opt/qz3dir", "--keep '" + keep + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  struct Case {
    const char* test;
    const char* path;
  } cases[] = {
      {"-f", "/etc/qz3kept"}, {"-c", "/etc/hostname"}, {"-d", "/opt/qz3dir"},  // a deletion leaves a whiteout
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunTool(std::string("test ") + c.test + " '" + keep + c.path + "'").status, 0) << c.path;
  EXPECT_EQ(RunTool("cat '" + keep + "/etc/qz3kept'").output, "kept\n");
  EXPECT_EQ(RunTool("test -f /etc/hostname && test ! -e /etc/qz3kept && test ! -e /opt/qz3dir").status, 0)
      << "the sandbox's changes reached the host";
  EXPECT_EQ(RunTool("stat -c %a '" + keep + "'").output, "700\n");
  RunTool("rm -rf '" + base + "'");
}

TEST_F(Sandbox, RefusesClearly) {
  const std::string full = ScratchDirectory("sandbox-full");
  RunTool("touch '" + full + "/something'");
  struct Case {
    std::string line;
    const char* message;
    // clang-format off
  } cases[] = {
      {"setpriv --reuid=65534 --regid=65534 --clear-groups /bin/sh -s -- -- true < " + sandbox, "must run as root"},
      {"setpriv --bounding-set=-sys_admin " + sandbox + " -- true", "the kernel refuses the namespaces"},
      {sandbox + " --keep /var/qz3keep -- true", "cannot live inside /var"},
      {sandbox + " --keep /tmp/qz3keep -- true", "cannot live inside /tmp"},
      {sandbox + " --keep / -- true", "cannot hold /etc"},
      {sandbox + " --keep '" + full + "' -- true", "is not empty"},
      {sandbox + " --keep '" + full + "/a,b' -- true", "must not contain"},
      {sandbox + " --keep", "usage: sandbox"},
      {sandbox + " --", "usage: sandbox"},
      {sandbox + " --bogus -- true", "usage: sandbox"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ToolResult result = RunTool(c.line);
    EXPECT_EQ(result.status, 125) << c.line;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.line << "\n" << result.output;
  }
  EXPECT_EQ(RunTool("test ! -e /var/qz3keep && test ! -e '" + full + "/a,b'").status, 0);
  RunTool("rm -rf '" + full + "'");
}

// Overlays stack two deep: a sandbox runs inside one other sandbox and refuses to go deeper.
// Under tools/check this test runs in a sandbox already, which leaves one level instead of two.
// A work tree cloned under /tmp stays visible, at its own path, inside the fresh /tmp.
TEST_F(Sandbox, KeepsACurrentDirectoryUnderTmp) {
  const std::string tree = "/tmp/qz3tree." + std::to_string(getpid());
  // The current directory: the tree's top, or below it, also through names with blanks and
  // pattern characters.
  for (const std::string below : {"", "/a b/c", "/*/x  y"}) {
    const std::string here = tree + below;
    ASSERT_EQ(RunTool("rm -rf " + tree + " && mkdir -p " + Quoted(here) + " && echo kept > " + Quoted(here + "/f")).status, 0);
    ToolResult run = RunTool("cd " + Quoted(here) + " && " + sandbox + " -- /bin/sh -c 'pwd; cat f; echo written > g; ls /tmp'");
    EXPECT_EQ(run.status, 0) << here << "\n" << run.output;
    EXPECT_EQ(run.output, here + "\nkept\n" + tree.substr(5) + "\n") << run.output;
    EXPECT_EQ(RunTool("cat " + Quoted(here + "/g")).output, "written\n") << here;  // the tree itself, not a copy
  }
  RunTool("rm -rf " + tree);
}

// The current directory is entered again through the sandbox's mounts: a relative path never
// reaches the host's tree beneath them. Run only inside a sandbox, where a failure lands in it.
TEST_F(Sandbox, EntersItsCurrentDirectoryAgain) {
  const char* outer = getenv("QZ3_SANDBOX");
  if (outer == nullptr || std::string(outer) != "1") GTEST_SKIP() << "writes into /etc on failure";
  const std::string file = "qz3cwd." + std::to_string(getpid());
  struct Case {
    const char* directory;
    const char* inside;  // where the file is seen inside, by its absolute path
    // clang-format off
  } cases[] = {
      {"/etc", "/etc/"}, {"/var", "/var/"}, {"/tmp", "/tmp/"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ToolResult run = RunTool(std::string("cd ") + c.directory + " && " + sandbox + " -- /bin/sh -c " +
                             Quoted("echo in > " + file + " && pwd && cat " + c.inside + file));
    EXPECT_EQ(run.status, 0) << c.directory << "\n" << run.output;
    EXPECT_EQ(run.output, std::string(c.directory) + "\nin\n") << c.directory;
    EXPECT_NE(access((std::string(c.directory) + "/" + file).c_str(), F_OK), 0)
        << c.directory << "/" << file << " reached the host";
    RunTool("rm -f " + std::string(c.directory) + "/" + file);
  }
}

TEST_F(Sandbox, NestsOneLevel) {
  const char* outer = getenv("QZ3_SANDBOX");
  const bool inside = outer != nullptr && std::string(outer) == "1";
  const std::string twice = inside ? "" : sandbox + " -- ";

  std::string line = "uname -n; echo in > /etc/qz3nested";
  if (!inside) line = sandbox + " -- /bin/sh -c '" + line + "'; cat /etc/qz3nested 2>/dev/null || echo absent";
  ToolResult run = InSandbox(line);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.rfind("qz3sandbox-2\n", 0), 0u) << run.output;
  if (!inside) {
    EXPECT_EQ(run.output.substr(run.output.size() - 7), "absent\n") << "the inner sandbox wrote into the outer";
  }

  ToolResult deeper = InSandbox(sandbox + " -- " + twice + "touch /etc/qz3nested");
  EXPECT_EQ(deeper.status, 125) << deeper.output;
  EXPECT_NE(deeper.output.find("cannot mount an overlay on /etc, itself an overlay: nested too deep"),
            std::string::npos)
      << deeper.output;
  EXPECT_NE(access("/etc/qz3nested", F_OK), 0);
}

}  // namespace
