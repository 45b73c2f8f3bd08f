# What an installed QZ3 holds that the inventory describes, read through the product's own tools
# and changing nothing: qz3state OWNER SERVICE [NAME...] [-- GLOBAL...]. One line a value,
# "KIND<tab>NAME<tab>VALUE":
#   service   SERVICE's TCP port in the services database (none: no line)
#   dbm       each configuration parameter of OWNER's instance ("get dbm cfg"; empty: not set)
#   registry  each NAME that is a registry variable of the instance; registry-unset when unset
#   global    each GLOBAL of the global registry; global-unset when unset
# A NAME or GLOBAL that the tools do not know gives no line.
set -u
release=/usr/ZALqz3/V6.1
owner=$1 service=$2
shift 2
tab=$(printf '\t')
if [ -n "$service" ]; then
  port=$(getent services "$service/tcp" | awk '{ sub("/tcp", "", $2); print $2; exit }')
  [ -z "$port" ] || printf 'service%s%s%s%s\n' "$tab" "$service" "$tab" "$port"
fi
# " Label (NAME) = value" lines, as the owner's command processor prints them.
su --login --shell=/bin/sh --command='. sqllib/qz3profile && qz3 get dbm cfg' -- "$owner" 2>/dev/null |
  sed -n "s/^ .* (\([A-Z0-9_]*\)) = \(.*\)\$/dbm$tab\1$tab\2/p"
scope=registry
for name in "$@"; do
  if [ "$name" = -- ]; then
    scope=global
    continue
  fi
  if [ "$scope" = registry ]; then
    value=$("$release/instance/qz3iset" -i "$owner" "$name" 2>&1)
  else
    value=$("$release/instance/qz3iset" -g "$name" 2>&1)
  fi
  status=$?
  # A known name that is not set fails with a warning; an unknown one says so.
  if [ "$status" -eq 0 ]; then
    printf '%s%s%s%s%s\n' "$scope" "$tab" "$name" "$tab" "$value"
  else
    case $value in
      *"unknown variable"*) ;;
      *) printf '%s-unset%s%s%s\n' "$scope" "$tab" "$name" "$tab" ;;
    esac
  fi
done
exit 0
