// The message queue, string table and message codes (see QZ3IMessage.h).
#include "define/QZ3IMessage.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/QZ3ITrace.h"

std::deque<TypeMessageCode> QZ3IMessage::messageQueue;
std::unordered_map<std::string, TypeVString> QZ3IMessage::stringTable;
TypeLocale QZ3IMessage::localeType = 0;
int QZ3IMessage::isCommandRunning = 0;
TypeVString QZ3IMessage::errorString;

void QZ3IMessage::postMessage(TypeMessageCode code, std::initializer_list<TypeFormatArg> args) {
  QZ3ITrace::Scope trace("QZ3IMessage::SetMessage(,)");
  QZ3ITrace::Integer("mcode", code);
  if (code > 0) {
    for (TypeMessageCode pending : messageQueue) QZ3ITrace::Integer("FIFO msg queue mcode", pending);
    messageQueue.push_back(code);
    return;
  }
  if (code == 0) return;
  std::string text = QZ3IFormatter::Format(LookupString(messageText(code)), args);
  if (code <= -1000) {
    // An internal error ends the process at once, without clean-up.
    QZ3ITrace::Log("Terminating...");
    std::printf("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nInternal error: %s\n", text.c_str());
    std::fflush(stdout);
    ::_exit(code & 0xff);
  }
  errorString = text;
  messageQueue.push_back(7);
  messageQueue.push_back(6);
}

TypeMessageCode QZ3IMessage::GetMessage() {
  if (messageQueue.empty()) return 0;
  TypeMessageCode code = messageQueue.front();
  messageQueue.pop_front();
  return code;
}

int QZ3IMessage::PeekMessage() { return messageQueue.empty() ? 0 : 1; }

void QZ3IMessage::UngetMessage(TypeMessageCode code) { messageQueue.push_front(code); }

void QZ3IMessage::ClearMessage() {
  while (GetMessage() != 0) {
  }
}

const char* QZ3IMessage::messageText(TypeMessageCode code) {
  for (const TypeMessageRow& row : message) {
    if (row.code == 0) break;
    if (row.code == code) return row.text;
  }
  SetMessage(-1010, code);
  return "";
}

char* QZ3IMessage::expand(const char* format, std::initializer_list<TypeFormatArg> args) {
  if (std::strlen(format) < static_cast<size_t>(expandLimit))
    expansion = QZ3IFormatter::Format(format, args);
  else
    expansion = format;
  return expansion.Print();
}

void QZ3IMessage::SetStringCode(const char* key, const char* text) {
  stringTable.insert_or_assign(key ? key : "", TypeVString(text));
}

void QZ3IMessage::ClearStringTable() { stringTable.clear(); }

const char* QZ3IMessage::LookupString(const char* key) {
  if (!key) return "";
  auto it = stringTable.find(key);
  return it == stringTable.end() ? key : it->second.Print();
}

int QZ3IMessage::HasString(const char* key) { return key && stringTable.count(key) ? 1 : 0; }
