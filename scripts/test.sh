#!/usr/bin/env bash
# Installs what Heft needs, builds everything, and runs every test: first the normal build, then
# the same tests built with the address and undefined-behaviour sanitizers. Exits non-zero on any
# failure. HEFT_SKIP_SANITIZE=1 runs the normal build only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="${HEFT_JOBS:-$(nproc)}"  # the machine may be shared: HEFT_JOBS=5
export LP_NUM_THREADS=2

echo "== build (RelWithDebInfo)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
echo "== tests"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

if [ "${HEFT_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== build (address + undefined sanitizers)"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHEFT_SANITIZE=ON -DHEFT_BUILD_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  echo "== tests (sanitizers)"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 900

  echo "== the stored replays end the same in both builds"
  for f in tests/fixtures/replays/*.replay; do
    normal="$(build/app/heft --headless --replay "$f" 2>/dev/null | grep '^replay:' || true)"
    sanitized="$(build-asan/app/heft --headless --replay "$f" 2>/dev/null | grep '^replay:' || true)"
    if [ -z "$normal" ] || [ "$normal" != "$sanitized" ]; then
      echo "$f: '$normal' in the normal build, '$sanitized' with sanitizers"
      exit 1
    fi
    echo "$f: $normal"
  done
fi
