#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game from another directory:
# it must find its data there (not in the source tree) and get to the game scene.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/heft bin/heft-save share/applications/heft.desktop share/heft/assets/project.json \
         share/icons/hicolor/48x48/apps/heft.png share/icons/hicolor/128x128/apps/heft.png \
         share/icons/hicolor/256x256/apps/heft.png; do
  [ -e "$tmp/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
mkdir -p "$tmp/elsewhere"
cd "$tmp/elsewhere"
printf 'at 0.2 print game/uiCanvas/startInterface/play\nat 0.3 quit\n' > script.txt
# (The leak checker cannot run under strace; sanitizer builds check leaks in the other tests.)
out="$(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" HEFT_LOG=info HEFT_CONFIG_DIR="$tmp/config" HEFT_DATA_DIR="$tmp/data" \
       strace -f -e trace=openat -o "$tmp/opened" "$tmp/prefix/bin/heft" --headless --script script.txt 2>&1)" || {
  echo "$out"; exit 1; }
echo "$out" | grep -q "startInterface/play pos" || { echo "the installed game did not reach its menu:"; echo "$out"; exit 1; }
if grep -q "\"$(cd "$(dirname "$0")/.." && pwd)/assets" "$tmp/opened"; then
  echo "the installed game read data from the source tree"; exit 1
fi
"$tmp/prefix/bin/heft-save" new "$tmp/new.save" >/dev/null
echo "installed game starts from $tmp/elsewhere with its own data"
