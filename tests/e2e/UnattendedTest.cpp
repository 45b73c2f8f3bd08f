// qz3rspsetup from end to end: each case writes a response file, runs the installer from the
// shared medium in its own sandbox, and checks there what the system holds afterwards.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace {

struct Case {
  const char* name;
  int status;          // the installer's exit status
  const char* rsp;     // the response file; null: none is written
  const char* checks;  // check functions of tests/e2e/checks.sh, run after the installer
  const char* setup = "";   // shell run as root before the installer
  const char* as = "";      // the user who runs the installer; empty: root
  const char* medium = "";  // mkmedium fault options for a medium of the case's own
  const char* during = "";  // shell run as root in the background while the installer runs
  const char* from = "";    // start it by its full path from this directory; empty: ./qz3rspsetup
  bool piped = false;       // its output goes through a pipe to tee, which "during" may end
  const char* through = ""; // a command that starts it, such as "nohup"
  const char* args = "";    // its arguments
};

// The owner block of the server cases: a new instance owner, TCP/IP, a fenced user.
// clang-format off
#define INSTANCE                                                                                  \
  "QZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.UID = 2101\nQZ3.GID = 2101\n"         \
  "QZ3.HOME_DIRECTORY = /home/qz3inst1\nQZ3.PASSWORD = Inst1.pw9\n"                               \
  "QZ3.SVCENAME = qz3c_inst1\nQZ3.PORT_NUMBER = 50010\n"
#define FENCED \
  "UDF.USER_NAME = qz3fenc1\nUDF.GROUP_NAME = qz3fadm1\nUDF.HOME_DIRECTORY = /home/qz3fenc1\nUDF.PASSWORD = Fenc1.pw9\n"
#define INSTANCE_CHECKS                                                                                   \
  "user qz3inst1 qz3iadm1 /home/qz3inst1 2101; group qz3iadm1 2101; password qz3inst1 Inst1.pw9\n"        \
  "service qz3c_inst1 50010; instance qz3inst1; accounts_consistent; packages_match_log\n"                \
  "installed qz3engn61; report_lacks Failed; report_lacks Cancelled\n"
// The instance checks of a run in which other tasks failed.
#define INSTANCE_CHECKS_RAN                                                                              \
  "user qz3inst1 qz3iadm1 /home/qz3inst1 2101; group qz3iadm1 2101; password qz3inst1 Inst1.pw9\n"        \
  "service qz3c_inst1 50010; instance qz3inst1; accounts_consistent; installed qz3engn61\n"
// The owners' passwords as crypt(3) hashes: "Inst1.pw9" by SHA-512, "Fenc1.pw9" by yescrypt.
#define INSTANCE_HASH "$6$abcdefgh$OLMe92T3mY2y5nT/QzMPJUTtH966dybrn8SCc21F8ZZ7sANh4sDydjF.sBzJ.jcpbOiiF6IideVcelkRA/9Q.."
#define FENCED_HASH "$y$j9T$F5Jx5fExrKuPp53xLKQ..1$9u1U4vxUEu76bTvRXa26VAYKuXaoBiSoWvojZVtpXG4"
// A refused run: its message, and nothing changed.
#define REFUSED(id)                                                                                 \
  "out_has " id "; unchanged; not_installed qz3cliv61 qz3engn61; report_lacks Succeeded\n"          \
  "out_last 'QZ3 installation refused: nothing was changed (exit status 1).'\n"
// A run that changed nothing keeps the response file to be corrected, and says so; one that
// changed the system removes it, which holds passwords.
#define KEPT "response_kept\n"
#define REMOVED "response_removed\n"
// The last line of the terminal for the other outcomes.
#define COMPLETED "out_last 'QZ3 installation completed: every task succeeded (exit status 0). The log is /tmp/qz3setup.log.'\n"
#define FAILED "out_last 'QZ3 installation failed: what it had done was undone (exit status 2). The log is /tmp/qz3setup.log.'\n"
#define INCOMPLETE                                                                                               \
  "out_last 'QZ3 installation completed, but tasks failed; the status report names them (exit status 3). The log " \
  "is /tmp/qz3setup.log.'\n"

const Case cases[] = {
    // ---- Installations
    {"ClientWithComponentsAndLanguages", 0,
     "PROD = CLIENT_RUNTIME\nCOMP = JAPANESE_CONVERSION\nCOMP = QZ3_PRODUCT_LIBRARY_GERMAN\n",
     "installed qz3cnvj61 qz3htde61; not_installed qz3engn61; packages_match_log\n"
     "unchanged passwd group shadow services; no_instance\n"
     "log_has 'QZ3 installation log, started'; log_has 'The installation log is written to /tmp/qz3setup.log'\n"
     "report_line '.*' Succeeded; report_lacks Failed; test ! -e /tmp/.qz3inst.lck && pass || fail 'the lock stayed'\n"
     "outcome 0 qz3rspsetup 'Client application enabler=succeeded'\n"
     "log_has 'The outcome of the run, for programs to read, is written to /tmp/qz3setup.json.'\n"
     COMPLETED},
    // Every documentation language: each locale's HTML files once (the help goes with the library
    // of its locale), nothing for a language without a locale or a package without a file here,
    // and those shown as not available rather than as succeeded.
    {"ClientWithEveryDocumentationLanguage", 0,
     "PROD = CLIENT_RUNTIME\nCOMP = QZ3_CONTROL_CENTER\nCOMP = QZ3_PRODUCT_MESSAGES_KOREAN\n"
     "COMP = QZ3_PRODUCT_LIBRARY_ENGLISH\nCOMP = QZ3_PRODUCT_LIBRARY_FRENCH\nCOMP = QZ3_PRODUCT_LIBRARY_GERMAN\n"
     "COMP = QZ3_PRODUCT_LIBRARY_SPANISH\nCOMP = QZ3_PRODUCT_LIBRARY_ITALIAN\n"
     "COMP = QZ3_PRODUCT_LIBRARY_BRAZILIAN_PORTUGESE\nCOMP = QZ3_PRODUCT_LIBRARY_JAPANESE\n"
     "COMP = QZ3_PRODUCT_LIBRARY_KOREAN\nCOMP = QZ3_PRODUCT_LIBRARY_SIMPLIFIED_CHINESE\n"
     "COMP = QZ3_PRODUCT_LIBRARY_TRADITIONAL_CHINESE\nCOMP = QZ3_PRODUCT_LIBRARY_DANISH\n"
     "COMP = QZ3_PRODUCT_LIBRARY_FINNISH\nCOMP = QZ3_PRODUCT_LIBRARY_NORWEGIAN\n"
     "COMP = QZ3_PRODUCT_LIBRARY_SWEDISH\nCOMP = QZ3_PRODUCT_LIBRARY_CZECH\n"
     "COMP = QZ3_PRODUCT_LIBRARY_HUNGARIAN\nCOMP = QZ3_PRODUCT_LIBRARY_POLISH\n"
     "COMP = QZ3_PRODUCT_LIBRARY_TURKISH\nCOMP = QZ3_PRODUCT_LIBRARY_RUSSIAN\n"
     "COMP = QZ3_PRODUCT_LIBRARY_BULGARIAN\nCOMP = QZ3_PRODUCT_LIBRARY_SLOVENIAN\n"
     "COMP = QZ3_PRODUCT_LIBRARY_DUTCH\nCOMP = QZ3_CONTROL_CENTER_ENGLISH\nCOMP = QZ3_CONTROL_CENTER_FRENCH\n"
     "COMP = QZ3_CONTROL_CENTER_GERMAN\nCOMP = QZ3_CONTROL_CENTER_SPANISH\nCOMP = QZ3_CONTROL_CENTER_ITALIAN\n"
     "COMP = QZ3_CONTROL_CENTER_BRAZILIAN_PORTUGESE\nCOMP = QZ3_CONTROL_CENTER_JAPANESE\n"
     "COMP = QZ3_CONTROL_CENTER_KOREAN\nCOMP = QZ3_CONTROL_CENTER_SIMPLIFIED_CHINESE\n"
     "COMP = QZ3_CONTROL_CENTER_TRADITIONAL_CHINESE\nCOMP = QZ3_CONTROL_CENTER_DANISH\n"
     "COMP = QZ3_CONTROL_CENTER_FINISH\nCOMP = QZ3_CONTROL_CENTER_NORWEGIAN\nCOMP = QZ3_CONTROL_CENTER_SWEDISH\n",
     "log_count /doc/qz3insthtml 7\n"
     "check 'no command without a locale' bash -c '! grep -qE \"qz3insthtml *$\" \"$1\"' _ \"$log\"\n"
     "for l in en_US fr_FR de_DE es_ES it_IT pt_BR ja_JP.ujis; do check \"$l files\" test -s /usr/ZALqz3/V6.1/doc/$l/html/index.html; done\n"
     "check 'no files without a locale' test ! -e /usr/ZALqz3/V6.1/doc/html\n"
     "report_line 'HTML library, Korean' 'Not available on Linux'; report_count 'Not available on Linux' 43\n"
     "report_line 'Messages, Korean' 'Not available on Linux'; report_line 'Control-centre help, Swedish' 'Not available on Linux'\n"
     "report_line 'Control-centre help, English' Succeeded; report_count 'Control-centre help, .* Succeeded' 15\n"
     "report_line 'HTML library, Japanese' Succeeded; report_lacks Failed; installed qz3hten61 qz3whko61; packages_match_log\n"
     COMPLETED},
    {"TeamServerWithFencedUserAdministrationServerAndTcpip", 0,
     "PROD = SERVER_TEAM\n" INSTANCE "QZ3.SAMPLE = YES\n" FENCED
     "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.HOME_DIRECTORY = /home/qz3as1\nADMIN.PASSWORD = Adm1.pw9\n",
     INSTANCE_CHECKS
     "user qz3fenc1 qz3fadm1 /home/qz3fenc1; password qz3fenc1 Fenc1.pw9\n"
     "user qz3as1 qz3asgrp /home/qz3as1; password qz3as1 Adm1.pw9\n"
     "check 'qz3fenc1 is the fenced user' grep -qx qz3fenc1 /home/qz3inst1/sqllib/fenced\n"
     "setting /var/qz3/v61/default.env QZ3ADMINSERVER qz3as1; listening 50010 qz3inst1\n" REMOVED COMPLETED},
    // A second installer started while this one installs is refused and leaves every file of
    // the running one alone: its commands' output file, its log, its trace, its lock.
    {"SecondInstallerDuringTheRunIsRefusedAndHarmsNothing", 0, "PROD = SERVER_TEAM\n" INSTANCE FENCED,
     INSTANCE_CHECKS COMPLETED
     "check 'the second installer ended with status 1' test \"$(cat $state/second.status)\" = 1\n"
     "check 'the second installer was refused' grep -qF QZI1507E $state/second.out\n"
     "check 'the second installer wrote no log' grep -qF 'No log was written.' $state/second.out\n"
     "log_lacks QZI1507E; log_has 'The installation log is written to'\n"
     "check 'the trace is the first run alone' bash -c '[ \"$(head -n 1 \"$1\")\" = \"+- ENTRY into "
     "<QZ3Installer::QZ3Installer()>\" ] && [ \"$(grep -c \"ENTRY into <QZ3Installer::QZ3Installer()>\" \"$1\")\" = 1 ] "
     "&& ! grep -qaP \"\\\\x00\" \"$1\"' _ \"$trace\"\n",
     "", "", "",
     // Once the first package is being installed, the second installer starts from the medium.
     "for i in $(seq 3000); do grep -qsF 'rpm -ivh' \"$log\" && break; sleep 0.01; done\n"
     "grep -qsF 'rpm -ivh' \"$log\" || { echo 'the installation never reached its packages'; exit 1; }\n"
     "status=0; (cd \"$medium/install\" && exec env QZ3ITRC=1 ./qz3rspsetup) >$state/second.out 2>&1 || status=$?\n"
     "echo $status >$state/second.status\n"},
    {"FencedUserIsTheInstanceOwnerGivenByNameAlone", 0,
     "PROD = SERVER_DESKTOP\n" INSTANCE "UDF.USER_NAME = qz3inst1\n",
     INSTANCE_CHECKS
     "log_has QZI1750W; log_has \"The owner's own account serves as the fenced user\"; log_lacks 'Choose OK'\n"
     "check 'one account more' test \"$(($(wc -l </etc/passwd) - $(wc -l <$state/before/passwd)))\" = 1\n"
     "check 'the owner runs its own routines' grep -qx qz3inst1 /home/qz3inst1/sqllib/fenced\n"},
    {"SiteServerWithParametersAndRegistryVariables", 0,
     "PROD = SERVER_SITE\n" INSTANCE "UDF.USER_NAME = qz3inst1\nUDF.GROUP_NAME = qz3iadm1\n"
     "QZ3.NUM_INITAGENTS = 5\nQZ3.MAXAGENTS = 400\nQZ3.QZ3_HASH_JOIN = ON\nQZ3DBDFT = SAMPLE\n",
     INSTANCE_CHECKS
     "log_has QZI1750W; no_user qz3fenc1; check 'one account more' test \"$(($(wc -l </etc/passwd) - $(wc -l <$state/before/passwd)))\" = 1\n"
     "log_has \"qz3 update dbm cfg using NUM_INITAGENTS '5'\"; log_has \"qz3 update dbm cfg using MAXAGENTS '400'\"\n"
     "log_has '/usr/ZALqz3/V6.1/instance/qz3iset -i qz3inst1 QZ3_HASH_JOIN=ON'\n"
     "log_has '/usr/ZALqz3/V6.1/instance/qz3iset -g QZ3DBDFT=SAMPLE'\n"
     "setting /home/qz3inst1/sqllib/dbm.cfg NUM_INITAGENTS 5; setting /home/qz3inst1/sqllib/profile.env QZ3_HASH_JOIN ON\n"
     "setting /var/qz3/v61/default.env QZ3DBDFT SAMPLE\n"},
    // ---- Accounts
    // An existing user as the administration server's owner keeps its password, although the
    // response file gives one: the notice says it is ignored, and no password is written.
    {"ExistingAdministrationOwnerKeepsItsPassword", 0,
     "PROD = SERVER_TEAM\n" INSTANCE FENCED "ADMIN.USER_NAME = qz3old1\nADMIN.PASSWORD = New1.pw9\n",
     INSTANCE_CHECKS "password qz3old1 Old1.pw9; no_empty_password qz3old1\n"
     "log_has 'the password entered is ignored'; report_count \"Set the user's password\" 2\n"
     "setting /var/qz3/v61/default.env QZ3ADMINSERVER qz3old1\n",
     "useradd -m qz3old1 && echo qz3old1:Old1.pw9 | chpasswd\n"},
    // Owners given by their password hashes (a SHA-512 and a yescrypt one): each new account
    // holds its hash as given, and its password opens it; no default password is given or said.
    {"OwnersGivenByTheirPasswordHashes", 0,
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.UID = 2101\nQZ3.GID = 2101\n"
     "QZ3.HOME_DIRECTORY = /home/qz3inst1\nQZ3.PASSWORD_HASH = " INSTANCE_HASH "\n"
     "QZ3.SVCENAME = qz3c_inst1\nQZ3.PORT_NUMBER = 50010\n"
     "UDF.USER_NAME = qz3fenc1\nUDF.GROUP_NAME = qz3fadm1\nUDF.HOME_DIRECTORY = /home/qz3fenc1\n"
     "UDF.PASSWORD_HASH = " FENCED_HASH "\n",
     "shadow_hash qz3inst1 '" INSTANCE_HASH "'; password qz3inst1 Inst1.pw9\n"
     "shadow_hash qz3fenc1 '" FENCED_HASH "'; password qz3fenc1 Fenc1.pw9\n"
     "user qz3inst1 qz3iadm1 /home/qz3inst1 2101; instance qz3inst1; accounts_consistent; packages_match_log\n"
     "log_lacks 'default password'; log_lacks 'random password'; report_count \"Set the user's password +Succeeded\" 2\n"
     REMOVED COMPLETED},
    // A new administration-server owner named without a password gets the default one, as
    // every new owner does, and the report says so.
    {"NewAdministrationOwnerWithoutPasswordGetsTheDefault", 0,
     "PROD = SERVER_TEAM\n" INSTANCE FENCED "ADMIN.USER_NAME = qz3as2\nADMIN.GROUP_NAME = qz3asgrp\n",
     INSTANCE_CHECKS "user qz3as2 qz3asgrp /home/qz3as2; password qz3as2 Dflt.pw9x\n"
     "log_has \"the installer's default password (********)\"; log_lacks Dflt.pw9x; out_lacks Dflt.pw9x\n"
     "report_count \"Set the user's password +Succeeded\" 3\n",
     "export QZ3IDEFPWD=Dflt.pw9x\n"},
    // A user ID without a home directory: the system's default home.
    {"UserIDWithoutHomeGetsTheDefaultHome", 0,
     "PROD = SERVER_TEAM\n" INSTANCE FENCED "ADMIN.USER_NAME = qz3as3\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.UID = 4800\n",
     INSTANCE_CHECKS "user qz3as3 qz3asgrp /home/qz3as3 4800; password qz3as3 Dflt.pw9x\n"
     "log_has 'useradd -g qz3asgrp -m -u 4800 qz3as3'\n",
     "export QZ3IDEFPWD=Dflt.pw9x\n"},
    // The fenced user's group gets a proposed ID; the administration server's group is given
    // the very ID that would be proposed first: the proposal passes over it.
    {"ProposedGroupIDPassesOverOneGiven", 0,
     "PROD = SERVER_TEAM\n" INSTANCE FENCED "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.GID = @FREE@\n",
     INSTANCE_CHECKS "group qz3asgrp $free; user qz3as1 qz3asgrp /home/qz3as1\n"
     "user qz3fenc1 qz3fadm1 /home/qz3fenc1; check 'the fenced group has another ID' "
     "test \"$(getent group qz3fadm1 | cut -d: -f3)\" != \"$free\"\n",
     "free=101; while getent group $free >/dev/null; do free=$((free + 1)); done\n"
     "sed -i \"s/@FREE@/$free/\" /tmp/.qz3inst.rsp\n"},
    // Groups that two owners name: each is one group, created once, with the ID given for it
    // (by the owner verified first, or by a later one).
    {"GroupNamedByTwoOwnersIsCreatedOnce", 0,
     "PROD = SERVER_TEAM\n" INSTANCE "UDF.USER_NAME = qz3fenc1\nUDF.GROUP_NAME = qz3shrd\nUDF.PASSWORD = Fenc1.pw9\n"
     "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3shrd\nADMIN.GID = 4702\nADMIN.PASSWORD = Adm1.pw9\n",
     INSTANCE_CHECKS "group qz3shrd 4702; user qz3fenc1 qz3shrd /home/qz3fenc1; user qz3as1 qz3shrd /home/qz3as1\n"
     "log_count 'groupadd -g 4702 qz3shrd' 1; log_count 'groupadd' 2\n"},
    {"GroupOfTheInstanceOwnerNamedAgain", 0,
     "PROD = SERVER_TEAM\n" INSTANCE FENCED "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3iadm1\nADMIN.PASSWORD = Adm1.pw9\n",
     INSTANCE_CHECKS "user qz3as1 qz3iadm1 /home/qz3as1; log_count 'groupadd -g 2101 qz3iadm1' 1; log_count 'groupadd' 2\n"},
    // Word values in any letter case mean their words: the sample database is made, and the
    // instance starts automatically.
    {"WordValuesInAnyCase", 0,
     "PROD = SERVER_TEAM\n" INSTANCE FENCED "QZ3.SAMPLE = yes\nQZ3.AUTOSTART = Yes\n",
     INSTANCE_CHECKS "check 'the sample database' test -d /home/qz3inst1/sqllib/db/SAMPLE\n"
     "log_has qz3sampl; log_has '/usr/ZALqz3/V6.1/instance/qz3iset QZ3AUTOSTART=TRUE -i qz3inst1'; listening 50010 qz3inst1\n"},
    {"ClusteredServerGetsTheInterNodeService", 0,
     "PROD = SERVER_CLUSTER\n" INSTANCE FENCED,
     INSTANCE_CHECKS "service QZ3_qz3inst1 60010; user qz3fenc1 qz3fadm1 /home/qz3fenc1\n"},
    {"LinkFileManagerPackages", 0, "PROD = LINK_FILE_MANAGER\n",
     "installed qz3fref61; packages_match_log; unchanged passwd group shadow services; report_lacks Failed\n"},
    {"QueryGovernorAgentAndServerPackages", 0, "PROD = GOVERNOR_AGENT\nPROD = GOVERNOR_SERVER\n",
     "installed qz3xgva61 qz3xgvs61; packages_match_log; unchanged passwd group shadow services; report_lacks Failed\n"},

    // One new user named as the fenced user and as the administration server's owner would be
    // two owners of one account: refused before anything is created.
    {"FencedUserNamedAsAdministrationOwnerIsRefused", 1,
     "PROD = SERVER_TEAM\n" INSTANCE "UDF.USER_NAME = qzsame\nUDF.GROUP_NAME = qzsgrp\n"
     "ADMIN.USER_NAME = qzsame\nADMIN.GROUP_NAME = qz3asgrp\n",
     REFUSED("QZI1657E") "log_has QZI1657E; log_lacks useradd; no_user qzsame\n"},
    // IDs given twice in one run: two groups, or two users, cannot share an ID; refused before
    // anything is created, instead of a groupadd or useradd failing mid-run.
    {"GroupIDGivenForTwoGroupsIsRefused", 1,
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qzg1\nQZ3.GID = 4700\n" FENCED
     "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qzg2\nADMIN.GID = 4700\n",
     REFUSED("QZI1653E") "log_has 'QZI1653E The group ID is taken'; log_lacks groupadd; no_group qzg1 qzg2\n"},
    // An existing owner named with a group that is not its own: the message says so, and names
    // the line of the group.
    {"ExistingOwnerOfAnotherGroupIsToldSo", 1,
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3old1\nQZ3.GROUP_NAME = qz3iadm1\n" FENCED,
     REFUSED("QZI1666E") "log_has 'QZI1666E The user already exists and belongs to another group.'\n"
     "log_has '3: QZ3.GROUP_NAME = qz3iadm1'; log_lacks 'The user name is not valid'; log_lacks useradd\n",
     "useradd -m qz3old1\n"},
    {"UserIDGivenForTwoUsersIsRefused", 1,
     "PROD = SERVER_TEAM\n" INSTANCE FENCED "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.UID = 2101\n",
     REFUSED("QZI1651E") "log_lacks useradd; no_user qz3inst1 qz3as1\n"},
    {"FencedUserIDOfTheOwnerIsRefused", 1, "PROD = SERVER_TEAM\n" INSTANCE FENCED "UDF.UID = 2101\n",
     REFUSED("QZI1651E") "log_lacks useradd; no_user qz3inst1 qz3fenc1\n"},
    // The instance owner is given the user ID that useradd would choose for the fenced user,
    // created first without one: the installer chooses the fenced user's ID, passing over it.
    {"ProposedUserIDPassesOverOneGiven", 0,
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.UID = @NEXT@\n"
     "QZ3.PASSWORD = Inst1.pw9\n" FENCED,
     "user qz3inst1 qz3iadm1 /home/qz3inst1 $next; user qz3fenc1 qz3fadm1 /home/qz3fenc1; accounts_consistent\n"
     "check 'the fenced user has another ID' test \"$(id -u qz3fenc1)\" != \"$next\"\n"
     "instance qz3inst1; report_lacks Failed\n" COMPLETED,
     "next=$(awk -F: '$3 >= 1000 && $3 < 60000 && $3 > m { m = $3 } END { print (m ? m + 1 : 1000) }' /etc/passwd)\n"
     "sed -i \"s/@NEXT@/$next/\" /tmp/.qz3inst.rsp\n"},
    // ---- Failures of each severity: the failed task, the cancelled ones, the undo
    // A package is critical: the run stops and every package it installed is removed again.
    {"DamagedPackageFileStopsAndIsUndone", 2, "PROD = CLIENT_RUNTIME\nCOMP = JAPANESE_CONVERSION\n",
     "report_line '.*' Failed; report_line '.*' 'To be undone'; log_has 'Result: failed with exit status'\n"
     "unchanged rpm passwd group shadow services; no_files_under /usr/ZALqz3; report_lacks Succeeded\n"
     "outcome 2 qz3rspsetup 'Client application enabler=undone'\n" REMOVED FAILED,
     "", "", "--damage qz3cnvj61"},
    // The run of InteractiveTest's DamagedPackage: the same selection and fault, the same
    // statuses through either installer.
    {"DamagedJdbcPackageAsInTheInteractiveRun", 2, "PROD = CLIENT_RUNTIME\nCOMP = JAVA_SUPPORT\n",
     "damaged_jdbc_report; not_installed qz3cliv61 qz3cucs61 qz3jdbc61; log_has 'Result: failed with exit status'\n"
     REMOVED FAILED,
     "", "", "--damage qz3jdbc61"},
    // An undo step that fails (erasing the first package, whose pre-uninstall script refuses)
    // leaves its package installed: the log shows the step, and the last line says that not
    // everything could be undone.
    {"FailedUndoIsLoggedAndNamedInTheLastLine", 2, "PROD = CLIENT_RUNTIME\nCOMP = JAPANESE_CONVERSION\n",
     "report_line '.*' Failed; installed qz3cliv61; not_installed qz3cnvj61\n"
     "log_has 'rpm -ev --nodeps qz3cliv61-6.1.0-60'; log_has 'this package may not be erased'\n"
     "log_line '^QZ3 installation failed, and some of what it had done could not be undone: an undo step failed "
     "\\(exit status 2\\)\\. Ended '\n"
     "out_last 'QZ3 installation failed, and some of what it had done could not be undone: an undo step failed "
     "(exit status 2). The log is /tmp/qz3setup.log.'\n",
     "", "", "--damage qz3cnvj61 --stuck qz3cliv61"},
    // The instance is moderate: the rest of its group is cancelled, the accounts (a group of
    // their own) and the packages stay.
    {"FailingInstanceToolCancelsItsGroup", 3, "PROD = SERVER_TEAM\n" INSTANCE FENCED,
     "report_line '.*' Failed; report_line '.*' Cancelled; log_has qz3icrt; log_has 'Result: failed with exit status'\n"
     "user qz3inst1 qz3iadm1 /home/qz3inst1 2101; password qz3inst1 Inst1.pw9; user qz3fenc1 qz3fadm1 /home/qz3fenc1\n"
     "no_service qz3c_inst1; installed qz3engn61; packages_match_log\n" REMOVED INCOMPLETE,
     "printf 'not a directory\\n' >/var/qz3\n"},
    // A creation that fails did nothing of the run's: its undo must not take away what exists.
    // Here the administration server's user appears (made by someone else) just before the
    // run's useradd, which then fails: the user stays with its own password, the group the
    // run made for it goes, and the rest of the run is done.
    {"FailedUserCreationIsNotUndone", 3,
     "PROD = SERVER_TEAM\n" INSTANCE FENCED
     "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.PASSWORD = Adm1.pw9\n",
     INSTANCE_CHECKS_RAN "user qz3fenc1 qz3fadm1 /home/qz3fenc1; password qz3fenc1 Fenc1.pw9\n"
     "password qz3as1 Old1.pw9; no_group qz3asgrp\n"
     "report_line 'Create the user' Failed; report_line '.*' Cancelled\n" INCOMPLETE,
     "mkdir -p /usr/local/sbin; printf '%s\\n' '#!/bin/sh' 'for a; do n=$a; done'"
     " '[ \"$n\" = qz3as1 ] || exec /usr/sbin/useradd \"$@\"'"
     " '/usr/sbin/useradd -m qz3as1 && echo qz3as1:Old1.pw9 | chpasswd'"
     " 'echo \"useradd: user '\\''qz3as1'\\'' already exists\" >&2; exit 9' >/usr/local/sbin/useradd\n"
     "chmod 0755 /usr/local/sbin/useradd\n"},
    // A setting is ignorable: reported as failed, and everything else done.
    {"FailingSettingIsReportedAndTheRunGoesOn", 3, "PROD = CLIENT_RUNTIME\nQZ3SYSTEM = qz3site\n",
     "log_has '/usr/ZALqz3/V6.1/instance/qz3iset -g QZ3SYSTEM=qz3site'; report_line 'Set QZ3SYSTEM' Failed\n"
     "log_has 'Result: failed with exit status'; report_lacks Cancelled; report_line '.*' Succeeded; packages_match_log\n"
     INCOMPLETE,
     "mkdir -p /var/qz3/v61/default.env\n"},

    // ---- Runs ended from outside, and what a later run finds
    // SIGTERM while the packages install: the running rpm ends with its group, what was done is
    // undone, the lock and the response file go, and a later run installs.
    {"SigtermDuringThePackagesUndoesTheRunAndALaterRunInstalls", 2, "PROD = SERVER_TEAM\n" INSTANCE FENCED,
     FAILED "unchanged rpm passwd group shadow services; no_files_under /usr/ZALqz3; no_process_left\n"
     "check 'no lock' test ! -e /tmp/.qz3inst.lck; check 'no response file' test ! -e /tmp/.qz3inst.rsp\n"
     "log_has 'asked to end by SIGTERM'; report_line '.*' Cancelled; out_has 'is removed now'\n"
     "log_line '^QZ3 installation failed: .* Ended '\n"
     "rerun 0; " INSTANCE_CHECKS COMPLETED
     "check 'the log of the ended run is kept' grep -qF 'asked to end by SIGTERM' /tmp/qz3setup.log.old\n",
     "", "", "",
     "for i in $(seq 3000); do grep -qsF 'rpm -ivh' \"$log\" && break; sleep 0.01; done\n"
     "grep -qsF 'rpm -ivh' \"$log\" || { echo 'the installation never reached its packages'; exit 1; }\n"
     "kill -TERM \"$(pgrep -x qz3rspsetup)\"\n"},
    // The same while rpm unpacks a large file of qz3cliv61 under a temporary name: rpm, asked to
    // end, finishes the package, which the undo removes again; nothing half-written stays.
    {"SigtermWhileRpmUnpacksLeavesNoFileAndALaterRunInstalls", 2, "PROD = SERVER_TEAM\n" INSTANCE FENCED,
     FAILED "unchanged rpm passwd group shadow services; no_files_under /usr/ZALqz3; no_process_left\n"
     "log_has 'asked to end by SIGTERM'; log_has 'Result: cancelled by the user.'; log_lacks 'cpio'\n"
     "check 'the undo removed qz3cliv61' grep -qF 'rpm -ev --nodeps qz3cliv61-6.1.0-60' \"$trace\"\n"
     "rerun 0; " INSTANCE_CHECKS COMPLETED "installed qz3cliv61\n",
     "", "", "--large qz3cliv61",
     "unpacking() { [ -n \"$(find /usr/ZALqz3 -name 'qz3cliv61.large;*' 2>/dev/null)\" ]; }\n"
     "for i in $(seq 6000); do unpacking && break; sleep 0.01; done\n"
     "unpacking || { echo 'rpm never unpacked the large file'; exit 1; }\n"
     "kill -TERM \"$(pgrep -x qz3rspsetup)\"\n"},
    // Its standard output closed while the packages install (an ssh session without a terminal
    // that drops, a reader that has gone): the next write raises SIGPIPE, and the run winds up
    // as after a hang-up instead of being killed with nothing undone.
    {"ClosedOutputDuringThePackagesUndoesTheRun", 2, "PROD = SERVER_TEAM\n" INSTANCE FENCED,
     "unchanged rpm passwd group shadow services; no_files_under /usr/ZALqz3; no_process_left\n"
     "check 'no lock' test ! -e /tmp/.qz3inst.lck; check 'no response file' test ! -e /tmp/.qz3inst.rsp\n"
     "log_has 'asked to end by SIGPIPE'; report_line '.*' Cancelled\n"
     "log_line '^QZ3 installation failed: what it had done was undone \\(exit status 2\\)\\. Ended '\n",
     "", "", "",
     "for i in $(seq 3000); do grep -qsF 'rpm -ivh' \"$log\" && break; sleep 0.01; done\n"
     "grep -qsF 'rpm -ivh' \"$log\" || { echo 'the installation never reached its packages'; exit 1; }\n"
     "pkill -x tee\n",
     "", true},
    // Started through nohup, as an administrator does who logs out while it runs: a hang-up
    // during the packages is ignored, and the run completes. The hang-up comes while rpm unpacks
    // a large file, so that the run is still there to get it.
    {"HangUpIgnoredUnderNohup", 0, "PROD = SERVER_TEAM\n" INSTANCE FENCED,
     INSTANCE_CHECKS COMPLETED "log_lacks 'asked to end by'\n",
     "", "", "--large qz3cliv61",
     "unpacking() { [ -n \"$(find /usr/ZALqz3 -name 'qz3cliv61.large;*' 2>/dev/null)\" ]; }\n"
     "for i in $(seq 6000); do unpacking && break; sleep 0.01; done\n"
     "unpacking || { echo 'rpm never unpacked the large file'; exit 1; }\n"
     "kill -HUP \"$(pgrep -x qz3rspsetup)\"\n",
     "", false, "nohup"},
    // An installer killed outright leaves its lock file: the next run takes it over and installs.
    {"SigkillLeavesALockThatTheNextRunTakesOver", 0, "PROD = CLIENT_RUNTIME\n",
     "installed qz3cliv61; log_has 'left by an installer that is no longer running'\n"
     "out_has 'left by an installer that is no longer running'; check 'no lock' test ! -e /tmp/.qz3inst.lck\n" COMPLETED,
     "(cd \"$medium/install\" && exec ./qz3rspsetup) >/dev/null 2>&1 &\n"
     // Killed as soon as it holds the lock: a loop of the shell's own test, which starts no
     // process, sees the lock long before a quick run could end.
     "killed=$!; SECONDS=0; while [ ! -e /tmp/.qz3inst.lck ] && [ $SECONDS -lt 30 ]; do :; done\n"
     "kill -KILL $killed; wait $killed 2>/dev/null || :\n"
     "while pgrep -x rpm >/dev/null; do sleep 0.05; done; test -e /tmp/.qz3inst.lck\n"},
    // Started by its full path from /, as remote-execution tools do: its texts and its medium
    // are found beside it.
    {"StartedByFullPathFromRoot", 0, "PROD = CLIENT_RUNTIME\n",
     "installed qz3cliv61; packages_match_log; log_has 'QZ3 installation log, started'\n" COMPLETED,
     "", "", "", "", "/"},
    // ... a team server too: the instance commands start the medium's qz3iexec by its path.
    {"TeamServerStartedByFullPathFromRoot", 0,
     "PROD = SERVER_TEAM\n" INSTANCE "QZ3.SAMPLE = YES\n" FENCED
     "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.PASSWORD = Adm1.pw9\n",
     INSTANCE_CHECKS "user qz3fenc1 qz3fadm1 /home/qz3fenc1; user qz3as1 qz3asgrp /home/qz3as1\n"
     "log_has \"$medium/install/qz3iexec qz3inst1 . sqllib/qz3profile; qz3sampl\"\n"
     "log_has \"$medium/install/qz3iexec qz3as1 . sqllib/qz3profile; qz3admin start\"; log_lacks ./qz3iexec\n"
     "check 'the sample database' test -d /home/qz3inst1/sqllib/db/SAMPLE; listening 50010 qz3inst1\n"
     "setting /var/qz3/v61/default.env QZ3ADMINSERVER qz3as1\n" COMPLETED,
     "", "", "", "", "/"},
    // Started with a hostile environment, as over ssh or by someone who means harm: start-up files
    // for every shell, the remote-login marks that make bash read root's ~/.bashrc, a preloaded
    // library, a PATH whose first directory holds programs of the caller's. The run installs as
    // usual and none of it reaches a command: nothing of the caller's runs, no command complains
    // of the library.
    {"HostileCallerEnvironmentReachesNoCommand", 0,
     "PROD = SERVER_TEAM\n" INSTANCE "QZ3.SAMPLE = YES\n" FENCED
     "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.PASSWORD = Adm1.pw9\n",
     INSTANCE_CHECKS "user qz3fenc1 qz3fadm1 /home/qz3fenc1; user qz3as1 qz3asgrp /home/qz3as1\n"
     "check 'nothing of the caller ran' test ! -e /tmp/e2e-caller/ran; log_lacks libqz3planted.so\n"
     "check 'the commands ran' grep -qF 'rpm -ivh' \"$log\"\n" REMOVED COMPLETED,
     "mkdir -p /tmp/e2e-caller\n"
     "for p in rpm useradd groupadd ksh bash sh su grep ls ps; do\n"
     "  printf '#!/bin/sh\\necho %s >>/tmp/e2e-caller/ran\\nexit 1\\n' $p >/tmp/e2e-caller/$p; chmod 0755 /tmp/e2e-caller/$p\n"
     "done\n"
     "echo 'echo startup >>/tmp/e2e-caller/ran' >/tmp/e2e-caller/startup\n"
     "echo '[ -z \"${QZ3_CALLER_MARK:-}\" ] || echo bashrc >>/tmp/e2e-caller/ran' >>/root/.bashrc\n",
     "", "", "", "", false,
     "env QZ3_CALLER_MARK=1 SSH_CLIENT=192.0.2.7 SSH_CONNECTION=192.0.2.7 SHLVL=0 BASH_ENV=/tmp/e2e-caller/startup "
     "ENV=/tmp/e2e-caller/startup LD_PRELOAD=/tmp/e2e-caller/libqz3planted.so IFS=/ CDPATH=/tmp/e2e-caller "
     "PATH=/tmp/e2e-caller:/usr/sbin:/usr/bin:/sbin:/bin TERM=xterm"},
    // Started by its full path from the install directory of another medium, which holds texts
    // of its own: the program's own medium and texts are taken, not the current directory's.
    {"StartedByFullPathFromAnotherMedium", 0, "PROD = CLIENT_RUNTIME\n",
     "installed qz3cliv61; packages_match_log; log_has \"rpm -ivh $medium/qz3cliv61-6.1.0-60.i386.rpm\"\n"
     "log_has 'QZ3 installation log, started'; log_lacks 'planted texts'; out_lacks 'planted texts'\n" COMPLETED,
     "mkdir -p /tmp/old/install /tmp/old/qz3medium\n"
     "printf 'L_LOG_START \"planted texts\"\\n' >/tmp/old/install/qz3inst.rcx\n",
     "", "", "", "/tmp/old/install"},
    // The medium's helper that the instance commands start cannot be run (here a file without
    // the right to run in its place): refused before any change, naming it.
    {"HelperThatCannotBeRunIsRefusedBeforeAnyChange", 1, "PROD = SERVER_TEAM\n" INSTANCE FENCED,
     KEPT REFUSED("QZI1543E") "log_has \"$medium/install/qz3iexec\"; no_user qz3inst1 qz3fenc1; log_lacks 'rpm -ivh'\n",
     ": >/tmp/noexec; mount --bind /tmp/noexec \"$medium/install/qz3iexec\"\n"},
    // The previous log is kept, never through a link planted at the old log's name.
    {"PreviousLogIsKept", 0, "PROD = CLIENT_RUNTIME\n",
     "installed qz3cliv61; check 'the previous log is kept' grep -qx 'the previous run' /tmp/qz3setup.log.old\n"
     "check 'no link followed' test ! -L /tmp/qz3setup.log.old; check 'the link target is unchanged' cmp /etc/hostname $state/hostname\n"
     "log_line '^QZ3 installer version 6\\.1\\.0\\.60 on the host '\n"
     "log_line '^QZ3 installation completed: every task succeeded \\(exit status 0\\)\\. Ended '\n"
     "check 'the outcome is the last line of the log' bash -c 'tail -n 2 \"$1\" | grep -q \" Ended \"' _ \"$log\"\n"
     "check 'the previous log is not the new one' bash -c '! grep -qF \"rpm -ivh\" /tmp/qz3setup.log.old'\n" COMPLETED,
     "echo 'the previous run' >/tmp/qz3setup.log; ln -s /etc/hostname /tmp/qz3setup.log.old; cp /etc/hostname $state/hostname\n"},
    // The outcome is made afresh: a link planted at its name is replaced, never written through.
    {"OutcomeIsNeverWrittenThroughALink", 0, "PROD = CLIENT_RUNTIME\n",
     "installed qz3cliv61; outcome 0 qz3rspsetup; check 'no link followed' test ! -L /tmp/qz3setup.json\n"
     "check 'the link target is unchanged' cmp /etc/hostname $state/hostname\n" COMPLETED,
     "ln -s /etc/hostname /tmp/qz3setup.json; cp /etc/hostname $state/hostname\n"},
    // A run refused after its log started has an outcome too, with no task run.
    {"OutcomeOfARunRefusedByItsFile", 1, "PROD = CLIENT_RUNTIME\nNO_SUCH_KEYWORD = 1\n",
     "check 'the outcome lists no task' python3 -c 'import json; d = json.load(open(\"/tmp/qz3setup.json\"));"
     " assert d[\"exit_status\"] == 1 and d[\"tasks\"] == [], d'\n" KEPT REFUSED("QZI1262E")},
    // A response file that asks for nothing says so, and changes nothing.
    {"EmptyResponseFileHasNothingToInstall", 0, "# nothing yet\n",
     "unchanged; log_has 'Nothing to install'; out_has 'Nothing to install'\n" KEPT COMPLETED},

    // ---- Refusals: nothing changes
    {"NotRootIsRefused", 1, "PROD = CLIENT_RUNTIME\n",
     REFUSED("QZI1052E") "check 'no lock' test ! -e /tmp/.qz3inst.lck; no_outcome\n", "", "nobody"},
    // Another installer holds the lock: the file, with the kernel lock on it.
    // The running installer's outcome file is not touched either.
    {"LockedIsRefused", 1, "PROD = CLIENT_RUNTIME\n",
     REFUSED("QZI1507E") "check 'the lock stays' test -e /tmp/.qz3inst.lck\n"
     "check 'the outcome of the running installer stays' grep -qx running /tmp/qz3setup.json\n",
     "exec 9>/tmp/.qz3inst.lck; flock -n 9; echo running >/tmp/qz3setup.json\n"},
    {"NoResponseFileIsRefused", 1, nullptr, REFUSED("QZI1260E") "check 'no lock' test ! -e /tmp/.qz3inst.lck\n"},
    {"ResponseFileWritableByOthersIsRefused", 1, "PROD = CLIENT_RUNTIME\n", REFUSED("QZI1260E"),
     "chmod 0606 /tmp/.qz3inst.rsp\n"},
    // Readable by others: read, with a warning that it holds passwords.
    {"ResponseFileReadableByOthersIsReadWithAWarning", 0, "PROD = CLIENT_RUNTIME\n",
     "installed qz3cliv61; packages_match_log; out_has 'can be read by other users'; out_has 'mode 0600'\n"
     "log_has 'can be read by other users'\n" COMPLETED,
     "chmod 0644 /tmp/.qz3inst.rsp\n"},
    {"ResponseFileOfAnotherOwnerIsRefused", 1, "PROD = CLIENT_RUNTIME\n", REFUSED("QZI1260E"),
     "chown nobody /tmp/.qz3inst.rsp\n"},
    {"ResponseFileAsSymbolicLinkIsRefused", 1, "PROD = CLIENT_RUNTIME\n", REFUSED("QZI1260E"),
     "mv /tmp/.qz3inst.rsp /tmp/real.rsp && ln -s /tmp/real.rsp /tmp/.qz3inst.rsp\n"},
    // ---- The response file by path: held to the same rules, read where it lies, never removed;
    // the fixed file, not this run's, is left alone.
    {"ResponseFileByPathFromAnotherDirectoryInstallsAndIsKept", 0,
     "PROD = CLIENT_RUNTIME\nCOMP = JAPANESE_CONVERSION\n",
     "installed qz3cliv61 qz3cnvj61; packages_match_log; log_has 'QZ3 installation log, started'\n"
     "check 'the file given is kept as it was' cmp -s \"$case_dir/rsp\" /root/rsp/client.rsp\n"
     "check 'the fixed file is left alone' cmp -s /tmp/e2e/other.rsp /tmp/.qz3inst.rsp; not_installed qz3engn61\n"
     "out_has 'The response file rsp/client.rsp is kept, as a file given by path always is'; out_lacks 'is removed now'\n"
     COMPLETED,
     "mkdir -p /root/rsp && mv /tmp/.qz3inst.rsp /root/rsp/client.rsp\n"
     "printf 'PROD = SERVER_TEAM\\n' >/tmp/e2e/other.rsp && install -m 0600 /tmp/e2e/other.rsp /tmp/.qz3inst.rsp\n",
     "", "", "", "/root", false, "", "rsp/client.rsp"},
    // "--" ends the options: a file whose name begins with "-".
    {"ResponseFileByPathAfterTheEndOfOptions", 0, "PROD = CLIENT_RUNTIME\n",
     "installed qz3cliv61; check 'the file given is kept' test -f /root/-client.rsp\n" COMPLETED,
     "mv /tmp/.qz3inst.rsp /root/-client.rsp\n", "", "", "", "/root", false, "", "-- -client.rsp"},
    {"ResponseFileByPathAsSymbolicLinkIsRefused", 1, "PROD = CLIENT_RUNTIME\n",
     REFUSED("QZI1260E") "log_has 'The response file /root/link.rsp is not read: Too many levels of symbolic links'\n",
     "mv /tmp/.qz3inst.rsp /root/real.rsp && ln -s /root/real.rsp /root/link.rsp\n", "", "", "", "", false, "",
     "/root/link.rsp"},
    {"ResponseFileByPathWritableByOthersIsRefused", 1, "PROD = CLIENT_RUNTIME\n",
     REFUSED("QZI1260E") "log_has 'writable by others than root'; check 'the file given is kept' test -f /root/w.rsp\n",
     "mv /tmp/.qz3inst.rsp /root/w.rsp && chmod 0666 /root/w.rsp\n", "", "", "", "", false, "", "/root/w.rsp"},
    {"ResponseFileByPathReadableByOthersIsReadWithAWarningNamingIt", 0, "PROD = CLIENT_RUNTIME\n",
     "installed qz3cliv61; out_has 'The response file /root/r.rsp can be read by other users'\n"
     "out_has 'chmod 0600 /root/r.rsp'\n" COMPLETED,
     "mv /tmp/.qz3inst.rsp /root/r.rsp && chmod 0644 /root/r.rsp\n", "", "", "", "", false, "", "/root/r.rsp"},
    {"TwoResponseFilesAreAUsageError", 2, "PROD = CLIENT_RUNTIME\n",
     "out_has 'qz3rspsetup: unexpected argument \"/root/b.rsp\"'; out_has 'usage: qz3rspsetup [FILE]'; unchanged\n"
     "no_log; not_installed qz3cliv61\n",
     "", "", "", "", "", false, "", "/tmp/.qz3inst.rsp /root/b.rsp"},
    // A named pipe that another user planted is refused at once: the run does not wait for a writer.
    {"ResponseFileAsNamedPipeIsRefused", 1, "PROD = CLIENT_RUNTIME\n", REFUSED("QZI1260E") "log_has 'not a regular file'\n",
     "rm /tmp/.qz3inst.rsp && mkfifo -m 0600 /tmp/.qz3inst.rsp && chown nobody /tmp/.qz3inst.rsp\n"},
    {"UnknownKeywordOnLine7IsRefused", 1,
     "# a client\nPROD = CLIENT_RUNTIME\n\n* comment\nCOMP = JAPANESE_CONVERSION\n  ## indented comment\nNO_SUCH_KEYWORD=1\n",
     KEPT REFUSED("QZI1262E") "log_has '7: NO_SUCH_KEYWORD=1'\n"},
    {"LinkFileManagerOwnerIsRefused", 1, "PROD = LINK_FILE_MANAGER\nRVKT.USER_NAME = qz3lfm1\n",
     REFUSED("QZI1262E") "log_has '2: RVKT.USER_NAME = qz3lfm1'\n"},
    {"QueryGovernorUserIsRefused", 1, "PROD = GOVERNOR_AGENT\nXGV.USER_NAME = qz3gv1\n",
     REFUSED("QZI1262E") "log_has '2: XGV.USER_NAME = qz3gv1'\n"},
    {"InvalidValuesAreRefused", 1,
     "PROD = SERVER_TEAM\n" INSTANCE "QZ3.DIAGLEVEL = 9\nQZ3.MAXAGENTS = 10\nQZ3.MAXCAGENTS = 20\n",
     KEPT REFUSED("QZI1261E") "log_has '10: QZ3.DIAGLEVEL = 9'; log_has '11: QZ3.MAXAGENTS = 10'; log_has '12: QZ3.MAXCAGENTS = 20'\n"
     // What the rule accepts follows a value that it refused; values refused together do not.
     "log_has 'Accepted: a whole number from 0 to 4.'; log_count 'Accepted:' 1\n"},
    // Names that useradd and groupadd refuse (':' and ',' separate the account files' fields)
    // are refused before any change, with the field's message and the line that gave them.
    {"AccountNamesThatUseraddRefusesAreRefusedUpFront", 1,
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3:in1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.PASSWORD = Inst1.pw9\n",
     KEPT REFUSED("QZI1652E") "log_has '2: QZ3.USER_NAME = qz3:in1'; log_lacks useradd; no_user qz3:in1\n"},
    {"GroupNamesThatGroupaddRefusesAreRefusedUpFront", 1,
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3,iadm\nQZ3.PASSWORD = Inst1.pw9\n",
     KEPT REFUSED("QZI1665E") "log_has '3: QZ3.GROUP_NAME = qz3,iadm'; log_lacks groupadd; no_user qz3inst1\n"},
    // A port out of range says the range, and is one problem: no empty port follows it.
    {"PortOutOfRangeSaysTheRange", 1, "PROD = SERVER_TEAM\n" INSTANCE "QZ3.PORT_NUMBER = 70000\n",
     REFUSED("QZI1261E") "log_has '10: QZ3.PORT_NUMBER = 70000'; log_has 'Accepted: a whole number from 1024 to 65535.'\n"
     "log_lacks 'must not be empty'; log_count QZI1270E 0\n"},
    {"UnknownComponentIsRefused", 1, "PROD = CLIENT_RUNTIME\nCOMP = NO_SUCH_COMPONENT\n",
     REFUSED("QZI1261E") "log_has '2: COMP = NO_SUCH_COMPONENT'\n"},
    // A shell metacharacter in every kind of field that reaches a command line or an account.
    {"MetacharacterInUserNameIsRefused", 1, "PROD = SERVER_TEAM\nQZ3.USER_NAME = inst1;rm\n",
     REFUSED("QZI1261E") "log_has '2: QZ3.USER_NAME = inst1;rm'\n"},
    {"MetacharacterInGroupIsRefused", 1, "PROD = SERVER_TEAM\n" INSTANCE "QZ3.GROUP_NAME = a|b\n",
     REFUSED("QZI1261E") "log_has '10: QZ3.GROUP_NAME = a|b'\n"},
    {"MetacharacterInHomeIsRefused", 1, "PROD = SERVER_TEAM\n" INSTANCE "QZ3.HOME_DIRECTORY = /home/$(id)\n",
     REFUSED("QZI1261E") "log_has '10: QZ3.HOME_DIRECTORY = /home/$(id)'\n"},
    {"MetacharacterInPasswordIsRefused", 1, "PROD = SERVER_TEAM\n" INSTANCE "UDF.USER_NAME = qz3fenc1\nUDF.PASSWORD = pw`id`\n",
     REFUSED("QZI1261E") "log_has '11: UDF.PASSWORD ='; log_lacks 'pw`id`'\n"
     "log_has 'Accepted: 1 to 14 characters, without '; log_has '$ ; & | < > or a line end.'\n"},
    {"MetacharacterInServiceNameIsRefused", 1, "PROD = SERVER_TEAM\n" INSTANCE "QZ3.SVCENAME = svc&x\n",
     REFUSED("QZI1261E") "log_has '10: QZ3.SVCENAME = svc&x'\n"},
    {"MetacharacterInSourcePathIsRefused", 1, "PROD = CLIENT_RUNTIME\nINSTALL_SOURCE_PATH = /media/a>b\n",
     REFUSED("QZI1261E") "log_has '2: INSTALL_SOURCE_PATH = /media/a>b'\n"},
    {"MetacharacterInParameterIsRefused", 1, "PROD = SERVER_TEAM\n" INSTANCE "QZ3.DIAGPATH = /var/log\\x\n",
     REFUSED("QZI1261E") "log_has '10: QZ3.DIAGPATH = /var/log\\x'\n"},
    {"MetacharacterInRegistryValueIsRefused", 1, "PROD = CLIENT_RUNTIME\nQZ3OPTIONS = -a 'b'\n",
     REFUSED("QZI1261E") "log_has \"2: QZ3OPTIONS = -a 'b'\"\n"},
    // Values that go unquoted into a command line split at blanks: a blank would add arguments.
    {"BlankInSourcePathIsRefused", 1, "PROD = CLIENT_RUNTIME\nINSTALL_SOURCE_PATH = /media/cd --force\n",
     REFUSED("QZI1261E") "log_has '2: INSTALL_SOURCE_PATH = /media/cd --force'; log_lacks 'rpm -ivh'\n"
     "log_has 'or a line end, and no blank or any of * ? [ ] ~.'\n"},
    // A log that cannot be written: its error and its name reach the terminal, and nothing changes.
    {"LogThatCannotBeWrittenIsRefused", 1, "PROD = CLIENT_RUNTIME\n",
     REFUSED("QZI1502E") "out_has /tmp/qz3setup.log; out_last 'QZ3 installation refused: nothing was changed (exit "
     "status 1). No log was written.'; check 'the directory stays' test -d /tmp/qz3setup.log\n",
     "mkdir /tmp/qz3setup.log\n"},
    // Registry values go whole into one argument of a command run without a shell: blanks and
    // patterns are the value's own, and a value that looks like an option stays a value.
    {"RegistryValuesArriveWhole", 0,
     "PROD = SERVER_TEAM\n" INSTANCE FENCED "QZ3OPTIONS = -a -g\nQZ3_PARALLEL_IO = *\nQZ3.QZ3COMM = TCPIP IPXSPX\n",
     INSTANCE_CHECKS "log_has '/usr/ZALqz3/V6.1/instance/qz3iset -g QZ3OPTIONS=-a -g'\n"
     "setting /var/qz3/v61/default.env QZ3OPTIONS '-a -g'; setting /var/qz3/v61/default.env QZ3_PARALLEL_IO '*'\n"
     "setting /home/qz3inst1/sqllib/profile.env QZ3COMM 'TCPIP IPXSPX'\n"},
    // A swap file that cannot be made (a directory in its place): the package scan cannot be
    // made either, and must not read as "nothing installed". Its error ends the run before any
    // change, and the package installed before stays.
    {"SwapFileThatCannotBeMadeIsRefused", 1, "PROD = SERVER_TEAM\n" INSTANCE FENCED,
     "out_has QZI1502E; out_has /tmp/.qz3inst.swap; log_has QZI1502E; log_has /tmp/.qz3inst.swap\n"
     "unchanged; installed qz3cliv61; log_lacks 'rpm -ivh'; report_lacks Succeeded\n"
     "out_last 'QZ3 installation refused: nothing was changed (exit status 1).'\n",
     "rpm -ivh \"$medium/qz3cliv61-6.1.0-60.i386.rpm\" >/dev/null 2>&1; mkdir /tmp/.qz3inst.swap\n"},
    // The source checked first: a package file missing or a source that is not there, an
    // instance whose tools no product installs: refused before any account or package.
    {"MissingPackageFileIsRefusedBeforeAnyChange", 1, "PROD = CLIENT_RUNTIME\nCOMP = JAPANESE_CONVERSION\n",
     KEPT REFUSED("QZI1541E") "log_has qz3cnvj61-6.1.0-60.i386.rpm; log_lacks qz3cliv61-6.1.0-60.i386.rpm.\n", "", "",
     "--without-package qz3cnvj61"},
    {"WrongSourcePathIsRefusedBeforeAnyChange", 1, "PROD = CLIENT_RUNTIME\nINSTALL_SOURCE_PATH = /nonexistent/qz3\n",
     REFUSED("QZI1541E") "log_has 'source /nonexistent/qz3/ lacks'; log_lacks 'rpm -ivh'\n"},
    {"InstanceWithoutItsProductIsRefusedBeforeAnyAccount", 1, "PROD = CLIENT_RUNTIME\n" INSTANCE,
     REFUSED("QZI1542E") "log_has /usr/ZALqz3/V6.1/instance/qz3icrt; no_user qz3inst1; no_group qz3iadm1\n"},
    {"MetacharacterInAdministrationOwnerIsRefused", 1, "PROD = SERVER_TEAM\nADMIN.USER_NAME = adm\"1\n",
     REFUSED("QZI1261E") "log_has '2: ADMIN.USER_NAME = adm\"1'\n"},
    // A value refused by verification names the response-file line that gave it; what the run
    // would have done next (an owner's password, the administered system) is no longer said.
    {"RefusedOwnerIDNamesItsKeywordAndLine", 1,
     "PROD = SERVER_TEAM\n" INSTANCE "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\n",
     REFUSED("QZI1651E") "log_has 'Given in the response file:'; log_has '4: QZ3.UID = 2101'; log_lacks QZI1279I\n"
     "log_lacks 'administer the system'; log_lacks 'password'\n",
     "useradd -N -u 2101 qz3other\n"},
    {"RefusedPortNamesItsKeywordAndLine", 1, "PROD = SERVER_TEAM\n" INSTANCE FENCED,
     KEPT REFUSED("QZI1702E") "log_has '9: QZ3.PORT_NUMBER = 50010'; log_lacks QZ3.SVCENAME\n",
     "printf 'qz3taken 50010/tcp\\n' >>/etc/services\n"},
    // Two owners of one name: both lines. The owner verified before it, without a password,
    // gets a drawn one, and the notice says that it is not shown.
    {"CollidingOwnersNameBothLines", 1,
     "PROD = SERVER_TEAM\nQZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nUDF.USER_NAME = qz3inst1\n"
     "ADMIN.USER_NAME = qz3inst1\n",
     REFUSED("QZI1657E") "log_has '2: QZ3.USER_NAME = qz3inst1'; log_has '5: ADMIN.USER_NAME = qz3inst1'\n"
     "log_has 'The new user qz3inst1 gets a random password, which is not shown. Set the password with passwd qz3inst1 after'\n"
     "log_lacks \"installer's default\"\n"},
};
// clang-format on

// Cases show in test output by their names.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::string buildDir = QZ3_BUILD_DIR;

class Unattended : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
#ifndef QZ3_UNATTENDED_COMPLETE
    GTEST_SKIP() << "qz3rspsetup is not built yet: rspsetup/QZ3Installer.cpp is missing";
#endif
    if (geteuid() != 0) GTEST_SKIP() << "the sandbox needs root";
  }
  void TearDown() override {
    for (const std::string& dir : made) RunTool("rm -rf " + Quoted(dir));
  }
  std::vector<std::string> made;
};

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST_P(Unattended, Case) {
  const Case& c = GetParam();
  std::string medium;
  if (*c.medium) {
    medium = FreshDirectory(std::string("medium-") + c.name);
    made.push_back(medium);
    ToolResult built = RunTool(ToolPath("mkmedium") + " " + Quoted(medium) + " --no-build --build " +
                               Quoted(buildDir) + " " + c.medium);
    ASSERT_EQ(built.status, 0) << built.output;
  } else {
    medium = SharedMedium(E2E_MEDIUM, "qz3rspsetup", buildDir);
  }
  const std::string dir = FreshDirectory(std::string("case-") + c.name);
  made.push_back(dir);
  if (c.rsp) Write(dir + "/rsp", c.rsp);
  Write(dir + "/checks", c.checks);
  Write(dir + "/setup", c.setup);
  Write(dir + "/as", c.as);
  Write(dir + "/during", c.during);
  Write(dir + "/from", c.from);
  if (c.piped) Write(dir + "/piped", "");
  Write(dir + "/through", c.through);
  Write(dir + "/args", c.args);
  Write(dir + "/status", std::to_string(c.status) + "\n");
  ToolResult run = RunTool(ToolPath("sandbox") + " -- " + Quoted(QZ3_SOURCE_DIR "/tests/e2e/runcase") + " " +
                           Quoted(dir) + " " + Quoted(medium));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("checks: "), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Runs, Unattended, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
