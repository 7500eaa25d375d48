#!/usr/bin/env bash
# Builds the scene and template file fuzz target with clang (libFuzzer, address and
# undefined-behaviour sanitizers) and runs it. Inputs that crash land in
# tests/fuzz/scene_regressions/, which the normal test build replays.
#
#   tests/fuzz/run_scene_fuzz.sh [SECONDS] [JOBS] [RUNS]   (defaults: 300 s, 2 jobs, no run limit)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-300}"
jobs="${2:-2}"
runs="${3:--1}"
out="$root/build-fuzz"
mkdir -p "$out/scene_corpus"
cp "$here"/scene_seeds/*.json "$out/scene_corpus/"
cp "$root"/assets/scenes/launch.json "$root"/tests/fixtures/assets/scenes/*.json "$out/scene_corpus/"
cp "$here"/scene_assets/templates/*.json "$out/scene_corpus/"
cp "$here"/scene_regressions/* "$out/scene_corpus/" 2>/dev/null || true

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root" \
  -DHEFT_DEFAULT_ASSET_DIR="\"$root/assets\"" -DHEFT_DEFAULT_GENERATED_DIR="\"$out/generated\"" \
  "$here/scene_file_fuzz.cpp" "$root"/engine/core/*.cpp "$root"/engine/assets/*.cpp "$root"/engine/io/*.cpp \
  -o "$out/scene_file_fuzz"

cd "$out"
HEFT_FUZZ_SCENE_ASSETS="$here/scene_assets" ./scene_file_fuzz scene_corpus -max_total_time="$seconds" -runs="$runs" \
  -jobs="$jobs" -workers="$jobs" -rss_limit_mb=2048 -max_len=8192 -dict="$here/scene_file.dict" \
  -artifact_prefix="$here/scene_regressions/crash-" -print_final_stats=1
