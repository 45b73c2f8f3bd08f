// The root of the class tree: the process-wide message queue, the string table that turns
// keys into texts, the message table of codes, the locale type, command mode and last error.
#pragma once

#include <csignal>
#include <forward_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/QZ3IFormatter.h"
#include "core/QZ3ILocale.h"
#include "core/QZ3ITypes.h"
#include "core/TypeVString.h"

struct TypeMessageRow {
  TypeMessageCode code;
  const char* text;  // a key of the string table, or a built-in text used unchanged
};

class QZ3IMessage {
 public:
  static constexpr int messageRows = 300;
  static constexpr int expandLimit = 819;  // templates this long or longer stay unformatted

  // Posts a code: events join the tail of the queue, user errors (-1..-999) keep their text
  // as the error string and queue 7 and 6, internal errors (-1000 and below) print their
  // text and end the process at once with `internalErrorStatus`, without clean-up.
  // The arguments format the error's text.
  template <typename... A>
  static void SetMessage(TypeMessageCode code, const A&... args) {
    postMessage(code, {TypeFormatArg(args)...});
  }
  // Takes the head of the queue; 0 when it is empty.
  static TypeMessageCode GetMessage();
  static int PeekMessage();
  // Puts `code` at the head of the queue, so that it is taken next.
  static void UngetMessage(TypeMessageCode code);
  static void ClearMessage();

  // Expands a key (or the key or text of a message code) through the string table and
  // formats it with the arguments, unless the template is `expandLimit` bytes or longer.
  // The result lives in this object's buffer until its next expansion.
  template <typename... A>
  char* ExpandString(const char* key, const A&... args) {
    return expand(key, {TypeFormatArg(args)...});
  }
  template <typename... A>
  char* ExpandString(TypeMessageCode code, const A&... args) {
    return expand(messageText(code), {TypeFormatArg(args)...});
  }
  // The text itself in this object's buffer, as ExpandString("%s", text) gives it, without
  // the look-up and the formatting.
  char* HoldString(const char* text);

  // Enters or replaces the text of `key` (new keys go to the head of the table).
  static void SetStringCode(const char* key, const char* text);
  static void ClearStringTable();
  // The string-table text of `key`, or `key` itself when the table has none.
  static const char* LookupString(const char* key);
  static int HasString(const char* key);

  static TypeLocale GetLocaleType() { return QZ3ILocale::Get(); }
  static void SetLocaleType(TypeLocale type) { QZ3ILocale::Set(type); }
  static char* GetErrorString() { return errorString().Print(); }
  // Forgets the last user-level error once it has been reported.
  static void ClearErrorString() { errorString() = ""; }
  static int IsRunning() { return isCommandRunning; }
  // Set from a signal handler when the terminal hangs up or the process is asked to end: the
  // key loop then hands over to the application, which winds the run up.
  static void SetInterrupted(int signal) { interrupted = signal; }
  static int IsInterrupted() { return interrupted; }
  static void SetCommandModeOn() { isCommandRunning = 1; }
  static void SetCommandModeOff() { isCommandRunning = 0; }

  // Run once before an internal error ends the process: the screen leaves full-screen mode
  // there, so that the message shows and the terminal echoes again. None by default.
  using TypeExitHook = void (*)();
  static void SetExitHook(TypeExitHook hook) { exitHook = hook; }

  // What an internal error prints as it ends the process: its text after blank lines; for a
  // code, the code's text without arguments.
  static std::string internalErrorReport(const char* text);
  static std::string internalErrorReport(TypeMessageCode code);

  // The exit status of internal error `code`: its low 8 bits, or 255 where those are 0.
  static int internalErrorStatus(TypeMessageCode code);

  // The key or built-in text of `code` in the message table (the first row of the code);
  // a code the table lacks is internal error -1010, which ends the process.
  static const char* messageText(TypeMessageCode code);

  static const TypeMessageRow message[messageRows];

 private:
  // The string table hashes its keys; a look-up by a key's characters builds no string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using StringTable = std::unordered_map<std::string, TypeVString, KeyHash, std::equal_to<>>;

  static void postMessage(TypeMessageCode code, std::initializer_list<TypeFormatArg> args);
  static void appendMessage(TypeMessageCode code);
  [[noreturn]] static void terminate(TypeMessageCode code, const char* text);
  char* expand(const char* key, std::initializer_list<TypeFormatArg> args);

  // Both lists and the error string are built on first use, so that objects built before
  // main may post and expand, and outlive every such object.
  static std::forward_list<TypeMessageCode>& messageQueue();
  static StringTable& stringTable();
  static TypeVString& errorString();

  static int isCommandRunning;
  static volatile std::sig_atomic_t interrupted;
  static TypeExitHook exitHook;

  TypeVString expansion;
};
