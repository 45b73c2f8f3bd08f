# The checks of the unattended installation cases, sourced by runcase inside the sandbox. Each
# check prints a line only when it fails; report sums them up.
# shellcheck shell=bash

failures=0 checked=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { checked=$((checked + 1)); }
check() { # check DESCRIPTION COMMAND...: COMMAND must succeed
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then pass; else fail "$what"; fi
}

# ---- What the installer wrote ----

log_has() { check "the log holds \"$1\"" grep -qF -- "$1" "$log"; }
log_lacks() { check "the log lacks \"$1\"" bash -c '! grep -qF -- "$1" "$2"' _ "$1" "$log"; }
out_has() { check "standard output holds \"$1\"" grep -qF -- "$1" "$out"; }
out_lacks() { check "standard output lacks \"$1\"" bash -c '! grep -qF -- "$1" "$2"' _ "$1" "$out"; }
# The last line of the terminal begins with TEXT.
out_last() {
  local last
  last=$(tail -n 1 "$out")
  case $last in "$1"*) pass ;; *) fail "the last line is \"$last\", not \"$1...\"" ;; esac
}
no_log() { check "no log was written" test ! -e "$log"; }
# A line of the log that matches the extended regular expression.
log_line() { check "a log line matches /$1/" grep -qE -- "$1" "$log"; }
# How many times a text stands in the log.
log_count() { # log_count TEXT N
  local n
  n=$(grep -cF -- "$1" "$log" || :)
  [ "$n" = "$2" ] && pass || fail "the log holds \"$1\" $n times, not $2"
}
# The status report: what follows the last line that names the log (the log's start names it too).
status_report() {
  [ -f "$log" ] || return 0
  awk '/^The installation log is written to \/tmp\/qz3setup\.log/ { n = 0; delete kept; next } { kept[++n] = $0 }
       END { for (i = 1; i <= n; i++) print kept[i] }' "$log"
}
# A two-column line of the status report: the label, blanks, the value ending at column 66.
# (grep reads the whole report: one that stopped at the first match could cut the writer off
# with SIGPIPE, which pipefail counts as a miss.)
report_line() { # report_line LABEL-REGEX VALUE
  if status_report | grep -E -- "^ *$1 +$2\$" >/dev/null; then pass; else fail "no status report line \"$1 ... $2\""; fi
}
report_lacks() { if status_report | grep -F -- "$1" >/dev/null; then fail "the status report shows \"$1\""; else pass; fi; }

no_password_shown() { # no_password_shown RSPFILE: no PASSWORD or PASSWORD_HASH value in the log, trace or output
  [ -f "$1" ] || return 0
  local value file
  while IFS= read -r value; do
    [ -n "$value" ] || continue
    for file in "$log" "$trace" "$out"; do
      [ -f "$file" ] || continue
      if grep -qF -- "$value" "$file"; then fail "a password shows in $file"; else pass; fi
    done
  done < <(sed -n 's/^[[:space:]]*[A-Za-z.]*PASSWORD\(_HASH\)\{0,1\}[[:space:]]*=[[:space:]]*\([^[:space:]#*]*\).*/\2/Ip' "$1")
}

# How many lines of the status report match the extended regular expression.
report_count() { # report_count REGEX N
  local n
  n=$(status_report | grep -cE -- "$1" || :)
  [ "$n" = "$2" ] && pass || fail "the status report has $n lines matching /$1/, not $2"
}

# The status lines (two columns, the value ending at column 66) of the client's run (the
# run-time client with Java support) whose JDBC package file is damaged, the same through
# either installer: the packages installed before it to be undone, it failed, nothing else.
damaged_jdbc_report() {
  local got want
  want=$'Client application enabler To be undone\nUnicode conversion support To be undone\nJDBC support Failed'
  got=$(status_report | awk 'length($0) == 66 && /[^ ]  +[^ ]/' | tr -s ' ' | sed 's/^ //' || :)
  [ "$got" = "$want" ] && pass || fail "the status lines are not those of the damaged JDBC package: $(echo "$got" | tr '\n' ';')"
}

# ---- Packages ----

installed() { local p; for p in "$@"; do check "$p is installed" rpm -q "$p-6.1.0-60"; done; }
not_installed() { local p; for p in "$@"; do check "$p is not installed" bash -c '! rpm -q "$1-6.1.0-60"' _ "$p"; done; }
# Every package in the rpm database was installed by a logged rpm command, and every such
# command that the log records as done left its package installed.
packages_match_log() {
  local listed logged
  listed=$(rpm -qa --qf '%{NAME}\n' 'qz3*' | sort)
  logged=$(grep -oE 'rpm -ivh [^ ]*/(qz3[a-z0-9]+)-6\.1\.0-60\.i386\.rpm' "$log" | sed -E 's|.*/(qz3[a-z0-9]+)-6.*|\1|' | sort -u)
  [ -n "$listed" ] || { fail "no package is installed"; return; }
  [ "$listed" = "$logged" ] && pass || fail "installed packages ($(echo $listed)) differ from the logged installs ($(echo $logged))"
}

# ---- Accounts and services ----

user() { # user NAME GROUP HOME [UID]
  local entry
  if ! entry=$(getent passwd "$1"); then fail "user $1 exists"; return; fi
  IFS=: read -r _ _ uid gid _ home _ <<<"$entry"
  [ "$home" = "$3" ] && pass || fail "user $1 has the home $home, not $3"
  [ "$(getent group "$gid" | cut -d: -f1)" = "$2" ] && pass || fail "user $1 is not in the group $2"
  [ -z "${4:-}" ] || { [ "$uid" = "$4" ] && pass || fail "user $1 has UID $uid, not $4"; }
  check "the home of $1 exists and is $1's" bash -c '[ -d "$1" ] && [ "$(stat -c %U "$1")" = "$2" ]' _ "$3" "$1"
}
no_user() { local u; for u in "$@"; do check "no user $u" bash -c '! getent passwd "$1"' _ "$u"; done; }
group() { # group NAME [GID]
  local entry
  if ! entry=$(getent group "$1"); then fail "group $1 exists"; return; fi
  [ -z "${2:-}" ] || { [ "$(cut -d: -f3 <<<"$entry")" = "$2" ] && pass || fail "group $1 has not the GID $2"; }
}
no_group() { local g; for g in "$@"; do check "no group $g" bash -c '! getent group "$1"' _ "$g"; done; }
# The user's /etc/shadow hash verifies against the password, and is a salted strong hash.
password() { # password USER PASSWORD
  local hash
  hash=$(getent shadow "$1" | cut -d: -f2) || hash=
  case $hash in '$'[0-9a-z]*'$'*) pass ;; *) fail "the shadow entry of $1 is not a strong salted hash: ${hash:0:3}..." ;; esac
  check "the password of $1 verifies against /etc/shadow" \
    perl -e 'exit(crypt($ARGV[0], $ARGV[1]) eq $ARGV[1] ? 0 : 1)' "$2" "$hash"
}
# The account holds the crypt(3) hash that the response file gave for it, as it stands.
shadow_hash() { # shadow_hash USER HASH
  check "the shadow entry of $1 is the hash given" bash -c '[ "$(getent shadow "$1" | cut -d: -f2)" = "$2" ]' _ "$1" "$2"
}
# The empty password does not open the account.
no_empty_password() {
  local hash
  hash=$(getent shadow "$1" | cut -d: -f2) || hash=
  check "the empty password does not verify for $1" \
    perl -e 'exit(crypt("", $ARGV[0]) eq $ARGV[0] ? 1 : 0)' "$hash"
}
accounts_consistent() { check "pwck -r finds /etc/passwd and /etc/shadow whole" pwck -qr; check "grpck -r finds /etc/group whole" grpck -r; }
service() { # service NAME PORT
  check "/etc/services holds $1 on $2/tcp" grep -qE "^$1[[:space:]]+$2/tcp([[:space:]]|\$)" /etc/services
}
no_service() { check "/etc/services lacks $1" bash -c '! grep -qE "^$1[[:space:]]" /etc/services' _ "$1"; }

# ---- The product tools' state ----

instance() { check "the instance $1 is registered" grep -qx "$1" /var/qz3/v61/profiles.reg; }
# No file below DIR (an undo may leave the directories that no package owns).
# A failure names the first files left, and shows the package commands of the log and the trace.
no_files_under() {
  local left
  # No such tree (nothing was ever unpacked) is none left; the case's shell stops at no error here.
  left=$( (find "$1" ! -type d 2>/dev/null || :) | head -5)
  if [ -z "$left" ]; then pass; else
    fail "no file below $1 (left: ${left//$'\n'/ })"
    { sed -n '/rpm /,+6p' "$log" | head -60; grep -E 'rpm|kill|signal|SIGTERM' "$trace" | tail -40; } >&2 2>/dev/null || :
  fi
}
no_instance() { check "no instance is registered" bash -c '! [ -s /var/qz3/v61/profiles.reg ]'; }
# A NAME=VALUE line of an owner's file under sqllib, or of the global registry.
setting() { # setting FILE NAME VALUE
  check "$1 holds $2=$3" grep -qxF -- "$2=$3" "$1"
}
# The started instance answers on its port.
listening() { # listening PORT OWNER
  local answer=""
  answer=$(timeout 5 bash -c 'exec 3<>/dev/tcp/127.0.0.1/$1 && head -n 1 <&3' _ "$1" 2>/dev/null) || :
  [ "$answer" = "QZ3 6.1 instance $2" ] && pass || fail "nothing answers as instance $2 on port $1 (\"$answer\")"
}

# ---- The outcome beside the log ----

# outcome STATUS PROGRAM [LABEL=STATUS...]: /tmp/qz3setup.json is one plain file of root's, mode
# 0600, and a JSON document of the run: its program, exit status, times, and its tasks, each
# with a known status (those named with the status given), none run after the run ended.
outcome() {
  check "the outcome file is a plain file of root's, mode 0600, of one name" \
    bash -c '[ "$(stat -c "%F %u %a %h" /tmp/qz3setup.json)" = "regular file 0 600 1" ]'
  local why
  if why=$(python3 - "$@" <<'PYTHON' 2>&1
import json, sys
status, program, named = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
d = json.load(open("/tmp/qz3setup.json"))
def need(ok, what):
    if not ok:
        sys.exit(what)
need(d["format"] == 1 and d["program"] == program, "format or program: %s %s" % (d["format"], d["program"]))
need(d["exit_status"] == status, "exit status %s" % d["exit_status"])
need(d["log"] == "/tmp/qz3setup.log" and d["outcome"].endswith("(exit status %d)." % status), "log or outcome")
need(d["started"] <= d["ended"] and d["seconds"] >= 0, "times")
need(len(d["tasks"]) > 0, "no task listed")
known = {"succeeded", "failed", "cancelled", "undone", "to be undone", "not run"}
for t in d["tasks"]:
    need(t["status"] in known, "status %s" % t["status"])
    need(isinstance(t["task"], int) and (t["started"] is None) == (t["seconds"] is None), "task %s" % t)
    need(t["started"] is None or d["started"] <= t["started"] <= d["ended"], "task time %s" % t)
if status == 0:
    need(all(t["status"] == "succeeded" for t in d["tasks"]), "a task did not succeed")
for n in named:
    label, want = n.split("=", 1)
    need(any(t["label"] == label and t["status"] == want for t in d["tasks"]), "no task %s %s" % (label, want))
PYTHON
  ); then pass; else fail "the outcome document: $why"; fi
}
no_outcome() { check "no outcome was written" test ! -e /tmp/qz3setup.json; }

# ---- What must not change ----

snapshot() { # snapshot DIR: the state that a refused run must leave alone
  mkdir -p "$1"
  rpm -qa | sort >"$1/rpm"
  cp /etc/passwd /etc/group /etc/shadow /etc/services "$1/"
  { find /var/qz3 /usr/ZALqz3 /home /usr/lib -maxdepth 3 2>/dev/null || :; } | sort >"$1/tree"
}
unchanged() { # unchanged [WHAT...]: as before the run (rpm passwd group shadow services tree; default all)
  snapshot "$state/after"
  local f
  local items=("$@")
  [ $# -gt 0 ] || items=(rpm passwd group shadow services tree)
  for f in "${items[@]}"; do
    cmp -s "$state/before/$f" "$state/after/$f" && pass || fail "$f changed: $(diff "$state/before/$f" "$state/after/$f" | head -5 | tr '\n' ' ')"
  done
}

# The response file as the case gave it, kept by a run that changed nothing, and the last
# lines before the outcome say so; or removed by one that changed the system, saying so.
response_kept() {
  check "the response file is kept as it was" cmp -s "$case_dir/rsp" /tmp/.qz3inst.rsp
  check "the last lines say that the response file is kept" \
    bash -c 'tail -n 3 "$1" | grep -qF "The response file /tmp/.qz3inst.rsp is kept"' _ "$out"
  out_lacks 'is removed now'
}
response_removed() {
  check "the response file is removed" test ! -e /tmp/.qz3inst.rsp
  check "the last lines say that the response file is removed" \
    bash -c 'tail -n 3 "$1" | grep -qF "The response file /tmp/.qz3inst.rsp is removed now"' _ "$out"
}

# Runs the installer once more from the medium, with the case's response file: rerun STATUS.
# The checks after it read that run's log and terminal.
rerun() {
  install -m 0600 -o root -g root "$case_dir/rsp" /tmp/.qz3inst.rsp
  local status=0
  (cd "$medium/install" && exec env QZ3ITRC=1 timeout 300 ./qz3rspsetup) >"$state/rerun.out" 2>&1 || status=$?
  out=$state/rerun.out
  [ "$status" = "$1" ] && pass || fail "the next run ended with status $status, not $1"
}
# No process of the run is left: no installer, no command it started.
no_process_left() {
  local left
  left=$(ps -eo pid=,comm= | awk '$2 ~ /^(qz3rspsetup|rpm|useradd|groupadd|ksh|qz3icrt|qz3iexec)$/' || :)
  [ -z "$left" ] && pass || fail "processes of the run are left: $(echo $left)"
}

report() {
  if [ "$failures" -gt 0 ]; then
    echo "---- standard output of qz3rspsetup"
    tail -n 40 "$out" || :
    [ ! -f "$log" ] || { echo "---- the end of $log"; tail -n 60 "$log"; }
    echo "checks: $checked passed, $failures failed"
    exit 1
  fi
  echo "checks: $checked passed, 0 failed"
}

# ---- The recorded response file of an interactive run ----

# The file qz3setup recorded: a root-owned regular file of mode 0600 with no password in it;
# kept as DEST for a replay.
recorded_response() { # recorded_response DEST
  local f=/root/qz3setup.rsp
  check "$f is a regular file, not a link" bash -c '[ -f "$1" ] && [ ! -L "$1" ]' _ "$f"
  check "$f is root's with mode 0600" bash -c '[ "$(stat -c %U:%G:%a "$1")" = root:root:600 ]' _ "$f"
  check "$f holds no password value" bash -c '! grep -qE "^[^#]*PASSWORD *=|^[^#]*NETWARE_PWD *=|pw9" "$1"' _ "$f"
  check "$f has its heading" grep -q '^# Response file recorded by qz3setup on .* on host ' "$f"
  log_has "are recorded in the response file $f"
  [ ! -f "$f" ] || cp "$f" "$1"
}
# What an installation leaves on the machine, to compare two runs: packages, accounts (which
# have a password, not its salted hash), services, the instances' and settings' trees.
machine_state() { # machine_state DEST
  {
    echo "== rpm"; rpm -qa | sort
    echo "== passwd"; cat /etc/passwd
    echo "== group"; cat /etc/group
    echo "== shadow"; awk -F: '{ print $1, ($2 ~ /^\$/ ? "hash" : $2) }' /etc/shadow
    echo "== services"; cat /etc/services
    echo "== tree"; { find /var/qz3 /usr/ZALqz3 /home -maxdepth 3 2>/dev/null || :; } | sort
    echo "== settings"; cat /var/qz3/v61/default.env 2>/dev/null || :
  } >"$1"
}
