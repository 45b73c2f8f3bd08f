// Shows the installer's message spine at work: the string table loaded from the resource
// file and catalogue, codes posted and taken, keys and message codes expanded into texts.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "define/QZ3IMessage.h"
#include "system/QZ3ICatalog.h"

namespace {

// The text belongs to the environment, so use it before the variable is changed again. An unset
// variable yields a placeholder, because a null pointer must not reach printf's %s.
const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "(unset)";
}

// Takes every queued code and prints it.
void takeAll() {
  // Code 0 doubles as the end marker, so the loop leaves the queue drained for the section that
  // follows.
  for (TypeMessageCode code; (code = QZ3IMessage::GetMessage()) != 0;) std::printf("  took %d\n", code);
  std::printf("  took 0: the queue is empty\n");
}

// Runs an internal error in a child process and shows what it printed and how it ended.
void internalErrorInChild(TypeMessageCode code, int argument) {
  int out[2];
  if (::pipe(out) != 0) return;
  // Without this flush, the child would inherit a copy of the buffered output and could write it
  // into the pipe, mixing it with the captured message.
  std::fflush(stdout);
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    // If this call returns, the child exits with status 0, so a nonzero status shows that
    // SetMessage itself ended the process.
    QZ3IMessage::SetMessage(code, argument);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string printed;
  char block[512];
  // read reports the end only once every write end is closed, which is why the parent closed its
  // own copy first. Draining before waitpid keeps a child with much output from blocking on a full
  // pipe.
  for (ssize_t n; (n = ::read(out[0], block, sizeof block)) > 0;) printed.append(block, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The index of the first other character equals the number of leading newlines. For "\n\nabc\n"
  // it is 2, and the length 6 - 2 - 1 = 3 prints "abc" without its final newline.
  size_t newlines = printed.find_first_not_of('\n');
  std::printf("  SetMessage(%d, %d) in a child: %zu newlines, then \"%s\"\n", code, argument, newlines,
              printed.substr(newlines, printed.size() - newlines - 1).c_str());
  // A child killed by a signal has no exit status and shows as -1.
  std::printf("  the child ended with exit status %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

}  // namespace

int main() {
  char cwd[4096];
  std::printf("== Boot-up: the string table from the resource file and the catalogue\n");
  std::printf("  current directory %s\n", ::getcwd(cwd, sizeof cwd) ? cwd : "?");
  std::printf("  LANG=%s QZ3IRCX=%s QZ3ICAT=%s NLSPATH=%s\n", environment("LANG"), environment("QZ3IRCX"),
              environment("QZ3ICAT"), environment("NLSPATH"));
  const char* lang = std::getenv("LANG");
  // Only this exact value selects type 2; otherwise the locale type is left untouched.
  if (lang && std::strcmp(lang, "ja_JP.ujis") == 0) QZ3IMessage::SetLocaleType(2);
  QZ3ICatalog::LoadStringTable();
  std::printf("  loaded; locale type %d; NLSPATH put back as \"%s\"\n", QZ3IMessage::GetLocaleType(),
              environment("NLSPATH"));

  std::printf("\n== Events: first in, first out; UngetMessage goes first\n");
  for (TypeMessageCode code : {1, 2, 15000}) {
    QZ3IMessage::SetMessage(code);
    std::printf("  SetMessage(%d)\n", code);
  }
  // Pushed back last yet taken first: the expected order is 13465004, 1, 2, 15000.
  QZ3IMessage::UngetMessage(13465004);
  std::printf("  UngetMessage(13465004)\n");
  takeAll();

  std::printf("\n== A user-level error queues 7 (shut down) and 6 (leave every loop)\n");
  QZ3IMessage::SetMessage(4);
  QZ3IMessage::SetMessage(-2, "/tmp/qz3setup.log");
  std::printf("  SetMessage(4), SetMessage(-2, \"/tmp/qz3setup.log\")\n");
  std::printf("  error string: \"%s\"\n", QZ3IMessage::GetErrorString());
  takeAll();

  QZ3IMessage spine;
  std::printf("\n== Message codes expanded through the message table and the string table\n");
  for (TypeMessageCode code : {1001, 1002, 2001, 2002, 2003, 2004, -1, -3, -1000})
    std::printf("  %6d %-20s -> \"%s\"\n", code, QZ3IMessage::messageText(code), spine.ExpandString(code));
  std::printf("  %6d %-20s -> \"%s\"\n", -1024, "(built-in text)",
              spine.ExpandString(TypeMessageCode{-1024}, 4711));

  std::printf("\n== Keys expanded (a key without a text shows as itself)\n");
  // HasString only chooses the label; ExpandString runs for every key.
  for (const char* key : {"QZI1052E", "QZI1507E", "QZI1262E", "L_EXECUTE_CONFIRM", "L_NO_SUCH_KEY"})
    std::printf("  %-20s %s \"%s\"\n", key, QZ3IMessage::HasString(key) ? "->" : "(no text) ->",
                spine.ExpandString(key));

  std::printf("\n== An internal error ends the process at once\n");
  // The parent sees only the low 8 bits of an exit status: -1000 + 4 * 256 = 24.
  internalErrorInChild(-1000, 0);
  internalErrorInChild(-1024, 4711);  // low 8 bits 0: 255, never success
  internalErrorInChild(-42000, 0);    // a code the message table lacks: -1010
  return 0;
}
