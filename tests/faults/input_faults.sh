#!/bin/bash
# The program's inputs failing: the console font missing or cut short, and
# the keyboard input ending in the middle of a reply, headless (the key
# script ends) and on the terminal (the keyboard's terminal closes, or the
# keyboard is a pipe that ends). Each ends with its one line on standard
# error and its documented status, in bounded time, with the terminal as it
# was.
# Usage: input_faults.sh PATH_TO_KELVANOR PATH_TO_EXIT_RECORDER
readonly binary=$1 recorder=$2
# shellcheck source-path=SCRIPTDIR source=fault_harness.sh
source "$(dirname "$0")/fault_harness.sh"

shipped=$(make_tree shipped)
no_data=$(make_tree no-data)
rm -rf "$no_data/share/kelvanor"
readonly font=/usr/share/consolefonts/FullGreek-VGA16.psf.gz
readonly input_ended="kelvanor: the keyboard input has ended"
readonly fatal_report="kelvanor: Path not found in module KELVANOR at address 5RESARY.DAT"

# run_headless NAME TREE OPTION...: the program of TREE without a screen,
# killed after 10 seconds should it hang; "exit N" or "signal N" in NAME.end.
run_headless() {
  session=
  local name=$1 tree=$2
  shift 2
  timeout -s KILL 10 "$recorder" "$work/$name.pid" "$work/$name.end" \
    "$tree/bin/kelvanor" "$@" >/dev/null 2>"$work/$name.err"
  session=$name
}

# --- The console font ------------------------------------------------------

zcat "$font" >"$work/font.psf"
# The PSF1 font holds a 4-byte header, 512 glyphs of 16 bytes, then its
# Unicode table.
if [ "$(head -c 3 "$work/font.psf" | od -An -tx1 | tr -d ' ')" != 360403 ] ||
  [ "$(stat -c %s "$work/font.psf")" -le 8196 ]; then
  fail "$font is not the PSF1 font of 512 glyphs these cuts assume"
fi
cut_copy() { head -c "$2" "$1" >"$work/$3"; }
cut_copy "$font" 0 empty.gz
cut_copy "$font" 10 gzip-header.gz
cut_copy "$font" 2000 gzip-half.gz
cut_copy "$font" $(($(stat -c %s "$font") - 8)) gzip-no-trailer.gz
cut_copy "$work/font.psf" 3 psf-header.psf
cut_copy "$work/font.psf" 3000 psf-glyphs.psf
cut_copy "$work/font.psf" 8300 psf-table.psf

# Font file | why it cannot be read.
readonly font_cases=(
  "$work/missing.psf.gz|No such file or directory"
  "$work|Is a directory"
  "$work/empty.gz|it is not a PSF font"
  "$work/gzip-header.gz|the compressed file is cut short"
  "$work/gzip-half.gz|the compressed file is cut short"
  "$work/gzip-no-trailer.gz|the compressed file is cut short"
  "$work/psf-header.psf|the file is cut short"
  "$work/psf-glyphs.psf|its glyphs are cut short"
  "$work/psf-table.psf|its Unicode table is cut short"
)
# A font the user chose is theirs to mend: no package is named.
font_message() { echo "kelvanor: cannot read the console font $1: $2"; }

# Without a screen, and on the terminal, where the message comes before the
# terminal is taken over: the terminal is left as it was.
font_case() {
  local path reason
  IFS='|' read -r path reason <<<"$1"
  : >"$work/keys-c$case_id"
  run_headless "c$case_id-headless" "$shipped" --keys "$work/keys-c$case_id" \
    --font "$path"
  expect_end "exit 1" && expect_stderr "$(font_message "$path" "$reason")"
  start "c$case_id" 80 25 "$shipped" --font "$path"
  expect_end "exit 1" || return
  expect_stderr "$(font_message "$path" "$reason")"
  expect_terminal_restored
}

# --- The key script ends -----------------------------------------------------

# The place | the keys of the script (printf's \n is Enter) | installation |
# status | standard error.
readonly script_cases=(
  "title, nothing typed||$shipped|3|$input_ended"
  "title, half typed|ab|$shipped|3|$input_ended"
  "main menu, half typed|\n1|$shipped|3|$input_ended"
  "renewed menu prompt, half typed|\n1,2\n4|$shipped|3|$input_ended"
  "selection error, half typed|\n5\n7|$shipped|3|$input_ended"
  "cutoff, half typed|\n1\n10|$shipped|3|$input_ended"
  "retry prompt, half typed|\n1\n0\nx|$shipped|3|$input_ended"
  "tolerance, half typed|\n1\n1000\n5|$shipped|3|$input_ended"
  "results, half typed|\n1\n1000\n5\nx|$shipped|3|$input_ended"
  "fatal report, no key left|\n1\n1000\n5\n|$no_data|1|$fatal_report"
  "a key name cut off|\n1{Ent|$shipped|2|kelvanor: unknown key name in KEYS"
)

script_case() {
  local keys tree status errors
  IFS='|' read -r _ keys tree status errors <<<"$1"
  local script="$work/keys-c$case_id"
  printf '%b' "$keys" >"$script"
  run_headless "c$case_id" "$tree" --keys "$script"
  expect_end "exit $status" && expect_stderr "${errors//KEYS/$script}"
}

# --- The key script is no script, or too large -------------------------

head -c $((4 * 1024 * 1024 + 1)) /dev/zero | tr '\0' 7 >"$work/large.keys"
readonly larger="is larger than 4 MiB"
# What --keys names | status | standard error.
readonly script_file_cases=(
  "$work|2|kelvanor: cannot read key script $work: Is a directory"
  "$work/missing.keys|2|kelvanor: cannot read key script $work/missing.keys: No such file or directory"
  "/dev/zero|2|kelvanor: the key script /dev/zero $larger"
  "$work/large.keys|2|kelvanor: the key script $work/large.keys $larger"
)
script_file_case() {
  local path status errors
  IFS='|' read -r path status errors <<<"$1"
  run_headless "c$case_id" "$shipped" --keys "$path"
  expect_end "exit $status" && expect_stderr "$errors"
}

# --- Signals and memory of a long key script ---------------------------

# Whole first-order passes, over and over: a script that runs for a minute.
passes_script() {
  local bytes=$1
  { printf '\n' && yes '1
1000
5
' | head -c "$bytes"; } >"$2"
}
passes_script $((1024 * 1024)) "$work/passes-1.keys"
passes_script $((4 * 1024 * 1024 - 16)) "$work/passes-4.keys"

# start_headless NAME SCRIPT: the program without a screen, in the
# background, until its process id is known.
start_headless() {
  session=$1
  "$recorder" "$work/$1.pid" "$work/$1.end" "$shipped/bin/kelvanor" \
    --keys "$2" >/dev/null 2>"$work/$1.err" &
  wait_until "the program starts" test -s "$work/$1.pid"
}
peak_kib() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status"; }

# A stop signal ends the run at once, as in every front end, with no message.
readonly headless_bound_ms=2000
headless_signal_case() {
  local signal=${1%:*} status=${1#*:} started elapsed
  start_headless "c$case_id" "$work/passes-4.keys" || return
  sleep 0.5
  ended && { fail "the script ran out before the signal" && return; }
  started=$(date +%s%N)
  kill "-$signal" "$(cat "$work/$session.pid")"
  expect_end "exit $status" || return
  elapsed=$((($(date +%s%N) - started) / 1000000))
  [ "$elapsed" -le "$headless_bound_ms" ] ||
    fail "ended $elapsed ms after the signal"
  expect_stderr ""
}

# The script costs memory in proportion to its size: 3 MiB more script, at
# most 6 MiB more peak memory (2 bytes a byte; each key once cost 56).
memory_case() {
  local small large small_peak large_peak
  start_headless "c$case_id-1" "$work/passes-1.keys" || return
  small=$(cat "$work/$session.pid")
  start_headless "c$case_id-4" "$work/passes-4.keys" || return
  large=$(cat "$work/$session.pid")
  sleep 0.5
  small_peak=$(peak_kib "$small") large_peak=$(peak_kib "$large")
  kill -TERM "$small" "$large"
  [ -n "$small_peak" ] && [ -n "$large_peak" ] ||
    { fail "a run ended before its memory was read" && return; }
  [ $((large_peak - small_peak)) -le $((6 * 1024)) ] ||
    fail "peak memory $small_peak KiB for 1 MiB of keys, $large_peak KiB for 4 MiB"
  wait_until "both runs end" test -s "$work/c$case_id-1.end"
  expect_end "exit 143"
}

# --- The keyboard's terminal closes ---------------------------------------

# The program reads its keys from the terminal of a second session, set raw
# as the program's own would be, so that a half-typed reply reaches it;
# then that session is closed. No SIGHUP reaches the program: it is not in
# that terminal's session.
to_title() { step "25:Press <ENTER> to continue."; }
to_menu() { to_title && typed "17:Selection is" Enter; }
to_cutoff() { to_menu && typed "5:FIRST ORDER HPF" 1 Enter; }
to_tolerance() { to_cutoff && typed "10:Resistor tolerance" 1000 Enter; }
to_results() { to_tolerance && typed "*:NE531N" 5 Enter; }
to_fatal_report() {
  to_tolerance && typed "*:Hit any key to return to system" 5 Enter
}
# typed "WHERE:TEXT" KEY...: as `step`, with the keys typed on the keyboard.
typed() {
  local screen=$session
  session=$keys_session
  tmux_ send-keys -t "$session" -- "${@:2}"
  session=$screen
  wait_until "'${1#*:}' at ${1%%:*} after the keys ${*:2}" \
    shows "${1%%:*}" "${1#*:}"
}

# The way there | what is typed before the close | where it then shows |
# installation | status | standard error.
readonly keyboard_cases=(
  "to_title|ab|25,55:ab|$shipped|3|$input_ended"
  "to_menu|1|17,46:1|$shipped|3|$input_ended"
  "to_cutoff|10|7,53:10|$shipped|3|$input_ended"
  "to_tolerance|5|10,54:5|$shipped|3|$input_ended"
  "to_results|x|g30,61:x|$shipped|3|$input_ended"
  "to_fatal_report|||$no_data|1|$fatal_report"
)

keyboard_is_raw() { stty -F "$keyboard" 2>/dev/null | grep -q -- -icanon; }
keyboard_case() {
  local way text where tree status errors
  IFS='|' read -r way text where tree status errors <<<"$1"
  keys_session="k$case_id"
  tmux_ new-session -d -s "$keys_session" -x 80 -y 25 "stty raw -echo; sleep 600"
  keyboard=$(tmux_ display -p -t "=$keys_session:" '#{pane_tty}')
  wait_until "the keyboard's terminal is raw" keyboard_is_raw || return
  start "c$case_id" 80 30 "$tree"
  keyboard=
  $way || return
  [ -z "$text" ] || typed "$where" "$text" || return
  tmux_ kill-session -t "=$keys_session"
  expect_end "exit $status" || return
  expect_stderr "$errors"
  expect_terminal_restored
}

# --- The keyboard is a pipe that ends --------------------------------------

# Without a terminal for its keys the front end reads none: the half reply
# in the pipe is never taken, the end of input comes at once, and the
# terminal of the screen is never taken over.
pipe_case() {
  mkfifo "$work/keys-c$case_id.fifo"
  # Bounded, should the program never open its end.
  timeout 10 sh -c 'printf "\n1\n10" >"$1"' - "$work/keys-c$case_id.fifo" &
  keyboard="$work/keys-c$case_id.fifo"
  start "c$case_id" 80 25 "$shipped"
  keyboard=
  expect_end "exit 3" || return
  expect_stderr "$input_ended"
  expect_terminal_restored
}

# --- A terminal that cannot show the program -----------------------------

# Refused before the terminal is touched: one line, status 1, the terminal
# as it was and nothing written to the program's standard output.
tic -o "$work/terminfo" - <<'EOF' || fail "tic cannot compile a description"
glass|a terminal that cannot move its cursor,
	cols#80, lines#24, bel=^G, cr=\r, ind=\n,
EOF
readonly use_window="or use --window"
# What is changed | env(1) arguments | standard output | standard error.
readonly refusal_cases=(
  "output to a file||$work/output|kelvanor: standard output is not a terminal; run kelvanor in a terminal, or use --window, or --keys FILE to run without a screen"
  "TERM=dumb|TERM=dumb||kelvanor: the terminal type 'dumb' cannot move the cursor, which a full-screen program needs; use a terminal emulator such as xterm, or --window"
  "no cursor addressing|TERMINFO=$work/terminfo TERM=glass||kelvanor: the terminal type 'glass' cannot move the cursor, which a full-screen program needs; use a terminal emulator such as xterm, or --window"
  "TERM unset|-u TERM||kelvanor: TERM is not set; set it to the terminal's type (for example TERM=xterm-256color), $use_window"
  "TERM unknown|TERM=no-such-terminal||kelvanor: the terminal type 'no-such-terminal' is not in the terminal database; set TERM to the terminal's type, install its description (Debian package ncurses-term), $use_window"
)
refusal_case() {
  local variables errors
  IFS='|' read -r _ variables output errors <<<"$1"
  # shellcheck disable=SC2206 # the variables are words for env
  environment=($variables)
  start "c$case_id" 80 25 "$shipped"
  environment=() output=
  expect_end "exit 1" || return
  expect_stderr "$errors"
  expect_terminal_restored
  [ ! -s "$work/output" ] || fail "the program wrote to its standard output"
}

# --- NO_COLOR ---------------------------------------------------------------

# NO_COLOR set and not empty (no-color.org): the title screen in the form of
# a terminal without colours (bold and reverse video, no colour at all);
# empty, it counts as unset.
colour_numbers() {
  tmux_ capture-pane -e -p -t "$session" | grep -oE $'\e\\[[0-9;]*m' |
    tr -d $'\e[m' | tr ';' '\n' | grep -xE '3[0-8]|4[0-8]|9[0-7]|10[0-7]'
}
# NO_COLOR's value | colours shown (yes or no).
readonly no_color_cases=("1|no" "yes|no" "|yes")
no_color_case() {
  local value shown
  IFS='|' read -r value shown <<<"$1"
  environment=("NO_COLOR=$value")
  start "c$case_id" 80 25 "$shipped"
  environment=()
  to_title || return
  if [ "$shown" = yes ]; then
    colour_numbers >/dev/null || fail "no colours with NO_COLOR='$value'"
  else
    ! colour_numbers >/dev/null || fail "colours with NO_COLOR='$value'"
    tmux_ capture-pane -e -p -t "$session" | grep -qF $'\e[1;7m' ||
      fail "the title bar is not in bold reverse video"
  fi
}

run_parallel font_case "${font_cases[@]}"
run_parallel no_color_case "${no_color_cases[@]}"
run_parallel refusal_case "${refusal_cases[@]}"
run_parallel script_case "${script_cases[@]}"
run_parallel script_file_case "${script_file_cases[@]}"
run_parallel headless_signal_case TERM:143 INT:130 HUP:129 USR1:138 PIPE:141
run_parallel memory_case "peak memory of a 1 MiB and a 4 MiB script"
run_parallel keyboard_case "${keyboard_cases[@]}"
run_parallel pipe_case "a pipe that ends in the middle of a reply"
finish_cases "input faults"
