#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the test command on a fresh, minimal Debian 12 in a chroot, to catch a
# package that install-deps.sh forgets but this machine happens to have.
# Needs root and debootstrap; takes a while. Not part of the test command.
#   scripts/fresh-check.sh [dir]     (default /tmp/tunorama-fresh)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-root.sh
root=${1:-/tmp/tunorama-fresh}
make_debian_root "$root"
trap 'unmount_debian_root "$root"' EXIT
mount_debian_root "$root"
chroot "$root" bash -c 'apt-get update -qq && apt-get install -y -qq git >/dev/null'
rm -rf "$root/root/tunorama"
git clone -q "$PWD" "$root/root/tunorama"
chroot "$root" bash -c 'cd /root/tunorama && CI=true .ci/run'
