#!/bin/bash
# Every kind of wrong reply at every prompt of the program, typed into the
# terminal front end in tmux: the console's "Redo from start", the parameter
# screen's messages, or the documented reading of the reply; then the
# program goes on from there, back to the main menu and out with status 0.
# Usage: reply_faults.sh PATH_TO_KELVANOR PATH_TO_EXIT_RECORDER
readonly binary=$1 recorder=$2
# shellcheck source-path=SCRIPTDIR source=fault_harness.sh
source "$(dirname "$0")/fault_harness.sh"

shipped=$(make_tree shipped)

# What shows that a screen is up.
declare -A marker=(
  [menu]="17:Selection is"
  [selection_error]="12:You must select 1 to 4 from the MAIN MENU."
  [cutoff]="7:The cutoff frequency (in hertz)="
  [retry]="8:Press <ENTER> to try again."
  [tolerance]="10:Resistor tolerance (1, 5, or 10)="
  [results]="*:NE531N"
)

# The way to each prompt from the start of the program.
to_title() { step "25:Press <ENTER> to continue."; }
to_menu() { to_title && step "${marker[menu]}" Enter; }
to_selection_error() { to_menu && step "${marker[selection_error]}" 5 Enter; }
to_cutoff() { to_menu && step "5:FIRST ORDER HPF" 1 Enter; }
to_retry() { to_cutoff && step "${marker[retry]}" 0 Enter; }
to_tolerance() { to_cutoff && step "${marker[tolerance]}" 1000 Enter; }
to_results() { to_tolerance && step "${marker[results]}" 5 Enter; }

# The way from each screen back to the main menu.
home_from_menu() { :; }
home_from_selection_error() { step "${marker[menu]}" Enter; }
home_from_cutoff() { step "${marker[menu]}" M Enter; }
home_from_retry() { step "${marker[cutoff]}" Enter && home_from_cutoff; }
home_from_tolerance() { step "${marker[menu]}" M Enter; }
home_from_results() { step "${marker[menu]}" Enter; }

long_text=$(printf 'x%.0s' {1..300})
long_number=$(printf '1%.0s' {1..300})
# Keys that type no character: function and cursor keys the line input does
# not use, a control character, and a character outside code page 437.
readonly no_characters="F1 F12 Up Down PageUp PageDown IC Tab C-a €"
# F2 types nothing either, everywhere but on the results screen.
readonly typing_nothing="$no_characters F2"
readonly redo="Redo from start"

# Prompt | keys typed (tmux key names, or text) | the reaction (see `step`) |
# keys then | the screen that follows them ("end" for the quit; "SCREEN@
# WHERE:TEXT" waits for TEXT rather than the screen's marker) | a further
# check of the reaction's screen. A reaction that is itself a screen has no
# keys after it.
readonly cases=(
  "title|1,2 Enter|23:$redo|Enter|menu"
  'title|"1"2 Enter|23:'"$redo"'|Enter|menu'
  "title|$long_text Enter|${marker[menu]}||menu"
  "title|$typing_nothing Enter|${marker[menu]}||menu"

  "menu|1,2 Enter|19:$redo|5 Enter|selection_error"
  'menu|"4"x Enter|19:'"$redo"'|4 Enter|end'
  "menu|Enter|${marker[selection_error]}||selection_error"
  "menu|Space Space Enter|${marker[selection_error]}||selection_error"
  "menu|0 Enter|${marker[selection_error]}||selection_error"
  "menu|5 Enter|${marker[selection_error]}||selection_error"
  "menu|1.5 Enter|${marker[selection_error]}||selection_error"
  "menu|-1 Enter|${marker[selection_error]}||selection_error"
  "menu|abc Enter|${marker[selection_error]}||selection_error"
  "menu|1e400 Enter|${marker[selection_error]}||selection_error"
  "menu|&HZZ Enter|${marker[selection_error]}||selection_error"
  "menu|é4 Enter|${marker[selection_error]}||selection_error"
  "menu|$long_number Enter|${marker[selection_error]}||selection_error"
  "menu|$typing_nothing 4 Enter|end||end"

  "selection_error|abc Enter|16:$redo|Enter|menu|17:Press <ENTER> to return"
  "selection_error|7x Enter|16:$redo|Enter|menu"
  "selection_error|1,2 Enter|16:$redo|Enter|menu"
  'selection_error|"7"x Enter|16:'"$redo"'|Enter|menu'
  "selection_error|- Enter|16:$redo|Enter|menu"
  "selection_error|$long_text Enter|16:$redo|-3.5 Enter|menu"
  "selection_error|1e400 Enter|${marker[menu]}||menu"
  "selection_error|$typing_nothing Enter|${marker[menu]}||menu"

  "cutoff|-5 Enter|7:Cutoff frequency must be a positive value.|Enter|cutoff|8:Press <ENTER> to try again."
  "cutoff|-1e400 Enter|7:Cutoff frequency must be a positive value.|Enter|cutoff"
  "cutoff|0 Enter|7:Cutoff frequency must be greater then 0.|Enter|cutoff"
  "cutoff|Enter|7:Cutoff frequency must be greater then 0.|Enter|cutoff"
  "cutoff|abc Enter|7:Cutoff frequency must be greater then 0.|Enter|cutoff"
  "cutoff|1e-50 Enter|7:Cutoff frequency must be greater then 0.|Enter|cutoff"
  "cutoff|4e7 Enter|7:Cutoff frequency is beyond design range.|Enter|cutoff"
  "cutoff|36000003 Enter|7:Cutoff frequency is beyond design range.|Enter|cutoff"
  "cutoff|1e400 Enter|7:Cutoff frequency is beyond design range.|Enter|cutoff"
  "cutoff|$long_number Enter|7:Cutoff frequency is beyond design range.|Enter|cutoff"
  "cutoff|1,2 Enter|9:$redo|1000 Enter|tolerance"
  'cutoff|"1"2 Enter|9:'"$redo"'|1000 Enter|tolerance'
  "cutoff|$typing_nothing 1000 Enter|${marker[tolerance]}||tolerance|7,53:1000 "
  "cutoff|10,2 BSpace BSpace 00 Enter|${marker[tolerance]}||tolerance|7,53:1000 "

  "retry|M Enter|${marker[cutoff]}||cutoff"
  "retry|abc Enter|${marker[cutoff]}||cutoff"
  "retry|1,2 Enter|10:$redo|Enter|cutoff|11: Press <ENTER> to try again."
  'retry|"x"y Enter|10:'"$redo"'|Enter|cutoff'
  "retry|$long_text Enter|${marker[cutoff]}||cutoff"
  "retry|$typing_nothing Enter|${marker[cutoff]}||cutoff"

  # Any tolerance but 5 or 10 rounds in the 1 % series (R1 1.74 K); 5 in
  # the 5 % series (1.8 K).
  "tolerance|1,2 Enter|12:$redo|5 Enter|results@g19:1.8 KΩ"
  'tolerance|"5"x Enter|12:'"$redo"'|5 Enter|results@g19:1.8 KΩ'
  "tolerance|Enter|g19:1.74 KΩ||results"
  "tolerance|abc Enter|g19:1.74 KΩ||results"
  "tolerance|-5 Enter|g19:1.74 KΩ||results"
  "tolerance|7 Enter|g19:1.74 KΩ||results"
  "tolerance|10.5 Enter|g19:1.74 KΩ||results"
  "tolerance|1e400 Enter|g19:1.74 KΩ||results"
  "tolerance|$long_text Enter|g19:1.74 KΩ||results"
  "tolerance|$typing_nothing 5 Enter|g19:1.8 KΩ||results"
  "tolerance|m Enter|${marker[menu]}||menu"

  # A refused reply scrolls the graphics screen like any line end there.
  "results|1,2 Enter|g28:$redo|Enter|menu|g29:Press <ENTER> to return"
  'results|"a"b Enter|g28:'"$redo"'|Enter|menu'
  "results|abc Enter|${marker[menu]}||menu"
  "results|M Enter|${marker[menu]}||menu"
  "results|$long_text Enter|${marker[menu]}||menu"
  "results|$no_characters Enter|${marker[menu]}||menu"
  # F2 there shows the response; any key brings the results back, the reply
  # typed so far with them.
  "results|a b F2|*:HIGH-PASS FILTER RESPONSE|x|results@g30:MAIN MENU.ab|g30:Press any key to return to the results."
)

reply_case() {
  local prompt keys reaction then_keys next check
  IFS='|' read -r prompt keys reaction then_keys next check <<<"$1"
  start "c$case_id" 80 30 "$shipped"
  "to_$prompt" || return
  # shellcheck disable=SC2086 # keys are words
  if [ "$reaction" = end ]; then
    tmux_ send-keys -t "$session" -- $keys
  else
    step "$reaction" $keys || return
  fi
  if [ -n "$check" ]; then
    shows "${check%%:*}" "${check#*:}" || fail "no '${check#*:}' at ${check%%:*}"
  fi
  local next_marker=${marker[${next%%@*}]:-}
  [[ $next != *@* ]] || next_marker=${next#*@}
  next=${next%%@*}
  # shellcheck disable=SC2086
  if [ "$next" != end ]; then
    [ -z "$then_keys" ] || step "$next_marker" $then_keys || return
    "home_from_$next" || return
    tmux_ send-keys -t "$session" 4 Enter
  elif [ -n "$then_keys" ]; then
    tmux_ send-keys -t "$session" -- $then_keys
  fi
  expect_end "exit 0" || return
  expect_stderr ""
  expect_terminal_restored
}

run_parallel reply_case "${cases[@]}"
finish_cases "wrong replies"
