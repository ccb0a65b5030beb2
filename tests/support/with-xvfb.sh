#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private virtual X server (Mesa's software OpenGL) with
# the openbox window manager, as a desktop session would show its windows.
#   tests/support/with-xvfb.sh <program> [args...]
set -uo pipefail
if [[ -z "${TUNORAMA_IN_XVFB:-}" ]]; then
  export TUNORAMA_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
export QT_QPA_PLATFORM=xcb
# The X keyboard library reads key names with strndup from buffers that are
# not NUL-terminated; AddressSanitizer's strict string checks flag that
# (in Qt's platform set-up, before any of our code runs).
if [[ -n "${ASAN_OPTIONS:-}" ]]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
fi
"$@"
