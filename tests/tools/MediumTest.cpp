// The installation medium: every package file installs, is found and is removed with rpm in the
// sandbox; the options leave out, and damage, exactly what they name.
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "support/ToolRun.h"

namespace {

const std::string mkmedium = ToolPath("mkmedium");
const std::string sandbox = ToolPath("sandbox");
const std::string buildDir = std::string(QZ3_BIN_DIR) + "/..";

// The command line that makes a medium in OUT from the build these tests belong to.
std::string MkMedium(const std::string& out, const std::string& options = "") {
  return mkmedium + " " + Quoted(out) + " --no-build --build " + Quoted(buildDir) + " " + options;
}

// Makes a medium in a fresh directory.
std::string MakeMedium(const std::string& name, const std::string& options = "") {
  const std::string out = FreshDirectory(name);
  ToolResult made = RunTool(MkMedium(out, options));
  EXPECT_EQ(made.status, 0) << made.output;
  return out;
}

// Whether the shell line LINE succeeds.
bool Holds(const std::string& line) { return RunTool(line).status == 0; }

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// The package file names that the package table asks for.
std::set<std::string> ExpectedPackageFiles() {
  return Lines(
      RunTool("'" QZ3_BIN_DIR "/qz3pkglist' | awk -F '\\t' '{ print $2 \"-6.1.0-60.i386.rpm\" }'").output);
}

class Medium : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "rpm and the sandbox need root";
  }
  void TearDown() override {
    if (!out.empty()) RunTool("rm -rf " + Quoted(out));
  }
  std::string out;  // the test's medium, removed after it
};

TEST_F(Medium, HoldsEveryPackageTheInstallerLooksFor) {
  out = MakeMedium("medium-full");
  std::set<std::string> expected = ExpectedPackageFiles();
  ASSERT_GT(expected.size(), 40u);
  EXPECT_EQ(Lines(RunTool("cd " + Quoted(out) + " && ls *.rpm").output), expected);

  std::set<std::string> marks = {"qz3prod.GOVERNOR_SERVER", "qz3prod.LINK_FILE_MANAGER", "qz3prod.SERVER_CLUSTER",
                                 "qz3prod.SERVER_SITE"};
  EXPECT_EQ(Lines(RunTool("cd " + Quoted(out) + " && ls -d qz3prod.*").output), marks);
  EXPECT_TRUE(Holds("test -d " + Quoted(out + "/qz3medium")));
  EXPECT_TRUE(Holds("test ! -e " + Quoted(out + "/.mkmedium"))) << "the work directory stayed";
  for (const char* file :
       {"qz3setup", "qz3rspsetup", "qz3rspcheck", "qz3inst.rcx", "qz3inst.cat", "libprotocfg.so.1"})
    EXPECT_TRUE(Holds("test -f " + Quoted(out + "/install/" + file))) << file;
  // The trial of qz3rspcheck --trial and its sandbox: the scripts of the source tree, executable.
  for (auto [file, source] :
       {std::pair{"qz3trial", "rspcheck/qz3trial"}, std::pair{"qz3sandbox", "tools/sandbox"}}) {
    const std::string installed = Quoted(out + "/install/" + file);
    EXPECT_TRUE(Holds("test -x " + installed + " && cmp -s " + installed + " " +
                      Quoted(QZ3_SOURCE_DIR "/" + std::string(source))))
        << file;
  }
  // The manual pages, as the source tree has them, where man finds them by section.
  for (const char* page : {"man8/qz3setup.8", "man8/qz3rspsetup.8", "man8/qz3rspcheck.8", "man5/qz3inst.rsp.5"}) {
    const std::string name = std::string(page).substr(5);
    EXPECT_TRUE(Holds("cmp -s " + Quoted(out + "/man/" + page) + " " + Quoted(QZ3_SOURCE_DIR "/docs/man/" + name)))
        << page;
  }
  EXPECT_TRUE(Holds("MANPATH=" + Quoted(out + "/man") + " man -w qz3inst.rsp | grep -q /man5/qz3inst.rsp.5$"));
}

// Installs, queries and removes every package file in the sandbox, checking the manifest and the
// carried tools on the way. Prints one line per failure.
TEST_F(Medium, EveryPackageInstallsIsFoundAndIsRemoved) {
  out = MakeMedium("medium-full");
  const std::string script = R"sh(
    cd "$1"
    carriers="$2"
    for file in *.rpm; do
      name=${file%-6.1.0-60.i386.rpm}
      /bin/rpm -ivh "$file" >/dev/null 2>&1 || echo "$name: rpm -ivh failed"
      /bin/rpm -q "$name-6.1.0-60" >/dev/null 2>&1 || echo "$name: rpm -q failed"
      head -n 1 "/usr/ZALqz3/V6.1/manifest/$name" | grep -q "^$name-6.1.0-60 code [0-9]*$" || echo "$name: no manifest"
      awk -v name="$name" '{ n = split($2, by, ","); for (i = 1; i <= n; i++) if (by[i] == name) print $3 "/" $1, $4 }' "$carriers" | while read -r tool mode; do
        tool=/usr/ZALqz3/V6.1/$tool
        if [ -e "$tool" ]; then
          [ "$(stat -c %a "$tool")" = "${mode#0}" ] || echo "$tool: mode $(stat -c %a "$tool")"
        elif [ -e "$3/${tool##*/}" ] || [ -e "$4/${tool##*/}" ]; then
          echo "$tool: not installed by $name"
        fi
      done
      /bin/rpm -ev --nodeps "$name-6.1.0-60" >/dev/null 2>&1 || echo "$name: rpm -ev failed"
      ! /bin/rpm -q "$name-6.1.0-60" >/dev/null 2>&1 || echo "$name: still installed"
      [ ! -e "/usr/ZALqz3/V6.1/manifest/$name" ] || echo "$name: manifest stayed"
    done
    echo done
  )sh";
  ToolResult run = RunTool(sandbox + " -- /bin/sh -c " + Quoted(script) + " sh " + Quoted(out) + " " +
                           Quoted(QZ3_SOURCE_DIR "/platform/product/carriers") + " " +
                           Quoted(QZ3_SOURCE_DIR "/platform/product") + " " + Quoted(QZ3_BIN_DIR));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "done\n");
}

TEST_F(Medium, OptionsLeaveOutDamageAndStickWhatTheyName) {
  out = MakeMedium("medium-partial",
                   "--without-package qz3xgvs61 --without-package qz3msfr61 --without-product SERVER_SITE "
                   "--damage qz3rte61 --stuck qz3cliv61 --slow-tool qz3 --slow-erase qz3jdbc61");
  std::set<std::string> expected = ExpectedPackageFiles();
  expected.erase("qz3xgvs61-6.1.0-60.i386.rpm");
  expected.erase("qz3msfr61-6.1.0-60.i386.rpm");
  EXPECT_EQ(Lines(RunTool("cd " + Quoted(out) + " && ls *.rpm").output), expected);
  EXPECT_EQ(
      Lines(RunTool("cd " + Quoted(out) + " && ls -d qz3prod.*").output),
      (std::set<std::string>{"qz3prod.GOVERNOR_SERVER", "qz3prod.LINK_FILE_MANAGER", "qz3prod.SERVER_CLUSTER"}));

  // The damaged file is still listed, but it does not install and leaves nothing behind.
  const std::string script = R"sh(
    /bin/rpm -ivh "$1"; echo "rc=$?"
    /bin/rpm -q qz3rte61-6.1.0-60 >/dev/null || echo absent
    test -e /usr/ZALqz3/V6.1/manifest/qz3rte61 || echo clean
  )sh";
  ToolResult damaged =
      RunTool(sandbox + " -- /bin/sh -c " + Quoted(script) + " sh " + Quoted(out + "/qz3rte61-6.1.0-60.i386.rpm"));
  EXPECT_NE(damaged.output.find("rc=1\nabsent\nclean\n"), std::string::npos) << damaged.output;

  // The stuck package installs, but erasing it fails and leaves it installed; the tool it
  // carries, made slow, sleeps before anything else.
  const std::string erase = R"sh(
    /bin/rpm -ivh "$1" >/dev/null 2>&1; echo "installed=$?"
    sed -n 2p /usr/ZALqz3/V6.1/bin/qz3
    /bin/rpm -ev --nodeps qz3cliv61-6.1.0-60; echo "erased=$?"
    /bin/rpm -q qz3cliv61-6.1.0-60 >/dev/null && echo stays
  )sh";
  ToolResult stuck =
      RunTool(sandbox + " -- /bin/sh -c " + Quoted(erase) + " sh " + Quoted(out + "/qz3cliv61-6.1.0-60.i386.rpm"));
  EXPECT_NE(stuck.output.find("installed=0\n/bin/sleep 60\n"), std::string::npos) << stuck.output;
  EXPECT_NE(stuck.output.find("erased=1\nstays\n"), std::string::npos) << stuck.output;

  // The package slow to erase is erased whole, once its pre-uninstall script has slept.
  const std::string slow = R"sh(
    /bin/rpm -ivh "$1" >/dev/null 2>&1; echo "installed=$?"
    start=$(date +%s); /bin/rpm -ev --nodeps qz3jdbc61-6.1.0-60 >/dev/null 2>&1; echo "erased=$?"
    [ $(($(date +%s) - start)) -ge 7 ] && echo slept
    /bin/rpm -q qz3jdbc61-6.1.0-60 >/dev/null || echo gone
  )sh";
  ToolResult erased =
      RunTool(sandbox + " -- /bin/sh -c " + Quoted(slow) + " sh " + Quoted(out + "/qz3jdbc61-6.1.0-60.i386.rpm"));
  EXPECT_NE(erased.output.find("installed=0\nerased=0\nslept\ngone\n"), std::string::npos) << erased.output;
}

TEST_F(Medium, RefusesWhatItCannotMake) {
  out = FreshDirectory("medium-other");
  RunTool("touch " + Quoted(out + "/precious"));
  const std::string fresh = out + "/new";
  struct Case {
    std::string line;
    int status;
    const char* message;
  } cases[] = {
      {MkMedium(out), 1, "neither empty nor a medium"},
      {MkMedium(fresh, "--damage qz3nothing61"), 1, "qz3nothing61 is not a package of the medium"},
      {MkMedium(fresh, "--stuck qz3nothing61"), 1, "qz3nothing61 is not a package of the medium"},
      {MkMedium(fresh, "--without-product CLIENT"), 1, "--without-product CLIENT: not one of"},
      {MkMedium(fresh, "--slow-tool qz3iexec"), 1, "--slow-tool qz3iexec: not a tool that a package carries"},
      {MkMedium(fresh, "--without-package 'a;b'"), 1, "not a name"},
      {mkmedium + " " + Quoted(fresh) + " --no-build --build " + Quoted(out), 1, "qz3pkglist is missing"},
      {mkmedium, 2, "usage: mkmedium"},
      {MkMedium(fresh, "--bogus"), 2, "usage: mkmedium"},
  };
  for (const Case& c : cases) {
    ToolResult result = RunTool(c.line);
    EXPECT_EQ(result.status, c.status) << c.line << "\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.line << "\n" << result.output;
  }
  EXPECT_TRUE(Holds("test -f " + Quoted(out + "/precious") + " && ! ls " + Quoted(fresh) + "/*.rpm 2>/dev/null"));

  // A medium made before is replaced as a whole.
  ASSERT_EQ(RunTool(MkMedium(fresh, "--without-package qz3rte61")).status, 0);
  ToolResult remade = RunTool(MkMedium(fresh, "--without-package qz3engn61"));
  EXPECT_EQ(remade.status, 0) << remade.output;
  EXPECT_TRUE(Holds("cd " + Quoted(fresh) +
                    " && test -f qz3rte61-6.1.0-60.i386.rpm && "
                    "test ! -e qz3engn61-6.1.0-60.i386.rpm"));
}

}  // namespace
