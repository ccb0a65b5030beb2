#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ways the player box can show video, side by side on the same files in
# one run, through the real window (the xcb platform on a virtual X server
# with openbox, a release build), against mpv's own X11 and software-OpenGL
# outputs: processor time and peak memory of the whole process playing the
# file to its end, whether the top level's X window was re-created, and
# whether the same path shows frames as a Wayland client of a headless
# compositor (when weston is installed). Prints a table for
# docs/PERFORMANCE.md.
#   scripts/bench-video.sh            (RUNS=3 by default)
# BENCH_BUILD=<build dir> measures the app_bench of an existing optimised
# build instead of making build/bench.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD:-build/bench}
if [[ -z "${TUNORAMA_IN_XVFB:-}" ]]; then
  if [[ -z "${BENCH_BUILD:-}" ]]; then
    TUNORAMA_BENCH_DEPS=1 scripts/install-deps.sh
    scripts/build.sh build/bench Release -DTUNORAMA_TESTS=OFF -DTUNORAMA_BENCH=ON >/dev/null
  fi
  exec tests/support/with-xvfb.sh "$0" "$@"
fi
runs=${RUNS:-3}
seconds=${SECONDS_PER_FILE:-20}
app=$PWD/$build/bench/app_bench
work=$(mktemp -d)
weston_pid=
cleanup() {
  [[ -n "$weston_pid" ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export TUNORAMA_AO=null
paths=(software glwidget glwindow mpvwindow)

for size in 640x360 1280x720; do
  ffmpeg -v error -y -f lavfi -i "testsrc=size=$size:rate=25:duration=$seconds" -f lavfi -i "sine=duration=$seconds" \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$work/clip-$size.mp4"
done

median() {
  grep -E '^[0-9.]+$' | sort -n |
    awk '{a[NR]=$1} END {if (!NR) print "failed"; else print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'
}
# One run: "cpu-seconds peak-MB" and the program's own last line in $dir/out.
measure() {
  local dir=$1; shift
  (cd "$dir" && /usr/bin/time -f "%U %S %M" -o "$dir/time" "$@" >"$dir/out" 2>"$dir/err") || true
  awk '{printf "%.2f %.1f\n", $1 + $2, $3 / 1024}' "$dir/time"
}
row() {  # label, command...: a table row with the medians over $runs
  local label=$1; shift
  local out=() dir note=""
  for ((i = 0; i < runs; i++)); do
    dir=$(mktemp -d "$work/run.XXXX")
    out+=("$(measure "$dir" "$@")")
    note=$(grep -h "re-created" "$dir/out" || true)
  done
  local cpu mem
  cpu=$(printf '%s\n' "${out[@]}" | awk '{print $1}' | median)
  mem=$(printf '%s\n' "${out[@]}" | awk '{print $2}' | median)
  printf '| %s | %s s | %s MB | %s |\n' "$label" "$cpu" "$mem" "${note:-}"
}

for size in 640x360 1280x720; do
  clip=$work/clip-$size.mp4
  echo "== $size H.264, $seconds s, whole process, median of $runs (xcb, Xvfb, openbox)"
  echo "| path | CPU | peak memory | top level |"
  echo "|---|---|---|---|"
  for p in "${paths[@]}"; do row "tunorama $p" env TUNORAMA_VIDEO="$p" "$app" --play "$clip"; done
  row "mpv --vo=x11" mpv --no-config --vo=x11 --ao=null --really-quiet "$clip"
  row "mpv --vo=gpu --gpu-sw" mpv --no-config --vo=gpu --gpu-sw --ao=null --really-quiet "$clip"
done

# The same paths as a Wayland client of weston's headless back end (no GPU).
if command -v weston >/dev/null; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  weston --backend=headless-backend.so --socket=wl-bench --idle-time=0 >"$work/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 50); do [[ -S "$XDG_RUNTIME_DIR/wl-bench" ]] && break; sleep 0.1; done
  echo "== on Wayland (weston, headless back end): frames shown playing the 640x360 clip"
  for p in "${paths[@]}"; do
    dir=$(mktemp -d "$work/wl.XXXX")
    (cd "$dir" && WAYLAND_DISPLAY=wl-bench QT_QPA_PLATFORM=wayland TUNORAMA_VIDEO=$p \
      timeout 60 "$app" --play "$work/clip-640x360.mp4" >"$dir/out" 2>"$dir/err") || true
    echo "tunorama $p: $(grep -h 're-created' "$dir/out" || echo "did not finish ($(tail -1 "$dir/err"))")"
  done
fi
