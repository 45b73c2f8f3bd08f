// The log window's help.
#include "setup/LogWindow.h"

#include "setup/QZ3Installer.h"

void LogWindow::Help() { run.ShowHelp("LOG_W", {"HELP_LOG"}); }
