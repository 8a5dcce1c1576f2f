#!/usr/bin/env bash
# Rewrites the golden sessions of tests/sessions/golden/ and
# tests/sessions/notation/ (the transcript of every screen each scripted
# session waits on, and the golden one's pictures) from the program as it
# builds now; read the transcript's diff and look at the changed pictures
# before committing them. BUILD_DIR (default build) is the configured build
# tree to run.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake --build "$build_dir" -j "${JOBS:-6}" --target kelvanor >/dev/null
bash tests/sessions/golden-session.sh "$build_dir/bin/kelvanor" \
  "$build_dir/golden-session" --bless
bash tests/sessions/golden-session.sh "$build_dir/bin/kelvanor" \
  "$build_dir/notation-session" --bless --text-only notation
git status --short tests/sessions/golden tests/sessions/notation
