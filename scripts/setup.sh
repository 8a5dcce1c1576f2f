#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# skipping those already installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libsdl2-dev libx11-dev libasound2-dev zlib1g-dev libpng-dev
  libutfcpp-dev libchafa-dev
  console-setup-linux python3
  libcli11-dev nlohmann-json3-dev
  tmux xterm xvfb xdotool x11-apps imagemagick valgrind clang clang-format libclang-rt-14-dev
  librsvg2-bin dpkg-dev desktop-file-utils man-db openbox lintian x11-utils
  ngspice
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
