#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds a release binary and starts the player.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build/release Release -DTUNORAMA_TESTS=OFF -DTUNORAMA_BENCH=OFF
exec build/release/src/tunorama
