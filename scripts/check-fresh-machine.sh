#!/usr/bin/env bash
# Runs the README's test command the way a fresh Debian 12 machine would: a bare root with only apt,
# git, ca-certificates and sudo (mmdebstrap), a clone of this repository's HEAD inside it, and
# `CI=true bash .ci/run` in a chroot. Every package the run needs must come from the project's own
# scripts. Needs root and Debian's mmdebstrap; takes about a quarter of an hour on 15 cores.
# usage: sudo scripts/check-fresh-machine.sh [ROOT_DIR]   (default: a new folder under /var/tmp)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$(mktemp -d /var/tmp/wobblo-fresh-XXXXXX)}
[ "$(id -u)" -eq 0 ] || { echo "run as root (it makes a chroot)" >&2; exit 2; }
command -v mmdebstrap >/dev/null || apt-get install -y -qq --no-install-recommends mmdebstrap

if [ ! -x "$root/usr/bin/apt-get" ]; then
  rmdir "$root" 2>/dev/null || true
  echo "making a bare Debian 12 root in $root"
  mmdebstrap --variant=apt --include=git,ca-certificates,sudo bookworm "$root" http://deb.debian.org/debian
fi
rm -rf "$root/root/wobblo"
git clone -q --no-hardlinks "$repo" "$root/root/wobblo"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mounted=()
mount_in() { mkdir -p "$root$2"; mount "${@:3}" "$1" "$root$2"; mounted=("$root$2" "${mounted[@]}"); }
cleanup() { for m in "${mounted[@]}"; do umount -l "$m" || true; done; }
trap cleanup EXIT
mount_in proc /proc -t proc
mount_in sysfs /sys -t sysfs
mount_in /dev /dev --bind
mount_in devpts /dev/pts -t devpts
mount_in tmpfs /dev/shm -t tmpfs
mount_in tmpfs /tmp -t tmpfs

start=$(date +%s)
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 CI=true \
  bash -c 'cd /root/wobblo && bash .ci/run'
echo "the test command passed in a fresh root in $(( $(date +%s) - start )) s"
