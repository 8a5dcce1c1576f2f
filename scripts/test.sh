#!/usr/bin/env bash
# Sets everything up, builds with warnings as errors and runs the whole test
# suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DKELVANOR_WERROR=ON -DBUILD_TESTING=ON
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
