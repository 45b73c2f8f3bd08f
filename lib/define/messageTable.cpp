// The message table: message codes to string-table keys or built-in texts. The first row of a
// code wins; the row with code 0 ends the used rows.
#include "define/QZ3IMessage.h"

namespace {
// Gives the text for each message code: either a key such as "N_TERMINATE_SUCCESS" or "QZI1502E",
// or a complete English text. The startup failure for code -1003 is built in because it reports
// that the message catalogs could not be opened, so it cannot be fetched from them. Texts with %s
// or %d need a matching argument from whoever formats them: -1004 takes a string, -1026 an
// integer. The rows are not sorted by code (-1012 follows -3), so a lookup has to scan them in
// order. A new row must stand before the one with code 0, and messageRows must leave room for it.
constexpr const char* startupFailure =
    "\n\n"
    "QZI1504E An error occured opening message files.\n"
    "Explanation:  An attempt to open and read from QZ3\n"
    "Installer message catalog files failed. Before QZ3\n"
    "Installer starts up, it looks for two resource files --\n"
    "qz3inst.rcx and qz3inst.cat in the following locations:\n"
    "\n"
    "o   QZ3 product directory, or\n"
    "\n"
    "o   on the distribution media, or\n"
    "\n"
    "o   environment variables QZ3IRCX and QZ3ICAT.\n"
    "\n"
    "User Response:  Set the environment variables QZ3IRCX and\n"
    "QZ3ICAT to the absolute location of qz3inst.rcx and\n"
    "qz3inst.cat respectively.\n";
}  // namespace

// clang-format off
const TypeMessageRow QZ3IMessage::message[QZ3IMessage::messageRows] = {
  {-1003, startupFailure},
  {-1004, "QZI1500I Token, %s, in qz3inst.rcx is corrupted."},
  {-1,    "QZI1500I"},
  {-1026, "QZI1501E Unknown execution code, %d."},
  {-1025, "QZI1501E Unknown meta code, %d."},
  {-1024, "QZI1501E Command code, %d, cannot be located."},
  {-1023, "QZI1517E An attempt to wait for an executing subprocess failed."},
  {-1022, "QZI1517E"},
  {-1021, "QZI1516E"},
  {-1020, "QZI1515E"},
  {-1015, "QZI1501E Panel value is never initialized."},
  {-1014, "QZI1501E Bad style property initialization."},
  {-1013, "QZI1501E Bad panel property initialization, %d."},
  {-1016, "QZI1501E Bad task property initialization, %d."},
  {-1017, "QZI1501E Bad package property initialization, %d."},
  {-1018, "QZI1501E Bad package mapping initialization, %d."},
  {-1019, "QZI1501E Bad response property initialization,%d."},
  {-3,    "QZI1502E"},
  {-1012, "QZI1501E Cannot adjust given panel, %d."},
  {-1011, "QZI1501E Called by invalid panel type."},
  {-1010, "QZI1501E Message, %d, not handled properly."},
  {-1009, "QZI1501E Cannot find code page for check box."},
  {-1008, "QZI1501E Cannot find code page for input box."},
  {-1007, "QZI1501E Cannot find code page for radio box."},
  {-1006, "QZI1501E Cannot find code page for scrolling."},
  {-1005, "QZI1501E Cannot retrieve saved screen content."},
  {-1002, "QZI1505E Cannot allocate memory to save screen."},
  {-1001, "QZI1522E"},
  {-2,    "QZI1520E"},
  {-1000, "QZI1521E"},
  {1001,  "QZI1052E"},
  {1002,  "QZI1507E"},
  {2001,  "N_TERMINATE_SUCCESS"},
  {2002,  "N_TERMINATE_FAILURE"},
  {2003,  "N_TERMINATE_BY_USER"},
  {2004,  "N_TERMINATE_ERROR"},
  {0,     ""},
};
// clang-format on
