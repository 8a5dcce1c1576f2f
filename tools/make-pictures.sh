#!/usr/bin/env bash
# Makes the pictures of the README and docs/screens.md in docs/images: the
# main menu, each order's schematic screen for a 1 kHz design with 5 %
# resistors, and the response screen (F2) of a third-order 100 kHz design. Each key script in
# tools/pictures runs the built program headless; the picture kept is the
# last one of its screen kind.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
program="$build_dir/bin/kelvanor"
cmake --build "$build_dir" -j 8 --target kelvanor >/dev/null
mkdir -p docs/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_picture NAME KIND: runs tools/pictures/NAME.keys, keeps the last
# picture of KIND (text or graphics) as docs/images/NAME.png.
make_picture() {
  local name=$1 kind=$2
  local snapshots="$work/$name"
  # The program ends when the keys run out (status 3).
  "$program" --keys "tools/pictures/$name.keys" --snapshots "$snapshots" \
    2>/dev/null || [[ $? -eq 3 ]]
  local last
  last=$(find "$snapshots" -name "*-$kind.png" | sort | tail -n 1)
  if [[ -z $last ]]; then
    echo "make-pictures: $name showed no $kind screen" >&2
    return 1
  fi
  cp "$last" "docs/images/$name.png"
  echo "docs/images/$name.png"
}

make_picture main-menu text
make_picture first-order graphics
make_picture second-order graphics
make_picture third-order graphics
make_picture response graphics
