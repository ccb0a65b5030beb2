#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the hicolor PNG icons (48, 128 and 256 pixels) from data/tunorama.svg
# into data/tunorama-<size>.png. Run it after changing the SVG and commit the
# PNGs with it. Needs rsvg-convert (librsvg2-bin, installed by install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 48 128 256; do
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    --output "data/tunorama-$size.png" data/tunorama.svg
done
