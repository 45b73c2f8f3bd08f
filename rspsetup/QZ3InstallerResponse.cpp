// The second reading of the response file: each part of the installation takes its values
// onto its items (see QZ3Installer.h).
#include "rspsetup/QZ3Installer.h"

#include <string>

#include "core/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "define/QZ3ISelection.h"
#include "rspsetup/ResponseFile.h"

namespace {

// Acts on every value of the keyword `name` that passed its rules, until `act` answers 0.
template <typename Act>
void eachValid(ResponseFile& file, const char* name, Act act) {
  // Each search resumes at i + 1, so a keyword given on several lines is visited once per line
  // until a negative index ends the loop. Entries with another status or without a value are
  // passed over and do not stop it.
  for (int i = file.getKeywordIndex(name, 0); i >= 0; i = file.getKeywordIndex(name, i + 1)) {
    keyword* k = file.getKeyword(i);
    if (k->getStatus() == keyword::statusValid && k->getValue() && !act(*k)) break;
  }
}

}  // namespace

void QZ3Installer::initializeSystem() {
  QZ3ITrace::Scope scope("QZ3Installer::initializeSystem()");
  ResponseFile file(responsePath, trustedOnly);
  // A file that cannot be read counts as one error and goes straight to the shut-down, before any
  // item is touched.
  if (!readResponseFile(file)) {
    IncrementErrorCount();
    SetMessage(shutDown);
    return;
  }
  setInstallationSource(file);
  selectProducts(file);
  selectComponents(file);
  setDatabaseInstance();
  setAuthentication(file);
  setFencedUser();
  setAdministrationServer();
  setLinkFileManager();
  setQueryGovernor();
  QZ3ITrace::Integer("errors", GetErrorCount());
  // The parts above only count their errors and return, so one pass can report several; the choice
  // between verifying and shutting down is made here, once, by goesOn().
  SetMessage(goesOn() ? verify : shutDown);
}

// Installation source: a directory, always ending in "/" for the package file names.
void QZ3Installer::setInstallationSource(ResponseFile& file) {
  int sourceGiven = 0;
  eachValid(file, "INSTALL_SOURCE_PATH", [&](const keyword& k) {
    std::string path = SourceDirectory(k.getValue());
    QZ3ITrace::String("source", path.c_str());
    // The callback answers 1, so a later valid line overwrites an earlier one: with two paths
    // given, the second stays.
    SetDefaultValue(Item::SourcePath, path.c_str());
    sourceGiven = 1;
    return 1;
  });
  // A missing path is an error only when IsCDROMRunning() answers 0 as well.
  if (!sourceGiven && !IsCDROMRunning()) {
    displayMessage("", "QZI1540E");
    noteProblem("QZI1540E");
    IncrementErrorCount();
  }
}

// Products, required parts only.
void QZ3Installer::selectProducts(ResponseFile& file) {
  eachValid(file, "PROD", [&](const keyword& k) {
    // The loop has no break after a match: a value found in several rows prepares the box of each,
    // and one found in no row selects nothing and counts no error here.
    for (const TypeResponseProduct& p : responseProduct) {
      if (ResponseFile::strcmp_ci(k.getValue(), p.value) != 0) continue;
      QZ3ITrace::String("Product selected", p.value);
      product.PrepareSelection(p.box, Selection::Required);
    }
    return 1;
  });
}

// Components; the first unknown one ends their handling.
void QZ3Installer::selectComponents(ResponseFile& file) {
  eachValid(file, "COMP", [&](const keyword& k) {
    // The value is put in upper case for the lookup, so its case in the file does not matter; 0
    // means no such package.
    TypePackageCode package = GetResponsePackage(upper(k.getValue()).c_str());
    if (package == 0) {
      QZ3ITrace::String("Invalid component", k.getValue());
      SetResponseStatus(101, -2);
      SetResponseLineNumber(101, k.getLineNumber());
      displayMessage("QZI1261E", responseLine(file, k.getLineNumber(), 0).Print());
      noteProblem("QZI1261E", "", {{k.getLineNumber(), k.getName()}});
      IncrementErrorCount();
      // Stops eachValid. With three COMP lines and the second unknown, the first stays selected,
      // the third is never looked up, and one error is counted.
      return 0;
    }
    QZ3ITrace::Integer("Component selected", package);
    SelectApplyValue(GetReference(GetPackageTask(package)));
    return 1;
  });
}

// Database instance and its protocols.
void QZ3Installer::setDatabaseInstance() {
  TypeVString owner = GetValue(Item::InstanceOwner.name);
  setItem(Item::CreateInstance, owner.IsNotNull());
  // verifyOwner hands these two flags to VerifyName, so they must be settled before verification:
  // each is on exactly when its ID was left empty.
  setItem(Item::InstanceOwner.uidMayBeEmpty, TypeVString(GetValue(Item::InstanceOwner.uid)).IsNull());
  setItem(Item::InstanceOwner.gidMayBeGenerated, TypeVString(GetValue(Item::InstanceOwner.gid)).IsNull());
  QZ3IProtocol& main = Instance.GetProtocol();
  // Both conditions are needed: a service given while TCP is not running leaves TCP unselected,
  // without an error here.
  int tcp = TypeVString(GetValue(Item::InstanceService)).IsNotNull() && QZ3IProtocol::IsTCPRunning();
  if (tcp) {
    registerProtocol(main, owner.Print());
    main.SelectTCP();
  }
  // Stands outside the branch so that the item is also cleared when TCP is not used.
  setItem(Item::InstanceUsesTcpIp, tcp);
  int ipx = TypeVString(GetValue(Item::InstanceIpx.socket)).IsNotNull() && QZ3IProtocol::IsIPXRunning();
  if (ipx) {
    registerProtocol(main, owner.Print());
    main.SelectIPX();
    setItem(Item::InstanceIpx.registerIPX, TypeVString(GetValue(Item::InstanceIpx.user)).IsNotNull());
  }
  setItem(Item::InstanceUsesIpxSpx, ipx);
}

// Authentication.
void QZ3Installer::setAuthentication(ResponseFile& file) {
  eachValid(file, "QZ3.AUTHENTICATION", [&](const keyword& k) {
    const TypeInstanceObject& row = *QZ3IInstance::locateInstanceObject(QZ3IInstance::INSTANCE_DATABASE);
    // The index ties the two tables together: a match at authenticationValues[2] selects
    // row.authentication[2]. Their order must stay the same, and the row needs at least
    // authenticationCount entries.
    for (int i = 0; i < authenticationCount; ++i)
      if (ResponseFile::strcmp_ci(k.getValue(), authenticationValues[i]) == 0)
        SelectApplyValue(row.authentication[i]);
    return 1;
  });
}

// Fenced user.
void QZ3Installer::setFencedUser() {
  // Unlike the owners' parts, this one sets no item for creating the user; both flags are set even
  // when no fenced user is named.
  setItem(Item::FencedUser.uidMayBeEmpty, TypeVString(GetValue(Item::FencedUser.uid)).IsNull());
  setItem(Item::FencedUser.gidMayBeGenerated, TypeVString(GetValue(Item::FencedUser.gid)).IsNull());
}

// Administration server.
void QZ3Installer::setAdministrationServer() {
  TypeVString admin = GetValue(Item::AdminOwner.name);
  setItem(Item::CreateAdminServer, admin.IsNotNull());
  setItem(Item::AdminOwner.uidMayBeEmpty, TypeVString(GetValue(Item::AdminOwner.uid)).IsNull());
  setItem(Item::AdminOwner.gidMayBeGenerated, TypeVString(GetValue(Item::AdminOwner.gid)).IsNull());
  // Only IPX is looked at for this server; its protocol is registered under the administration
  // owner's name, not the instance owner's.
  int adminIPX = TypeVString(GetValue(Item::AdminIpx.socket)).IsNotNull() && QZ3IProtocol::IsIPXRunning();
  if (adminIPX) {
    registerProtocol(AdminServer.GetProtocol(), admin.Print());
    AdminServer.GetProtocol().SelectIPX();
    setItem(Item::AdminIpx.registerIPX, TypeVString(GetValue(Item::AdminIpx.user)).IsNotNull());
  }
  setItem(Item::AdminUsesIpxSpx, adminIPX);
}

// Link-file manager.
void QZ3Installer::setLinkFileManager() {
  TypeVString fileRef = GetValue(Item::LinkFileManagerOwner.name);
  setItem(Item::CreateLinkFileManager, fileRef.IsNotNull());
  setItem(Item::LinkFileManagerOwner.uidMayBeEmpty,
          TypeVString(GetValue(Item::LinkFileManagerOwner.uid)).IsNull());
  setItem(Item::LinkFileManagerOwner.gidMayBeGenerated,
          TypeVString(GetValue(Item::LinkFileManagerOwner.gid)).IsNull());
  // Same rule as for the instance, with TCP only: the protocol is registered under this manager's
  // owner before TCP is selected on it.
  int fileRefTCP = TypeVString(GetValue(Item::LinkFileManagerService)).IsNotNull() && QZ3IProtocol::IsTCPRunning();
  if (fileRefTCP) {
    registerProtocol(FileRef.GetProtocol(), fileRef.Print());
    FileRef.GetProtocol().SelectTCP();
  }
  setItem(Item::LinkFileManagerUsesTcpIp, fileRefTCP);
}

// Query governor: the server when any server field is given, else the agent.
void QZ3Installer::setQueryGovernor() {
  TypeVString governor = GetValue(Item::GovernorUser);
  int server = isGovernorServer();
  // Without a governor user all three items are cleared, whatever server fields are given. With
  // one, either the agent item alone is on, or the server item together with the one for an
  // existing instance.
  setItem(Item::GovernorAgent, governor.IsNotNull() && !server);
  setItem(Item::GovernorServer, governor.IsNotNull() && server);
  setItem(Item::GovernorOnExistingInstance, governor.IsNotNull() && server);
  // No item records the use of TCP here; the choice is kept only in the protocol object of TLV,
  // which verifyQueryGovernor checks later.
  if (governor.IsNotNull() && TypeVString(GetValue(Item::GovernorService)).IsNotNull() &&
      QZ3IProtocol::IsTCPRunning()) {
    registerProtocol(TLV.GetProtocol(), governor.Print());
    TLV.GetProtocol().SelectTCP();
  }
}

// Clears as well as selects, so the item ends up matching `on` whatever state it had before;
// callers can pass a condition directly.
void QZ3Installer::setItem(TypePanelID item, int on) {
  if (on)
    SelectApplyValue(item);
  else
    ClearApplyValue(item);
}
