#!/bin/bash
# A stop signal at every screen of the program on the terminal front end:
# the program ends with 128 + the signal's number, having restored the
# terminal, and is never killed by a signal itself. Every other signal whose
# default ends a process does the same at a few screens; the fatal ones
# (SIGSEGV and its kind) kill it, the terminal restored first; the
# real-time signals end it as the stop signals do. With output
# stopped by Ctrl-S a stop signal still ends it at once. Closing the
# terminal (a real hang-up) ends it by that SIGHUP or by the end of its
# input.
# Usage: signal_faults.sh PATH_TO_KELVANOR PATH_TO_EXIT_RECORDER
readonly binary=$1 recorder=$2
# shellcheck source-path=SCRIPTDIR source=fault_harness.sh
source "$(dirname "$0")/fault_harness.sh"

shipped=$(make_tree shipped)
no_data=$(make_tree no-data)
rm -rf "$no_data/share/kelvanor"

# The way to each screen, from the start of the program; each step waits
# for the screen that its keys bring.
to_title() { step "25:Press <ENTER> to continue."; }
to_menu() { to_title && step "17:Selection is" Enter; }
to_selection_error() { to_menu && step "12:You must select 1 to 4" 5 Enter; }
to_cutoff() { to_menu && step "5:FIRST ORDER HPF" 1 Enter; }
to_typed_cutoff() { to_cutoff && step "7,53:12" 1 2; }
to_retry() { to_cutoff && step "8:Press <ENTER> to try again." 0 Enter; }
to_tolerance() { to_cutoff && step "10:Resistor tolerance" 1000 Enter; }
to_results() {
  to_tolerance && step "*:Press <ENTER> to return to the MAIN MENU" 5 Enter
}
to_fatal_report() {
  to_tolerance && step "*:Hit any key to return to system" 5 Enter
}
to_size_notice() { step "*:kelvanor needs a terminal of at least 80 x 25"; }
to_response() { to_results && step "*:HIGH-PASS FILTER RESPONSE" F2; }
to_best_fit() { to_results && step "*:BEST-FIT PARTS - F3: CLASSIC" F3; }

readonly fatal_report="kelvanor: Path not found in module KELVANOR at address 5RESARY.DAT"

# Screen | terminal size | installation | the way there | standard error
readonly screens=(
  "title|80 30|$shipped|to_title|"
  "main menu|80 30|$shipped|to_menu|"
  "selection error|80 30|$shipped|to_selection_error|"
  "cutoff prompt|80 30|$shipped|to_cutoff|"
  "cutoff half typed|80 30|$shipped|to_typed_cutoff|"
  "retry prompt|80 30|$shipped|to_retry|"
  "tolerance prompt|80 30|$shipped|to_tolerance|"
  "schematic and results|80 30|$shipped|to_results|"
  "fatal report wait|80 30|$no_data|to_fatal_report|$fatal_report"
  "size notice|60 20|$shipped|to_size_notice|"
  "response (F2)|80 30|$shipped|to_response|"
  "best-fit parts (F3)|80 30|$shipped|to_best_fit|"
)
readonly signals=(TERM:143 HUP:129 INT:130 QUIT:131)

signal_case() {
  local size tree way errors signal status
  IFS='|' read -r _ size tree way errors signal status <<<"$1"
  # shellcheck disable=SC2086 # the size is two words
  start "c$case_id" $size "$tree"
  $way || return
  kill "-$signal" "$(cat "$work/$session.pid")"
  expect_end "exit $status" || return
  expect_stderr "$errors"
  expect_terminal_restored
}

# The terminal itself goes away: closing the pane hangs up the program's
# terminal. The kernel sends SIGHUP to the pane's shell, and to the program
# only when that shell ends before the hang-up is through, so the program
# either finds its input gone (the end of input, or the fatal report's own
# status when the report was waiting for its key) or ends by the SIGHUP.
readonly input_ended="kelvanor: the keyboard input has ended"
hang_up_case() {
  local size tree way errors input_end
  IFS='|' read -r _ size tree way errors <<<"$1"
  # shellcheck disable=SC2086
  start "c$case_id" $size "$tree"
  $way || return
  kill_session
  wait_until "the program ends" ended || return
  # The status that the lost input gives on this screen.
  if [ -n "$errors" ]; then input_end="exit 1"; else input_end="exit 3"; fi
  case "$(cat "$work/$session.end")" in
    "exit 129") expect_stderr "$errors" ;;
    "$input_end") expect_stderr "${errors:-$input_ended}" ;;
    *) fail "ended with '$(cat "$work/$session.end")'" ;;
  esac
}

# The rest of the signals whose default ends a process, at the screens of
# each kind of wait: text, a reply half typed, graphics, the size notice and
# the fatal report.
readonly other_stop_signals=(PIPE USR1 USR2 ALRM VTALRM PROF XCPU XFSZ IO PWR
  STKFLT)
readonly fatal_signals=(SEGV BUS FPE ILL ABRT SYS TRAP)
readonly few_screens=("${screens[1]}" "${screens[4]}" "${screens[7]}"
  "${screens[9]}" "${screens[8]}")

# A fatal signal kills the program as it would have without a handler (a
# core dumped or not, as the system is set up), after the terminal was put
# back; the fatal report's text is not written.
fatal_case() {
  local size tree way signal end
  IFS='|' read -r _ size tree way _ signal <<<"$1"
  # shellcheck disable=SC2086 # the size is two words
  start "c$case_id" $size "$tree"
  $way || return
  kill "-$signal" "$(cat "$work/$session.pid")"
  wait_until "the program ends" ended || return
  end=$(cat "$work/$session.end")
  [ "${end% core}" = "signal $(kill -l "$signal")" ] ||
    fail "ended with '$end', expected signal $signal"
  expect_stderr ""
  expect_terminal_restored
}

# Ctrl-S stops the terminal's output; a key then makes the program write
# its echo, and that write waits. A stop signal still ends the program, in
# order, within a second (2 s allowed for a loaded machine), with the
# terminal restored. Ctrl-C typed there is the same as SIGINT.
readonly paused_bound_ms=2000
paused_case() {
  local size tree way key signal status started elapsed
  IFS='|' read -r _ size tree way key signal status <<<"$1"
  # shellcheck disable=SC2086
  start "c$case_id" $size "$tree"
  $way || return
  tmux_ send-keys -t "$session" C-s
  tmux_ send-keys -t "$session" -- "$key"
  wait_until "the echo's write waits" writing_waits || return
  started=$(date +%s%N)
  if [ "$signal" = C-c ]; then
    tmux_ send-keys -t "$session" C-c
  else
    kill "-$signal" "$(cat "$work/$session.pid")"
  fi
  expect_end "exit $status" || return
  elapsed=$((($(date +%s%N) - started) / 1000000))
  [ "$elapsed" -le "$paused_bound_ms" ] ||
    fail "ended $elapsed ms after the signal"
  expect_stderr ""
  expect_terminal_restored
}
# The program sleeps in the terminal's write.
writing_waits() {
  grep -q '^State:.*S (sleeping)' "/proc/$(cat "$work/$session.pid")/status" &&
    grep -qE 'n_tty_write|wait_woken' "/proc/$(cat "$work/$session.pid")/wchan"
}

signal_cases=()
for entry in "${screens[@]}"; do
  for signal_status in "${signals[@]}"; do
    signal_cases+=("$entry|${signal_status%:*}|${signal_status#*:}")
  done
done
for entry in "${few_screens[@]}"; do
  for signal in "${other_stop_signals[@]}"; do
    signal_cases+=("$entry|$signal|$((128 + $(kill -l "$signal")))")
  done
done
# The real-time signals: every one at the main menu, the lowest and the
# highest at the other screens of each kind.
readonly lowest_realtime=$(kill -l RTMIN) highest_realtime=$(kill -l RTMAX)
for signal in $(seq "$lowest_realtime" "$highest_realtime"); do
  signal_cases+=("${few_screens[0]}|$signal|$((128 + signal))")
done
for entry in "${few_screens[@]:1}"; do
  for signal in "$lowest_realtime" "$highest_realtime"; do
    signal_cases+=("$entry|$signal|$((128 + signal))")
  done
done
fatal_cases=()
for entry in "${few_screens[@]}"; do
  for signal in "${fatal_signals[@]}"; do fatal_cases+=("$entry|$signal"); done
done
# Screen | terminal size | installation | the way there | the key typed
# into the paused output | the signal | status.
readonly paused_cases=(
  "main menu|80 30|$shipped|to_menu|1|TERM|143"
  "main menu|80 30|$shipped|to_menu|1|USR1|138"
  "main menu|80 30|$shipped|to_menu|1|C-c|130"
  "schematic and results|80 30|$shipped|to_results|x|TERM|143"
  "schematic and results|80 30|$shipped|to_results|x|HUP|129"
)
run_parallel signal_case "${signal_cases[@]}"
run_parallel fatal_case "${fatal_cases[@]}"
run_parallel paused_case "${paused_cases[@]}"
run_parallel hang_up_case "${screens[@]}"

finish_cases "stop signals"
