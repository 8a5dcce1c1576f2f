#!/usr/bin/env bash
# Sets everything up, builds and starts the program; arguments go to it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DBUILD_TESTING=OFF
exec build/bin/kelvanor "$@"
