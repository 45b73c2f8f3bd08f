// The protocol library on a private services file for one test: the file written, the library
// loaded on it with the local files as the name service, and all of it undone afterwards.
#pragma once

#include <stdlib.h>

#include <string>

#include "config/QZ3IProtocol.h"
#include "support/TempDir.h"
#include "system/QZ3ISystem.h"

class PrivateServices {
 public:
  explicit PrivateServices(const std::string& entries) : path(dir.Write("services", entries)) {
    ::setenv("PCF_SERVICES", path.c_str(), 1);
    QZ3ISystem::SetNameService(0);
    QZ3IProtocol::Initialize();
  }
  PrivateServices(const PrivateServices&) = delete;
  PrivateServices& operator=(const PrivateServices&) = delete;
  ~PrivateServices() {
    QZ3IProtocol::Shutdown();
    ::unsetenv("PCF_SERVICES");
    QZ3ISystem::SetNameService(0);
  }

  TempDir dir;
  std::string path;  // the services file
};
