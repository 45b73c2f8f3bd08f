// A case of a table that runs as root in the sandbox: skipped elsewhere, its scratch tree removed
// after it.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/ToolRun.h"

template <class Case>
class RootCase : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the sandbox needs root";
  }
  void TearDown() override {
    if (!dir.empty()) RunTool("rm -rf " + Quoted(dir));
  }
  std::string dir;  // the case's scratch tree, once made
};
