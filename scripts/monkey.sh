#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The restless-user run outside the test command, for as long as you like:
#   scripts/monkey.sh [SECONDS] [SEED]     (default 600 s, a fresh seed)
# Runs the sanitizer build's monkey test; a failing run prints its seed, and
# giving that seed replays the same sequence of actions.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/install-deps.sh
scripts/build.sh build/asan Debug -DTUNORAMA_WERROR=ON -DTUNORAMA_SANITIZE=ON -DTUNORAMA_BENCH=OFF >/dev/null
export QT_QPA_PLATFORM=offscreen TUNORAMA_MONKEY_SECONDS=$seconds
# Qt Test ends a test function after 5 minutes unless told otherwise.
export QTEST_FUNCTION_TIMEOUT=$(((seconds + 300) * 1000))
[[ -n "${2:-}" ]] && export TUNORAMA_MONKEY_SEED=$2
. scripts/lib/sanitizers.sh
sanitizer_env detect_stack_use_after_return=1
exec build/asan/tests/monkey_test
