#!/usr/bin/env bash
# Runs each tools/bless-*.sh in a scratch copy of the tree, with the build
# tree given, so that the scripts cannot rot: each must end with status 0,
# write only its own golden files, and, from the program as it builds now,
# write them as they are committed.
# Usage: bless_scripts_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
readonly source_dir=$1 build_dir=$(cd "$2" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scratch=$work/tree
mkdir "$scratch"
# The scripts read the tree as a repository (git status), so the copy is one.
cp -r "$source_dir/tools" "$source_dir/tests" "$scratch/"
git -C "$scratch" init -q
git -C "$scratch" add -A
git -C "$scratch" -c user.name=test -c user.email=test@localhost \
  commit -q -m "the tree as it stands"

status=0
declare -A golden=(
  [bless-golden-images.sh]=tests/schematic/golden
  [bless-golden-session.sh]="tests/sessions/golden tests/sessions/notation"
)
for script in "$scratch"/tools/bless-*.sh; do
  name=$(basename "$script")
  if [[ -z ${golden[$name]:-} ]]; then
    echo "bless: $name writes no golden folder this test knows"
    status=1
    continue
  fi
  if ! BUILD_DIR=$build_dir bash "$script" >"$work/$name.log" 2>&1; then
    echo "bless: $name failed:"
    cat "$work/$name.log"
    status=1
    continue
  fi
  changed=$(git -C "$scratch" status --porcelain)
  if [[ -n $changed ]]; then
    echo "bless: after $name the tree differs from what is committed:"
    echo "$changed"
    status=1
  fi
  git -C "$scratch" checkout -q -- . && git -C "$scratch" clean -qfd
done
exit $status
