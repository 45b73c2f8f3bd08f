// The root of the class tree: the process-wide message queue, the string table that turns
// keys into texts, the message table of codes, the locale type, command mode and last error.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "base/QZ3IFormatter.h"
#include "base/QZ3ITypes.h"
#include "base/TypeVString.h"

struct TypeMessageRow {
  TypeMessageCode code;
  const char* text;  // a key of the string table, or a built-in text used unchanged
};

class QZ3IMessage {
 public:
  static constexpr int messageRows = 300;
  static constexpr int expandLimit = 819;  // templates this long or longer stay unformatted

  // Posts a code: events are queued, user errors (-1..-999) queue 7 and 6, internal errors
  // (-1000 and below) end the process. The arguments format the error's text.
  template <typename... A>
  static void SetMessage(TypeMessageCode code, const A&... args) {
    postMessage(code, {TypeFormatArg(args)...});
  }
  static TypeMessageCode GetMessage();
  static int PeekMessage();
  static void UngetMessage(TypeMessageCode code);
  static void ClearMessage();

  // Expands a key (or the key of a message code) through the string table and formats it
  // with the arguments; the result lives in this object's buffer until the next expansion.
  template <typename... A>
  char* ExpandString(const char* key, const A&... args) {
    return expand(LookupString(key), {TypeFormatArg(args)...});
  }
  template <typename... A>
  char* ExpandString(TypeMessageCode code, const A&... args) {
    return expand(LookupString(messageText(code)), {TypeFormatArg(args)...});
  }

  static void SetStringCode(const char* key, const char* text);
  static void ClearStringTable();
  // The string-table text of `key`, or `key` itself when the table has none.
  static const char* LookupString(const char* key);
  static int HasString(const char* key);

  static TypeLocale GetLocaleType() { return localeType; }
  static void SetLocaleType(TypeLocale type) { localeType = type; }
  static char* GetErrorString() { return errorString.Print(); }
  static int IsRunning() { return isCommandRunning; }
  static void SetCommandModeOn() { isCommandRunning = 1; }
  static void SetCommandModeOff() { isCommandRunning = 0; }

  // The key or built-in text of `code` in the message table; internal error -1010 if absent.
  static const char* messageText(TypeMessageCode code);

  static const TypeMessageRow message[messageRows];

 private:
  static void postMessage(TypeMessageCode code, std::initializer_list<TypeFormatArg> args);
  char* expand(const char* format, std::initializer_list<TypeFormatArg> args);

  static std::deque<TypeMessageCode> messageQueue;
  static std::unordered_map<std::string, TypeVString> stringTable;
  static TypeLocale localeType;
  static int isCommandRunning;
  static TypeVString errorString;

  TypeVString expansion;
};
