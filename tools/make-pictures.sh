#!/usr/bin/env bash
# Makes the pictures of the README and the docs in docs/images: the main
# menu, each order's schematic screen for a 1 kHz design with 5 % resistors,
# the response screen (F2) of a third-order 100 kHz design, each from a key
# script in tools/pictures that runs the built program headless (the picture
# kept is the last one of its screen kind), and a sixth-order Chebyshev
# low-pass's step response from the command line (--plot --view step).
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

# A cascade's step response as the command line draws it (--plot --view).
"$program" design --order 6 --cutoff 1k --kind lowpass --family chebyshev \
  --ripple 0.5 --plot docs/images/step-view.png --view step >/dev/null
echo "docs/images/step-view.png"
