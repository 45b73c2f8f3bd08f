// The product packages: what the medium offers and the system holds, the product choices
// turned into package, documentation and link tasks, and the logged run of their commands.
#pragma once

#include "core/QZ3ITypes.h"
#include "core/TypeVString.h"
#include "define/QZ3IDefinition.h"
#include "system/QZ3ILog.h"
#include "system/QZ3IShell.h"

class QZ3IProduct : public QZ3IDefinition {
 public:
  // Products and groups of choices that IsSelectedProduct answers for.
  static constexpr TypeProductCode PRODUCT_CLIENT = -1;
  static constexpr TypeProductCode PRODUCT_NO_SERVER_RUNTIME = 1;
  static constexpr TypeProductCode PRODUCT_DEVKIT = 2;
  static constexpr TypeProductCode PRODUCT_SERVER_DESKTOP = 4;
  static constexpr TypeProductCode PRODUCT_GATEWAY_SINGLE = 8;
  static constexpr TypeProductCode PRODUCT_SERVER_TEAM = 16;
  static constexpr TypeProductCode PRODUCT_SERVER_SITE = 32;
  static constexpr TypeProductCode PRODUCT_GATEWAY_MULTI = 64;
  static constexpr TypeProductCode PRODUCT_SERVER_CLUSTER = 128;
  static constexpr TypeProductCode PRODUCT_LINK_FILE_MANAGER = 256;
  static constexpr TypeProductCode PRODUCT_GOVERNOR_SERVER = 512;
  static constexpr TypeProductCode PRODUCT_GOVERNOR_AGENT = 1024;
  static constexpr TypeProductCode PRODUCT_SERVER_RUNTIME = 2048;
  static constexpr TypeProductCode PRODUCT_ANY_LIBRARY = 4096;
  static constexpr TypeProductCode PRODUCT_ANY_MESSAGES = 8192;
  static constexpr TypeProductCode PRODUCT_ANY_HELP = 16384;

  // The product release directory, where the documentation and link tools live.
  static constexpr const char* releaseDirectory = "/usr/ZALqz3/V6.1";

  QZ3IProduct() = default;

  // Lists the installation source directory (panel item 12) and the installed packages;
  // `privately`: runs no command through the shell, so that no file of /tmp is written.
  void Initialize(int privately = 0);
  void Shutdown();

  // Whether the package's file name for the running platform occurs in the listing.
  int IsPackageAvailable(TypePackageCode code);
  int IsPackageInstalled(TypePackageCode code);

  // Selects (1 typical, 2 required only, 3 everything) or clears (-1) the apply values of the
  // product item's enabled dependants.
  void PrepareSelection(TypePanelID item, TypeSelection kind);
  // Adds the selections the choices imply, then sets the status of every package,
  // documentation and link task from its item.
  void PrepareTasks();
  // Fills in the command line of every package, documentation and link task for its status.
  void PrepareCommands();
  // 1 when the choices ask for a package or documentation task that this platform has nothing
  // for (a package without a file name here, a documentation language without a locale): the
  // task gets status 11 and no command, and is reported as not available.
  int IsUnavailable(TypeTaskID task);
  // The documentation task whose command does this one's work too: for a control-centre help
  // language asked for along with the HTML library of the same locale, that library's task (the
  // tool installs a locale's HTML files once); 0 for every other task.
  TypeTaskID GetSharedTask(TypeTaskID task);
  int IsSelectedProduct(TypeProductCode code);

  // Runs the prepared command and writes its record (command, output, outcome, elapsed time)
  // to the log; answers the outcome: 2001 success, 2002 failure, 2003 ended by a signal.
  TypeMessageCode ExecuteLoggedCommand(QZ3IShell& shell, TypeExecution type, QZ3ILog& log);
  // The two halves of that record, for a command run in the background: its head (the
  // command line with any password masked, the output heading) before the start; its end
  // (the output not yet logged, the outcome, the elapsed time "minutes:seconds") once it has
  // ended, answering the outcome.
  void LogCommandStart(QZ3IShell& shell, QZ3ILog& log);
  TypeMessageCode LogCommandEnd(QZ3IShell& shell, QZ3ILog& log, const char* elapsed);
  // Prepares the run of the package tasks; nothing is needed on Linux beyond the trace.
  void PrepareInstall(QZ3ILog& log);
  void CleanupInstall();

  // Whether the medium offers a product that the installer tests for by its mark file
  // "qz3prod.NAME" (PRODUCT_GOVERNOR_SERVER, PRODUCT_SERVER_SITE, PRODUCT_SERVER_CLUSTER,
  // PRODUCT_LINK_FILE_MANAGER); any other code is offered by no mark.
  int IsProductOffered(TypeProductCode code);

  // Replaces both listings; for tests, which must not depend on the host's packages.
  static void SetPackageLists(const char* available, const char* installed);

 private:
  // Whether the package's name occurs in `listing`; an empty name never does.
  static int isListed(TypePackageCode code, const TypeVString& listing);
  // The optional dependants of a key in table order: all of them, or those before the first
  // one above item 568 (the head: HTML library languages), or the rest (the tail: help).
  enum class Part { All, Head, Tail };
  // Whether a selected optional dependant of `key` lies in `part`.
  int isAnySelected(TypePanelID key, Part part);
  // The status the choices ask of a task's item: 2 install, 4 remove, else 0.
  int askedStatus(TypeTaskID task);
  // The locale that a documentation task passes to the HTML tools ("" for most languages).
  static const char* documentationLocale(TypeTaskID task);

  static TypeVString availablePackageList;
  static TypeVString installedPackageList;
};
