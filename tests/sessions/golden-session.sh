#!/usr/bin/env bash
# Runs a golden session (SESSION-session.keys, SESSION golden unless given)
# through the real program and compares the transcript of every screen it
# waits on, and the picture of each one, with tests/sessions/SESSION/ byte
# for byte. With --bless it rewrites the golden files from this run instead.
#
# Usage: golden-session.sh PROGRAM OUTPUT_DIR [--bless] [--text-only] [SESSION]
# OUTPUT_DIR keeps this run's transcript and pictures for a look after a
# failure. --text-only keeps the transcript alone: for a session about what
# the screens read, whose pictures add nothing that the text does not show.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
output=$2
shift 2
bless=
snapshots=yes
session=golden
for argument in "$@"; do
  case $argument in
    --bless) bless=--bless ;;
    --text-only) snapshots= ;;
    *) session=$argument ;;
  esac
done
golden=$here/$session

rm -rf "$output"
mkdir -p "$output"
status=0
"$program" --keys "$here/$session-session.keys" \
  --transcript "$output/transcript.txt" ${snapshots:+--snapshots "$output"} \
  2>"$output/stderr" || status=$?
if [[ $status -ne 0 ]]; then
  echo "$session session: the program ended with status $status (the quit is 0)"
  cat "$output/stderr"
  exit 1
fi
rm "$output/stderr"

if [[ $bless == --bless ]]; then
  mkdir -p "$golden"
  rm -f "$golden"/transcript.txt "$golden"/*.png
  cp "$output"/transcript.txt "$golden/"
  if [[ -n $snapshots ]]; then cp "$output"/*.png "$golden/"; fi
  exit 0
fi

failed=0
if ! cmp -s "$golden/transcript.txt" "$output/transcript.txt"; then
  echo "$session session: the transcript differs (- golden, + this run):"
  diff -u -F '^=== screen' --label "$session/transcript.txt" \
    --label "$output/transcript.txt" \
    "$golden/transcript.txt" "$output/transcript.txt" | head -n 300 || true
  failed=1
fi
shopt -s nullglob
names=()
for picture in "$golden"/*.png "$output"/*.png; do
  names+=("$(basename "$picture")")
done
pictures=()
if ((${#names[@]} > 0)); then
  mapfile -t pictures < <(printf '%s\n' "${names[@]}" | sort -u)
fi
for picture in "${pictures[@]}"; do
  if [[ ! -f $golden/$picture ]]; then
    echo "$session session: $picture is new (not among the golden pictures)"
    failed=1
  elif [[ ! -f $output/$picture ]]; then
    echo "$session session: $picture is missing from this run"
    failed=1
  elif ! cmp -s "$golden/$picture" "$output/$picture"; then
    echo "$session session: $picture differs"
    failed=1
  fi
done
if [[ $failed -ne 0 ]]; then
  echo "This run's files are in $output. When the change is intended, look at"
  echo "them and rewrite the golden files with tools/bless-golden-session.sh."
  exit 1
fi
echo "$session session: $(grep -c '^=== screen' "$golden/transcript.txt")" \
  "screens and ${#pictures[@]} pictures as blessed"
