#!/usr/bin/env bash
# Configures and builds into ${BUILD_DIR:-build}; extra arguments go to CMake.
# BUILD_TARGET names the one target to build (and what it needs); without
# it everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
target=()
if [[ -n ${BUILD_TARGET:-} ]]; then target=(--target "$BUILD_TARGET"); fi
cmake --build "$build_dir" -j "$(nproc)" "${target[@]}"
