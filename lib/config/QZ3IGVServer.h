// The query-governor server set up inside an existing database instance: the database
// values its set-up tool needs, their checks, and the commands that create it.
#pragma once

#include "config/QZ3IInstance.h"
#include "core/TypeVString.h"

class QZ3IGVServer : public QZ3IInstance {
 public:
  QZ3IGVServer() = default;

  char* Database() { return database.Print(); }
  char* NodeGroup() { return nodeGroup.Print(); }
  char* NodeNumber() { return nodeNumber.Print(); }
  char* TableSpace() { return tableSpace.Print(); }
  char* ResultTableSpace() { return resultTableSpace.Print(); }
  char* TableSpacePath() { return tableSpacePath.Print(); }
  char* DMSSize() { return dmsSize.Print(); }
  char* SchemaClean() { return schemaClean.Print(); }
  void SetSchemaClean(int clean);

  int TLVObjectsExist();
  // Also keeps the service of the server found (ServerService, ServerPort): the agents reach it
  // there, and a server set up beside it is created on the same service.
  int XGVServerExists();
  char* ServerService() { return serverService.Print(); }
  char* ServerPort() { return serverPort.Print(); }
  // The service of the first server in a listing of xgvlist ("OWNER agent|server SERVICE" a
  // line); empty when none is listed.
  static TypeVString ListedServerService(const char* listing);

  using QZ3IInstance::VerifyName;
  int VerifyName(const char* user, const char* group, const char* number, const char* db, const char* space,
                 const char* resultSpace, const char* path, const char* dms);
  void PrepareCommands() override;

 private:
  TypeVString database;
  TypeVString nodeGroup;
  TypeVString nodeNumber;
  TypeVString tableSpace;
  TypeVString resultTableSpace;
  TypeVString tableSpacePath;
  TypeVString dmsSize;  // " -s " and the size once verified, or empty
  TypeVString schemaClean;
  TypeVString serverService;
  TypeVString serverPort;
};
