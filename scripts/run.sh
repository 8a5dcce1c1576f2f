#!/usr/bin/env bash
# Sets everything up, builds the program and starts it; arguments go to it.
# Only the program and what it needs to run (its data files, and the tools
# that write them) are built: the test programs and the benchmarks are left
# to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_TARGET=kelvanor bash scripts/build.sh
exec build/bin/kelvanor "$@"
