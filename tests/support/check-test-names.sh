#!/bin/sh
# Every test's name says what it checks: a parameterised test is named by its case, never by the
# bytes of its parameter or a bare index. Lists the tests of the build folder given.
set -eu
listed=$("$1" --test-dir "$2" -N)
bad=$(printf '%s\n' "$listed" | grep -E '^ *Test +#[0-9]+: ' | sed -E 's/^ *Test +#[0-9]+: //' |
      grep -E 'GetParam\(\)|byte object|/[0-9]+$' || true)
if [ -n "$bad" ]; then
    printf 'tests without a readable name:\n%s\n' "$bad"
    exit 1
fi
printf '%s\n' "$listed" | tail -n 1
