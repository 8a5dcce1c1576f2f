#!/usr/bin/env bash
# Rewrites the golden session of tests/sessions/golden/ (the transcript of
# every screen the scripted session waits on, and their pictures) from the
# program as it builds now; read the transcript's diff and look at the
# changed pictures before committing them. BUILD_DIR (default build) is the
# configured build tree to run.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake --build "$build_dir" -j "${JOBS:-6}" --target kelvanor >/dev/null
bash tests/sessions/golden-session.sh "$build_dir/bin/kelvanor" \
  "$build_dir/golden-session" --bless
git status --short tests/sessions/golden
