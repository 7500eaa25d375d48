#!/usr/bin/env bash
# Builds the save-file reader's fuzz target with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs it. Inputs that crash land in tests/fuzz/nrbf_regressions/, which the normal
# test build replays.
#
#   tests/fuzz/run_nrbf_fuzz.sh [SECONDS] [JOBS]     (defaults: 300 s, 2 jobs)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-300}"
jobs="${2:-2}"
out="$root/build-fuzz"
mkdir -p "$out/corpus"
cp "$root"/tests/fixtures/nrbf/*.bin "$out/corpus/"
cp "$here"/nrbf_regressions/* "$out/corpus/" 2>/dev/null || true

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root" \
  "$here/nrbf_reader_fuzz.cpp" "$root"/engine/io/nrbf_*.cpp \
  "$root/game/save/save_format.cpp" "$root/game/save/new_save.cpp" \
  -o "$out/nrbf_reader_fuzz"

cd "$out"
./nrbf_reader_fuzz corpus -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -rss_limit_mb=1024 \
  -max_len=4096 -artifact_prefix="$here/nrbf_regressions/crash-" -print_final_stats=1
