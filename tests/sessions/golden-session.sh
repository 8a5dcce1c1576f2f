#!/usr/bin/env bash
# Runs the golden session (golden-session.keys) through the real program and
# compares the transcript of every screen it waits on, and the picture of
# each one, with tests/sessions/golden/ byte for byte. With --bless it
# rewrites the golden files from this run instead.
#
# Usage: golden-session.sh PROGRAM OUTPUT_DIR [--bless]
# OUTPUT_DIR keeps this run's transcript and pictures for a look after a
# failure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
output=$2
bless=${3:-}
golden=$here/golden

rm -rf "$output"
mkdir -p "$output"
status=0
"$program" --keys "$here/golden-session.keys" \
  --transcript "$output/transcript.txt" --snapshots "$output" \
  2>"$output/stderr" || status=$?
if [[ $status -ne 0 ]]; then
  echo "golden session: the program ended with status $status (the quit is 0)"
  cat "$output/stderr"
  exit 1
fi
rm "$output/stderr"

if [[ $bless == --bless ]]; then
  mkdir -p "$golden"
  rm -f "$golden"/transcript.txt "$golden"/*.png
  cp "$output"/transcript.txt "$output"/*.png "$golden/"
  exit 0
fi

failed=0
if ! cmp -s "$golden/transcript.txt" "$output/transcript.txt"; then
  echo "golden session: the transcript differs (- golden, + this run):"
  diff -u -F '^=== screen' --label golden/transcript.txt \
    --label "$output/transcript.txt" \
    "$golden/transcript.txt" "$output/transcript.txt" | head -n 300 || true
  failed=1
fi
shopt -s nullglob
names=()
for picture in "$golden"/*.png "$output"/*.png; do
  names+=("$(basename "$picture")")
done
mapfile -t pictures < <(printf '%s\n' "${names[@]}" | sort -u)
for picture in "${pictures[@]}"; do
  if [[ ! -f $golden/$picture ]]; then
    echo "golden session: $picture is new (not among the golden pictures)"
    failed=1
  elif [[ ! -f $output/$picture ]]; then
    echo "golden session: $picture is missing from this run"
    failed=1
  elif ! cmp -s "$golden/$picture" "$output/$picture"; then
    echo "golden session: $picture differs"
    failed=1
  fi
done
if [[ $failed -ne 0 ]]; then
  echo "This run's files are in $output. When the change is intended, look at"
  echo "them and rewrite the golden files with tools/bless-golden-session.sh."
  exit 1
fi
echo "golden session: $(grep -c '^=== screen' "$golden/transcript.txt")" \
  "screens and ${#pictures[@]} pictures as blessed"
