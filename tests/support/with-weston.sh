#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a client of a private headless Wayland compositor
# (weston's headless back end: no GPU, no seat, runs as root too), on Qt's
# Wayland platform, as a GNOME or Plasma session would show its windows.
#   tests/support/with-weston.sh <program> [args...]
set -uo pipefail
runtime=$(mktemp -d "${TMPDIR:-/tmp}/tunorama-wayland.XXXXXX") || exit 1
chmod 700 "$runtime"
socket=tunorama-$$
weston=
cleanup() {
  if [[ -n "$weston" ]]; then
    kill "$weston" 2>/dev/null
    wait "$weston" 2>/dev/null
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT
# The compositor's own shell clients (panel, on-screen keyboard) are of no use
# here; the headless back end gives one output of a desktop's size.
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  --width=1280 --height=1024 --shell=desktop-shell.so --no-config >"$runtime/weston.log" 2>&1 &
weston=$!
for ((i = 0; i < 200; i++)); do
  [[ -S "$runtime/$socket" ]] && break
  if ! kill -0 "$weston" 2>/dev/null; then
    echo "with-weston: the compositor did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -S "$runtime/$socket" ]]; then
  echo "with-weston: no Wayland socket after 10 s" >&2
  exit 1
fi
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# On Qt's Wayland platform the leak checker, with its fast unwinder, reports
# one 128-byte block that ICU reallocates (its frame often without a module
# name, so no suppression can name it); with full unwinding at each
# allocation it is not reported. Qt's Wayland objects that live as long as the
# process are suppressed in lsan.supp.
if [[ -n "${ASAN_OPTIONS:-}" ]]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
fi
unset DISPLAY
"$@"
