#!/usr/bin/env bash
# Installs the Debian packages that PURPOSE needs, skipping those already
# installed. Usage: setup.sh [run|test]
#   run   building the program, its package, and running it (the default)
#   test  that, and what the tests, the benchmarks and the fuzzers use
# A package lock held by another process (an upgrade running at boot, a
# second setup) is waited for with a message, not taken for a failure.
# Everything it prints goes to standard error, so that the standard output
# of the scripts that call it stays the program's.
set -euo pipefail
exec 1>&2
purpose=${1:-run}

run_packages=(
  build-essential cmake pkg-config
  libncurses-dev libsdl2-dev libx11-dev libasound2-dev zlib1g-dev libpng-dev
  libutfcpp-dev libchafa-dev libcli11-dev librsvg2-bin console-setup-linux
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev python3
  clang-format
  tmux xterm xvfb xdotool x11-apps x11-utils openbox imagemagick
  valgrind clang libclang-rt-14-dev
  dpkg-dev desktop-file-utils man-db lintian ngspice git jq libxml2-utils
)

case $purpose in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: setup.sh [run|test]"
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
    grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
((${#missing[@]})) || exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

# apt-get refuses at once when another process holds one of its locks (the
# package lists', the archives', dpkg's); the refusal is waited out here, for
# up to ten minutes, with one line that names the holder.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
apt_get() {
  local attempt
  for attempt in $(seq 150); do
    if "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>&1 |
      tee "$log" | sed -E '/^E: (Could not get|Unable to (lock|acquire))/d'; then
      return 0
    fi
    grep -q "^E: Could not get lock" "$log" || return 1
    if ((attempt == 1)); then
      echo "Waiting for another package manager to finish:" \
        "$(grep -m1 "^E: Could not get lock" "$log" | cut -c4-)"
    fi
    sleep 4
  done
  grep -m1 "^E: Could not get lock" "$log"
  return 1
}

echo "Installing: ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
