#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Runs apt-get as root, or through sudo; does nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config g++ clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libssl-dev
  libcurl4-openssl-dev nginx openssl
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libturbojpeg0-dev
  fonts-sil-andika fonts-dejavu-core xvfb xdotool
  libcairo2-dev libcpp-httplib-dev
  libopencv-dev libmypaint-dev libsimdjson-dev
  libsdl2-mixer-dev libvorbis-dev libmpg123-dev libespeak-ng-dev espeak-ng-data sox libsox-fmt-base
)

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
