// The message queue, string table and message codes (see QZ3IMessage.h).
#include "define/QZ3IMessage.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/QZ3ITrace.h"

// The signal handler writes this flag while other code may be reading it; volatile sig_atomic_t is
// the type the language allows for that. It holds the signal's number, and 0 means none has
// arrived.
volatile std::sig_atomic_t QZ3IMessage::interrupted = 0;
int QZ3IMessage::isCommandRunning = 0;
QZ3IMessage::TypeExitHook QZ3IMessage::exitHook = nullptr;

TypeVString& QZ3IMessage::errorString() {
  static TypeVString text;
  return text;
}

std::forward_list<TypeMessageCode>& QZ3IMessage::messageQueue() {
  static std::forward_list<TypeMessageCode> queue;
  return queue;
}

QZ3IMessage::StringTable& QZ3IMessage::stringTable() {
  // Room for the resource file's and the catalogue's keys (some 400) from the start: the
  // table is filled without being rehashed on the way.
  static StringTable table = [] {
    StringTable empty;
    empty.reserve(1024);
    return empty;
  }();
  return table;
}

void QZ3IMessage::postMessage(TypeMessageCode code, std::initializer_list<TypeFormatArg> args) {
  QZ3ITrace::Scope scope("QZ3IMessage::SetMessage(,)");
  QZ3ITrace::Integer("mcode", code);
  // Events queue only their number; the arguments are not used.
  if (code > 0) {
    appendMessage(code);
    return;
  }
  // 0 is GetMessage's answer for an empty queue, so it is not queued here.
  if (code == 0) return;
  // Formatted whole, however long: the typed formatter has no working-buffer limit.
  std::string text = QZ3IFormatter::Format(LookupString(messageText(code)), args);
  if (code <= -1000) terminate(code, text.c_str());
  // The new text is complete before the old one is replaced, so an argument may itself point at
  // the old error string.
  errorString() = text;
  QZ3ITrace::String("errorString", errorString().Print());
  // Both go behind what is already pending: a queue holding 5 becomes 5, 7, 6.
  appendMessage(7);
  appendMessage(6);
}

// Walks to the tail, tracing each pending code, and appends `code` there.
void QZ3IMessage::appendMessage(TypeMessageCode code) {
  std::forward_list<TypeMessageCode>& queue = messageQueue();
  // The list keeps no tail pointer, so `tail` follows one step behind `next`. Starting before the
  // first element makes an empty queue work without a special case.
  auto tail = queue.before_begin();
  for (auto next = queue.begin(); next != queue.end(); tail = next++)
    QZ3ITrace::Integer("FIFO msg queue mcode", *next);
  queue.insert_after(tail, code);
}

// Ends the process at once: no destructors, no clean-up, the lock file stays.
void QZ3IMessage::terminate(TypeMessageCode code, const char* text) {
  QZ3ITrace::Log("Terminating...");
  if (TypeExitHook hook = exitHook) {
    exitHook = nullptr;
    hook();
  }
  std::fputs(internalErrorReport(text).c_str(), stdout);
  std::fflush(stdout);
  ::_exit(internalErrorStatus(code));
}

std::string QZ3IMessage::internalErrorReport(const char* text) {
  return std::string(16, '\n') + "Internal error: " + text + "\n";
}

std::string QZ3IMessage::internalErrorReport(TypeMessageCode code) {
  return internalErrorReport(QZ3IFormatter::Format(LookupString(messageText(code)), {}).c_str());
}

// The code's low 8 bits; a code whose low 8 bits are 0 (-1024) gives 255, never success.
int QZ3IMessage::internalErrorStatus(TypeMessageCode code) {
  // For example, -1010 gives 14 and -1000 gives 24.
  int status = static_cast<int>(static_cast<unsigned>(code) & 0xffu);
  return status != 0 ? status : 255;
}

TypeMessageCode QZ3IMessage::GetMessage() {
  QZ3ITrace::Scope scope("QZ3IMessage::GetMessage()");
  std::forward_list<TypeMessageCode>& queue = messageQueue();
  TypeMessageCode code = 0;
  if (!queue.empty()) {
    code = queue.front();
    queue.pop_front();
  }
  QZ3ITrace::Integer("mcode", code);
  return code;
}

int QZ3IMessage::PeekMessage() {
  QZ3ITrace::Scope scope("QZ3IMessage::PeekMessage()");
  int rc = messageQueue().empty() ? 0 : 1;
  QZ3ITrace::Integer("rc", rc);
  return rc;
}

void QZ3IMessage::UngetMessage(TypeMessageCode code) {
  QZ3ITrace::Scope scope("QZ3IMessage::UngetMessage()");
  QZ3ITrace::Integer("mcode", code);
  // The code goes in as it is: a negative one is neither formatted nor able to end the process
  // here.
  messageQueue().push_front(code);
}

void QZ3IMessage::ClearMessage() {
  QZ3ITrace::Scope scope("QZ3IMessage::ClearMessage()");
  while (GetMessage() != 0) {
  }
}

const char* QZ3IMessage::messageText(TypeMessageCode code) {
  for (const TypeMessageRow& row : message) {
    // A row with code 0 ends the search before the array does, so 0 itself has no text.
    if (row.code == 0) break;
    if (row.code == code) return row.text;
  }
  // Posting -1010 comes back here for its own text, so the table must hold that row ahead of any 0
  // row, or the two calls would recurse without end.
  SetMessage(-1010, code);
  return "";  // not reached: -1010 ends the process
}

char* QZ3IMessage::HoldString(const char* text) {
  expansion = text ? text : "";
  return expansion.Print();
}

char* QZ3IMessage::expand(const char* key, std::initializer_list<TypeFormatArg> args) {
  QZ3ITrace::Scope scope("QZ3IMessage::ExpandString(,)");
  QZ3ITrace::String("key", key ? key : "");
  std::string_view format = LookupString(key);
  // An 818-byte template is formatted, an 819-byte one is copied. The length tested is the
  // template's, not the result's.
  if (format.size() < static_cast<size_t>(expandLimit))
    expansion = QZ3IFormatter::Format(format, args);
  else
    expansion = std::string(format);  // too long to format: placeholders stay, arguments unused
  return expansion.Print();
}

void QZ3IMessage::SetStringCode(const char* key, const char* text) {
  QZ3ITrace::Scope scope("QZ3IMessage::SetStringCode(,)");
  if (!key) key = "";
  QZ3ITrace::String("key", key);
  // One entry a key: a later text replaces an earlier one.
  stringTable().insert_or_assign(key, TypeVString(text));
}

void QZ3IMessage::ClearStringTable() {
  QZ3ITrace::Scope scope("QZ3IMessage::ClearStringTable()");
  stringTable().clear();
}

// The result is the entry's text or the caller's own pointer, so don't keep it past a change to
// the table or the life of `key`.
const char* QZ3IMessage::LookupString(const char* key) {
  if (!key) return "";
  StringTable& table = stringTable();
  auto entry = table.find(std::string_view(key));
  return entry != table.end() ? entry->second.Print() : key;
}

// Tells a missing key from one whose text equals the key, which LookupString cannot.
int QZ3IMessage::HasString(const char* key) {
  if (!key) return 0;
  return stringTable().contains(std::string_view(key)) ? 1 : 0;
}
