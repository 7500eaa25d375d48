#!/usr/bin/env bash
# Installs every Debian package Heft needs to build, run and test. Safe to run again:
# packages already present are skipped, and nothing happens when all are there.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config clang
  # engine libraries
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libglm-dev
  nlohmann-json3-dev libfreetype-dev libstb-dev
  # GL drivers (software rendering when there is no GPU) and offscreen EGL
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
  # fonts: bold Latin, bold CJK and the CJK fallback
  fonts-dejavu-core fonts-noto-cjk fonts-droid-fallback
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the asset generators (tools/*/*.py) and their test
  python3
  # save-format oracle (test only) and a display server for window tests
  mono-mcs mono-runtime xvfb xauth
  # the install test watches which files the installed game opens; CPack builds the .deb with these
  strace dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
