#!/usr/bin/env bash
# Builds the benchmarks in Release, runs each next to its peer (the file manager's starts its own
# nginx and curl) and prints one table: each figure, ours, the peer's, the ratio and the goal.
# Every benchmark runs in a scratch folder of its own, so none depends on the working folder.
#
#     bench/run.sh            # WOBBLO_BENCH_BUILD=DIR to build elsewhere than build/bench
#
# It keeps a build folder of its own, configured with the benchmarks on, so the run command's
# build/release (configured without tests) is never in its way, and installs the test list, which
# holds the peers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WOBBLO_BENCH_BUILD:-$root/build/bench}
"$root/scripts/install-deps.sh" --test

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWOBBLO_TESTS=ON >/dev/null
cmake --build "$build" --target wobblo kit-bench catalogue-bench file-manager-bench render-bench \
  scroll-list-bench big-catalogue-bench page-import-bench time-lapse-bench colouring-bench serving-bench >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wobblo-bench-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
log="$scratch/bench.log"
figures="$scratch/figures.tsv"
: >"$figures"

# Benchmarks with a main of their own print their figures as "@ key ours peer ratio" lines.
gather() { grep -P '^@\t' | cut -f2- >>"$figures"; }
echo "kit ..." >&2
"$build/bench/kit-bench" | tee -a "$log" | gather
echo "time-lapse ..." >&2
"$build/bench/time-lapse-bench" | tee -a "$log" | gather
echo "file manager ..." >&2
"$build/bench/file-manager-bench" 200 7 | tee -a "$log" | gather
echo "page import ..." >&2
"$build/bench/page-import-bench" | tee -a "$log" | gather
echo "serving ..." >&2
"$build/bench/serving-bench" 2>>"$log" | tee -a "$log" | gather
echo "big catalogue ..." >&2
# Its rows say so when a start did not reach the menu; the other figures are still worth the table.
"$build/bench/big-catalogue-bench" 2>>"$log" | tee -a "$log" | gather || echo "big catalogue: a start did not reach the menu" >&2

# Google Benchmark ones: the real time of each case from the CSV report.
echo "catalogue ..." >&2
"$build/bench/catalogue-bench" --benchmark_format=csv 2>>"$log" >"$scratch/catalogue.csv"
ms() { awk -F, -v name="\"$1" 'index($1, name) == 1 { printf "%.2f", ($5 == "ms" ? $3 : $5 == "us" ? $3 / 1000 : $3 / 1e6) }' \
  "$2"; }
build_ms=$(ms CatalogueBuild "$scratch/catalogue.csv")
menu_ms=$(ms MainMenuRootLevel "$scratch/catalogue.csv")
simd_ms=$(ms SimdjsonParse "$scratch/catalogue.csv")
md5_ms=$(ms StoredFileChecksum "$scratch/catalogue.csv")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
printf 'catalogue-build\t%s ms\t%s ms\t%s\n' "$build_ms" "$simd_ms" "$(ratio "$build_ms" "$simd_ms")" >>"$figures"
printf 'main-menu\t%s ms\t%s ms\t%s\n' "$menu_ms" "$simd_ms" "$(ratio "$menu_ms" "$simd_ms")" >>"$figures"
# The part of it that no load may skip: the MD5 of the whole stored file, which the menu's own
# work (reading, decoding, parsing, the lists, the scene) runs beside.
printf 'main-menu-md5\t%s ms\t%s ms\t%s\n' "$md5_ms" "$simd_ms" "$(ratio "$md5_ms" "$simd_ms")" >>"$figures"

# Opening a cached 2048x1536 page, the fixed waits taken out, next to decoding its two pictures.
echo "opening a page ..." >&2
"$build/bench/colouring-bench" --benchmark_format=csv --benchmark_filter='DecodeTwoPngs|OpenCachedPage' 2>>"$log" \
  >"$scratch/colouring.csv"
open_ms=$(ms OpenCachedPage "$scratch/colouring.csv")
decode_ms=$(ms DecodeTwoPngs "$scratch/colouring.csv")
printf 'open-page\t%s ms\t%s ms\t%s\n' "$open_ms" "$decode_ms" "$(ratio "$open_ms" "$decode_ms")" >>"$figures"

echo "render and scroll list ..." >&2
"$build/bench/render-bench" --benchmark_format=csv --benchmark_filter='(RenderFrame|RenderUnchangedFrame)/100$' 2>>"$log" >"$scratch/render.csv"
printf 'render\t%s ms\t-\t-\n' "$(ms RenderFrame/100 "$scratch/render.csv")" >>"$figures"
printf 'render-kept\t%s ms\t-\t-\n' "$(ms RenderUnchangedFrame/100 "$scratch/render.csv")" >>"$figures"
"$build/bench/scroll-list-bench" --benchmark_format=csv 2>>"$log" >"$scratch/scroll.csv"
printf 'fling\t%s ms\t-\t-\n' "$(ms BM_FlingFrame/10000 "$scratch/scroll.csv")" >>"$figures"

# Start-up from the cache to the main menu, offline. The splash intro (0.8 s), the wait before the
# switch (1 s), the scene loader's wait (0.5 s) and the menu's entrance (0.8 s, which the script's
# wait-for-text waits out, and then three frames at rest, 0.05 s) are the fixed waits taken out, with
# one frame more (1/60 s): the entrance's tween ends in a frame after the script has looked at the
# menu in it, so the first of the three still frames is the next one. What is left is work,
# including the program's own shutdown after the script's last step and the frames that the
# headless software renderer takes longer to draw than a frame lasts.
echo "start-up ..." >&2
fixed_waits=3.1667
printf 'wait-for-text "Pick a picture to colour!" 30\n' >"$scratch/menu.txt"
program=("$build/wobblo" --headless --data-dir "$scratch/start-up" --set sample_content_port=0
  --script "$scratch/menu.txt")
"${program[@]}" >>"$log" 2>&1
walls=()
peak=0
for round in 1 2 3 4 5; do
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$scratch/rss" "${program[@]}" --offline >>"$log" 2>&1
  walls+=($(( ($(date +%s%N) - start) / 1000000 )))
  rss=$(tail -n 1 "$scratch/rss")
  [ "$rss" -gt "$peak" ] && peak=$rss
done
wall=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n 3p)
work=$(awk -v w="$wall" -v f="$fixed_waits" 'BEGIN { printf "%.0f", w - f * 1000 }')
printf 'start-up\t%s ms work (%s ms wall)\t-\t%s\n' "$work" "$wall" "$work" >>"$figures"
printf 'start-up-memory\t%s MB peak\t-\t-\n' "$(awk -v k="$peak" 'BEGIN { printf "%.0f", k / 1024 }')" >>"$figures"
# Of that work, what one frame costs from launch to exit: loading the program, opening the
# headless window, building the first scene and drawing it once.
firsts=()
for round in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$build/wobblo" --headless --data-dir "$scratch/start-up" --offline --frames 1 >>"$log" 2>&1
  firsts+=($(( ($(date +%s%N) - start) / 1000000 )))
done
printf 'start-up-first-frame\t%s ms\t-\t-\n' "$(printf '%s\n' "${firsts[@]}" | sort -n | sed -n 3p)" >>"$figures"
# Of that, what launching alone costs before any of the program's own work: the dynamic loader
# mapping and relocating about a hundred shared libraries, their constructors and the exit. The
# usage text is all the program does here.
launches=()
for round in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$build/wobblo" --help >/dev/null
  launches+=($(( ($(date +%s%N) - start) / 1000000 )))
done
printf 'start-up-launch\t%s ms\t-\t-\n' "$(printf '%s\n' "${launches[@]}" | sort -n | sed -n 3p)" >>"$figures"

# A large catalogue's memory: what the later start with the 15 MB catalogue adds to the sample's
# start-up peak, next to the catalogue's size.
if big=$(grep -P '^big-catalogue-peak\t' "$figures"); then
  IFS=$'\t' read -r _ big_peak catalogue_mb _ <<<"$big"
  sample_peak=$(awk -v k="$peak" 'BEGIN { printf "%.0f", k / 1024 }')
  added=$((big_peak - sample_peak))
  printf 'big-catalogue-memory\t%s MB more (%s against %s)\t%s MB\t%s\n' "$added" "$big_peak" "$sample_peak" \
    "$catalogue_mb" "$(ratio "$added" "$catalogue_mb")" >>"$figures"
fi

# The table: what each key measures, its peer and the goal, in the order of the issue.
rows=(
  "catalogue-build|Catalogue build, 10,000 items|simdjson visiting every item|ratio <= 5"
  "main-menu|Main menu from the stored file to its root level|simdjson visiting every item|ratio <= 4"
  "main-menu-md5|Of it: the stored file's checksum (MD5, whole file)|simdjson visiting every item|- (the floor)"
  "fm-http-decode|200 pictures, GetImage with decoding (HTTP/1.1)|curl --parallel|ratio <= 1.3"
  "fm-https-decode|200 pictures, GetImage with decoding (HTTP/2)|curl --parallel|ratio <= 1.3"
  "fm-http-store|200 pictures, GetImage without decoding (HTTP/1.1)|curl --parallel|ratio <= 1.0"
  "fm-https-store|200 pictures, GetImage without decoding (HTTP/2)|curl --parallel|ratio <= 1.0"
  "open-page|Opening a cached 2048x1536 page, tap to first frame|decoding its two PNG files|ratio <= 1.5"
  "region-map|Region map of a 2048x1536 page|(none: milliseconds)|<= 10 ms"
  "page-import|A 2048x1536 line drawing made into a page's areas|reading its PNG|<= 500 ms"
  "soft-dabs|Soft brush dabs per second|libmypaint, same dabs|peer/ours time >= 1.5"
  "bucket-flat|Bucket fill of 2 M pixels|fill of a flat buffer|ratio <= 1.5"
  "bucket-opencv|Bucket fill of 2 M pixels|cv::floodFill (their time / ours)|>= 12 (keep)"
  "undo-memory|Undo memory after 50 strokes|50 whole snapshots (theirs / ours)|-"
  "save-share|Save at the end of a stroke, main thread|whole encode and write|-"
  "start-up|Start-up from the cache to the main menu|(none: milliseconds of work)|<= 50 ms"
  "start-up-first-frame|Of it: launch, first scene, one frame, exit|-|-"
  "start-up-launch|Of it: loading the program's libraries (--help)|-|-"
  "start-up-memory|Start-up peak memory|-|-"
  "big-catalogue-first|First start, 45,000-page catalogue (15 MB), to menu|(none: time, peak memory)|-"
  "big-catalogue-later|Later start, same catalogue, all cached|(none: time, peak memory)|-"
  "serve-rate|1,000 devices' first starts, 100 at a time, 10,000 pages: rate|nginx default configuration|ours/theirs >= 1"
  "serve-bytes|Of it: bytes on the wire a device|nginx default configuration|-"
  "serve-document-bytes|Of it: the documents' bytes a device|nginx default configuration|ratio <= 0.25"
  "serve-later|A later start: the version file alone, bytes|nginx default configuration|-"
  "big-catalogue-later-work|Of the later start: work beyond the fixed waits|(none: milliseconds)|<= 500 ms"
  "big-catalogue-first-curl|First start, same catalogue, to menu|curl --parallel, the same URLs|ratio <= 1.2"
  "big-catalogue-first-work|Of the first start: work beyond the fixed waits|curl --parallel, the same URLs|ratio <= 1.2"
  "big-catalogue-memory|The 15 MB catalogue's start-up peak over the sample's|the catalogue's size|ratio <= 2"
  "render|Render 100 widgets, headless 1080p|-|-"
  "render-kept|Of it: the same frame again, kept|-|-"
  "fling|Scroll list fling, 10,000 items, a frame|-|-"
  "video-encode|Video of a 200-stroke page's replay, 640x480|ffmpeg command line, same frames|ratio <= 1.1"
  "record-cost|200 strokes recorded into the page's log|the same strokes unrecorded|ratio <= 1.02"
  "log-size|Log of a 200-stroke page|200 KB|ratio < 1"
)
printf '\n%-52s %-28s %-36s %-16s %9s  %s\n' "figure" "ours" "peer" "peer's" "ratio" "goal"
for row in "${rows[@]}"; do
  IFS='|' read -r key title peer goal <<<"$row"
  IFS=$'\t' read -r _ ours theirs value < <(grep -P "^$key\t" "$figures" || printf '%s\t-\t-\t-\n' "$key")
  printf '%-52s %-28s %-36s %-16s %9s  %s\n' "$title" "$ours" "$peer" "$theirs" "$value" "$goal"
done
