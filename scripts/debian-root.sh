# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# A minimal Debian 12 root for chroot checks, shared by fresh-check.sh and
# fresh-install-check.sh. Source it; every function needs root.
#   make_debian_root DIR      debootstraps DIR unless a finished root is there
#   mount_debian_root DIR     mounts /proc, /dev and a /tmp, copies resolv.conf
#   unmount_debian_root DIR   undoes mount_debian_root; safe to call twice
#   remove_debian_root DIR    deletes DIR, refusing while anything is mounted in it

make_debian_root() {
  local root=$1
  [[ -x "$root/bin/bash" ]] && return 0
  command -v debootstrap >/dev/null || apt-get install -y debootstrap
  # Made aside and moved into place when complete: an interrupted debootstrap
  # never passes for a finished root.
  remove_debian_root "$root.partial"
  debootstrap --variant=minbase bookworm "$root.partial" http://deb.debian.org/debian
  mv "$root.partial" "$root"
}

mount_debian_root() {
  local root=$1
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  # On a machine with shared mounts (every systemd machine) the bound copy of
  # /dev shares mount events with the machine's own /dev: unmounting the copy
  # would unmount /dev/pts and /dev/shm of the machine too. As a slave it
  # still sees the machine's mounts but sends none back.
  mount --make-rslave "$root/dev"
  mount -t tmpfs tmpfs "$root/tmp"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}

unmount_debian_root() {
  local root=$1
  umount -l "$root/tmp" "$root/dev" "$root/proc" 2>/dev/null || true
}

# /dev is bind-mounted into a root in use: deleting through a mount left
# behind by a killed run would delete the machine's device files.
remove_debian_root() {
  local root=$1
  [[ -e "$root" ]] || return 0
  local real
  real=$(realpath "$root")
  if awk -v r="$real/" 'index($2 "/", r) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
    unmount_debian_root "$real"
    if awk -v r="$real/" 'index($2 "/", r) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
      echo "$real still has mounts inside; not deleting it" >&2
      return 1
    fi
  fi
  rm -rf --one-file-system "$real"
}
