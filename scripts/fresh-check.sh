#!/usr/bin/env bash
# Runs the test command on a fresh, minimal Debian 12 in a chroot, to catch a
# package that install-deps.sh forgets but this machine happens to have.
# Needs root and debootstrap; takes a while. Not part of the test command.
#   scripts/fresh-check.sh [dir]     (default /tmp/tunorama-fresh)
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-/tmp/tunorama-fresh}
if [[ ! -x "$root/bin/bash" ]]; then
  command -v debootstrap >/dev/null || apt-get install -y debootstrap
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cleanup() { umount -l "$root/tmp" "$root/dev" "$root/proc" 2>/dev/null || true; }
trap cleanup EXIT
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" bash -c 'apt-get update -qq && apt-get install -y -qq git >/dev/null'
rm -rf "$root/root/tunorama"
git clone -q "$PWD" "$root/root/tunorama"
chroot "$root" bash -c 'cd /root/tunorama && CI=true .ci/run'
