#!/usr/bin/env bash
# Installs what building, running and testing need, builds everything in
# Release with warnings as errors and runs the whole test suite. The build's
# lines go to standard error, the tests' report to standard output.
# JOBS (the number of cores by default) sets how many compile and test jobs
# run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
bash scripts/build.sh -DKELVANOR_WERROR=ON -DBUILD_TESTING=ON \
  -DKELVANOR_BENCHMARKS=ON
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "${JOBS:-$(nproc)}"
