#!/usr/bin/env bash
# Checks the table scripts/dependencies.txt against this machine: every program, library and file
# that the build, the scripts and the tests take must be present and come from a package that
# scripts/install-deps.sh installs (or one of their dependencies, or Debian's base system). A
# machine that happens to have something the lists forget fails here, by name, instead of on a
# fresh machine later.
# usage: check-deps.sh run|test PACKAGE...   (the packages install-deps.sh installs)
# WOBBLO_DEPENDENCIES=FILE reads another table (the tests of this check use one).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=$1
shift
# Debian's own folders only: a program from /usr/local or a version manager's shims is not what a
# fresh machine would run.
system_path=/usr/sbin:/usr/bin:/sbin:/bin

declare -A brought=()
while read -r name; do brought[$name]=1; done < <(
  apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "$@" 2>/dev/null | grep -v '^[ <]' | sed 's/:.*//' | sort -u)

# Where the entry lives on this machine, or nothing.
locate() {
  local kind=$1 name=$2
  case $kind in
    program)
      if [[ $name == /* ]]; then [ -x "$name" ] && echo "$name"; else PATH=$system_path command -v "$name"; fi ;;
    pkg-config) PATH=$system_path pkg-config --path "$name" 2>/dev/null ;;
    python)
      [ -x /usr/bin/python3 ] && /usr/bin/python3 -c \
        'import importlib.util, sys; found = importlib.util.find_spec(sys.argv[1]); print(found.origin if found else "")' \
        "$name" 2>/dev/null ;;
    file) compgen -G "$name" | head -n 1 ;;
    *) echo "scripts/dependencies.txt: unknown kind '$kind'" >&2; return 2 ;;
  esac
}

is_base() {
  case $(dpkg-query -W -f='${Essential} ${Priority}' "$1" 2>/dev/null) in
    yes*|*required) return 0 ;;
    *) return 1 ;;
  esac
}

faults=()
# First where each entry lives, then one dpkg query for all of them (one per entry takes seconds).
rows=()
paths=()
while read -r list kind name package; do
  [[ -z $list || $list == \#* ]] && continue
  [[ $list == run || $mode == test ]] || continue
  path=$(locate "$kind" "$name") || true
  if [ -z "$path" ]; then
    faults+=("$kind $name is missing (Debian package $package)")
    continue
  fi
  rows+=("$kind $name $package")
  paths+=("$(readlink -f "$path")")
done < "${WOBBLO_DEPENDENCIES:-$here/dependencies.txt}"

# On a merged /usr, dpkg may know a file by its old place (/bin/ls for /usr/bin/ls).
unmerged() { case $1 in /usr/bin/*|/usr/sbin/*|/usr/lib/*|/usr/lib64/*) echo "${1#/usr}" ;; *) echo "$1" ;; esac; }
queries=()
for path in "${paths[@]}"; do queries+=("$path" "$(unmerged "$path")"); done
declare -A owners=()
while IFS= read -r line; do
  owner=${line%%: /*}
  owners[/${line#*: /}]=${owner%%[:,]*}
done < <(dpkg -S "${queries[@]}" 2>/dev/null || true)

for i in "${!rows[@]}"; do
  read -r kind name package <<<"${rows[$i]}"
  owner=${owners[${paths[$i]}]:-${owners[$(unmerged "${paths[$i]}")]:-}}
  if [ -z "$owner" ]; then
    faults+=("$kind $name (${paths[$i]}) belongs to no Debian package; install $package instead")
  elif [ -z "${brought[$owner]:-}" ] && ! is_base "$owner"; then
    faults+=("$kind $name comes from $owner, which scripts/install-deps.sh does not install: add $package to its list")
  fi
done

if [ ${#faults[@]} -gt 0 ]; then
  echo "The machine does not match scripts/dependencies.txt:" >&2
  printf '  %s\n' "${faults[@]}" >&2
  exit 1
fi
