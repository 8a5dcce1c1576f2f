# shellcheck shell=bash
# Sourced by the tests that run the real program in tmux as a user would: a
# private tmux server, bounded polling of the screen, and reading it back.
# The sourcing script's start function runs each program in the tmux session
# named by `session`, writes the program's process id to $work/$session.pid
# and, once it has ended, how it ended to $work/$session.end.
set -u

if ! command -v tmux >/dev/null; then
  echo "tmux is not installed"
  exit 77
fi

work=$(mktemp -d)
readonly work
socket="kelvanor-$(basename "$0" .sh)-$$-$RANDOM"
readonly socket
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
  # The shells of the panes note how their programs ended as they die, so
  # the folder can gain a file while it is removed.
  rm -rf "$work" 2>/dev/null || { sleep 0.2 && rm -rf "$work"; }
}
trap cleanup EXIT

# A failure names the session and shows its screen, how its program ended
# and what it wrote to standard error, where these are known.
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

# finish SUMMARY: the test's outcome, SUMMARY when every check passed.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1"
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

pane() { tmux_ capture-pane -p -t "$session"; }
pane_is() { [ "$(tmux_ display -p -t "$session" "$1")" = "$2" ]; }

# Rows and columns name cells of the program's screen, which stands centred
# in a larger pane: a row number is one of the text screen (1 to 25), gN a
# row of the graphics screen (1 to 30, one cell to each of its cells).
pane_row() {
  local row=$1 screen_rows=25 height
  if [[ $row == g* ]]; then
    row=${row#g}
    screen_rows=30
  fi
  height=$(tmux_ display -p -t "$session" '#{pane_height}')
  echo $((row + (height > screen_rows ? (height - screen_rows) / 2 : 0)))
}
pane_column() {
  local width
  width=$(tmux_ display -p -t "$session" '#{pane_width}')
  echo $(($1 + (width > 80 ? (width - 80) / 2 : 0)))
}

# on WHERE TEXT: TEXT stands on row WHERE, or anywhere on the screen for
# "*", where runs of blanks and line breaks count as one blank, so that a
# notice broken over lines reads as one text.
on() {
  if [ "$1" = "*" ]; then
    pane | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$2"
  else
    pane | sed -n "$(pane_row "$1")p" | grep -qF -- "$2"
  fi
}
# at ROW COLUMN TEXT: TEXT stands exactly from that cell (capture-pane
# drops the blanks at the end of a row, so they are put back).
at() {
  local line
  line="$(pane | sed -n "$(pane_row "$1")p")$(printf '%*s' 400 '')"
  [ "${line:$(($(pane_column "$2") - 1)):${#3}}" = "$3" ]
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

# expect_end END: the program ends, and how, as its start function wrote it.
ended() { [ -s "$work/$session.end" ]; }
expect_end() {
  wait_until "the program ends (expected $1)" ended || return 1
  local end
  end=$(cat "$work/$session.end")
  [ "$end" = "$1" ] || fail "ended with '$end', expected '$1'"
}

# The terminal as it was before the program: the normal screen, blank where
# the program wrote nothing else to it, the cursor shown, no keypad mode, and
# the modes of the terminal's driver (`stty -g`) those that the start
# function kept in $work/$session.stty, where it kept them.
blank_pane() { ! pane | grep -q '[^ ]'; }
expect_terminal_modes_restored() {
  pane_is '#{alternate_on}' 0 || fail "alternate screen left on"
  pane_is '#{cursor_flag}' 1 || fail "cursor left hidden"
  pane_is '#{keypad_cursor_flag}' 0 || fail "keypad mode left on"
  local before="$work/$session.stty" now
  [ -s "$before" ] || return 0
  now=$(stty -F "$(tmux_ display -p -t "$session" '#{pane_tty}')" -g)
  [ "$now" = "$(cat "$before")" ] ||
    fail "terminal modes '$now', before the program '$(cat "$before")'"
}
expect_terminal_restored() {
  expect_terminal_modes_restored
  blank_pane || fail "the program's screen is still shown"
}

kill_session() {
  [ -z "$session" ] || tmux_ kill-session -t "=$session" 2>/dev/null
}
