#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the installed tunorama on a private X server (Xvfb, openbox) and
# checks, from outside the program, that
#   1. its main window maps, showing the playlist restored at start, and no
#      message box comes up;
#   2. Play (F5) plays the WAV of the playlist restored at start, through the
#      null audio output: the program opens the file and reads on through it;
#   3. closing the window like a desktop does (the window manager's close)
#      ends the program with status 0 and leaves the last playlist recorded.
# Needs xvfb, openbox, xdotool, wmctrl and x11-utils; perl makes the WAV.
#   scripts/installed-smoke.sh [program]     (default: tunorama on PATH)
set -euo pipefail
program=${1:-tunorama}

step() { printf '[%3d s] %s\n' "$SECONDS" "$*"; }
fail() {
  echo "FAIL: $*" >&2
  if [[ -s "$work/tunorama.log" ]]; then
    echo "--- the program's output:" >&2
    cat "$work/tunorama.log" >&2
  fi
  exit 1
}

work=$(mktemp -d /tmp/tunorama-smoke.XXXXXX)
app='' wm='' xvfb=''
cleanup() {
  for p in $app $wm $xvfb; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A start-up playlist: with the first-run marker there, start-up loads the
# playlist that lastdir.ini and lastfile.ini name, and Play starts its first
# entry. The WAV is 30 s of silence, long enough to be still playing while
# it is watched.
mkdir "$work/media" "$work/run"
wav="$work/media/silence.wav"
perl -e 'my $n = 30 * 44100 * 4;
         print pack("A4VA4A4VvvVVvvA4V", "RIFF", 36 + $n, "WAVE", "fmt ", 16, 1, 2, 44100,
                    44100 * 4, 4, 16, "data", $n), "\0" x $n' >"$wav"
printf '%s\n' "$wav" >"$work/run/check.ply"
printf '7C0FFEE\n' >"$work/run/used1ce"
printf '%s\n' "$work/run" >"$work/run/lastdir.ini"
printf 'check.ply\n' >"$work/run/lastfile.ini"

# Xvfb picks a free display itself and writes its number: the X servers of
# other sessions may hold display numbers that no file here shows.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
display=$(head -n 1 "$work/display")
[[ -n "$display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
step "X server $DISPLAY and openbox up"

# The read position of the program's descriptor on the WAV; empty while the
# program does not have it open.
wav_position() {
  local fd
  for fd in /proc/"$app"/fd/*; do
    if [[ $(readlink "$fd" 2>/dev/null) == "$wav" ]]; then
      sed -n 's/^pos:[[:space:]]*//p' "/proc/$app/fdinfo/${fd##*/}"
      return 0
    fi
  done
  return 0
}

# xdotool search with its arguments. A window that goes away in the middle
# of a search ends xdotool with an X error: such a search is made again.
# Fails only when every try ends so; finding nothing is no failure.
find_windows() {
  local out
  for _ in 1 2 3 4 5; do
    if out=$(xdotool search "$@" 2>"$work/xdotool.err"); then
      printf '%s\n' "$out"
      return 0
    fi
    grep -q 'X Error' "$work/xdotool.err" || return 0
    sleep 0.2
  done
  cat "$work/xdotool.err" >&2
  return 1
}

# How many windows the program shows besides its main window (message
# boxes); "?" when the windows could not be listed.
other_windows() {
  local ids
  ids=$(find_windows --onlyvisible --pid "$app") || { echo '?'; return 0; }
  grep -cvx -e "$wid" -e '' <<<"$ids" || true
}

# Help > How To Use looks for the page next to the program's directory.
bindir=$(dirname "$(readlink -f "$(command -v "$program")")")
[[ -f "$bindir/../share/tunorama/help/index.html" ]] || fail "no help page where the program looks for it"

cd "$work/run"
TUNORAMA_AO=null "$program" >"$work/tunorama.log" 2>&1 &
app=$!
step "started $(command -v "$program") (pid $app)"

wid=''
for _ in $(seq 300); do
  wid=$(find_windows --onlyvisible --pid "$app" --name '^Tunorama' | head -n 1 || true)
  [[ -n "$wid" ]] && break
  kill -0 "$app" 2>/dev/null || fail "the program ended before its window showed"
  sleep 0.1
done
[[ -n "$wid" ]] || fail "no visible Tunorama window within 30 s"
xwininfo -id "$wid" | grep -q 'Map State: IsViewable' || fail "window $wid is not viewable"
step "window $wid mapped: $(xwininfo -id "$wid" | sed -n 's/^ *-geometry //p')"
sleep 1
[[ $(other_windows) == 0 ]] || fail "a message box came up at start"
title=$(xdotool getwindowname "$wid")
[[ $title == *check.ply* ]] || fail "the start-up playlist was not loaded (window title \"$title\")"
step "start-up playlist loaded: window title \"$title\""
[[ -z "$(wav_position)" ]] || fail "the WAV was open before Play"

xdotool windowactivate --sync "$wid"
xdotool key --clearmodifiers F5
for _ in $(seq 100); do
  [[ -n "$(wav_position)" ]] && break
  sleep 0.1
done
first=$(wav_position)
[[ -n "$first" ]] || fail "Play (F5) did not open the WAV"
sleep 2
second=$(wav_position)
[[ -n "$second" ]] || fail "the WAV was closed again while it should play"
((second > first)) || fail "the WAV is not being read on (position $first, then $second)"
[[ $(other_windows) == 0 ]] || fail "a message box came up on Play"
step "playing: read position $first, 2 s later $second"

wmctrl -i -c "$wid"
for _ in $(seq 200); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program still runs 20 s after its window was closed"
status=0
wait "$app" || status=$?
app=''
((status == 0)) || fail "the program ended with status $status after a close"
# The program writes its line files with CRLF line ends.
[[ $(head -n 1 lastfile.ini | tr -d '\r') == check.ply ]] || fail "lastfile.ini lost the playlist's name"
step "closed by the window manager: exit status 0, last playlist recorded"
echo "PASS"
