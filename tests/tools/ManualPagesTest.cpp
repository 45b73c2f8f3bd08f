// The manual pages of docs/man: each renders without a warning, has the sections of its kind,
// and names every setting of the README's table that its program reads.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/ToolRun.h"
#include "system/QZ3ICommandEnvironment.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string PagePath(const std::string& page) { return std::string(QZ3_SOURCE_DIR "/docs/man/") + page; }

// The text of section `name` of a page: from its ".SH" line to the next one.
std::string Section(const std::string& page, const std::string& name) {
  const std::string text = Contents(PagePath(page));
  const std::size_t start = text.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = text.find("\n.SH ", start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The variables of the README's table of settings, but the one the test tools set.
std::set<std::string> ReadmeSettings() {
  std::istringstream readme(Contents(QZ3_SOURCE_DIR "/README.md"));
  std::set<std::string> names;
  bool inside = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("## ", 0) == 0) inside = line == "## Settings";
    if (inside && line.rfind("| `", 0) == 0) names.insert(line.substr(3, line.find('`', 3) - 3));
  }
  // The settings of the test tools, not of the programs.
  names.erase("QZ3_SANDBOX");
  names.erase("QZ3_TESTHOSTS_DIR");
  return names;
}

struct Page {
  const char* file;
  bool program;  // section 8: options and exit statuses
};
const Page pages[] = {
    {"qz3setup.8", true}, {"qz3rspsetup.8", true}, {"qz3rspcheck.8", true}, {"qz3inst.rsp.5", false}};

TEST(ManualPages, RenderWithoutWarnings) {
  if (RunTool("command -v man").status != 0) GTEST_SKIP() << "man is missing (tools/bootstrap installs it)";
  for (const Page& page : pages) {
    const ToolResult warnings =
        RunTool("MANWIDTH=80 man --warnings -l " + Quoted(PagePath(page.file)) + " 2>&1 >/dev/null");
    EXPECT_EQ(warnings.status, 0) << page.file;
    EXPECT_EQ(warnings.output, "") << page.file;
    const ToolResult shown = RunTool("MANWIDTH=80 man -l " + Quoted(PagePath(page.file)) + " | awk 'length > 80'");
    EXPECT_EQ(shown.output, "") << page.file << ": lines wider than 80 columns";
  }
}

TEST(ManualPages, HaveTheSectionsOfTheirKind) {
  for (const Page& page : pages) {
    for (const char* name : {"NAME", "SYNOPSIS", "DESCRIPTION", "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"})
      EXPECT_NE(Section(page.file, name), "") << page.file << " has no " << name;
    if (!page.program) continue;
    EXPECT_NE(Section(page.file, "OPTIONS"), "") << page.file;
    const std::string statuses = Section(page.file, "EXIT STATUS");
    for (const char* status : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n"})
      EXPECT_NE(statuses.find(status), std::string::npos) << page.file << status;
  }
  // The installers' statuses: the README's table, one paragraph each.
  for (const char* page : {"qz3setup.8", "qz3rspsetup.8"})
    for (const char* status : {"\n.B 3\n", "\nother\nan internal error"})
      EXPECT_NE(Section(page, "EXIT STATUS").find(status), std::string::npos) << page << status;
  EXPECT_NE(Section("qz3rspcheck.8", "OPTIONS").find("\n.B \\-\\-trial\n"), std::string::npos);
}

TEST(ManualPages, NameEverySettingOfTheReadme) {
  const std::set<std::string> settings = ReadmeSettings();
  ASSERT_EQ(settings.size(), 9u);
  // QZ3ICPU (the own CPU time at the end) is the unattended installer's alone, QZ3IPACE (how
  // quickly keys and tasks were answered) the full-screen one's.
  for (const char* page : {"qz3setup.8", "qz3rspsetup.8"})
    for (const std::string& name : settings) {
      if (name == "QZ3ICPU" && std::string(page) != "qz3rspsetup.8") continue;
      if (name == "QZ3IPACE" && std::string(page) != "qz3setup.8") continue;
      EXPECT_NE(Section(page, "ENVIRONMENT").find("\n.B " + name + "\n"), std::string::npos)
          << page << " " << name;
    }
  // The check writes no trace and no figures: every setting but QZ3ITRC, QZ3ICPU and QZ3IPACE.
  for (const std::string& name : settings) {
    if (name == "QZ3ITRC" || name == "QZ3ICPU" || name == "QZ3IPACE") continue;
    EXPECT_NE(Section("qz3rspcheck.8", "ENVIRONMENT").find("\n.B " + name + "\n"), std::string::npos) << name;
  }
}

// What a person needs beyond the sections of a kind: what the installers do on each signal,
// the environment their commands get, the recorded response file, the JSON outputs, the
// hashed-password keywords.
TEST(ManualPages, SayWhatAPersonNeeds) {
  for (const char* page : {"qz3setup.8", "qz3rspsetup.8"}) {
    const std::string signals = Section(page, "SIGNALS");
    for (const char* name : {"SIGTERM", "SIGHUP", "SIGPIPE", "SIGINT"})
      EXPECT_NE(signals.find(std::string("\n.B ") + name + "\n"), std::string::npos) << page << " " << name;
    const std::string environment = Section(page, "ENVIRONMENT");
    for (const QZ3ICommandEnvironment::Row& row : QZ3ICommandEnvironment::rows)
      EXPECT_NE(environment.find(std::string("\n.B ") + row.name + "\n"), std::string::npos)
          << page << " " << row.name;
    EXPECT_NE(environment.find(std::string("\"") + QZ3ICommandEnvironment::rows[0].value + "\""),
              std::string::npos)
        << page << ": the commands' PATH";
    for (const char* caller : {"SSH_CLIENT", "BASH_ENV", "LD_PRELOAD"})
      EXPECT_NE(environment.find(caller), std::string::npos) << page << " " << caller;
  }
  EXPECT_NE(Section("qz3setup.8", "FILES").find("\n.I /root/qz3setup.rsp\n"), std::string::npos);
  EXPECT_NE(Section("qz3rspsetup.8", "FILES").find("\n.I /tmp/qz3setup.json\n"), std::string::npos);
  const std::string json = Section("qz3rspcheck.8", "JSON OUTPUT");
  for (const char* member : {"format", "program", "file", "problems", "exit_status", "/tmp/qz3setup.json"})
    EXPECT_NE(json.find(member), std::string::npos) << member;
  const std::string description = Section("qz3inst.rsp.5", "DESCRIPTION");
  for (const char* keyword : {"QZ3.PASSWORD_HASH", "UDF.PASSWORD_HASH", "ADMIN.PASSWORD_HASH"})
    EXPECT_NE(description.find(keyword), std::string::npos) << keyword;
  EXPECT_NE(Section("qz3inst.rsp.5", "FILES").find("\n.I FILE\n"), std::string::npos);
}

}  // namespace
