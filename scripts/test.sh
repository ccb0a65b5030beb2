#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once with optimisation,
# once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

scripts/build.sh build/test RelWithDebInfo -DTUNORAMA_WERROR=ON
ctest --test-dir build/test --output-on-failure -j "$jobs"

scripts/build.sh build/asan Debug -DTUNORAMA_WERROR=ON -DTUNORAMA_SANITIZE=ON -DTUNORAMA_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build/asan --output-on-failure -j "$jobs"
scripts/fuzz.sh
