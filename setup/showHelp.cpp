// Help: the texts of a window's help keys in the help window, and help on help.
#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IItem.h"
#include "setup/QZ3Installer.h"

void QZ3Installer::showHelp(const char* heading, std::initializer_list<const char*> keys) {
  showHelp(heading, std::span<const char* const>(keys.begin(), keys.size()));
}

void QZ3Installer::showHelp(const char* heading, std::span<const char* const> keys) {
  QZ3ITrace::Scope scope("QZ3Installer::showHelp()");
  TypeVString text;
  for (const char* key : keys) {
    if (!key) break;  // a table's unused slots
    text += LookupString(key);
  }
  // Registered under a key of its own: the help window's text box shows that key's text.
  SetStringCode("HELP_CONTEXT", text.Print());
  TypeVString label = ExpandString(heading);
  QZ3Installer(Window::Help, label.Print(), "HELP_CONTEXT");
}

QZ3Installer::Step QZ3Installer::helpEvent(TypeMessageCode code) {
  switch (code) {
    case Code::event(Item::HelpOnHelpButton): openWindow(Window::HelpOnHelp); return Step::Stay;
    // The run's windows: the installation source, the summary, the status and the log.
    case Code::MediaHelp: showHelp("MD_D", {"HELP_MD"}); return Step::Stay;
    case Code::SummaryHelp: showHelp("SUMMARY_W", {"HELP_SUMMARY"}); return Step::Stay;
    case Code::StatusHelp: showHelp("STATUS_W", {"HELP_STATUS"}); return Step::Stay;
    case Code::LogHelp: showHelp("LOG_W", {"HELP_LOG"}); return Step::Stay;
    case Code::event(Window::HelpOnHelp):
      SetDefaultValue(Item::HelpOnHelpText, LookupString("HELP_B_HELP"));
      SetMessage(Code::Draw);
      return Step::Stay;
    default: return Step::Unhandled;
  }
}
