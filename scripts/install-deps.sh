#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Tunorama needs to build, run and test.
# Idempotent: when every package is already installed it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core xdg-utils
  libmpv-dev libfluidsynth-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg xvfb xauth openbox
  # A headless Wayland compositor and Qt's Wayland platform, for the Wayland test.
  weston qt6-wayland
  dbus-daemon desktop-file-utils
  # The checks of the metainfo and the package, and the icons' renderer.
  appstream lintian librsvg2-bin
  clang libclang-rt-14-dev
)
# Optional extras for benchmarks only; installed on request.
if [[ "${TUNORAMA_BENCH_DEPS:-0}" == 1 ]]; then
  PACKAGES+=(mpv audacious hyperfine time)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
