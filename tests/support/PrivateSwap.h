// Gives a test program its own swap file for shell-run commands, so that test programs running
// side by side in one /tmp never remove each other's swap file.
#pragma once

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "system/QZ3IShell.h"

class PrivateSwap : public ::testing::Environment {
 public:
  void SetUp() override { QZ3IShell::SetSwapFile(dir.Path("swap").c_str()); }
  void TearDown() override { QZ3IShell::SetSwapFile("/tmp/.qz3inst.swap"); }

 private:
  TempDir dir;
};

// One per test program: `QZ3_PRIVATE_SWAP;` at namespace scope.
#define QZ3_PRIVATE_SWAP                                                         \
  [[maybe_unused]] static ::testing::Environment* const privateSwapEnvironment = \
      ::testing::AddGlobalTestEnvironment(new PrivateSwap)
