#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package on a fresh, minimal Debian 12 (a copy of a
# debootstrap root, so every run starts from the same clean system), checks
# that the installed program starts, plays and closes (installed-smoke.sh),
# then purges the package and checks that none of its files is left.
# Needs root; the first run debootstraps the base root, which takes a while.
# Not part of the test command.
#   scripts/fresh-install-check.sh [tunorama_<version>_<arch>.deb]
#       (default: the package scripts/package.sh left in build/package)
# TUNORAMA_DEBIAN_BASE names the pristine root (default /tmp/tunorama-debian12-base).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-root.sh

if (($# > 0)); then
  deb=$1
else
  debs=(build/package/tunorama_*.deb)
  deb=${debs[0]}
fi
[[ -f "$deb" ]] || { echo "No package at $deb: run scripts/package.sh first" >&2; exit 1; }

base=${TUNORAMA_DEBIAN_BASE:-/tmp/tunorama-debian12-base}
root=/tmp/tunorama-install-check
start=$SECONDS

make_debian_root "$base"
remove_debian_root "$root"
cp -a "$base" "$root"
trap 'unmount_debian_root "$root"' EXIT
mount_debian_root "$root"
cp "$deb" "$root/tmp/"
cp scripts/installed-smoke.sh "$root/tmp/"
chmod 644 "$root/tmp/${deb##*/}"
echo "Fresh Debian 12 root ready in $((SECONDS - start)) s: $root"

cat >"$root/tmp/install-check.sh" <<'IN_ROOT'
set -euo pipefail
step() { printf '[%3d s] %s\n' "$SECONDS" "$*"; }
# No services start inside the chroot.
printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
chmod 755 /usr/sbin/policy-rc.d
cd /tmp

apt-get update -qq
apt-get install -y -q "./$deb" >apt-install.log 2>&1 || { cat apt-install.log; exit 1; }
grep -E '^(Setting up|Unpacking) tunorama ' apt-install.log
step "installed: $(dpkg-query -W -f='${Package} ${Version} ${Status}' tunorama)," \
     "$(grep -c '^Setting up ' apt-install.log) packages set up"
sf=''
for candidate in /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2 \
                 /usr/share/sounds/sf2/default-GM.sf2; do
  if [[ -f "$candidate" ]]; then sf=$candidate; break; fi
done
[[ -n "$sf" ]] || { echo "FAIL: no SoundFont where the program looks for one" >&2; exit 1; }
step "SoundFont for MIDI: $sf"
dpkg -L tunorama >tunorama.files

# The checking tools come after the package, so that the package's own
# dependencies are what made the install work.
apt-get install -y -q --no-install-recommends xvfb xauth openbox xdotool wmctrl x11-utils >tools.log 2>&1 ||
  { cat tools.log; exit 1; }
step "check tools installed"
bash /tmp/installed-smoke.sh

apt-get purge -y -q tunorama >purge.log 2>&1 || { cat purge.log; exit 1; }
if dpkg-query -W -f='${Status}' tunorama 2>/dev/null | grep -q installed; then
  echo "FAIL: tunorama is still installed after the purge" >&2
  exit 1
fi
left=0
while IFS= read -r path; do
  [[ "$path" == /. ]] && continue
  [[ -e "$path" || -L "$path" ]] || continue
  # A directory other packages also own stays, as it should.
  if [[ -d "$path" ]] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
  echo "left behind: $path" >&2
  left=1
done <tunorama.files
((left == 0)) || { echo "FAIL: the purge left files of the package behind" >&2; exit 1; }
step "purged: none of the $(wc -l <tunorama.files) paths dpkg -L listed is left, but shared directories"
IN_ROOT
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive deb="${deb##*/}" /bin/bash /tmp/install-check.sh </dev/null

unmount_debian_root "$root"
remove_debian_root "$root"
echo "PASS: fresh install check of ${deb##*/} in $((SECONDS - start)) s"
