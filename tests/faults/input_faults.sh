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
font_message() {
  echo "kelvanor: cannot read the console font $1: $2; install the Debian" \
    "package console-setup-linux"
}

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

run_parallel font_case "${font_cases[@]}"
run_parallel script_case "${script_cases[@]}"
run_parallel keyboard_case "${keyboard_cases[@]}"
run_parallel pipe_case "a pipe that ends in the middle of a reply"
finish_cases "input faults"
