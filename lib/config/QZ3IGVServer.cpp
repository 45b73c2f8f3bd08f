// The query-governor server in an existing instance (see QZ3IGVServer.h).
#include "config/QZ3IGVServer.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <sstream>
#include <string>

#include "core/QZ3ITrace.h"
#include "define/QZ3ITask.h"

// Holds the database values for a query-governor server placed in an instance that already exists,
// checks them, and turns them into the commands that create and set up the server. VerifyName
// stores the values and registers the owner, and PrepareCommands later builds the set-up command
// from the same members. VerifyName empties the schema option, so SetSchemaClean has to come after
// it and before PrepareCommands. The two existence checks run outside commands and answer by their
// exit status; TLVObjectsExist needs the owner and the database set first.
void QZ3IGVServer::SetSchemaClean(int clean) {
  schemaClean = clean ? " -o" : "";
  QZ3ITrace::String("SchemaClean", schemaClean.Print());
}

int QZ3IGVServer::TLVObjectsExist() {
  QZ3ITrace::Scope scope("QZ3IGVServer::TLVObjectsExist()");
  TypeVString line;
  line.Format(
      ". sqllib/qz3profile; qz3start; qz3 connect to %s; qz3 \"select tabname from syscat.tables "
      "where tabschema = 'TLV'\"",
      database.Print());
  int found = runAsOwner(owner.GetUserName(), line.Print());
  QZ3ITrace::Integer("found", found);
  return found;
}

int QZ3IGVServer::XGVServerExists() {
  QZ3ITrace::Scope scope("QZ3IGVServer::XGVServerExists()");
  TypeVString line;
  line.Format("%s/instance/xgvlist", GetReleaseDirectory());
  TypeVString listing;
  int found = runDirect(line.Print(), &listing);
  // A failed listing clears the service and the port, so nothing from an earlier call stays
  // behind.
  serverService = found ? ListedServerService(listing.Print()) : TypeVString();
  serverPort = "";
  // getservbyname returns the port in network byte order, hence the ntohs. A service without a tcp
  // entry keeps its name here but leaves the port empty.
  if (serverService.IsNotNull())
    if (const servent* entry = ::getservbyname(serverService.Print(), "tcp"))
      serverPort.Format("%d", ntohs(static_cast<uint16_t>(entry->s_port)));
  QZ3ITrace::Integer("found", found);
  QZ3ITrace::String("serverService", serverService.Print());
  QZ3ITrace::String("serverPort", serverPort.Print());
  return found;
}

TypeVString QZ3IGVServer::ListedServerService(const char* listing) {
  std::istringstream lines(listing ? listing : "");
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string owner, kind, service, more;
    // Exactly three words are accepted: "inst1 server gvsrv" gives "gvsrv", while an agent line, a
    // fourth word or an unsafe service name moves the search on to the next line.
    if (words >> owner >> kind >> service && kind == "server" && !(words >> more) && !IsUnsafe(service.c_str()))
      return TypeVString(service.c_str());
  }
  return TypeVString();
}

int QZ3IGVServer::VerifyName(const char* user, const char* group, const char* number, const char* db,
                             const char* space, const char* resultSpace, const char* path, const char* dms) {
  QZ3ITrace::Scope scope("QZ3IGVServer::VerifyName(,,,,,,,)");
  nodeGroup = group;
  nodeNumber = number;
  database = db;
  tableSpace = space;
  resultTableSpace = resultSpace;
  tableSpacePath = path;
  dmsSize = dms;
  schemaClean = "";
  QZ3ITrace::String("NodeGroup", nodeGroup.Print());
  QZ3ITrace::String("NodeNumber", nodeNumber.Print());
  QZ3ITrace::String("Database", database.Print());
  QZ3ITrace::String("TableSpace", tableSpace.Print());
  QZ3ITrace::String("ResultTableSpace", resultTableSpace.Print());
  QZ3ITrace::String("TableSpacePath", tableSpacePath.Print());
  QZ3ITrace::String("DMSSize", dmsSize.Print());

  TypeVString userName = user;
  int result = 0;
  if (verifyUserGiven(userName) && verifyUserSafe(userName)) {
    owner.Register(userName.Print());
    if (owner.IsNewUser()) {
      message = "QZI1101E";
    } else {
      // Required in this order; a value that would change the set-up command counts as missing.
      const struct {
        const TypeVString& value;
        const char* label;
        int required;
      } fields[] = {
          {nodeGroup, "GVS_USE_L_NODEGROUP", 1},     {nodeNumber, "GVS_USE_L_NODENUMBER", 1},
          {database, "GVS_USE_L_DATABASE", 1},       {tableSpace, "GVS_USE_L_TABLESPACE", 1},
          {resultTableSpace, "GVS_USE_L_RESULT", 1}, {tableSpacePath, "GVS_USE_L_RESULT", 1},
          {dmsSize, "GVS_USE_L_RESULT", 0},
      };
      result = 1;
      // The first field that fails ends the check, so one label is reported at a time. The DMS
      // size may be empty, but a filled one is still tested.
      for (const auto& field : fields)
        if ((field.required && field.value.IsNull()) || IsUnsafe(field.value.Print())) {
          setNotNull(field.label);
          result = 0;
          break;
        }
      if (result && dmsSize.IsNotNull()) {
        QZ3ITrace::String("dmsSize before", dmsSize.Print());
        // A size of "500" becomes " -s 500", and an empty one stays empty. DMSSize() then returns
        // the prefixed text, so passing that back to VerifyName would add the prefix twice.
        dmsSize.Prepend(" -s ");
        QZ3ITrace::String("dmsSize after", dmsSize.Print());
      }
    }
  }
  return verified(result);
}

void QZ3IGVServer::PrepareCommands() {
  if (GetInstanceType() != INSTANCE_GV_SERVER_USE) {
    QZ3IInstance::PrepareCommands();
    return;
  }
  QZ3ITrace::Scope scope("QZ3IGVServer::PrepareCommands()");
  const char* r = GetReleaseDirectory();
  TypeVString o = owner.GetUserName();
  // The undo status selects the undo forms: the server is dropped, the set-up has nothing to undo.
  if (GetTaskStatus(Task::CreateGovernorServer) == TaskStatus::Undo)
    SetCommand(Task::CreateGovernorServer, r, o.Print());
  else
    SetCommand(Task::CreateGovernorServer, r, tlvServiceName(), o.Print());
  // The last two values bring their own leading blank and option letter, so either one, when
  // empty, adds nothing to the command.
  SetCommand(Task::SetUpGovernorServer, GetInstallerDirectory(), o.Print(), database.Print(), nodeGroup.Print(),
             nodeNumber.Print(), tableSpace.Print(), resultTableSpace.Print(), tableSpacePath.Print(),
             dmsSize.Print(), schemaClean.Print());
}
