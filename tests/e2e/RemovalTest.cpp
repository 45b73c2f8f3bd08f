// qz3rspsetup --remove from end to end: each case installs from the shared medium in its own
// sandbox, takes the run back through its receipt, and compares the machine with what it was.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/RootCase.h"
#include "support/ToolRun.h"

namespace {

struct Case {
  const char* name;
  const char* script;  // shell of tests/e2e/removecase and checks.sh, run as root in the sandbox
};

// clang-format off
// The response files the cases install from (written beside the script).
const char* const client = "PROD = CLIENT_RUNTIME\n";
const char* const team =
    "PROD = SERVER_TEAM\n"
    "QZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.UID = 2101\nQZ3.GID = 2101\n"
    "QZ3.HOME_DIRECTORY = /home/qz3inst1\nQZ3.PASSWORD = Inst1.pw9\nQZ3.SVCENAME = qz3c_inst1\nQZ3.PORT_NUMBER = 50010\n"
    "QZ3.SAMPLE = YES\n"
    "UDF.USER_NAME = qz3fenc1\nUDF.GROUP_NAME = qz3fadm1\nUDF.HOME_DIRECTORY = /home/qz3fenc1\nUDF.PASSWORD = Fenc1.pw9\n"
    "ADMIN.USER_NAME = qz3as1\nADMIN.GROUP_NAME = qz3asgrp\nADMIN.HOME_DIRECTORY = /home/qz3as1\nADMIN.PASSWORD = Adm1.pw9\n";
// A site server whose instance owner runs its own routines, with a setting of the instance and
// the machine's default database.
const char* const site =
    "PROD = SERVER_SITE\n"
    "QZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.HOME_DIRECTORY = /home/qz3inst1\nQZ3.PASSWORD = Inst1.pw9\n"
    "QZ3.SVCENAME = qz3c_inst1\nQZ3.PORT_NUMBER = 50010\nUDF.USER_NAME = qz3inst1\nUDF.GROUP_NAME = qz3iadm1\n"
    "QZ3.MAXAGENTS = 400\nQZ3DBDFT = SAMPLE\n";
// The team server with an existing user as the administration server's owner.
const char* const teamExistingAdmin =
    "PROD = SERVER_TEAM\n"
    "QZ3.USER_NAME = qz3inst1\nQZ3.GROUP_NAME = qz3iadm1\nQZ3.HOME_DIRECTORY = /home/qz3inst1\nQZ3.PASSWORD = Inst1.pw9\n"
    "QZ3.SVCENAME = qz3c_inst1\nQZ3.PORT_NUMBER = 50010\nUDF.USER_NAME = qz3inst1\nADMIN.USER_NAME = qz3old1\n";

// The receipt of the team server's run, and its plan.
#define TEAM_RECEIPT                                                                                         \
  "receipt_count 1; r=$(receipt 1); receipt_private \"$r\"\n"                                                \
  "receipt_holds \"$r\" \"r['program'] == 'qz3rspsetup' and r['exit_status'] == 0 and r['removed'] is None\"\n" \
  "receipt_holds \"$r\" \"sorted(p['name'] for p in r['packages']) == ['qz3cliv61', 'qz3crte61', 'qz3cucs61', "  \
  "'qz3engn61', 'qz3mgs61', 'qz3rte61', 'qz3smpl61']\"\n"                                                    \
  "receipt_holds \"$r\" \"{(u['name'], u['uid'], u['home']) for u in r['users']} >= {('qz3inst1', 2101, "      \
  "'/home/qz3inst1')} and len(r['users']) == 3\"\n"                                                          \
  "receipt_holds \"$r\" \"{g['name'] for g in r['groups']} == {'qz3iadm1', 'qz3fadm1', 'qz3asgrp'}\"\n"        \
  "receipt_holds \"$r\" \"[(s['name'], s['port']) for s in r['services']] == [('qz3c_inst1', 50010)] and "     \
  "r['services'][0]['line'].startswith('qz3c_inst1\\t50010/tcp')\"\n"                                         \
  "receipt_holds \"$r\" \"[(o['object'], o['owner']) for o in r['objects']] == [('Instance', 'qz3inst1'), "    \
  "('AdminServer', 'qz3as1')]\"\n"                                                                           \
  "receipt_holds \"$r\" \"r['directories'] == ['/usr/ZALqz3', '/var/qz3'] and len(r['left']) > 20\"\n"          \
  "log_has \"What this run made is recorded in the receipt $receipts/$r\"\n"

const Case cases[] = {
    // Installed, then removed: the machine is as it was, but for the receipt marked removed; a
    // second removal finds nothing left.
    {"TeamServerInstalledThenRemovedLeavesTheMachineAsBefore",
     "install_run team 0\n" TEAM_RECEIPT
     "plan_run 0; out_has 'Taken back, newest first:'; out_has '  the user qz3inst1 with its home directory /home/qz3inst1'\n"
     "out_has '  the group qz3iadm1'; out_has '  the service entry qz3c_inst1 on port 50010/tcp'\n"
     "out_has '  /usr/ZALqz3/V6.1/instance/qz3idrop qz3inst1'; out_has '  /bin/rpm -ev --nodeps qz3cliv61-6.1.0-60'\n"
     "out_has 'qz3rspsetup --remove would take this back (exit status 0).'\n"
     "check 'the plan changed nothing' bash -c '[ \"$(rpm -qa | wc -l)\" -gt 0 ] && getent passwd qz3inst1'\n"
     "(cd \"$medium/install\" && ./qz3rspcheck --json --remove) >$state/plan.json\n"
     "check 'the JSON plan names the receipt and what it takes back' python3 -c 'import json, sys; "
     "d = json.load(open(sys.argv[1])); sys.exit(0 if d[\"exit_status\"] == 0 and d[\"refused\"] == [] and "
     "d[\"receipt\"].endswith(sys.argv[2]) and \"the group qz3asgrp\" in d[\"takes_back\"] else 1)' $state/plan.json \"$r\"\n"
     "remove_run 0; as_before first; no_user qz3inst1 qz3fenc1 qz3as1; no_group qz3iadm1 qz3fadm1 qz3asgrp\n"
     "no_service qz3c_inst1; check 'no product directory is left' test ! -e /usr/ZALqz3 -a ! -e /var/qz3\n"
     "log_has 'userdel qz3inst1'; log_has 'groupdel qz3iadm1'; log_has '/bin/rpm -ev --nodeps qz3engn61-6.1.0-60'\n"
     "out_has \"The receipt $r is marked removed.\"\n"
     "out_last 'QZ3 removal completed: what the run made was taken back (exit status 0). The log is /tmp/qz3setup.log.'\n"
     "receipt_private \"$r\"; receipt_holds \"$r\" \"r['removed'] is not None and r['left'] == []\"\n"
     "check 'the outcome of the removal is written as a run writes it' python3 -c 'import json, sys; "
     "d = json.load(open(\"/tmp/qz3setup.json\")); sys.exit(0 if d[\"program\"] == \"qz3rspsetup\" and "
     "d[\"exit_status\"] == 0 and d[\"outcome\"].startswith(\"QZ3 removal completed\") else 1)'\n"
     "check 'the outcome is root'\\''s, mode 0600' bash -c '[ \"$(stat -c %U:%a /tmp/qz3setup.json)\" = root:600 ]'\n"
     "remove_run 0 \"$r\"; out_has 'there is nothing left to remove'; as_before first\n"
     "out_last 'QZ3 removal: nothing was left to remove (exit status 0).'\n"},
    // A client by one run and a server by a later one: the server uses the client's packages.
    {"ClientThenServerTheFirstIsRefusedUntilTheSecondIsRemoved",
     "install_run client 0; sleep 1; install_run team 0; receipt_count 2; c=$(receipt 1); s=$(receipt 2); keep both\n"
     "receipt_holds \"$s\" \"'qz3cliv61' in r['uses'] and 'qz3cliv61' not in [p['name'] for p in r['packages']]\"\n"
     "plan_run 1 \"$c\"; out_has \"The package qz3cliv61 is used by the later run of the receipt $s: remove that one first.\"\n"
     "remove_run 1 \"$c\"; out_has 'The removal is refused before any change:'; as_before both\n"
     "out_last 'QZ3 removal refused: nothing was changed (exit status 1).'\n"
     "remove_run 0; installed qz3cliv61; not_installed qz3engn61; no_user qz3inst1\n"
     "check 'the product directories stay for the client' test -d /usr/ZALqz3\n"
     "remove_run 0 \"$c\"; as_before first\n"},
    // An existing user named as the administration server's owner stays, with its home.
    {"ExistingUserNamedAsOwnerIsNotRemoved",
     "useradd -m qz3old1 && echo qz3old1:Old1.pw9 | chpasswd; keep first\n"
     "install_run teamExistingAdmin 0; r=$(receipt 1)\n"
     "receipt_holds \"$r\" \"'qz3old1' not in [u['name'] for u in r['users']] and ['AdminServer', 'qz3old1'] in "
     "[[o['object'], o['owner']] for o in r['objects']]\"\n"
     // A receipt edited to take the existing owner's account back too is refused.
     "keep installed; cp -p \"$receipts/$r\" $state/saved\n"
     "python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); r[\"left\"] += [1005, 1006]; "
     "r[\"objects\"][1][\"task\"] = 1005; json.dump(r, open(sys.argv[1], \"w\"))' \"$receipts/$r\"\n"
     "remove_run 1; out_has 'The receipt does not hold what a run writes'; as_before installed\n"
     "cp -p $state/saved \"$receipts/$r\"\n"
     "remove_run 0; as_before first; user qz3old1 qz3old1 /home/qz3old1; password qz3old1 Old1.pw9; no_user qz3inst1\n"
     "log_lacks 'userdel qz3old1'\n"},
    // A file put into a home after the run keeps the home; the last lines name it.
    {"HomeWithAFileAddedAfterwardsIsKeptAndNamed",
     "install_run team 0; echo mine >/home/qz3fenc1/notes.txt\n"
     "plan_run 0; out_has 'The home directory /home/qz3fenc1 is kept: it holds files that the run did not put there (notes.txt).'\n"
     "out_has '  the user qz3fenc1 (its home directory /home/qz3fenc1 is kept)'\n"
     "remove_run 0; no_user qz3fenc1; check 'the file stays' grep -qx mine /home/qz3fenc1/notes.txt\n"
     "check 'the last lines name the home kept' bash -c 'tail -n 3 \"$1\" | grep -qF \"The home directory /home/qz3fenc1 is "
     "kept\"' _ \"$out\"\n"
     "check 'the other homes are gone' test ! -e /home/qz3inst1 -a ! -e /home/qz3as1\n"},
    // SIGTERM halfway: the removal stops after the step that runs, the receipt keeps what is left,
    // and a second removal takes back the rest.
    {"SigtermHalfwayThenASecondRemovalTakesTheRest",
     "install_run team 0; r=$(receipt 1)\n"
     "out=$state/remove.term.out\n"
     "(cd \"$medium/install\" && exec ./qz3rspsetup --remove) >\"$out\" 2>&1 & pid=$!\n"
     "for i in $(seq 3000); do grep -qsF 'groupdel qz3asgrp' \"$log\" && break; sleep 0.01; done\n"
     "kill -TERM $pid; status=0; wait $pid || status=$?\n"
     "check 'the removal ended by SIGTERM has status 2' test \"$status\" = 2\n"
     "out_has 'The removal was asked to end by SIGTERM: it stops after the step that ran'\n"
     "out_has \"The receipt $r records what is left to remove: qz3rspsetup --remove $r takes back the rest.\"\n"
     "receipt_holds \"$r\" \"r['removed'] is None and 0 < len(r['left'])\"; installed qz3cliv61\n"
     "remove_run 0 \"$r\"; as_before first; receipt_holds \"$r\" \"r['removed'] is not None\"\n"},
    // The machine's registry variable goes back to its value before the run: none, or the one
    // it had; the instance's setting goes with the instance.
    {"RegistryVariablesGoBackToTheirValuesBefore",
     "install_run site 0; r=$(receipt 1); setting /var/qz3/v61/default.env QZ3DBDFT SAMPLE\n"
     "receipt_holds \"$r\" \"{(s['object'], s['name'], s['value'], s['before']) for s in r['settings']} == "
     "{('Instance', 'MAXAGENTS', '400', None), (None, 'QZ3DBDFT', 'SAMPLE', '')}\"\n"
     "plan_run 0; out_has '  /usr/ZALqz3/V6.1/instance/qz3iset -g QZ3DBDFT='\n"
     "remove_run 0; as_before first; log_has '/usr/ZALqz3/V6.1/instance/qz3iset -g QZ3DBDFT='\n"
     "mkdir -p /var/qz3/v61 && echo QZ3DBDFT=OLD >/var/qz3/v61/default.env; keep second\n"
     "install_run site 0; r=$(receipt 2); setting /var/qz3/v61/default.env QZ3DBDFT SAMPLE\n"
     "remove_run 0 \"$r\"; as_before second; setting /var/qz3/v61/default.env QZ3DBDFT OLD\n"
     "check 'the registry directory made before stays' test -d /var/qz3/v61\n"},
    // What came later needs what the run made: refused before any change, saying why.
    {"GroupThatIsAnotherUsersPrimaryGroupIsRefused",
     "install_run team 0; useradd -g qz3iadm1 qz3other; keep installed\n"
     "remove_run 1; out_has 'The group qz3iadm1 is the primary group of the user qz3other, which the run did not make.'\n"
     "as_before installed; log_lacks 'rpm -ev'\n"},
    {"InstanceWithAnotherDatabaseIsRefused",
     "install_run team 0; mkdir /home/qz3inst1/sqllib/db/SALES; keep installed\n"
     "remove_run 1; out_has 'The instance qz3inst1 holds the database SALES, which is not the sample.'; as_before installed\n"},
    // The lock is taken as an installation takes it: a removal while another installer runs
    // is refused and leaves that one's lock and log alone.
    {"RemovalWhileAnotherInstallerRunsIsRefused",
     "install_run team 0; keep installed; cp /tmp/qz3setup.log $state/log.before\n"
     "exec 9>/tmp/.qz3inst.lck; flock -n 9\n"
     "remove_run 1; out_has QZI1507E; out_last 'QZ3 removal refused: nothing was changed (exit status 1). No log was written.'\n"
     "as_before installed; check 'the lock stays' test -e /tmp/.qz3inst.lck\n"
     "check 'the log of the other run is untouched' cmp -s /tmp/qz3setup.log $state/log.before\n"
     "exec 9>&-; remove_run 0; as_before first\n"},
    // A receipt that others may read or write is no receipt of root's.
    {"ReceiptReadableByOthersIsRefused",
     "install_run team 0; r=$(receipt 1); chmod 0644 \"$receipts/$r\"; keep installed\n"
     "remove_run 1; out_has \"The receipt cannot be used: $receipts/$r is not a regular file of root's with mode 0600\"\n"
     "as_before installed\n"},
    // A value in the receipt that would make a command or path do more than the run did is
    // refused before any change: a user name with an option, a package not in the table.
    {"ReceiptValuesThatWouldChangeACommandAreRefused",
     "install_run team 0; r=$(receipt 1); keep installed\n"
     "for edit in \"r['users'][0]['name'] = 'qz3inst1 -r'\" \"r['packages'][0]['name'] = 'bash'\" "
     "\"r['services'][0]['name'] = 'x;true'\" \"r['objects'][0]['owner'] = '../root'\"; do\n"
     "  cp -p \"$receipts/$r\" $state/saved\n"
     "  python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); exec(sys.argv[2]); json.dump(r, open(sys.argv[1], \"w\"))' "
     "\"$receipts/$r\" \"$edit\"\n"
     "  remove_run 1; out_has 'The receipt does not hold what a run writes'; as_before installed\n"
     "  cp -p $state/saved \"$receipts/$r\"\n"
     "done\n"
     "remove_run 0; as_before first\n"},
    // Runs that keep nothing write no receipt.
    {"RefusedRunWritesNoReceipt",
     "printf 'PROD = SERVER_TEAM\\nNO_SUCH_KEYWORD = 1\\n' >$case_dir/bad; install_run bad 1\n"
     "check 'no receipt was written' test ! -e $receipts\n"
     "remove_run 1; out_has 'There is no receipt in /var/lib/qz3/receipts'\n"},
};
// clang-format on

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::string buildDir = QZ3_BUILD_DIR;

using Removal = RootCase<Case>;

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST_P(Removal, Case) {
  const Case& c = GetParam();
  std::string medium = SharedMedium(E2E_MEDIUM, "qz3rspsetup", buildDir);
  dir = FreshDirectory(std::string("removal-") + c.name);
  Write(dir + "/client", client);
  Write(dir + "/team", team);
  Write(dir + "/site", site);
  Write(dir + "/teamExistingAdmin", teamExistingAdmin);
  Write(dir + "/script", c.script);
  ToolResult run = RunTool(ToolPath("sandbox") + " -- " + Quoted(QZ3_SOURCE_DIR "/tests/e2e/removecase") + " " +
                           Quoted(dir) + " " + Quoted(medium));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("checks: "), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Runs, Removal, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
