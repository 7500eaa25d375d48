#!/usr/bin/env bash
# Frame times of the busiest level beside the bare SDL2 + GL floor, in one run, on two cores of
# the software renderer (as a small laptop without a GPU would draw them):
#   bash bench/level/run.sh [BUILD_DIR] [LEVEL] [RUNS]
# Each run prints the floor's and the game's percentiles (menu, weapon list open, play).
# HEFT_BENCH_VARIANTS="cover kept" adds, each run, the game with that renderer shortcut off
# (HEFT_BENCH_OFF, comma-separated names: cover, cull, kept, sky). HEFT_BENCH_ALTERNATE=cover (same
# names) draws every other frame without them and prints each phase twice, with and without:
# the machine's load then drifts through both alike.
set -euo pipefail
build="${1:-build}"
level="${2:-2}"
runs="${3:-3}"
cores="${HEFT_BENCH_CORES:-12,13}"
export LP_NUM_THREADS=2
run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; fi; }
for i in $(seq 1 "$runs"); do
  echo "== run $i"
  run taskset -c "$cores" "$build/bench/floor/bare_floor" --frames 900
  run taskset -c "$cores" "$build/app/heft" --bench-level "$level"
  for v in ${HEFT_BENCH_VARIANTS:-}; do
    echo "-- without $v"
    HEFT_BENCH_OFF="$v" run taskset -c "$cores" "$build/app/heft" --bench-level "$level"
  done
done
