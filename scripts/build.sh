#!/usr/bin/env bash
# Configures and builds into ${BUILD_DIR:-build} as ${BUILD_TYPE:-Release};
# extra arguments go to CMake. BUILD_TARGET names the one target to build
# (and what it needs); without it everything is built. All it prints goes to
# standard error, so that a caller's standard output stays its own.
set -euo pipefail
exec 1>&2
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
target=()
if [[ -n ${BUILD_TARGET:-} ]]; then target=(--target "$BUILD_TARGET"); fi
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" "${target[@]}"
