#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The chroot set-up of scripts/debian-root.sh mounts and unmounts without
# touching the machine's own mounts, on a machine whose mounts are shared (as
# on every systemd machine). Runs in a private mount namespace of its own,
# where the mounts are made shared, so that a fault costs only that namespace.
# Needs root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${DEBIAN_ROOT_TEST_INSIDE:-}" ]]; then
  if [[ $(id -u) -ne 0 ]] || ! unshare -m true 2>/dev/null; then
    echo "skipped: needs root and a mount namespace of its own"
    exit 77
  fi
  exec env DEBIAN_ROOT_TEST_INSIDE=1 unshare -m --propagation private "$0" "$@"
fi

# shellcheck source=../../scripts/debian-root.sh
source "$here/../../scripts/debian-root.sh"

mount --make-rshared /
dev_mounts() { awk '$2 == "/dev" || index($2, "/dev/") == 1 { print $2, $3 }' /proc/self/mounts | sort; }
mounted_below() { awk -v r="$1/" 'index($2 "/", r) == 1' /proc/self/mounts; }
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
root=$work/root
mkdir -p "$root/proc" "$root/dev" "$root/tmp" "$root/etc"
before=$(dev_mounts)
[[ -n "$before" ]] || fail "no /dev mounts to watch"

mount_debian_root "$root"
[[ -e "$root/dev/null" ]] || fail "the root has no /dev/null"
[[ -n "$(mounted_below "$root")" ]] || fail "nothing was mounted in the root"

unmount_debian_root "$root"
[[ -z "$(mounted_below "$root")" ]] || fail "mounts left in the root: $(mounted_below "$root")"
after=$(dev_mounts)
[[ "$after" == "$before" ]] || fail "the machine's /dev mounts changed:
before:
$before
after:
$after"
unmount_debian_root "$root"  # a second call is harmless
[[ "$(dev_mounts)" == "$before" ]] || fail "a second unmount changed the machine's /dev mounts"

# Removing a root that is still mounted unmounts it first and never deletes
# through /dev.
mount_debian_root "$root"
remove_debian_root "$root"
[[ ! -e "$root" ]] || fail "the root was not removed"
[[ -c /dev/null ]] || fail "/dev/null is gone"
[[ "$(dev_mounts)" == "$before" ]] || fail "removing the root changed the machine's /dev mounts"
rmdir "$work"
echo "debian-root: mounts and clean-up stay inside the root"
