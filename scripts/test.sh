#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
. scripts/lib/sanitizers.sh
sanitizer_env strict_string_checks=1 detect_stack_use_after_return=1
ctest --test-dir build/asan --output-on-failure -j "$jobs"
scripts/fuzz.sh
