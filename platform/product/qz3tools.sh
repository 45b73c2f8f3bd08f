# Shared functions of the product's tools: checks, owners, registry files. Sourced, never run.
# shellcheck shell=sh

QZ3DIR=/usr/ZALqz3/V6.1
QZ3REG=/var/qz3/v61
umask 022

# Names the tools accept (upper case; the tools fold their input).
# shellcheck disable=SC2034 # read by qz3
QZ3_DBM_PARAMS="AGENTPRI ASLHEAPSZ AUDIT_BUF_SZ AUTHENTICATION BACKBUFSZ CATALOG_NOAUTH COMM_BANDWIDTH \
CONN_ELAPSE CPUSPEED FILEREFS DFTDBPATH DFT_ACCOUNT_STR DFT_CLIENT_COMM DFT_MON_BUFPOOL DFT_MON_LOCK \
DFT_MON_SORT DFT_MON_STMT DFT_MON_TABLE DFT_MON_UOW DIAGLEVEL DIAGPATH DIR_CACHE DIR_OBJ_NAME DIR_PATH_NAME \
DIR_TYPE DISCOVER DISCOVER_COMM DISCOVER_INST DRDA_HEAP_SZ FCM_NUM_ANCHORS FCM_NUM_BUFFERS FCM_NUM_CONNECT \
FCM_NUM_RQB INDEXREC INTRA_PARALLEL JAVA_HEAP_SZ JDK11_PATH KEEPDARI MAXAGENTS MAXCAGENTS MAXDARI \
MAX_CONNRETRIES MAX_COORDAGENTS MAX_QUERYDEGREE MAX_TIME_DIFF MON_HEAP_SZ NUMDB NUM_INITAGENTS NUM_POOLAGENTS \
QUERY_HEAP_SZ RESTBUFSZ RESYNC_INTERVAL ROUTE_OBJ_NAME RQRIOBLK SHEAPTHRES SPM_LOG_FILE_SZ SPM_LOG_PATH \
SPM_MAX_RESYNC SPM_NAME START_STOP_TIME SVCENAME SYSADM_GROUP SYSCTRL_GROUP SYSMAINT_GROUP TM_DATABASE TPNAME \
TP_MON_NAME TRUST_ALLCLNTS TRUST_CLNTAUTH UDF_MEM_SZ FILESERVER OBJECTNAME IPX_SOCKET"
# shellcheck disable=SC2034 # read by qz3
QZ3_ADMIN_PARAMS="AUTHENTICATION DIAGLEVEL DIAGPATH DISCOVER DISCOVER_COMM QUERY_HEAP_SZ SYSADM_GROUP \
SYSCTRL_GROUP SYSMAINT_GROUP TPNAME TRUST_ALLCLNTS TRUST_CLNTAUTH FILESERVER OBJECTNAME"
QZ3_INSTANCE_VARS="QZ3ACCOUNT QZ3ATLD_PORTS QZ3ATLD_PWFILE QZ3AUTOSTART QZ3BIDI QZ3BQTIME QZ3BQTRY \
QZ3CHECKCLIENTINTERVAL QZ3CHKPTR QZ3CLIINIPATH QZ3CODEPAGE QZ3COMM QZ3CONNECT_IN_APP_PROCESS QZ3COUNTRY \
QZ3DBDFT QZ3DEFPREP QZ3ENVLIST QZ3INCLUDE QZ3IQTIME QZ3LIBPATH QZ3LOADREC QZ3LOCK_TO_RB QZ3NOEXITLIST \
QZ3OLDEVMON QZ3OPTIONS QZ3PRIORITIES QZ3ROUTINE_DEBUG QZ3RQTIME QZ3SORT QZ3HOSTGRID_SERVER QZ3_AVOID_PREFETCH \
QZ3_CORRELATED_PREDICATES QZ3_FORCE_FCM_BP QZ3_FORCE_NLS_CACHE QZ3_FORCE_TRUNCATION QZ3_HASH_JOIN \
QZ3_INDEX_FREE QZ3_LIKE_VARCHAR QZ3_LOADSORT_STACKSZ QZ3_MMAP_READ QZ3_MMAP_WRITE QZ3_NO_PKG_LOCK \
QZ3_NUM_FAILOVER_NODES QZ3_PARALLEL_IO QZ3_PRED_FACTORIZE QZ3_RR_TO_RS QZ3_SORT_AFTER_TQ \
QZ3_STRIPED_CONTAINERS RVKT_BACKUP_DIR_NAME RVKT_ENABLE_STPROC RVKT_GC_MODE RVKT_LOG_LEVEL RVKT_PORT"
QZ3_GLOBAL_VARS="QZ3ACCOUNT QZ3ADMINSERVER QZ3ATLD_PORTS QZ3ATLD_PWFILE QZ3BIDI QZ3BQTIME QZ3BQTRY \
QZ3CHECKCLIENTINTERVAL QZ3CHGPWD_NXN QZ3CHKPTR QZ3CLIINIPATH QZ3CODEPAGE QZ3COMM QZ3CONNECT_IN_APP_PROCESS \
QZ3COUNTRY QZ3DBDFT QZ3DEFPREP QZ3ENVLIST QZ3INCLUDE QZ3IQTIME QZ3LIBPATH QZ3LOADREC QZ3LOCK_TO_RB \
QZ3NOEXITLIST QZ3OLDEVMON QZ3OPTIONS QZ3PRIORITIES QZ3ROUTINE_DEBUG QZ3RQTIME QZ3SORT QZ3HOSTGRID_SERVER \
QZ3SYSTEM QZ3_AVOID_PREFETCH QZ3_CORRELATED_PREDICATES QZ3_FORCE_FCM_BP QZ3_FORCE_NLS_CACHE \
QZ3_FORCE_TRUNCATION QZ3_HASH_JOIN QZ3_INDEX_FREE QZ3_LIKE_VARCHAR QZ3_LOADSORT_STACKSZ QZ3_MMAP_READ \
QZ3_MMAP_WRITE QZ3_NEW_CORR_SQ_FF QZ3_NO_PKG_LOCK QZ3_NUM_FAILOVER_NODES QZ3_PARALLEL_IO QZ3_PRED_FACTORIZE \
QZ3_RR_TO_RS QZ3_SORT_AFTER_TQ QZ3_STPROC_ALLOW_LOCAL_FENCED QZ3_STPROC_LOOKUP_FIRST QZ3_STRIPED_CONTAINERS"
# shellcheck disable=SC2034 # read by qz3icrt
QZ3_AUTHENTICATIONS="SERVER CLIENT DCS DCE SERVER_ENCRYPT DCS_ENCRYPT DCE_SERVER_ENCRYPT"

prog=${QZ3PROG:-${0##*/}}

die() { # die MESSAGE [STATUS]
  printf '%s: %s\n' "$prog" "$1" >&2
  exit "${2:-1}"
}

usage() { die "usage: $prog $1" 2; }

need_root() {
  [ "$(id -u)" -eq 0 ] || die "must be run by root"
}

upper() { printf '%s' "$1" | tr '[:lower:]' '[:upper:]'; }

in_list() { # in_list WORD LIST
  case " $2 " in *" $1 "*) return 0 ;; esac
  return 1
}

valid_name() { # a user or object name: letters, digits, "_", "-", ".", not leading "-" or "."
  case $1 in '' | -* | .* | *[!A-Za-z0-9_.-]*) return 1 ;; esac
  [ ${#1} -le 32 ]
}

# owner NAME: checks the user and sets owner_uid, owner_gid, owner_home.
owner() {
  valid_name "$1" || die "invalid user name \"$1\""
  entry=$(getent passwd "$1") || die "user $1 does not exist"
  owner_uid=$(printf '%s' "$entry" | cut -d: -f3)
  owner_gid=$(printf '%s' "$entry" | cut -d: -f4)
  owner_home=$(printf '%s' "$entry" | cut -d: -f6)
  case $owner_home in /*) ;; *) die "user $1 has no home directory" ;; esac
}

# An object's owner is an ordinary user with a home directory.
new_owner() {
  owner "$1"
  [ "$owner_uid" -ne 0 ] || die "the owner must not be root"
  [ -d "$owner_home" ] || die "home directory $owner_home of $1 does not exist"
}

# as_owner NAME FUNCTION [ARG...]: runs one of these functions as the owner (set by owner), so
# that files in the owner's home are read and written with the owner's rights only.
as_owner() {
  setpriv --reuid="$owner_uid" --regid="$owner_gid" --init-groups -- \
    env HOME="$owner_home" QZ3PROG="$prog" /bin/sh -c '. /usr/ZALqz3/V6.1/lib/qz3tools.sh && "$@"' qz3tools "$@"
}

# ---- Lists and registries: one entry a line, rewritten beside the old file and renamed ----

replace_file() { # replace_file FILE: standard input becomes FILE
  tmp=$(mktemp "$1.XXXXXX") || die "cannot write $1"
  if ! cat >"$tmp" || ! chmod 644 "$tmp" || ! mv -f "$tmp" "$1"; then
    rm -f "$tmp"
    die "cannot write $1"
  fi
}

list_has() { [ -f "$1" ] && grep -Fqx -e "$2" "$1"; }

list_add() {
  { [ ! -f "$1" ] || cat "$1"; printf '%s\n' "$2"; } | replace_file "$1"
}

list_remove() {
  { grep -Fvx -e "$2" "$1" || :; } | replace_file "$1"
}

reg_get() { # reg_get FILE NAME: the value, status 1 when not set
  [ -f "$1" ] || return 1
  line=$(grep -E "^$2=" "$1") || return 1
  printf '%s\n' "${line#*=}"
}

reg_set() { # reg_set FILE NAME VALUE: an empty value removes the variable
  case $3 in *"
"*) die "a value must be one line" ;; esac
  { [ ! -f "$1" ] || grep -Ev "^$2=" "$1" || :; [ -z "$3" ] || printf '%s=%s\n' "$2" "$3"; } | replace_file "$1"
}

xgv_has() { # xgv_has OWNER [KIND]: OWNER has a query governor (of that kind)
  [ -f "$QZ3REG/xgv.reg" ] && awk -v o="$1" -v k="${2:-}" '$1 == o && (k == "" || $2 == k) { found = 1 }
    END { exit !found }' "$QZ3REG/xgv.reg"
}

# ---- The owner's sqllib directory ----

# make_sqllib NAME KIND: the environment of an instance, administration server or link-file manager.
make_sqllib() {
  sqllib=$HOME/sqllib
  mkdir "$sqllib" || exit 1
  cat >"$sqllib/qz3profile" <<PROFILE
# QZ3 environment of $1 ($2): . sqllib/qz3profile
QZ3INSTANCE=$1
QZ3DIR=$QZ3DIR
PATH=\$QZ3DIR/bin:\$PATH
export QZ3INSTANCE QZ3DIR PATH
PROFILE
  : >"$sqllib/profile.env"
  case $2 in
    instance | rvkt) : >"$sqllib/dbm.cfg" ;;
    admin) : >"$sqllib/admin.cfg" ;;
  esac
  printf '%s\n' "$2" >"$sqllib/kind"
}

remove_sqllib() { rm -rf "$HOME/sqllib"; }

has_sqllib() { [ -f "$HOME/sqllib/kind" ] && [ ! -L "$HOME/sqllib" ]; }

# is_running PIDFILE: the listener named there still runs.
is_running() {
  [ -f "$1" ] || return 1
  pid=$(cat "$1")
  case $pid in '' | *[!0-9]*) return 1 ;; esac
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = qz3sysc ]
}

stop_listener() { # stop_listener PIDFILE
  if is_running "$1"; then
    kill "$pid" 2>/dev/null || :
    n=0
    while is_running "$1" && [ "$n" -lt 50 ]; do
      sleep 0.1
      n=$((n + 1))
    done
  fi
  rm -f "$1"
}

is_active() { [ -f "$HOME/sqllib/active" ] || is_running "$HOME/sqllib/rvkt/rvkt.pid" || [ -f "$HOME/sqllib/admin.active" ]; }

# ---- Run by the owner, in the environment that sqllib/qz3profile sets ----

instance_env() {
  [ -n "${QZ3INSTANCE:-}" ] || die "QZT1001E The environment variable QZ3INSTANCE is not set: run . sqllib/qz3profile first." 4
  sqllib=$HOME/sqllib
  [ -f "$sqllib/kind" ] || die "QZT1002E $QZ3INSTANCE has no sqllib directory in $HOME." 4
  # shellcheck disable=SC2034 # read by the tools that start and stop the instance
  kind=$(cat "$sqllib/kind")
}

start_instance() {
  if [ -f "$sqllib/active" ]; then
    echo "QZT1201W The instance $QZ3INSTANCE is already started."
    return 1
  fi
  service=$(reg_get "$sqllib/dbm.cfg" SVCENAME) || service=
  port=
  case $service in
    '') ;;
    *[!0-9]*)
      port=$(getent services "$service/tcp" | awk '{ split($2, p, "/"); print p[1] }')
      if [ -z "$port" ]; then
        echo "QZT1202E The service name \"$service\" is not in the services database."
        return 1
      fi
      ;;
    *) port=$service ;;
  esac
  if [ -n "$port" ]; then
    "$QZ3DIR/bin/qz3sysc" -i "$QZ3INSTANCE" -p "$port" -f "$sqllib/qz3sysc.pid" || return 1
  fi
  printf '%s\n' "$port" >"$sqllib/active"
  echo "QZT1200I The instance $QZ3INSTANCE is started."
}

# ---- The registry command shared by qz3iset (root) and qz3set (the owner) ----

registry_main() {
  scope='' target='' assign='' query=''
  while [ $# -gt 0 ]; do
    case $1 in
      -i)
        [ $# -ge 2 ] || usage "-i OWNER [NAME[=VALUE]] | -g [NAME[=VALUE]]"
        scope=i target=$2
        shift 2
        continue
        ;;
      -g) scope=g ;;
      -*) usage "-i OWNER [NAME[=VALUE]] | -g [NAME[=VALUE]]" ;;
      *=*) [ -z "$assign$query" ] || usage "-i OWNER [NAME[=VALUE]] | -g [NAME[=VALUE]]"; assign=$1 ;;
      *) [ -z "$assign$query" ] || usage "-i OWNER [NAME[=VALUE]] | -g [NAME[=VALUE]]"; query=$1 ;;
    esac
    shift
  done
  if [ "$(id -u)" -ne 0 ]; then
    [ "$scope" != g ] || die "the global registry is changed by root only"
    [ -z "$target" ] || [ "$target" = "$(id -un)" ] || die "$(id -un) may set its own registry only"
    scope=i target=$(id -un)
  fi
  [ -n "$scope" ] || usage "-i OWNER [NAME[=VALUE]] | -g [NAME[=VALUE]]"
  name=$(upper "${assign%%=*}${query}")
  if [ "$scope" = g ]; then
    known=$QZ3_GLOBAL_VARS file=$QZ3REG/default.env
  else
    known=$QZ3_INSTANCE_VARS file=sqllib/profile.env
  fi
  [ -z "$name" ] || in_list "$name" "$known" || die "QZT1010E unknown variable $name"
  case $name in *[!A-Z0-9_]*) die "QZT1011E unknown variable $name: a name has letters, digits and _ only" ;; esac
  if [ "$scope" = g ]; then
    mkdir -p "$QZ3REG"
    registry_do "$file" "$name" "$assign"
  elif [ "$(id -u)" -eq 0 ]; then
    owner "$target"
    as_owner has_sqllib || die "$target is not an instance owner"
    as_owner registry_do "$owner_home/$file" "$name" "$assign"
  else
    has_sqllib || die "$target is not an instance owner"
    registry_do "$HOME/$file" "$name" "$assign"
  fi
}

registry_do() { # registry_do FILE NAME ASSIGNMENT: list, query or set
  if [ -z "$2" ]; then
    [ ! -f "$1" ] || cat "$1"
  elif [ -z "$3" ]; then
    reg_get "$1" "$2" || die "QZT1012W The variable $2 is not set."
  else
    reg_set "$1" "$2" "${3#*=}"
  fi
}
