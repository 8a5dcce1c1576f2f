#!/usr/bin/env bash
# Runs a whole scripted session of the real program under valgrind's
# memcheck: every order, an abandoned pass, a selection error, a refused
# reply and the quit. Any memory error or leak fails.
set -euo pipefail
program=$1
keys=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible \
  --log-file="$log" "$program" --keys "$keys" || status=$?
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|All heap' "$log" || true
if [[ $status -ne 0 ]]; then
  echo "memcheck: the program ended with status $status (expected 0)"
  cat "$log"
  exit 1
fi
