#!/usr/bin/env bash
# scripts/check-deps.sh against small tables of its own: a program that no listed package brings
# is named with the package to add, a missing one is named as missing, and a table this machine
# fulfils passes. coreutils (Debian's base) and dpkg are on every Debian machine.
# usage: check-deps-test.sh SOURCE_DIR
set -uo pipefail
check=$1/scripts/check-deps.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/wobblo-deps-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the check on one table row with the given listed packages; prints its output.
run() {
  local row=$1
  shift
  printf '%s\n' "# a table of one row" "$row" > "$work/table.txt"
  WOBBLO_DEPENDENCIES="$work/table.txt" "$check" test "$@" 2>&1
}

out=$(run "test program ls coreutils" dpkg) || fail "a program of the base system was refused: $out"
out=$(run "run program dpkg-deb dpkg" dpkg) || fail "a program of a listed package was refused: $out"
out=$(run "test program no-such-program-wobblo nosuch-pkg" dpkg) && fail "a missing program passed"
[[ $out == *"program no-such-program-wobblo is missing (Debian package nosuch-pkg)"* ]] || fail "missing: $out"
out=$(run "test file /no/such/*/file.txt some-pkg" dpkg) && fail "a missing file passed"
[[ $out == *"file /no/such/*/file.txt is missing"* ]] || fail "missing file: $out"
# cmake is here but is never part of the base system, so with only dpkg listed it is a stray.
out=$(run "test program cmake cmake" dpkg) && fail "a program that no listed package brings passed"
[[ $out == *"program cmake comes from cmake, which scripts/install-deps.sh does not install: add cmake"* ]] \
  || fail "stray: $out"
# A row of the run list is checked by both modes; a test row only with test.
printf '%s\n' "test program no-such-program-wobblo nosuch-pkg" > "$work/table.txt"
WOBBLO_DEPENDENCIES="$work/table.txt" "$check" run dpkg >/dev/null 2>&1 || fail "a test row was checked for run"
echo "dependency check: fine"
