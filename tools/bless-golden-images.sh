#!/usr/bin/env bash
# Rewrites the golden pictures of the schematic tests from the drawings as
# they stand now; look at the changed pictures before committing them.
# BUILD_DIR (default build) is the configured build tree to draw with.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake --build "$build_dir" -j "${JOBS:-6}" --target schematic_tests >/dev/null
KELVANOR_BLESS_GOLDEN=1 KELVANOR_GOLDEN_DIR="$PWD/tests/schematic/golden" \
  "$build_dir/tests/schematic_tests" \
  --gtest_filter='*GoldenImageTest*' --gtest_brief=1
git status --short tests/schematic/golden
