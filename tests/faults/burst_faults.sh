#!/bin/bash
# Bursts of input on the terminal front end: 1 MiB pasted at a prompt is
# taken whole in bounded time (the screen is drawn once per batch of waiting
# keys, not once a key), and Ctrl-C typed right after it ends the program at
# once, the terminal restored.
# Usage: burst_faults.sh PATH_TO_KELVANOR PATH_TO_EXIT_RECORDER
readonly binary=$1 recorder=$2
# shellcheck source-path=SCRIPTDIR source=fault_harness.sh
source "$(dirname "$0")/fault_harness.sh"

shipped=$(make_tree shipped)
head -c $((1024 * 1024)) /dev/zero | tr '\0' 7 >"$work/paste"

to_title() { step "25:Press <ENTER> to continue."; }
to_menu() { to_title && step "17:Selection is" Enter; }
to_cutoff() { to_menu && step "5:FIRST ORDER HPF" 1 Enter; }
to_results() {
  to_cutoff && step "10:Resistor tolerance" 1000 Enter &&
    step "*:Press <ENTER> to return to the MAIN MENU" 5 Enter
}

# Generous, for four pastes at once on two cores in the sanitizer build:
# the program takes 1 MiB in about 4 s on its own (tmux's share included);
# each key once cost it a whole redraw (98 s at the main menu).
readonly paste_bound_s=100

# paste: the paste, then Enter.
paste() {
  tmux_ load-buffer -b "p$case_id" "$work/paste"
  tmux_ paste-buffer -d -b "p$case_id" -t "$session"
  tmux_ send-keys -t "$session" Enter
}

# The prompt | the way there | what the paste and Enter bring.
readonly paste_cases=(
  "main menu|to_menu|12:You must select 1 to 4 from the MAIN MENU."
  "cutoff prompt|to_cutoff|*:Cutoff frequency is beyond design range."
  "results screen|to_results|17:Selection is"
)
paste_case() {
  local way after started elapsed
  IFS='|' read -r _ way after <<<"$1"
  start "c$case_id" 80 30 "$shipped"
  $way || return
  started=$(date +%s)
  paste
  for _ in $(seq $((paste_bound_s * 10))); do
    shows "${after%%:*}" "${after#*:}" && break
    sleep 0.1
  done
  elapsed=$(($(date +%s) - started))
  shows "${after%%:*}" "${after#*:}" ||
    { fail "the paste was not taken within $paste_bound_s s" && return; }
  echo "taken in about $elapsed s"
  tmux_ send-keys -t "$session" C-c
  expect_end "exit 130" || return
  expect_terminal_restored
}

# Ctrl-C typed right behind the paste: the program reads the paste to its
# end and stops there, at once.
interrupt_case() {
  start "c$case_id" 80 30 "$shipped"
  to_menu || return
  tmux_ load-buffer -b "p$case_id" "$work/paste"
  tmux_ paste-buffer -d -b "p$case_id" -t "$session"
  tmux_ send-keys -t "$session" C-c
  for _ in $(seq $((paste_bound_s * 10))); do
    ended && break
    sleep 0.1
  done
  expect_end "exit 130" || return
  expect_stderr ""
  expect_terminal_restored
}

run_parallel paste_case "${paste_cases[@]}"
run_parallel interrupt_case "Ctrl-C behind a paste at the main menu"
finish_cases "bursts of input"
