#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan + UBSan) in build/fuzz and runs
# each for a bounded time on a copy of its committed seed corpus. Fails on a
# crash, a sanitizer report, a timeout or running out of memory.
#   scripts/fuzz.sh [seconds per target]   (default 30; FUZZ_SECONDS works too)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-30}}
# Every tests/fuzz/<name>_fuzz.cpp is a target (the one list, which
# tests/fuzz/CMakeLists.txt reads too).
targets=()
for f in tests/fuzz/*_fuzz.cpp; do
  f=${f##*/}
  targets+=("${f%_fuzz.cpp}")
done
build=build/fuzz

# Quiet unless it fails: then the end of what the compiler said.
mkdir -p "$build"
if ! { CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DTUNORAMA_FUZZ=ON -DTUNORAMA_WERROR=ON &&
       cmake --build "$build" --parallel "$(nproc)"; } >"$build/build.log" 2>&1; then
  echo "the fuzz targets did not build:"
  tail -n 40 "$build/build.log"
  exit 1
fi

. scripts/lib/sanitizers.sh
sanitizer_env strict_string_checks=1
# The fuzz targets link no toolkit: no leak of theirs is suppressed.
unset LSAN_OPTIONS

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for t in "${targets[@]}"; do
  # The committed corpus stays as it is: new inputs go to the copy.
  mkdir -p "$work/$t" "$build/artifacts/$t"
  cp tests/fuzz/corpus/"$t"/* "$work/$t/"
  log="$build/artifacts/$t/last-run.log"
  rc=0
  "$build/tests/fuzz/fuzz_$t" "$work/$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t/" >"$log" 2>&1 || rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if ((rc != 0)) || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY: ' "$log"; then
    echo "fuzz_$t: FAILED (exit $rc), see $log"
    grep -E 'ERROR|runtime error|fuzz check failed|SUMMARY|Test unit written' "$log" | head -20 || true
    failed=1
  else
    echo "fuzz_$t: ${execs:-?} executions in ${seconds} s, no failure"
  fi
done
exit "$failed"
