#!/usr/bin/env bash
# The installed program and its Debian package: `cmake --install` into a prefix of its own, then
# `cpack -G DEB` and `dpkg-deb -x` into a clean root. Each installed program is started headless
# from an unrelated folder with a script that reaches the main menu, and must read the sample
# content installed beside it, not the source tree.
# usage: install-and-package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/wobblo-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
app_id=com.wobblo.coloringbook
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '%s\n' 'wait-for-text "Pick a picture to colour!" 60' 'expect-text "Pick a picture to colour!"' > "$work/menu.txt"

# Runs PREFIX/bin/wobblo from another folder on a free port and checks where its content came from.
start_installed() {
  local prefix=$1 name=$2
  mkdir -p "$work/elsewhere-$name"
  (cd "$work/elsewhere-$name" && SDL_AUDIODRIVER=dummy "$prefix/bin/wobblo" --headless --virtual-clock \
      --data-dir "$work/data-$name" --set sample_content_port=0 --script "$work/menu.txt") \
    || fail "$name: the installed program did not reach the main menu"
  grep -q "sample content from $prefix/share/wobblo/content" "$work/data-$name/wobblo.log" \
    || fail "$name: the program did not read the content installed beside it: $(grep 'sample content' "$work/data-$name/wobblo.log")"
}

check_tree() {
  local prefix=$1 name=$2
  for file in bin/wobblo bin/wobblo-content share/wobblo/content/zp/coloring/JSONs/Version.json \
              share/wobblo/assets/icons/heart.png share/applications/$app_id.desktop \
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
for needed in libsdl2 libsdl2-ttf libcurl libcairo2 libvorbisfile fonts-sil-andika; do
  [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
done
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr" package
start_installed "$work/root/usr" package
echo "installed tree and package: fine ($(basename "$deb"))"
