// Whether a terminal type can carry the full screen: asked of terminfo before curses starts,
// so that a terminal the screen cannot drive is left exactly as it was.
#include <cstdint>

#include "screen/QZ3IScreen.h"

// After the class: terminfo's macros (columns, lines ...) would rename its members.
#include <curses.h>
#include <term.h>

std::string QZ3IScreen::TerminalFault(const char* type) {
  if (!type || !*type) return "TERM is not set";
  std::string named = std::string("TERM=") + type;
  int found = 0;
  // Only the terminal's description is read: no descriptor of the terminal is touched.
  if (setupterm(type, -1, &found) != OK) return named + " is not known to terminfo";
  const char* address = tigetstr("cup");
  // terminfo answers -1 for a name that is no string capability, null for one the entry lacks.
  bool addressable = address != nullptr && reinterpret_cast<std::intptr_t>(address) != -1;
  del_curterm(cur_term);
  return addressable ? std::string() : named + " names one that cannot";
}
