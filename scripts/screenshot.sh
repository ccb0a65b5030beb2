#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png: the main window with the karaoke panel open and
# the lyrics in the player box, and docs/screenshot-lyrics-video.png (the
# lines over a video) and docs/screenshot-lyrics-fullscreen.png (Full Screen
# Lyrics), rendered on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build/test RelWithDebInfo >/dev/null
shot() { QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" build/test/tools/screenshot "$@"; }
shot docs/screenshot.png
shot docs/screenshot-lyrics-fullscreen.png fullscreen
shot docs/screenshot-lyrics-video.png video
echo "wrote docs/screenshot.png, docs/screenshot-lyrics-fullscreen.png, docs/screenshot-lyrics-video.png"
