# shellcheck shell=bash
# Sourced by the fault tests: the tmux harness, copies of the program with
# their own data directory, a record of how each run ended, and the cases
# run in parallel.
# The sourcing script sets `binary` (the built program) and `recorder` (the
# exit recorder) first.
# shellcheck disable=SC2154 # binary and recorder
# shellcheck source-path=SCRIPTDIR source=../tmux_harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tmux_harness.sh"

shipped_data="$(dirname "$binary")/../share/kelvanor"
shipped_plugins="$(dirname "$binary")/../lib"
readonly shipped_data shipped_plugins

# An installation of its own: the program in bin/, its front-end plugins in
# lib/, a copy of the shipped data in share/kelvanor/, which the case may
# then break.
make_tree() {
  local tree="$work/tree-$1"
  mkdir -p "$tree/bin" "$tree/share"
  # A hard link where it can be: the program finds its data from the path
  # it was started by, and many trees need not cost many copies.
  ln "$binary" "$tree/bin/kelvanor" 2>/dev/null ||
    cp "$binary" "$tree/bin/kelvanor"
  cp -r "$shipped_data" "$tree/share/kelvanor"
  cp -rl "$shipped_plugins" "$tree/lib" 2>/dev/null ||
    cp -r "$shipped_plugins" "$tree/lib"
  echo "$tree"
}

# start SESSION COLUMNS ROWS TREE [OPTION]...: the program of TREE on the
# terminal front end in a new session of that size; its standard error goes
# to a file, its standard input comes from `keyboard` and its standard output
# goes to `output` when these are set, and `environment` holds the arguments
# of env(1) that change its environment.
# The recorder writes "exit N" or "signal N" as the end. The shell around it
# stays, so that what the program left of the terminal can be read after it
# has ended; the terminal's modes from before the program (`stty -g`) are
# kept for the comparison.
keyboard= output= environment=()
start() {
  session=$1
  local columns=$2 rows=$3 tree=$4
  shift 4
  rm -f "$work/$session".*
  local command
  command=$(printf '%q ' "$recorder" "$work/$session.pid" "$work/$session.end" \
    "$tree/bin/kelvanor" --terminal "$@")
  [ -z "$keyboard" ] || command+=$(printf '<%q' "$keyboard")
  [ -z "$output" ] || command+=$(printf ' >%q' "$output")
  [ ${#environment[@]} -eq 0 ] ||
    command="$(printf '%q ' env "${environment[@]}")$command"
  tmux_ new-session -d -s "$session" -x "$columns" -y "$rows" \
    "stty -g >'$work/$session.stty'; $command 2>'$work/$session.err'; exec sleep 600"
  wait_until "the program starts" test -s "$work/$session.pid"
}

expect_stderr() {
  local seen
  seen=$(cat "$work/$session.err")
  [ "$seen" = "$1" ] || fail "standard error '$seen', expected '$1'"
}

# run_parallel CASE ROW...: runs the function CASE once per ROW, with the
# row as its one argument, up to eight at a time, each in a subshell that
# names its sessions by `case_id`. The report of each case that failed is
# printed whole once all have run, and counts as one failure.
case_count=0
run_parallel() {
  local case_function=$1 first=$((case_count + 1)) row id
  shift
  for row in "$@"; do
    case_count=$((case_count + 1))
    while [ "$(jobs -rp | wc -l)" -ge 8 ]; do wait -n; done
    {
      (
        failures=0 session='' case_id=$case_count
        echo "case $case_id: $row"
        "$case_function" "$row"
        kill_session
        [ "$failures" -eq 0 ]
      ) >"$work/case-$case_count.log" 2>&1 ||
        touch "$work/case-$case_count.failed"
    } &
  done
  wait
  for id in $(seq "$first" "$case_count"); do
    if [ -e "$work/case-$id.failed" ]; then
      cat "$work/case-$id.log"
      failures=$((failures + 1))
    fi
  done
}

# finish_cases WHAT: the outcome of all the cases run.
finish_cases() { finish "$1: all checks of $case_count cases passed"; }
