#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer, runs them through CTest,
# then runs each fuzz target for a short, bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --test
jobs=$(nproc)

cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWOBBLO_SANITIZE=ON >/dev/null
cmake --build "$root/build/test"
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"

# Fuzz targets need clang's libFuzzer.
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DWOBBLO_FUZZ=ON >/dev/null
cmake --build "$root/build/fuzz" --target fuzz-targets
fuzz_seconds=${WOBBLO_FUZZ_SECONDS:-20}
for target in "$root"/build/fuzz/fuzz/fuzz-*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$root/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzzing $name for ${fuzz_seconds}s"
  "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=1024 -malloc_limit_mb=256 "$corpus" \
    "$root/fuzz/seeds/$name" 2>"$root/build/fuzz/$name.log" \
    || { tail -n 40 "$root/build/fuzz/$name.log"; exit 1; }
done
