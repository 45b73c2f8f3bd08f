// The unattended installation flow: boot-up, checks of the caller, the response file read and
// applied, owners and ports verified, tasks planned and run one by one, clean-up, shut-down.
#include "rspsetup/QZ3Installer.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include "base/QZ3ITrace.h"
#include "rspsetup/ResponseFile.h"

QZ3IShell QZ3Installer::command;

namespace {

constexpr TypeMessageCode bootUp = 1;
constexpr TypeMessageCode verify = 2;
constexpr TypeMessageCode startUp = 4;
constexpr TypeMessageCode shutDown = 7;
constexpr TypeMessageCode leave = 10;

// The heading keys of the notice titles; any other title is its own heading key.
struct Heading {
  const char* title;
  const char* key;
};
constexpr Heading headings[] = {{"L_ERROR", "QZI1270E"}, {"L_WARNING", "QZI1278W"}, {"L_NOTICE", "QZI1279I"}};

// The products that a "PROD" value selects, by their product items.
struct Product {
  const char* value;
  TypePanelID item;
};
constexpr Product products[] = {
    {"CLIENT_RUNTIME", 18}, {"CLIENT_ADMIN", 18},       {"SERVER_DESKTOP", 21},    {"GATEWAY_SINGLE", 24},
    {"SERVER_TEAM", 27},    {"SERVER_SITE", 30},        {"GATEWAY_MULTI", 33},     {"SERVER_CLUSTER", 36},
    {"LINK_FILE_MANAGER", 39}, {"GOVERNOR_SERVER", 44}, {"GOVERNOR_AGENT", 42},    {"DVK", 46},
};

// The authentication radio boxes of the database instance, by the value that selects them.
constexpr Product authentications[] = {
    {"SERVER", 745},         {"CLIENT", 747},      {"DCS", 749},
    {"DCE", 751},            {"SERVER_ENCRYPT", 753}, {"DCS_ENCRYPT", 755},
    {"DCE_SERVER_ENCRYPT", 757},
};

// The items of one owner, at fixed distances from its name item.
struct OwnerItems {
  TypePanelID name;
  TypePanelID uid() const { return name + 2; }
  TypePanelID uidMayBeEmpty() const { return name + 4; }
  TypePanelID group() const { return name + 6; }
  TypePanelID gid() const { return name + 8; }
  TypePanelID gidMayBeGenerated() const { return name + 10; }
  TypePanelID home() const { return name + 12; }
  TypePanelID password() const { return name + 14; }
};
constexpr OwnerItems instanceOwner{633}, fencedUser{690}, adminOwner{661}, fileRefOwner{717};

// The query-governor items.
constexpr TypePanelID governorUser = 919;
constexpr TypePanelID governorDatabase = 921, governorNodeGroup = 923, governorNodeNumber = 925,
                      governorTableSpace = 927, governorTableSpacePath = 929, governorResultTableSpace = 931,
                      governorDMSSize = 934;
constexpr TypePanelID governorServerFields[] = {governorDatabase,      governorNodeGroup,        governorNodeNumber,
                                                governorTableSpace,    governorTableSpacePath,   governorResultTableSpace,
                                                governorDMSSize};

std::string upper(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The setting tasks by the owner and the kind of their command. Configuration parameters take
// their value quoted; registry variables take it as it is.
enum class SettingKind { Configuration, Registry, Global };
struct SettingRange {
  TypeTaskID first, last;  // last 0: to the end of the table
  QZ3IInstance* owner;
  SettingKind kind;
};
const SettingRange settingRanges[] = {
    {2000, 2067, &QZ3IControl::Instance, SettingKind::Configuration},
    {2068, 2114, &QZ3IControl::Instance, SettingKind::Registry},
    {2115, 2126, &QZ3IControl::AdminServer, SettingKind::Configuration},
    {2127, 2131, &QZ3IControl::AdminServer, SettingKind::Registry},
    {2132, 2187, &QZ3IControl::FileRef, SettingKind::Configuration},
    {2188, 2223, &QZ3IControl::FileRef, SettingKind::Registry},
    {2224, 0, nullptr, SettingKind::Global},
};

// 1 when the value of `code` becomes part of other words of a command, where a blank or a
// pattern would change what the command names: the installation source, which begins the
// package file names that rpm reads (and expands as patterns). Every other value goes whole
// into one argument of a command run without a shell.
int isPassedAsWords(TypeResponseCode code) {
  return code == QZ3IDefinition::GetResponseCode("INSTALL_SOURCE_PATH") ? 1 : 0;
}

// Registers a protocol set-up under its object's name once: registering again would drop the
// protocols already selected on it.
void registerProtocol(QZ3IProtocol& protocol, const char* name) {
  if (!protocol.IsRegistered()) protocol.Register(name);
}

}  // namespace

QZ3Installer::QZ3Installer() {
  QZ3ITrace::Scope scope("QZ3Installer::QZ3Installer()");
  SetMessage(bootUp);
  handleEvent();
}

void QZ3Installer::handleEvent() {
  QZ3ITrace::Scope scope("QZ3Installer::handleEvent()");
  for (;;) {
    TypeMessageCode code = GetMessage();
    QZ3ITrace::Integer("message", code);
    switch (code) {
      case bootUp:
        BootupSystem();
        Log.EchoOn();
        SetMessage(startUp);
        break;
      case startUp:
        start();
        break;
      case verify:
        verifySystem();
        break;
      case nextTask:
        executeCommand();
        break;
      case shutDown:
        shutdown();
        return;
      case leave:
        return;
      default:
        SetMessage(-1010, code);
        break;
    }
  }
}

void QZ3Installer::shutdown() {
  QZ3ITrace::Scope scope("QZ3Installer::shutdown()");
  reportUserError();
  CleanupSystem();
  reportUserError();
  if (!started)
    exitStatus = exitRefused;
  else if (stopped)
    exitStatus = exitFailed;
  else
    exitStatus = GetErrorCount() > 0 ? exitIncomplete : exitCompleted;
  QZ3ITrace::Integer("exitStatus", exitStatus);
  // The outcome's words, by exit status.
  static constexpr const char* words[] = {"L_EXIT_COMPLETED", "L_EXIT_REFUSED", "L_EXIT_FAILED", "L_EXIT_INCOMPLETE"};
  // Expanded now: the shut-down empties the string table.
  TypeVString last = ExpandString(words[exitStatus]);
  last += " ";
  last += logged ? ExpandString("L_EXIT_LOG", logFile) : ExpandString("L_EXIT_NO_LOG");
  last += "\n";
  ShutdownSystem();
  ClearMessage();
  std::fputs(last.Print(), stdout);
  std::fflush(stdout);
}

int QZ3Installer::reportUserError() {
  TypeVString error = GetErrorString();
  if (error.IsNull()) return 0;
  ClearErrorString();
  if (started) stopped = 1;
  Log.EchoOn();
  displayMessage("L_ERROR", error.Print());
  return 1;
}

void QZ3Installer::start() {
  QZ3ITrace::Scope scope("QZ3Installer::start()");
  if (::geteuid() != 0) {
    displayMessage("", TypeVString(ExpandString(1001)).Print());
    SetMessage(shutDown);
    return;
  }
  // The lock file is created exclusively: an installer that started at the same moment and
  // took it first counts as running.
  if (IsSystemLocked() || !LockSystem()) {
    displayMessage("", TypeVString(ExpandString(1002)).Print());
    SetMessage(shutDown);
    return;
  }
  // The run holds the lock: the trace file is now its own.
  QZ3ITrace::Claim();
  if (prepareSystem()) initializeSystem();
}

void QZ3Installer::displayMessage(const char* title, const char* label) {
  QZ3ITrace::Scope scope("QZ3Installer::displayMessage()");
  title = title ? title : "";
  const char* key = title;
  for (const Heading& h : headings)
    if (std::string(title) == h.title) key = h.key;
  // Looked up, never formatted: a label may carry response-file text.
  TypeVString text = LookupString(label ? label : "");
  TypeVString heading = LookupString(key);
  QZ3ITrace::String("title", title);
  QZ3ITrace::String("label", text.Print());
  Log.Log();
  Log.Log(heading.Print());
  Log.Log(text.Print());
  Log.Log();
  ruleBlock();
}

void QZ3Installer::ruleBlock() {
  TypeVString rule;
  Log.Log();
  Log.Log(rule.Repeat('=', 79));
  Log.Log();
  Log.Log();
}

int QZ3Installer::readResponseFile(ResponseFile& file) {
  if (file.status != ResponseFile::statusNoFile && file.status != ResponseFile::statusReadError &&
      file.status != ResponseFile::statusNoMemory)
    return 1;
  TypeVString reason = file.getRefusal().empty() ? "read error" : file.getRefusal().c_str();
  QZ3ITrace::String("refusal", reason.Print());
  Log.Log(TypeVString(ExpandString("L_RESPONSE_REFUSED", responseFile, reason)).Print());
  displayMessage("", "QZI1260E");
  return 0;
}

TypeVString QZ3Installer::responseLine(const ResponseFile& file, int line, TypePanelID reference) {
  std::string text = file.getLine(line);
  // A password given on a line that is refused stays out of the log.
  std::string name = upper(text.substr(0, text.find('=')).c_str());
  bool secret = (reference != 0 && GetStyle(reference) == STYLE_MASKED_INPUT_BOX) ||
                name.find("PASSW") != std::string::npos || name.find("PWD") != std::string::npos;
  if (secret && text.find('=') != std::string::npos) text = text.substr(0, text.find('=') + 1) + " ********";
  TypeVString label;
  label.Format("%d: %s", line, text.c_str());
  return label;
}

int QZ3Installer::prepareSystem() {
  QZ3ITrace::Scope scope("QZ3Installer::prepareSystem()");
  InitializeSystem();
  Log.SpoolOn(logFile);
  // A log that cannot be written ends the run here, its error pending.
  logged = Log.IsOpen();
  if (!logged) return 0;
  Log.Log(TypeVString(ExpandString("L_LOG_START", TypeVString(system.GetNLDate()))).Print());
  Log.Log(TypeVString(ExpandString("L_SUMMARY_LOG", logFile)).Print());
  ResetErrorCount();
  command.IncreasePriority();

  TypeVString current = command.GetCurrentPath();
  SetDefaultValue(12, command.GetParentPath(current.Print()));
  product.Initialize();
  for (TypePackageCode package = GetPackageNext(0); package != 0; package = GetPackageNext(package)) {
    TypePanelID item = GetReference(GetPackageTask(package));
    if (product.IsPackageInstalled(package)) {
      QZ3ITrace::Integer("installed packageCode", package);
      SelectDefaultValue(item);
      SelectCommitValue(item);
    } else {
      QZ3ITrace::Integer("not installed packageCode", package);
      ClearDefaultValue(item);
      ClearCommitValue(item);
    }
  }

  ResponseFile file(responseFile, true);
  int readable = readResponseFile(file);
  if (!readable) {
    SetMessage(shutDown);
  } else {
    for (int i = 0; i < file.keywordCount; ++i) applyKeyword(file, *file.getKeyword(i));
    if (GetErrorCount() > 0) SetMessage(shutDown);
  }
  command.DecreasePriority();
  return readable;
}

void QZ3Installer::applyKeyword(const ResponseFile& file, const keyword& k) {
  QZ3ITrace::String("keyword", k.getName());
  TypeResponseCode code = GetResponseCode(upper(k.getName()).c_str());
  TypePanelID reference = code != 0 ? GetResponseReference(code) : 0;
  int line = k.getLineNumber();
  if (code == 0 || k.getStatus() == keyword::statusUnknown) {
    QZ3ITrace::String("Unknown keyword", k.getName());
    displayMessage("QZI1262E", responseLine(file, line, reference).Print());
    IncrementErrorCount();
    return;
  }
  SetResponseLineNumber(code, line);
  if (k.getStatus() != keyword::statusValid ||
      (isPassedAsWords(code) && QZ3IInstance::IsUnsafe(k.getValue()))) {
    QZ3ITrace::Integer("Invalid value", line);
    SetResponseStatus(code, -2);
    displayMessage("QZI1261E", responseLine(file, line, reference).Print());
    IncrementErrorCount();
    return;
  }
  QZ3ITrace::Integer("Keyword accepted", line);
  SetResponseStatus(code, 1);
  if (reference == 0) return;
  if (GetStyle(reference) == STYLE_MASKED_INPUT_BOX)
    QZ3ITrace::Secret("value", k.getValue());
  else
    QZ3ITrace::String("value", k.getValue());
  SetApplyValue(reference, k.getValue());
}

void QZ3Installer::initializeSystem() {
  QZ3ITrace::Scope scope("QZ3Installer::initializeSystem()");
  ResponseFile file(responseFile, true);
  if (!readResponseFile(file)) {
    IncrementErrorCount();
    SetMessage(shutDown);
    return;
  }
  // Only keywords that passed their rules are applied.
  auto each = [&file](const char* name, auto act) {
    for (int i = file.getKeywordIndex(name, 0); i >= 0; i = file.getKeywordIndex(name, i + 1)) {
      keyword* k = file.getKeyword(i);
      if (k->getStatus() == keyword::statusValid && k->getValue() && !act(*k)) break;
    }
  };

  // 1. Installation source: a directory, always ending in "/" for the package file names.
  int sourceGiven = 0;
  each("INSTALL_SOURCE_PATH", [&](const keyword& k) {
    std::string path = k.getValue();
    if (!path.empty() && path.back() != '/') path += '/';
    QZ3ITrace::String("source", path.c_str());
    SetDefaultValue(12, path.c_str());
    sourceGiven = 1;
    return 1;
  });
  if (!sourceGiven && !IsCDROMRunning()) {
    displayMessage("", "QZI1540E");
    IncrementErrorCount();
  }

  // 2. Products, required parts only.
  each("PROD", [&](const keyword& k) {
    for (const Product& p : products) {
      if (ResponseFile::strcmp_ci(k.getValue(), p.value) != 0) continue;
      QZ3ITrace::String("Product selected", p.value);
      product.PrepareSelection(p.item, 2);
    }
    return 1;
  });

  // 3. Components; the first unknown one ends their handling.
  each("COMP", [&](const keyword& k) {
    TypePackageCode package = GetResponsePackage(upper(k.getValue()).c_str());
    if (package == 0) {
      QZ3ITrace::String("Invalid component", k.getValue());
      SetResponseStatus(101, -2);
      SetResponseLineNumber(101, k.getLineNumber());
      displayMessage("QZI1261E", responseLine(file, k.getLineNumber(), 0).Print());
      IncrementErrorCount();
      return 0;
    }
    QZ3ITrace::Integer("Component selected", package);
    SelectApplyValue(GetReference(GetPackageTask(package)));
    return 1;
  });

  // 4. Database instance and its protocols.
  TypeVString owner = GetValue(instanceOwner.name);
  setItem(615, owner.IsNotNull());
  setItem(637, TypeVString(GetValue(instanceOwner.uid())).IsNull());
  setItem(643, TypeVString(GetValue(instanceOwner.gid())).IsNull());
  QZ3IProtocol& main = Instance.GetProtocol();
  int tcp = TypeVString(GetValue(803)).IsNotNull() && QZ3IProtocol::IsTCPRunning();
  if (tcp) {
    registerProtocol(main, owner.Print());
    main.SelectTCP();
  }
  setItem(761, tcp);
  int ipx = TypeVString(GetValue(838)).IsNotNull() && QZ3IProtocol::IsIPXRunning();
  if (ipx) {
    registerProtocol(main, owner.Print());
    main.SelectIPX();
    setItem(840, TypeVString(GetValue(846)).IsNotNull());
  }
  setItem(765, ipx);

  // 5. Authentication.
  each("QZ3.AUTHENTICATION", [&](const keyword& k) {
    for (const Product& a : authentications)
      if (ResponseFile::strcmp_ci(k.getValue(), a.value) == 0) SelectApplyValue(a.item);
    return 1;
  });

  // 6. Fenced user.
  setItem(fencedUser.uidMayBeEmpty(), TypeVString(GetValue(fencedUser.uid())).IsNull());
  setItem(fencedUser.gidMayBeGenerated(), TypeVString(GetValue(fencedUser.gid())).IsNull());

  // 7. Administration server.
  TypeVString admin = GetValue(adminOwner.name);
  setItem(621, admin.IsNotNull());
  setItem(adminOwner.uidMayBeEmpty(), TypeVString(GetValue(adminOwner.uid())).IsNull());
  setItem(adminOwner.gidMayBeGenerated(), TypeVString(GetValue(adminOwner.gid())).IsNull());
  int adminIPX = TypeVString(GetValue(857)).IsNotNull() && QZ3IProtocol::IsIPXRunning();
  if (adminIPX) {
    registerProtocol(AdminServer.GetProtocol(), admin.Print());
    AdminServer.GetProtocol().SelectIPX();
    setItem(859, TypeVString(GetValue(865)).IsNotNull());
  }
  setItem(783, adminIPX);

  // 8. Link-file manager.
  TypeVString fileRef = GetValue(fileRefOwner.name);
  setItem(627, fileRef.IsNotNull());
  setItem(fileRefOwner.uidMayBeEmpty(), TypeVString(GetValue(fileRefOwner.uid())).IsNull());
  setItem(fileRefOwner.gidMayBeGenerated(), TypeVString(GetValue(fileRefOwner.gid())).IsNull());
  int fileRefTCP = TypeVString(GetValue(827)).IsNotNull() && QZ3IProtocol::IsTCPRunning();
  if (fileRefTCP) {
    registerProtocol(FileRef.GetProtocol(), fileRef.Print());
    FileRef.GetProtocol().SelectTCP();
  }
  setItem(793, fileRefTCP);

  // 9. Query governor: the server when any server field is given, else the agent.
  TypeVString governor = GetValue(governorUser);
  int server = 0;
  for (TypePanelID item : governorServerFields) server = server || TypeVString(GetValue(item)).IsNotNull();
  setItem(876, governor.IsNotNull() && !server);
  setItem(878, governor.IsNotNull() && server);
  setItem(908, governor.IsNotNull() && server);
  if (governor.IsNotNull() && TypeVString(GetValue(1042)).IsNotNull() && QZ3IProtocol::IsTCPRunning()) {
    registerProtocol(TLV.GetProtocol(), governor.Print());
    TLV.GetProtocol().SelectTCP();
  }

  QZ3ITrace::Integer("errors", GetErrorCount());
  SetMessage(GetErrorCount() == 0 ? verify : shutDown);
}

void QZ3Installer::setItem(TypePanelID item, int on) {
  if (on)
    SelectApplyValue(item);
  else
    ClearApplyValue(item);
}

void QZ3Installer::verified(int passed, const char* message, int notice) {
  if (!passed) {
    IncrementErrorCount();
    displayMessage("L_ERROR", message);
  } else if (notice && message && *message) {
    displayMessage("L_NOTICE", message);
  }
}

int QZ3Installer::verifyOwner(QZ3IInstance& object, TypePanelID name) {
  const OwnerItems items{name};
  TypeVString user = GetValue(items.name), uid = GetValue(items.uid()), group = GetValue(items.group()),
              gid = GetValue(items.gid()), home = GetValue(items.home()), password = GetValue(items.password());
  QZ3ITrace::String("user", user.Print());
  QZ3ITrace::Secret("password", password.Print());
  // The response file gives the password once; it stands for its repetition too.
  int passed = object.VerifyName(user.Print(), uid.Print(), IsSelected(items.uidMayBeEmpty()), group.Print(),
                                 gid.Print(), IsSelected(items.gidMayBeGenerated()), home.Print(), password.Print(),
                                 password.Print());
  verified(passed, TypeVString(object.GetVerifyMessage()).Print(), 1);
  return passed;
}

int QZ3Installer::verifyTCP(QZ3IProtocol& protocol, const char* service, const char* port) {
  int passed = protocol.VerifyTCP(service, port);
  verified(passed, TypeVString(protocol.GetVerifyMessage()).Print(), 0);
  return passed;
}

int QZ3Installer::verifyIPX(QZ3IProtocol& protocol, TypePanelID socket, TypePanelID server, TypePanelID object,
                            TypePanelID registerIPX, TypePanelID user, TypePanelID password) {
  TypeVString s = GetValue(socket), f = GetValue(server), o = GetValue(object), u = GetValue(user),
              p = GetValue(password);
  int passed = protocol.VerifyIPX(s.Print(), f.Print(), o.Print(), IsSelected(registerIPX), u.Print(), p.Print());
  verified(passed, TypeVString(protocol.GetVerifyMessage()).Print(), 0);
  return passed;
}

int QZ3Installer::collides(const TypeVString& name, std::initializer_list<const TypeVString*> others) {
  for (const TypeVString* other : others) {
    if (other->IsNotNull() && name == *other) {
      IncrementErrorCount();
      displayMessage("L_ERROR", "QZI1657E");
      return 1;
    }
  }
  return 0;
}

void QZ3Installer::verifySystem() {
  QZ3ITrace::Scope scope("QZ3Installer::verifySystem()");
  TypeVString owner = GetValue(instanceOwner.name);
  TypeVString admin = GetValue(adminOwner.name);
  TypeVString fileRef = GetValue(fileRefOwner.name);
  TypeVString governor = GetValue(governorUser);
  QZ3ITrace::String("owner", owner.Print());
  QZ3ITrace::String("admin", admin.Print());
  QZ3ITrace::String("fileRef", fileRef.Print());
  QZ3ITrace::String("governor", governor.Print());

  // The group IDs that the response file gives: an ID proposed for another group never
  // equals one, and an owner naming such a group without an ID takes it.
  // Likewise the user IDs: two users of the run never get one ID.
  for (const OwnerItems& o : {instanceOwner, fencedUser, adminOwner, fileRefOwner}) {
    QZ3ISecurity::ReserveGroup(TypeVString(GetValue(o.group())).Print(), TypeVString(GetValue(o.gid())).Print());
    QZ3ISecurity::ReserveUser(TypeVString(GetValue(o.name)).Print(), TypeVString(GetValue(o.uid())).Print());
  }

  // 1. Database instance, its protocols and its fenced user.
  if (owner.IsNotNull() && verifyOwner(Instance, instanceOwner.name) &&
      product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_RUNTIME)) {
    QZ3IProtocol& main = Instance.GetProtocol();
    TypeVString service = GetValue(803), port = GetValue(805);
    verifyTCP(main, service.Print(), port.Print());
    verifyIPX(main, 838, 842, 844, 840, 846, 848);
    if (product.IsSelectedProduct(QZ3IProduct::PRODUCT_SERVER_CLUSTER)) {
      QZ3IProtocol& nodes = Instance.GetSecondProtocol();
      registerProtocol(nodes, owner.Print());
      nodes.SelectTCP();
      TypeVString nodeService, nodePort = GetValue(807);
      nodeService.Format("QZ3_%s", owner.Print());
      if (nodePort.IsNull() && TypeVString(main.GetPortNumber()).IsNotNull())
        nodePort.Format("%d", TypeVString(main.GetPortNumber()).AsInteger() + 10000);
      nodes.AssignServiceName(nodeService.Print());
      nodes.AssignPortNumber(nodePort.Print());
      verifyTCP(nodes, nodeService.Print(), nodePort.Print());
    }
    // A fenced user that is the instance owner is the owner's own account: what the response
    // file leaves empty for it is the owner's. An existing owner's password is ignored, and
    // said so once: when the owner's verification has said it, the fenced user's password
    // is not verified again to be ignored a second time.
    if (TypeVString(GetValue(fencedUser.name)) == owner) {
      for (auto [mine, its] : {std::pair{instanceOwner.uid(), fencedUser.uid()},
                               std::pair{instanceOwner.group(), fencedUser.group()},
                               std::pair{instanceOwner.gid(), fencedUser.gid()},
                               std::pair{instanceOwner.home(), fencedUser.home()},
                               std::pair{instanceOwner.password(), fencedUser.password()}}) {
        if (its == fencedUser.password() && !Instance.GetOwner().IsNewUser()) {
          if (TypeVString(GetValue(mine)).IsNotNull()) SetApplyValue(its, "");
          continue;
        }
        if (TypeVString(GetValue(its)).IsNull()) SetApplyValue(its, TypeVString(GetValue(mine)).Print());
      }
    }
    if (GetErrorCount() == 0 && verifyOwner(InstanceUDF, fencedUser.name)) {
      TypeVString fenced = InstanceUDF.GetOwner().GetUserName();
      Instance.RegisterUDF(fenced.Print());
      if (fenced == owner) {
        displayMessage("L_WARNING", "QZI1750W");
        InstanceUDF.GetOwner().ExistOverride();
      }
    }
  }

  // 2. Administration server. Its owner is no other object's: not the instance owner, and not
  // the fenced user, whose account the fenced routines run in (the fenced user is the one
  // owner that may share an account, the instance owner's, and only when told so).
  TypeVString fenced = InstanceUDF.IsRegistered() ? InstanceUDF.GetOwner().GetUserName() : "";
  if (admin.IsNotNull() && !collides(admin, {&owner, &fenced}) && verifyOwner(AdminServer, adminOwner.name) &&
      verifyIPX(AdminServer.GetProtocol(), 857, 861, 863, 859, 865, 867)) {
    displayMessage("L_NOTICE", TypeVString(ExpandString("L_DEFAULT_SYSTEM", TypeVString(system.GetHostName()))).Print());
  }

  // 3. Link-file manager.
  if (fileRef.IsNotNull() && !collides(fileRef, {&owner, &fenced, &admin}) &&
      verifyOwner(FileRef, fileRefOwner.name)) {
    TypeVString service = GetValue(827), port = GetValue(1275);
    verifyTCP(FileRef.GetProtocol(), service.Print(), port.Print());
  }

  // 4. Query governor: its workload user, then the server or the agent, then its service.
  if (governor.IsNotNull() && !collides(governor, {&admin, &fileRef})) {
    int passed = TLV.VerifyName("tlv", "tlvgrp");
    verified(passed, TypeVString(TLV.GetVerifyMessage()).Print(), 1);
    int server = 0;
    for (TypePanelID item : governorServerFields) server = server || TypeVString(GetValue(item)).IsNotNull();
    if (server) {
      TypeVString group = GetValue(governorNodeGroup), number = GetValue(governorNodeNumber),
                  database = GetValue(governorDatabase), space = GetValue(governorTableSpace),
                  result = GetValue(governorResultTableSpace), path = GetValue(governorTableSpacePath),
                  dms = GetValue(governorDMSSize);
      passed = GVServerUse.VerifyName(governor.Print(), group.Print(), number.Print(), database.Print(),
                                      space.Print(), result.Print(), path.Print(), dms.Print());
      verified(passed, TypeVString(GVServerUse.GetVerifyMessage()).Print(), 1);
    } else {
      passed = GVAgent.VerifyName(governor.Print(), 0);
      verified(passed, TypeVString(GVAgent.GetVerifyMessage()).Print(), 1);
    }
    TypeVString service = GetValue(1042), port = GetValue(1044);
    verifyTCP(TLV.GetProtocol(), service.Print(), port.Print());
  }

  // 5. Planning.
  QZ3ITrace::Integer("errors", GetErrorCount());
  if (GetErrorCount() != 0) {
    SetMessage(shutDown);
    return;
  }
  QZ3IInstance* const objects[] = {&Instance, &InstanceUDF, &AdminServer, &FileRef,    &TLV,
                                   &GVAgent,  &GVServerUse, &GVServerNew, &GVServerUDF};
  CommitValue();
  ResetTaskProperty();
  product.PrepareTasks();
  for (QZ3IInstance* o : objects) o->PrepareTasks();
  prepareTasks();
  product.PrepareCommands();
  for (QZ3IInstance* o : objects) o->PrepareCommands();
  // The summary first: a log that cannot take it ends the run before the first task.
  Log.Log(TypeVString(PrepareSummary()).Print());
  ruleBlock();
  SetMessage(nextTask);
}

void QZ3Installer::PrepareSettingStatuses() {
  // The setting ranges lie among other tasks in table order (the sample, start and account
  // tasks): those keep the statuses their objects planned.
  QZ3IDefinition tables;
  for (const SettingRange& r : settingRanges) {
    for (TypeTaskID task = r.first; task != 0; task = GetTaskNext(task)) {
      SetTaskStatus(task, tables.GetItemTaskStatus(GetReference(task)));
      if (task == r.last) break;
    }
  }
}

void QZ3Installer::prepareTasks() {
  QZ3ITrace::Scope scope("QZ3Installer::prepareTasks()");
  PrepareSettingStatuses();

  TypeVString release = QZ3IInstance::GetReleaseDirectory();
  for (const SettingRange& r : settingRanges) {
    TypeVString owner = r.owner ? r.owner->GetOwner().GetUserName() : "";
    for (TypeTaskID task = r.first; task != 0; task = GetTaskNext(task)) {
      if (GetTaskStatus(task) == 2) {
        TypeVString name = GetTaskLabel(task);
        TypeVString value = GetValue(GetReference(task));
        switch (r.kind) {
          case SettingKind::Configuration: {
            TypeVString quoted;
            if (value.IsNull())
              quoted = "\\\"\\\"";
            else
              quoted.Format("'%s'", value.Print());
            SetCommand(task, owner, name, quoted);
            break;
          }
          case SettingKind::Registry: SetCommand(task, release, owner, name, value); break;
          case SettingKind::Global: SetCommand(task, release, name, value); break;
        }
        QZ3ITrace::String("command", GetMaskedCommand(task));
      }
      if (task == r.last) break;
    }
  }
}

void QZ3Installer::finishLog() {
  Log.Log(TypeVString(PrepareStatus()).Print());
  Log.SpoolOff();
  Log.EchoOff();
  SetMessage(shutDown);
}

void QZ3Installer::executeCommand() {
  QZ3ITrace::Scope scope("QZ3Installer::executeCommand()");
  started = 1;
  TypeTaskID task = GetTaskNext();
  QZ3ITrace::Integer("taskID", task);
  if (task == 0) {
    finishLog();
    return;
  }
  if (IsHidden(task)) {
    QZ3ITrace::Integer("Hidden", task);
    SetTaskStatus(task, 12);
    SetMessage(nextTask);
    return;
  }
  TypeMessageCode outcome = 2001;
  if (*GetCommand(task)) {
    QZ3ITrace::String("cmd", GetMaskedCommand(task));
    command.Prepare(GetCommand(task), GetCommandArguments(task));
    outcome = product.ExecuteLoggedCommand(command, 2, Log);
  } else {
    TypeMetaCode meta = GetMeta(task);
    QZ3ITrace::Integer("mtc", meta);
    if (meta != 0 && meta != -1 && Meta(meta) == 16) outcome = 2002;
  }
  QZ3ITrace::Integer("mc", outcome);
  // A user-level error during the task (an output file that cannot be read) fails it and ends
  // the run, which undoes what the failure rule marks.
  int interrupted = reportUserError();
  if (outcome == 2001 && !interrupted) {
    SetTaskStatus(task, 1);
    SetMessage(nextTask);
    return;
  }
  IncrementErrorCount();
  int proceed = CanProceedFailedTask(task);
  // A command that did its work before the error (a log that could not take its output) is
  // undone with the rest of what the failure rule marks.
  if (outcome == 2001) SetTaskStatus(task, 10);
  if (outcome == 2003 || interrupted) {
    // Ended from outside: whatever was still to run is cancelled, and the run ends.
    if (proceed)
      for (TypeTaskID later = GetTaskNext(); later != 0; later = GetTaskNext()) SetTaskStatus(later, -2);
    stopped = 1;
    finishLog();
  } else if (proceed) {
    SetMessage(nextTask);
  } else {
    stopped = 1;
    finishLog();
  }
}
