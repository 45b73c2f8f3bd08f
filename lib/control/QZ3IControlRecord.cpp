// The recorded response file: what an interactive installation carried out, written so that
// qz3rspsetup repeats it on another machine once the passwords are filled in.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "control/QZ3IControl.h"
#include "core/QZ3ITrace.h"
#include "define/QZ3IItem.h"
#include "define/QZ3IResponse.h"
#include "define/QZ3ITask.h"

namespace {

using I = QZ3IInstance;

// An IPX/SPX value of the instance or the administration server.
bool ipxCode(TypeResponseCode code) {
  return (code >= Response::InstanceIpxFirst && code <= Response::InstanceIpxLast) ||
         (code >= Response::AdminIpxFirst && code <= Response::AdminIpxLast);
}

// A one-line text: what a command printed, without its line end.
std::string oneLine(const char* text) {
  // A null text counts as empty, since std::string may not be built from a null pointer.
  std::string s = text ? text : "";
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  // A line break left inside the text would end the "#" comment line it is put into, and the rest
  // would stand in the file as a response. "a\nb\n" becomes "a b".
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

// A TCP/IP value of a protocol, its port or its service name; empty when TCP/IP is not selected.
TypeVString tcp(QZ3IProtocol& p, int port) {
  if (!p.IsSelectedTCP()) return TypeVString();
  return TypeVString(port ? p.GetPortNumber() : p.GetServiceName());
}

// The query governor's object whose owner the XGV keywords record: the server's, else the agent's.
QZ3IInstance& governorOwner() {
  return QZ3IControl::GVServerUse.IsRegistered() ? static_cast<QZ3IInstance&>(QZ3IControl::GVServerUse)
                                                 : QZ3IControl::GVAgent;
}

void line(std::string& text, const char* keyword, const char* value) {
  text += keyword;
  text += " = ";
  text += value;
  text += '\n';
}

}  // namespace

TypeVString QZ3IControl::RecordResponses() {
  QZ3ITrace::Scope scope("QZ3IControl::RecordResponses()");
  std::string text = recordHeading();
  int governorNoted = 0;
  for (const TypeResponseProperty& row : responseProperty) {
    if (!row.keyword || !*row.keyword || !(row.platform & GetPlatform())) continue;  // the closing zero row
    TypeResponseCode code = row.code;
    TypeVString value;
    if (code == Response::SourcePath) {
      value = GetValue(Item::SourcePath);
    } else if (code == Response::Products) {
      for (const TypeResponseProduct& p : responseProduct)
        if (p.recorded && IsSelected(p.box)) line(text, row.keyword, p.value);
      continue;
    } else if (code == Response::Components) {
      recordComponents(text, row.keyword);
      continue;
    } else {
      value = recordObjectValue(text, row);
    }
    if (value.IsNotNull()) {
      if (code >= Response::GovernorFirst && code < Response::GlobalSettings) {
        // qz3rspsetup refuses these keywords on Linux: the values stay as comments.
        if (!governorNoted)
          text +=
              "# qz3rspsetup sets up no query governor on Linux (it refuses the XGV keywords): the\n"
              "# governor's packages are installed by PROD; set up the governor with qz3setup, with\n"
              "# the values that this run used:\n";
        governorNoted = 1;
        text += "# ";
      }
      line(text, row.keyword, value.Print());
    }
  }
  return TypeVString(text.c_str());
}

std::string QZ3IControl::recordHeading() {
  std::string text = "# Response file recorded by qz3setup on ";
  text += oneLine(TypeVString(system.GetNLDate()).Print());
  text += " on host ";
  text += oneLine(TypeVString(system.GetHostName()).Print());
  text +=
      ".\n# It repeats that installation with qz3rspsetup: copy it to /tmp/.qz3inst.rsp (owner root,\n"
      "# mode 0600) and fill in every password first; none is recorded.\n\n";
  return text;
}

void QZ3IControl::recordComponents(std::string& text, const char* keyword) {
  // Every package chosen or installed (implied ones too), each once: the products alone
  // give their required ones only.
  std::set<TypePackageCode> written, named;
  auto installed = [](TypeTaskID task) {
    TypeStatus status = GetTaskStatus(task);
    return status == TaskStatus::Run || status == TaskStatus::Done;
  };
  for (const TypeResponsePackageMapping& m : responsePackageMapping) {
    if (m.package == 0) continue;  // the closing zero row
    named.insert(m.package);
    TypeTaskID task = GetPackageTask(m.package);
    if (task == 0 || !(IsSelected(GetReference(task)) || installed(task))) continue;
    if (written.insert(m.package).second) line(text, keyword, m.keyword);
  }
  // What the run installed that no keyword names comes only with a product.
  std::string unnamed;
  for (TypePackageCode package = GetPackageNext(0); package; package = GetPackageNext(package)) {
    TypeTaskID task = GetPackageTask(package);
    if (task && !named.count(package) && installed(task)) unnamed += std::string(" ") + GetPackageName(package);
  }
  if (!unnamed.empty())
    text +=
        "# No COMP keyword names these installed packages; qz3rspsetup installs them only as\n"
        "# parts of the products that the PROD lines select:" +
        unnamed + "\n";
}

TypeVString QZ3IControl::recordObjectValue(std::string& text, const TypeResponseProperty& row) {
  TypeResponseCode code = row.code;
  TypePanelID item = row.reference;
  QZ3IInstance* object = recordedObject(code);
  if (!object || !object->IsRegistered()) return TypeVString();
  if (item && std::abs(GetStyle(item)) == STYLE_MASKED_INPUT_BOX) {
    if (ipxCode(code) && !object->GetProtocol().IsSelectedIPX()) return TypeVString();
    text += "# ";
    text += row.keyword;
    text += " =                    ## not recorded: fill in the password\n";
    return TypeVString();
  }
  TypeVString value;
  switch (code) {
    case Response::InstanceAuthentication: {
      const TypeInstanceObject& o = objectRow(Instance);
      for (int i = 0; i < authenticationCount; ++i)
        if (o.authentication[i] && IsSelected(o.authentication[i])) value = authenticationValues[i];
      break;
    }
    case Response::InstanceSample:
    case Response::InstanceAutoStart: value = IsEnabled(item) && IsSelected(item) ? "YES" : "NO"; break;
    case Response::InstanceService: value = tcp(Instance.GetProtocol(), 0); break;
    case Response::InstancePort: value = tcp(Instance.GetProtocol(), 1); break;
    case Response::InstanceNodePort: {
      // qz3rspsetup takes no inter-node port: it gives that service the instance's port
      // plus 10000. Another port chosen in the dialog stands as a comment, not as a line
      // that the reader would refuse.
      TypeVString port = tcp(Instance.GetSecondProtocol(), 1), first = tcp(Instance.GetProtocol(), 1);
      if (port.IsNotNull() && (first.IsNull() || port.AsInteger() != first.AsInteger() + I::nodePortOffset)) {
        text += "# ";
        std::string noted =
            std::string(port.Print()) + "   ## not taken by qz3rspsetup, which uses the port plus 10000";
        line(text, row.keyword, noted.c_str());
      }
      return TypeVString();
    }
    case Response::LinkFileManagerService: value = tcp(FileRef.GetProtocol(), 0); break;
    case Response::LinkFileManagerPort: value = tcp(FileRef.GetProtocol(), 1); break;
    case Response::GovernorUser: value = governorOwner().GetOwner().GetUserName(); break;
    case Response::GovernorService: value = tcp(TLV.GetProtocol(), 0); break;
    case Response::GovernorPort: value = tcp(TLV.GetProtocol(), 1); break;
    default:
      if (ipxCode(code)) {
        if (object->GetProtocol().IsSelectedIPX()) value = GetValue(item);
      } else if (item) {
        value = GetValue(item);
      }
  }
  return value;
}

QZ3IInstance* QZ3IControl::recordedObject(TypeResponseCode code) {
  // An object's keywords count when the run set the object up; its settings have no dialog.
  int governor = TLV.IsRegistered() && (GVAgent.IsRegistered() || GVServerUse.IsRegistered());
  if (code >= Response::InstanceFirst && code < Response::FencedFirst) return &Instance;
  if (code >= Response::FencedFirst && code < Response::InstanceSettings) return &InstanceUDF;
  if (code >= Response::AdminFirst && code < Response::AdminSettings) return &AdminServer;
  if (code >= Response::LinkFileManagerFirst && code < Response::LinkFileManagerSettings) return &FileRef;
  if (code >= Response::GovernorFirst && code < Response::GlobalSettings && governor) return &governorOwner();
  return nullptr;
}

// Returns 1 when the whole file is written, or 0 with the failed step and the system's reason in
// why, such as "open: Permission denied". The text is built before the old file is removed.
int QZ3IControl::WriteRecordedResponses(const char* path, TypeVString& why) {
  QZ3ITrace::Scope scope("QZ3IControl::WriteRecordedResponses()");
  QZ3ITrace::String("path", path);
  TypeVString text = RecordResponses();
  // Reads errno itself, so no call that could change errno may come between the failing step and
  // this one.
  auto failed = [&why](const char* step) {
    why.Format("%s: %s", step, std::strerror(errno));
    QZ3ITrace::String("failed", why.Print());
    return 0;
  };
  // Created afresh: an earlier file, or a link put in its place, is removed, not followed.
  if (::unlink(path) != 0 && errno != ENOENT) return failed("unlink");
  // O_EXCL makes the open fail if something appears under the name after the unlink, even a link,
  // instead of writing through it.
  int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return failed("open");
  const char* data = text.Print();
  std::size_t left = std::strlen(data);
  // The umask can take bits away from the mode given to open, so the owner and mode are set on the
  // open descriptor before any data goes in.
  int ok = ::fchown(fd, 0, 0) == 0 && ::fchmod(fd, 0600) == 0;
  while (ok && left > 0) {
    // A write may take only part of the data: if 4096 of 5000 bytes go out, data moves on by 4096
    // and the loop comes back for the remaining 904. An interrupted call is simply repeated.
    ssize_t put = ::write(fd, data, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      ok = 0;
    } else {
      data += put;
      left -= static_cast<std::size_t>(put);
    }
  }
  if (ok) ok = ::fsync(fd) == 0;
  // Kept here because the close and the unlink below can overwrite errno; a close error counts
  // only when nothing failed earlier.
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    saved = errno;
    ok = 0;
  }
  // A partial file is removed so that it cannot be taken for a complete recording. Failures of the
  // owner, mode, sync and close steps are all reported as "write" too.
  if (!ok) {
    ::unlink(path);
    errno = saved;
    return failed("write");
  }
  Log.Log(TypeVString(ExpandString("L_RESPONSE_RECORDED", path)).Print());
  return 1;
}
