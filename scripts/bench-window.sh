#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-program figures through the real window: the xcb platform on a
# virtual X server with openbox, a release build, and mpv measured in the same
# run on the same files. Prints a table for docs/PERFORMANCE.md.
#   scripts/bench-window.sh            (RUNS=5 by default)
#   scripts/bench-window.sh sing       (only the sing-along view's row)
set -euo pipefail
cd "$(dirname "$0")/.."
# BENCH_BUILD names a build tree to measure instead of a fresh build/bench.
bench=${BENCH_BUILD:-build/bench}
if [[ -z "${TUNORAMA_IN_XVFB:-}" ]]; then
  TUNORAMA_BENCH_DEPS=1 scripts/install-deps.sh
  if [[ -z "${BENCH_BUILD:-}" ]]; then
    scripts/build.sh build/bench Release -DTUNORAMA_TESTS=OFF -DTUNORAMA_BENCH=ON >/dev/null
  fi
  # A session bus as a desktop has one: without it Qt's bus connection
  # spawns dbus-launch at every start.
  exec dbus-run-session -- tests/support/with-xvfb.sh "$0" "$@"
fi
runs=${RUNS:-5}
root=$PWD
app=$root/$bench/bench/app_bench
player=$root/$bench/src/tunorama
mapwait=$root/$bench/bench/mapwait
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TUNORAMA_AO=null

ffmpeg -v error -y -f lavfi -i "sine=frequency=440:duration=25" -c:a libmp3lame -b:a 128k "$work/song.mp3"
ffmpeg -v error -y -f lavfi -i "testsrc=size=640x360:rate=25:duration=20" -f lavfi -i "sine=duration=20" \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$work/clip.mp4"

# The median of the numbers on standard input ("failed" when there are none).
median() {
  grep -E '^[0-9.]+$' | sort -n |
    awk '{a[NR]=$1} END {if (!NR) print "failed"; else print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'
}
# CPU seconds (user + sys) and peak memory in MB of one command, in a fresh directory.
measure() {
  local dir
  dir=$(mktemp -d "$work/run.XXXX")
  (cd "$dir" && /usr/bin/time -f "%U %S %M" -o "$dir/time" "$@" >/dev/null 2>&1) || true
  awk '{printf "%.3f %.1f\n", $1 + $2, $3 / 1024}' "$dir/time"
}
cpu_and_mem() {  # label, command...: median CPU and median peak memory over $runs
  local label=$1; shift
  local out=()
  for ((i = 0; i < runs; i++)); do out+=("$(measure "$@")"); done
  local cpu mem
  cpu=$(printf '%s\n' "${out[@]}" | awk '{print $1}' | median)
  mem=$(printf '%s\n' "${out[@]}" | awk '{print $2}' | median)
  echo "$label $cpu $mem"
}
mapped() {  # label, workdir-maker, command...: median ms from start to the window mapped
  local label=$1 prep=$2; shift 2
  local out=()
  for ((i = 0; i < runs; i++)); do
    local dir
    dir=$(mktemp -d "$work/map.XXXX")
    $prep "$dir"
    out+=("$(cd "$dir" && "$mapwait" "$@" 2>/dev/null)")
    sleep 0.3
  done
  echo "$label $(printf '%s\n' "${out[@]}" | median)"
}
empty_dir() { :; }
# Karaoke mode with a line every 1.5 s: the sing-along view shown and wiping,
# the same file without it, and mpv, in the same run.
sing_rows() {
  echo "== CPU (s) and peak memory (MB) playing the 25 s MP3 with the sing-along view, without it, and mpv, median of $runs"
  cpu_and_mem tunorama-sing-view "$app" --sing "$work/song.mp3"
  cpu_and_mem tunorama-no-view "$app" --play "$work/song.mp3"
  cpu_and_mem mpv mpv --no-config --vo=null --ao=null --really-quiet "$work/song.mp3"
}
if [[ "${1:-}" == sing ]]; then
  sing_rows
  exit 0
fi
big_playlist() { "$app" --make-playlist "$1" 32767; }
small_playlist() { "$app" --make-playlist "$1" 20; }

echo "== CPU (s) and peak memory (MB) playing a 25 s MP3, whole process, median of $runs"
cpu_and_mem tunorama "$app" --play "$work/song.mp3"
cpu_and_mem tunorama-1ms-poll env TUNORAMA_TICK=1ms "$app" --play "$work/song.mp3"
cpu_and_mem mpv mpv --no-config --vo=null --ao=null --really-quiet "$work/song.mp3"

echo "== idle for 10 s with a playlist loaded, nothing playing"
dir=$(mktemp -d "$work/idle.XXXX"); small_playlist "$dir"
(cd "$dir" && "$app" --idle 10)
(cd "$dir" && TUNORAMA_TICK=1ms "$app" --idle 10 | sed 's/^/1 ms poll: /')

echo "== start to main window mapped (ms), median of $runs"
mapped "tunorama-empty-dir" empty_dir "$player"
mapped "tunorama-32767-entries" big_playlist "$player"
# mpv's default video output probes its GPU outputs, refuses the software
# renderer and falls back to SDL here; the plain X11 output for comparison.
mapped "mpv-idle-force-window" empty_dir mpv --no-config --idle --force-window
mapped "mpv-idle-force-window-vo-x11" empty_dir mpv --no-config --idle --force-window --vo=x11
# The lightest desktop player, with a profile of its own in a fresh home.
fresh_home() { :; }
mapped "audacious" fresh_home env HOME="$work/audacious-home" audacious
# Start to window mapped, and the close box (the window manager's close) to the
# process's end with its files written, in an empty working directory.
closes=()
for ((i = 0; i < runs; i++)); do
  dir=$(mktemp -d "$work/close.XXXX")
  printf '7C0FFEE\r\n' >"$dir/used1ce"
  closes+=("$(cd "$dir" && "$mapwait" --rss --close "$player" 2>/dev/null)")
  [[ -e "$dir/lastdir.ini" ]] || echo "the close wrote no lastdir.ini" >&2
  sleep 0.3
done
echo "tunorama-seen-before mapped (ms): $(printf '%s\n' "${closes[@]}" | awk '{print $2}' | median)"
echo "memory when the window maps (MB): $(printf '%s\n' "${closes[@]}" | awk '{print $1}' | median)"
echo "close box to process end (ms): $(printf '%s\n' "${closes[@]}" | awk '{print $3}' | median)"
# Memory (resident set, MB) 3 s after start, idle, the same way for each player.
resident() {  # label, command...
  local label=$1 dir pid out=(); shift
  for ((i = 0; i < runs; i++)); do
    dir=$(mktemp -d "$work/rss.XXXX")
    printf '7C0FFEE\r\n' >"$dir/used1ce"
    (cd "$dir" && exec env HOME="$dir" "$@" >/dev/null 2>&1) &
    pid=$!
    sleep 3
    out+=("$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")")
    kill "$pid"; wait "$pid" 2>/dev/null || true
  done
  echo "memory idle 3 s after start (MB) $label $(printf '%s\n' "${out[@]}" | median)"
}
resident tunorama "$player"
resident audacious audacious
resident mpv-idle-force-window-vo-x11 mpv --no-config --idle --force-window --vo=x11

echo "== CPU (s) and peak memory (MB) playing a 20 s 640x360 H.264 video, whole process"
cpu_and_mem tunorama-video "$app" --play "$work/clip.mp4"
cpu_and_mem mpv-x11 mpv --no-config --vo=x11 --ao=null --really-quiet "$work/clip.mp4"
# mpv's own OpenGL output on the same software renderer, for what software GL costs.
cpu_and_mem mpv-gpu-software mpv --no-config --vo=gpu --gpu-sw --ao=null --really-quiet "$work/clip.mp4"

sing_rows
