#!/usr/bin/env bash
# Installs what Heft needs, builds it, and starts the game. Extra arguments go to the game
# (for example: bash scripts/play.sh --size 1920x1080).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEFT_BUILD_TESTS=OFF -DHEFT_BUILD_BENCH=OFF >/dev/null
cmake --build build --target heft -j "$(nproc)"
exec ./build/app/heft "$@"
