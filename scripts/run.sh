#!/usr/bin/env bash
# Installs what building and running need, builds the program in Release and
# starts it; arguments go to it (bash scripts/run.sh design --order 1 ...).
# Only what installing puts in place is built (the program, its data files
# and the tools that write them, the manual page, the changelog), and only
# the program writes to standard output. A build tree of its own is configured without the tests and the
# benchmarks, whose packages scripts/test.sh installs; a tree that
# scripts/test.sh made keeps them.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
bash scripts/setup.sh run
options=()
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
  options=(-DBUILD_TESTING=OFF -DKELVANOR_BENCHMARKS=OFF)
fi
BUILD_DIR=$build_dir BUILD_TARGET=kelvanor_installed bash scripts/build.sh \
  "${options[@]}"
exec "$build_dir"/bin/kelvanor "$@"
