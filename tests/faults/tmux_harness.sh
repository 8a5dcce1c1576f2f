# Sourced by the fault tests that run the real program in tmux: a private
# tmux server, copies of the program with their own data directory, bounded
# polling of the screen, and a record of how each run ended.
# The sourcing script sets `binary` (the built program) and `recorder` (the
# exit recorder) first.
# shellcheck disable=SC2154 # binary and recorder
set -u

if ! command -v tmux >/dev/null; then
  echo "tmux is not installed"
  exit 77
fi

work=$(mktemp -d)
readonly work
readonly socket="kelvanor-faults-$$-$RANDOM"
shipped_data="$(dirname "$binary")/../share/kelvanor"
readonly shipped_data
export LANG=C.UTF-8 LC_ALL=C.UTF-8

tmux_() { tmux -L "$socket" -f /dev/null "$@"; }

# Every program this test started is ended, even one that ignored the
# hang-up that closing its pane sends: those whose end was never recorded.
cleanup() {
  tmux_ kill-server 2>/dev/null
  local pid_file
  for pid_file in "$work"/*.pid; do
    [ -s "$pid_file" ] && [ ! -e "${pid_file%.pid}.end" ] &&
      kill -KILL "$(cat "$pid_file")" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
session=
fail() {
  echo "FAIL: ${session:+$session: }$*"
  failures=$((failures + 1))
  [ -n "$session" ] || return 0
  tmux_ capture-pane -p -t "$session" 2>/dev/null | sed 's/^/  | /'
  local file
  for file in "$work/$session".{end,err}; do
    [ -s "$file" ] && sed "s/^/  ${file##*.}: /" "$file"
  done
  return 0
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1: all checks of $case_count cases passed"
  exit 0
}

# Polls a condition every 50 ms for up to 10 seconds: long enough for a
# loaded machine, short enough that a hang fails the test quickly.
poll() {
  local _
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
wait_until() {
  local what=$1
  shift
  poll "$@" || {
    fail "$what"
    return 1
  }
}

# An installation of its own: the program in bin/, a copy of the shipped
# data in share/kelvanor/, which the case may then break.
make_tree() {
  local tree="$work/tree-$1"
  mkdir -p "$tree/bin" "$tree/share"
  # A hard link where it can be: the program finds its data from the path
  # it was started by, and many trees need not cost many copies.
  ln "$binary" "$tree/bin/kelvanor" 2>/dev/null ||
    cp "$binary" "$tree/bin/kelvanor"
  cp -r "$shipped_data" "$tree/share/kelvanor"
  echo "$tree"
}

# start SESSION COLUMNS ROWS TREE [OPTION]...: the program of TREE on the
# terminal front end in a new session of that size; its standard error goes
# to a file, and its standard input comes from `keyboard` when that is set.
# The shell around it stays, so that what the program left of the terminal
# can be read after it has ended.
keyboard=
start() {
  session=$1
  local columns=$2 rows=$3 tree=$4
  shift 4
  rm -f "$work/$session".*
  local command
  command=$(printf '%q ' "$recorder" "$work/$session.pid" "$work/$session.end" \
    "$tree/bin/kelvanor" --terminal "$@")
  [ -z "$keyboard" ] || command+=$(printf '<%q' "$keyboard")
  tmux_ new-session -d -s "$session" -x "$columns" -y "$rows" \
    "$command 2>'$work/$session.err'; exec sleep 600"
  wait_until "the program starts" test -s "$work/$session.pid"
}

pane() { tmux_ capture-pane -p -t "$session"; }
pane_is() { [ "$(tmux_ display -p -t "$session" "$1")" = "$2" ]; }

# on WHERE TEXT: TEXT stands on row WHERE (from 1), or anywhere on the
# screen for "*", where runs of blanks and line breaks count as one blank.
on() {
  if [ "$1" = "*" ]; then
    pane | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$2"
  else
    pane | sed -n "$1p" | grep -qF -- "$2"
  fi
}
# at ROW COLUMN TEXT: TEXT stands exactly from that cell (capture-pane
# drops the blanks at the end of a row, so they are put back).
at() {
  local line
  line="$(pane | sed -n "$1p")$(printf '%*s' 80 '')"
  [ "${line:$(($2 - 1)):${#3}}" = "$3" ]
}

# step "WHERE:TEXT" [KEY]...: sends the keys (tmux key names or text) and
# waits for TEXT to appear at WHERE: a row, "*" for anywhere (see `on`), or
# "ROW,COLUMN" for exactly from that cell (see `at`). When keys are sent,
# TEXT must not stand there before, so that a screen left over cannot pass
# for the reaction to them.
shows() {
  case $1 in
    *,*) at "${1%,*}" "${1#*,}" "$2" ;;
    *) on "$1" "$2" ;;
  esac
}
step() {
  local where=${1%%:*} text=${1#*:}
  shift
  if [ $# -gt 0 ]; then
    if shows "$where" "$text"; then
      fail "'$text' at $where before the keys $*"
      return 1
    fi
    tmux_ send-keys -t "$session" -- "$@"
  fi
  wait_until "'$text' at $where after the keys $*" shows "$where" "$text"
}

# How the run ended, as the recorder wrote it: "exit N" or "signal N".
ended() { [ -s "$work/$session.end" ]; }
expect_end() {
  wait_until "the program ends (expected $1)" ended || return 1
  local end
  end=$(cat "$work/$session.end")
  [ "$end" = "$1" ] || fail "ended with '$end', expected '$1'"
}
expect_stderr() {
  local seen
  seen=$(cat "$work/$session.err")
  [ "$seen" = "$1" ] || fail "standard error '$seen', expected '$1'"
}

# The terminal as it was before the program: the normal screen (blank, as
# the program's messages went to a file), the cursor shown, no keypad mode.
blank_pane() { ! pane | grep -q '[^ ]'; }
expect_terminal_modes_restored() {
  pane_is '#{alternate_on}' 0 || fail "alternate screen left on"
  pane_is '#{cursor_flag}' 1 || fail "cursor left hidden"
  pane_is '#{keypad_cursor_flag}' 0 || fail "keypad mode left on"
}
expect_terminal_restored() {
  expect_terminal_modes_restored
  blank_pane || fail "the program's screen is still shown"
}

kill_session() {
  [ -z "$session" ] || tmux_ kill-session -t "=$session" 2>/dev/null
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
