#!/usr/bin/env bash
# Installs the Debian packages the project needs: to build and run it, and with --test also to
# test, fuzz, benchmark and package it.
# Runs apt-get as root, or through sudo; does nothing when everything is present.
set -euo pipefail

# Building and running.
packages=(
  build-essential cmake ninja-build pkg-config g++
  nlohmann-json3-dev libssl-dev
  libcurl4-openssl-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libturbojpeg0-dev
  fonts-sil-andika fonts-dejavu-core
  libcairo2-dev libcpp-httplib-dev
  libsimdjson-dev libvorbis-dev zlib1g-dev libdeflate-dev libv4l-dev
  libsdl2-mixer-dev libmpg123-dev libespeak-ng-dev espeak-ng-data
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
)

# Testing, fuzzing, benchmarking and packaging.
test_packages=(
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nginx openssl xvfb xdotool
  libopencv-dev libmypaint-dev
  dpkg-dev desktop-file-utils appstream
  curl time
  sox libsox-fmt-base
  python3-aiosmtpd
  ffmpeg
)

if [ "${1:-}" = "--test" ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
# Several builds may install at once; wait for the package lock instead of failing.
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
