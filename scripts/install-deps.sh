#!/usr/bin/env bash
# Installs the Debian packages the project needs: to build and run it, and with --test also to
# test, fuzz, benchmark and package it.
# Runs apt-get as root, or through sudo; installs nothing when everything is present. Then checks
# the machine against scripts/dependencies.txt, so a program that a script or test calls but no list
# installs fails here, by name.
set -euo pipefail

# Building and running.
packages=(
  build-essential cmake ninja-build pkg-config g++
  nlohmann-json3-dev libssl-dev
  libcurl4-openssl-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libturbojpeg0-dev
  fonts-sil-andika fonts-dejavu-core
  # Chinese and Japanese, and Arabic: fontconfig finds them by language.
  fonts-noto-cjk fonts-noto-core
  libcairo2-dev libcpp-httplib-dev
  libsimdjson-dev libvorbis-dev zlib1g-dev libdeflate-dev libv4l-dev
  libsdl2-mixer-dev libmpg123-dev libespeak-ng-dev espeak-ng-data
  xdg-utils
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
)

# Testing, fuzzing, benchmarking and packaging.
test_packages=(
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The shaping test compares drawn Arabic with HarfBuzz's own shaping, drawn by FreeType.
  libharfbuzz-dev libfreetype-dev
  nginx openssl xvfb xdotool
  libopencv-dev libmypaint-dev
  dpkg-dev file desktop-file-utils appstream mount
  curl time
  # h2load plays many devices' first starts against a published content tree.
  nghttp2-client
  sox libsox-fmt-base
  python3-aiosmtpd
  # The content tool speaks English with Festival's HTS voice; the tests hear it with pocketsphinx.
  festival festvox-us-slt-hts
  pocketsphinx pocketsphinx-en-us
  ffmpeg
)

mode=run
if [ "${1:-}" = "--test" ]; then packages+=("${test_packages[@]}"); mode=test; fi
here=$(cd "$(dirname "$0")" && pwd)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  # Several builds may install at once; wait for the package lock instead of failing.
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
exec "$here/check-deps.sh" "$mode" "${packages[@]}"
