#!/usr/bin/env bash
# Builds the program (release) and runs it; arguments go to wobblo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWOBBLO_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target wobblo wobblo-content
exec "$root/build/release/wobblo" "$@"
