#!/bin/bash
# The terminal made smaller than a screen needs and then large again, on the
# text screens and on the graphics screen: the notice while it is too small,
# the whole screen back afterwards, and a reply typed across the resize kept.
# Usage: resize_faults.sh PATH_TO_KELVANOR PATH_TO_EXIT_RECORDER
readonly binary=$1 recorder=$2
# shellcheck source-path=SCRIPTDIR source=fault_harness.sh
source "$(dirname "$0")/fault_harness.sh"

shipped=$(make_tree shipped)

resize_to() { tmux_ resize-window -t "$session" -x "$1" -y "$2"; }
notice() {
  echo "*:kelvanor needs a terminal of at least $1; this one is $2 x $3"
}

# shrink_and_restore FULL_COLUMNS FULL_ROWS NEEDED SMALL_COLUMNS SMALL_ROWS
#   "WHERE:TEXT": the notice at the small size, then TEXT back at full size.
shrink_and_restore() {
  local columns=$1 rows=$2 needed=$3 small_columns=$4 small_rows=$5 back=$6
  resize_to "$small_columns" "$small_rows"
  step "$(notice "$needed" "$small_columns" "$small_rows")" || return 1
  resize_to "$columns" "$rows"
  step "$back"
}

# From the main menu: quit, with the terminal as it was.
quit() {
  tmux_ send-keys -t "$session" 4 Enter
  expect_end "exit 0" && expect_terminal_restored
  kill_session
}
quit_from_title() { step "17:Selection is" Enter && quit; }

# The text screens need 80 x 25: too narrow, too short, both; at the title,
# the menu, and the parameter screen with a reply half typed.
text_screens() {
  start text 80 25 "$shipped"
  step "25:Press <ENTER> to continue." || return
  shrink_and_restore 80 25 "80 x 25" 79 25 "1:QUORBIXWARE" || return
  step "17:Selection is" Enter || return
  shrink_and_restore 80 25 "80 x 25" 80 24 "6:MAIN MENU" || return
  step "5:FIRST ORDER HPF" 1 Enter || return
  step "7,53:10" 1 0 || return
  shrink_and_restore 80 25 "80 x 25" 40 10 "7:The cutoff frequency" || return
  # The reply goes on where it was left, and the cursor with it.
  at 7 53 "10" || fail "half-typed reply not shown again"
  pane_is '#{cursor_x},#{cursor_y},#{cursor_flag}' 54,6,1 ||
    fail "cursor not after the half-typed reply"
  step "10:Resistor tolerance" 0 0 Enter || return
  at 7 53 "1000" || fail "reply typed across the resize lost a part"
  step "17:Selection is" M Enter || return
  quit
}

# A screen seen again and again through quick resizes, and a terminal larger
# than the screen, which shows it centred.
resize_storm() {
  start storm 80 25 "$shipped"
  step "25:Press <ENTER> to continue." || return
  local size
  for size in 70x20 80x10 20x25 100x40 79x24 1x1; do
    resize_to "${size%x*}" "${size#*x}"
  done
  resize_to 120 40
  step "25:Press <ENTER> to continue." || return
  wait_until "title centred" at 1 36 QUORBIXWARE || return
  pane | sed -n 8p | grep -q '^ \{55\}QUORBIXWARE' ||
    fail "title not 20 columns in and 7 rows down"
  resize_to 80 25
  quit_from_title
}

# The graphics screen needs 80 x 30: the schematic and its panel come back
# whole, and Enter still returns to the menu, which then fits again.
graphics_screen() {
  start graphics 80 30 "$shipped"
  step "25:Press <ENTER> to continue." || return
  step "17:Selection is" Enter || return
  step "5:SECOND ORDER HPF" 2 Enter || return
  step "10:Resistor tolerance" 1000 Enter || return
  step "*:NE531N" 5 Enter || return
  local panel
  panel=$(pane)
  shrink_and_restore 80 30 "80 x 30" 80 25 "*:NE531N" || return
  [ "$(pane)" = "$panel" ] || fail "the graphics screen came back changed"
  shrink_and_restore 80 30 "80 x 30" 60 29 "*:NE531N" || return
  [ "$(pane)" = "$panel" ] || fail "the graphics screen came back changed"
  # Made too small while the program is not drawing, then back to 80 x 25
  # for the menu: the graphics screen is gone and the text screen fits.
  resize_to 80 25
  step "$(notice "80 x 30" 80 25)" || return
  step "17:Selection is" Enter && quit
}

# Started in a terminal that is too small, the program waits behind the
# notice and shows the title once there is room. (The normal screen is not
# read afterwards: tmux brings back the normal screen of a pane that grew
# while the alternate one was shown with parts of the alternate one, for
# any program that fills whole rows.)
small_at_start() {
  start small 50 12 "$shipped"
  step "$(notice "80 x 25" 50 12)" || return
  resize_to 80 25
  step "25:Press <ENTER> to continue." || return
  step "17:Selection is" Enter || return
  tmux_ send-keys -t "$session" 4 Enter
  expect_end "exit 0" && expect_terminal_modes_restored
  kill_session
}

scenario() { "$1"; }
run_parallel scenario text_screens resize_storm graphics_screen small_at_start

finish_cases "resizes"
