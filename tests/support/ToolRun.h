// Runs a shell command line for the tests of the tools and hands back its status and output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct ToolResult {
  int status;          // exit status; 128 + signal number when a signal ended the shell
  std::string output;  // standard output and standard error, interleaved
};

// Runs LINE with /bin/sh, standard error joined to standard output.
inline ToolResult RunTool(const std::string& line) {
  ToolResult result{-1, ""};
  FILE* pipe = popen(("exec 2>&1; " + line).c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, count);
  int raw = pclose(pipe);
  if (WIFEXITED(raw))
    result.status = WEXITSTATUS(raw);
  else if (WIFSIGNALED(raw))
    result.status = 128 + WTERMSIG(raw);
  return result;
}

// TEXT as one word of a shell command line.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The path of a tool of the source tree, quoted for the shell.
inline std::string ToolPath(const std::string& name) {
  return std::string("'") + QZ3_SOURCE_DIR "/tools/" + name + "'";
}

// A fresh, empty directory for one test below the tests' working directory (the build tree,
// which may lie in a tree that a sandbox overlays: what a sandbox writes there stays in it).
inline std::string FreshDirectory(const std::string& name) {
  char cwd[4096];
  std::string path =
      std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + name + "." + std::to_string(getpid());
  RunTool("rm -rf " + Quoted(path) + " && mkdir -p " + Quoted(path));
  return path;
}

// A fresh, empty directory for one test that no sandbox overlays or hides, for what must be seen
// outside a sandbox (kept layers): below the tests' working directory when that lies outside the
// trees of tools/sandbox and /tmp, else below /run (chosen here, as a checkout may lie anywhere).
// Its name is unique also among tests of other sandboxes, whose process IDs may be the same.
inline std::string ScratchDirectory(const std::string& name) {
  char cwd[4096];
  std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
  for (const char* tree : {"/etc", "/home", "/root", "/usr", "/opt", "/var", "/tmp", "/proc"}) {
    if ((base + "/").rfind(std::string(tree) + "/", 0) == 0) base = "/run/qz3tests";
  }
  RunTool("mkdir -p " + Quoted(base));
  std::string path = base + "/" + name + ".XXXXXX";
  return mkdtemp(path.data()) ? path : base + "/" + name + ".failed";
}

// The medium that the end-to-end cases share, at MEDIUM: made once from the build in BUILD,
// by the e2e_medium fixture or by the first case that runs alone and finds no PROGRAM on it.
inline std::string SharedMedium(const std::string& medium, const std::string& program, const std::string& build) {
  RunTool("flock " + Quoted(medium + ".lock") + " sh -c " +
          Quoted("test -x " + Quoted(medium + "/install/" + program) + " || " + ToolPath("mkmedium") + " " +
                 Quoted(medium) + " --no-build --build " + Quoted(build)));
  return medium;
}
