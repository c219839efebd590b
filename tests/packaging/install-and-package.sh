#!/usr/bin/env bash
# The installed program and its Debian package: `cmake --install` into a prefix of its own, then
# `cpack -G DEB` and `dpkg-deb -x` into a clean root. Each installed program is started headless
# from an unrelated folder, with the source tree and the build folder out of reach, and plays a
# script to the colouring screen: it must read the sample content and the art installed beside it,
# log no file it could not read (a sound, a picture), and show every button's picture.
# usage: install-and-package.sh BUILD_DIR SOURCE_DIR
# Exits with 77 (skipped) when this machine lets no mount namespace hide the trees, after every
# other check has passed.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wobblo-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
app_id=com.wobblo.coloringbook
fail() { echo "FAIL: $*" >&2; exit 1; }
case "$work/" in "$source"/*|"$build"/*) fail "the work folder $work lies in the tree it must hide; set TMPDIR elsewhere" ;; esac

cat > "$work/visit.txt" <<SCRIPT
wait-for-text "Pick a picture to colour!" 60
wait 0.7
tap-text "Animals"
wait-for-text "Kitty Cat" 10
wait 0.7
tap-text "Kitty Cat"
wait-for-scene "WobbloColoring" 30
wait 1
expect-visible "BucketTool"
screenshot $work/colouring.png
SCRIPT

# Runs a command with an empty folder mounted over the build folder and the source tree, in a mount
# namespace of its own: whatever the program still takes from where it was built is missing there,
# as on a user's machine.
hide_trees() {
  unshare --user --map-root-user --mount sh -c \
    'for tree in "$1" "$2"; do [ ! -d "$tree" ] || mount -t tmpfs none "$tree" || exit 97; done; shift 2; exec "$@"' \
    hide-trees "$build" "$source" "$@"
}
hidden=yes
hide_trees test ! -e "$source/CMakeLists.txt" 2>/dev/null || hidden=no
run_away() { if [ $hidden = yes ]; then hide_trees "$@"; else "$@"; fi; }

# Runs PREFIX/bin/wobblo from another folder on a free port and checks what it read and showed.
start_installed() {
  local prefix=$1 name=$2
  mkdir -p "$work/elsewhere-$name" "$work/home-$name"
  rm -f "$work/colouring.png"
  (cd "$work/elsewhere-$name" && run_away env HOME="$work/home-$name" SDL_AUDIODRIVER=dummy \
      "$prefix/bin/wobblo" --headless --virtual-clock --data-dir "$work/data-$name" --set sample_content_port=0 \
      --script "$work/visit.txt") \
    || fail "$name: the installed program did not reach the colouring screen"
  local log=$work/data-$name/wobblo.log
  grep -q "sample content from $prefix/share/wobblo/content" "$log" \
    || fail "$name: the program did not read the content installed beside it: $(grep 'sample content' "$log")"
  # A sound, picture, font or document of its own that it could not read.
  if grep -iE '^(warning|error): .*(could not be (read|loaded)|cannot (be )?(read|open|load)|no such file|no font)' \
       "$log" > "$work/unread"; then
    fail "$name: $(wc -l < "$work/unread") files could not be read, first: $(head -n 3 "$work/unread")"
  fi
  "$here/white-squares.py" "$work/colouring.png" > "$work/squares" \
    || fail "$name: the colouring screen's buttons miss their pictures: $(head -n 3 "$work/squares")"
}

check_tree() {
  local prefix=$1 name=$2
  for file in bin/wobblo bin/wobblo-content share/wobblo/content/zp/coloring/JSONs/Version.json \
              share/wobblo/assets/icons/heart.png share/wobblo/assets/audio/OnClick.ogg \
              share/wobblo/assets/glyphs/home.png share/applications/$app_id.desktop \
              share/metainfo/$app_id.metainfo.xml; do
    [ -e "$prefix/$file" ] || fail "$name: $file is not installed"
  done
  for size in 32 48 64 128 256 512; do
    [ -e "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "$name: no ${size}px icon"
  done
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "$name: desktop entry"
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "$name: metainfo"
  "$prefix/bin/wobblo-content" validate "$prefix/share/wobblo/content" > /dev/null || fail "$name: installed content"
}

cmake --install "$build" --prefix "$work/prefix" > /dev/null
check_tree "$work/prefix" install
start_installed "$work/prefix" install

(cd "$build" && cpack -G DEB -B "$work/package" > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/wobblo_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2 libsdl2-ttf libsdl2-mixer-2.0-0 libcurl libcairo2 libvorbisfile fonts-sil-andika; do
  [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
done
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr" package
start_installed "$work/root/usr" package
echo "installed tree and package: fine ($(basename "$deb"))"
if [ $hidden = no ]; then
  echo "SKIPPED: no mount namespace could hide $source here (unshare), so the runs could still read it"
  exit 77
fi
