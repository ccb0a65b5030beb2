#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak: the real program under AddressSanitizer on the offscreen platform plays
# a playlist of short generated files for several minutes while AutoPlay and
# Loop are switched on and off. Fails on a leak, a sanitizer report, a logged
# warning, or memory at the end more than 15% above the start (taken after a
# one-minute warm-up). Not part of scripts/test.sh: it takes minutes.
#   scripts/soak.sh [seconds]   (default 300)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
scripts/install-deps.sh
cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUNORAMA_WERROR=ON -DTUNORAMA_SANITIZE=ON \
  -DTUNORAMA_TESTS=OFF -DTUNORAMA_BENCH=ON >/dev/null
cmake --build build/soak --target soak
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Six short files in three containers, between 1 and 3 seconds long.
i=0
for item in wav:1 mp3:2 avi:1.5 wav:3 mp3:1 avi:2; do
  ext=${item%%:*}; len=${item##*:}; i=$((i + 1))
  args=(-f lavfi -i "sine=frequency=$((300 + 70 * i)):duration=$len")
  [[ $ext == avi ]] && args+=(-f lavfi -i "testsrc=size=64x48:rate=10:duration=$len" -c:v mpeg4)
  ffmpeg -nostdin -loglevel error -y "${args[@]}" "$work/track$i.$ext"
  echo "$work/track$i.$ext" >>"$work/list.ply.lf"
done
sed 's/$/\r/' "$work/list.ply.lf" >"$work/list.ply"
printf '7C0FFEE\r\n' >"$work/used1ce"
printf '%s/\r\n' "$work" >"$work/lastdir.ini"
printf 'list.ply\r\n' >"$work/lastfile.ini"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# A smaller quarantine of freed memory, so that the resident size follows
# what the program holds rather than what AddressSanitizer keeps back.
. scripts/lib/sanitizers.sh
sanitizer_env detect_stack_use_after_return=1 quarantine_size_mb=32
log=build/soak/soak.log
bin=$PWD/build/soak/bench/soak
rc=0
(cd "$work" && "$bin" "$seconds") 2>&1 | tee "$log" || rc=$?
if ((rc != 0)) || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error' "$log"; then
  echo "soak: FAILED (exit $rc), see $log"
  exit 1
fi
read -r start end < <(sed -n 's/^rss start \([0-9]*\) KiB, end \([0-9]*\) KiB.*/\1 \2/p' "$log")
if ((end * 100 > start * 115)); then
  echo "soak: FAILED, memory grew from $start KiB to $end KiB"
  exit 1
fi
echo "soak: passed, rss $start KiB at the start, $end KiB at the end"
