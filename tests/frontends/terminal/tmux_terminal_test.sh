#!/bin/bash
# Runs the real program on the terminal front end inside tmux, as a user
# would, and reads the screen back with capture-pane.
# Usage: tmux_terminal_test.sh PATH_TO_KELVANOR PATH_TO_GRAPHICS_PROBE
readonly binary=$1 probe=$2
# shellcheck source-path=SCRIPTDIR source=../../tmux_harness.sh
source "$(dirname "$0")/../../tmux_harness.sh"

colour_row() { tmux_ capture-pane -p -e -N -t "$session" | sed -n "$1p"; }

# Starts the program in a new 80 x 25 session; the shell around it notes its
# process id and its exit status, and then keeps the pane open, so that what
# the program left of the terminal can be read. Arguments go before the program, e.g.
# env TERM=screen; `keyboard`, when set, is read instead of the pane;
# `program` is what runs.
keyboard=
program=("$binary" --terminal)
start() {
  session=$1
  shift
  {
    echo "echo \$\$ >'$work/$session.pid'"
    printf 'exec'
    printf ' %q' "$@" "${program[@]}"
    [ -z "$keyboard" ] || printf ' <%q' "$keyboard"
    echo
  } >"$work/$session.run"
  tmux_ new-session -d -s "$session" -x 80 -y 25 \
    "bash '$work/$session.run'; echo \$? >'$work/$session.end'; exec sleep 600"
}

wait_for_menu() {
  wait_until "main menu" on 6 "MAIN MENU" &&
    wait_until "selection prompt" on 17 "Selection is"
}

title_and_quit() {
  start quit
  wait_until "title footer on row 25" on 25 "Press <ENTER> to continue." ||
    return
  on 1 "QUORBIXWARE" || fail "title header not on row 1"
  on "*" "╔═════════════════════════════════════════╗" ||
    fail "box drawing characters"
  on "*" "║ or third order design. ║" || fail "boxed title text"
  colour_row 1 | grep -qF $'\e[97m\e[44m' ||
    fail "header is not bright white on blue"
  # An escape sequence after the last blank would mean the bottom-right cell
  # kept the terminal's own colours.
  colour_row 25 | grep -qE 'continue\. {26}$' ||
    fail "bottom-right cell not written"
  pane_is '#{cursor_x},#{cursor_y},#{cursor_flag}' 54,24,1 ||
    fail "cursor not after the footer"
  tmux_ send-keys -t quit Enter
  wait_for_menu || return
  pane_is '#{window_bell_flag}' 0 || fail "bell before the selection error"
  tmux_ send-keys -t quit 5 Enter
  wait_until "selection error" on 12 "You must select 1 to 4" || return
  pane_is '#{window_bell_flag}' 1 || fail "no bell on the selection error"
  tmux_ send-keys -t quit Enter
  wait_for_menu || return
  # Backspace takes back the 9, Esc clears the x; Home and Delete remove the
  # y, End and Left and Delete the z.
  tmux_ send-keys -t quit 9 BSpace x
  wait_until "x typed" at 17 46 x || return
  # Esc clears the line once nothing follows it within the escape delay;
  # a key right after it would make Alt with that key.
  tmux_ send-keys -t quit Escape
  wait_until "Esc clears the line" at 17 46 " " || return
  tmux_ send-keys -t quit y4z Home DC End Left DC Enter
  expect_end 0
  expect_terminal_restored
}

stop_signal() {
  start stop env TERM=screen
  tmux_ send-keys -t stop Enter
  wait_for_menu || return
  kill -TERM "$(cat "$work/stop.pid")"
  expect_end 143
  expect_terminal_restored

  start interrupt
  wait_until "title screen" on 25 "Press <ENTER> to continue." || return
  tmux_ send-keys -t interrupt C-c
  expect_end 130
  expect_terminal_restored
}

resize() {
  start resize
  tmux_ send-keys -t resize Enter
  wait_for_menu || return
  tmux_ resize-window -t resize -x 60 -y 20
  wait_until "size notice" on "*" \
    "kelvanor needs a terminal of at least 80 x 25; this one is 60 x 20" ||
    return
  tmux_ resize-window -t resize -x 80 -y 25
  wait_for_menu || return
  tmux_ send-keys -t resize 4 Enter
  expect_end 0
}

# A keyboard that hangs up without a SIGHUP for the program: its input is
# the terminal of another pane, which is then closed. And one that is no
# terminal at all.
closed_input() {
  tmux_ new-session -d -s keyboard -x 80 -y 25 "sleep 600"
  keyboard=$(tmux_ display -p -t keyboard '#{pane_tty}')
  start closed
  keyboard=
  wait_until "title screen" on 25 "Press <ENTER> to continue." || return
  tmux_ kill-session -t keyboard
  expect_end 3

  keyboard=/dev/null
  start no_terminal
  keyboard=
  expect_end 3
}

# The graphics screen needs 30 rows; its line shows as braille dots, its
# label as text, and its plain field as blanks, so that what is copied from
# the terminal holds spaces.
graphics_screen() {
  program=("$probe")
  start graphics
  program=("$binary" --terminal)
  wait_until "graphics size notice" on "*" \
    "kelvanor needs a terminal of at least 80 x 30; this one is 80 x 25" ||
    return
  tmux_ resize-window -t graphics -x 80 -y 30
  wait_until "graphics line" on g10 "$(printf '⠉%.0s' $(seq 80))" || return
  at g5 1 "  R1  " || fail "graphics label"
  [ -z "$(pane | sed -n 11p)" ] || fail "blank field is not blanks"
  # capture-pane -e writes only the colours that change from cell to cell.
  colour_row 1 | grep -qF $'\e[44m ' || fail "field is not blue"
  colour_row 5 | grep -qF $'\e[97m\e[40mR1' || fail "label not white on black"
  colour_row 10 | grep -qF $'\e[97m⠉' || fail "line is not white"
  tmux_ send-keys -t graphics Enter
  expect_end 0
}

# The results screen of a third-order design at 1000 Hz with 5 % resistors.
to_third_order_results() {
  step "25:Press <ENTER> to continue." || return
  step "17:Selection is" Enter || return
  step "5:THIRD ORDER HPF" 3 Enter || return
  step "10:Resistor tolerance" 1000 Enter || return
  step "*:Press <ENTER> to return to the MAIN MENU." 5 Enter
}

# The parts list copied out of the terminal is plain text: blanks between
# its words, not blank braille; the drawing around it stays braille.
parts_list_text() {
  start parts
  tmux_ resize-window -t parts -x 80 -y 30
  to_third_order_results || return
  local copied
  copied=$(pane)
  grep -q $'\u2800' <<<"$copied" && fail "blank braille in the copied text"
  for part in "R1 +. +1\.8 KΩ" "C3 +. +\.082 uf" "IC1,2 +. +NE531N" \
    "Cut Off. +1 KHz" "Vcc/ee +. +\+-5 to 22 Vdc"; do
    grep -qE "$part" <<<"$copied" || fail "no '$part' in the copied parts list"
  done
  tmux_ send-keys -t parts Enter
  step "17:Selection is" || return
  tmux_ send-keys -t parts 4 Enter
  expect_end 0
}

# A terminal of 160 x 60 shows the schematic at scale 2: each cell of the
# picture as 2 x 2 cells, the frame's top line across all 160 columns, the
# parts list in words centred in their cells.
scaled_symbols() {
  start scaled
  tmux_ resize-window -t scaled -x 160 -y 60
  to_third_order_results || return
  pane | sed -n 3p | grep -qE '^⣶⠛{158}⣶$' ||
    fail "frame's top line not 160 columns on row 3"
  local copied
  copied=$(pane)
  grep -q $'\u2800' <<<"$copied" && fail "blank braille in the copied text"
  grep -qE '^⡇ ⡇  R1 {11}⢸ {8}1\.8 KΩ {15}⢸' <<<"$copied" ||
    fail "parts list row of R1 not at scale 2"
  grep -qE '^ {58}Press <ENTER> to return to the MAIN MENU\.$' <<<"$copied" ||
    fail "footer not centred on its cells"
  # Waiting for a key costs no CPU: clock ticks over 2 s.
  local pid before after
  pid=$(cat "$work/scaled.pid")
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 2
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo "waiting for a key at scale 2: $((after - before)) ticks in 2 s"
  [ $((after - before)) -le 2 ] || fail "CPU spent while waiting for a key"
  pane_is '#{cursor_x},#{cursor_y}' 99,58 || fail "cursor not after the footer: $(tmux_ display -p -t scaled '#{cursor_x},#{cursor_y}')"
  tmux_ send-keys -t scaled Enter
  step "17:Selection is" || return
  tmux_ send-keys -t scaled 4 Enter
  expect_end 0
}

# A locale that is not UTF-8 (LANG=C): not one byte above 0x7F reaches the
# terminal; the frames are drawn with its line-drawing set, the schematic
# in ASCII and the ohm sign as "ohm"; "1 Enter" at the main menu selects
# the first order. The pane's output is recorded from before the start.
ascii_locale() {
  program=(sh -c 'sleep 0.5; exec "$@"' sh env LANG=C LC_ALL=C
    "$binary" --terminal)
  start ascii
  program=("$binary" --terminal)
  tmux_ pipe-pane -o -t ascii "cat >'$work/ascii.bytes'"
  tmux_ resize-window -t ascii -x 80 -y 30
  step "25:Press <ENTER> to continue." || return
  tmux_ capture-pane -p -e -t ascii | grep -qF $'\016lqqqqq' ||
    fail "title box not drawn with the line-drawing set"
  step "17:Selection is" Enter || return
  step "5:FIRST ORDER HPF" 1 Enter || return
  step "10:Resistor tolerance" 1000 Enter || return
  step "g19:1.8 Kohm" 5 Enter || return
  grep -qE '[^ ]' <(pane | sed -n 2p | tr -d '|~_-') &&
    fail "frame's top line not in ASCII"
  tmux_ send-keys -t ascii Enter
  step "17:Selection is" || return
  tmux_ send-keys -t ascii 4 Enter
  expect_end 0
  LC_ALL=C grep -q $'[\x80-\xff]' "$work/ascii.bytes" &&
    fail "a byte above 0x7F was sent"
  [ -s "$work/ascii.bytes" ] || fail "no output recorded"
}

# Input as a slow link and a paste bring it: a pasted CR LF is one Enter,
# bracketed by tmux because the program asked for it; a Left whose last byte
# comes 0.3 s after the rest still moves the cursor, and Esc alone, 0.3 s
# before anything else, still clears the line.
slow_and_pasted_input() {
  start slow
  wait_until "title footer" on 25 "Press <ENTER> to continue." || return
  tmux_ set-buffer -b crlf $'\r\n'
  tmux_ paste-buffer -p -r -d -b crlf -t slow
  wait_for_menu || return
  sleep 0.3
  on 12 "You must select 1 to 4" && fail "the pasted CR LF made two Enters"
  tmux_ send-keys -t slow x
  wait_until "x typed" at 17 46 x || return
  tmux_ send-keys -t slow -H 1b 5b
  sleep 0.3
  tmux_ send-keys -t slow -H 44
  tmux_ send-keys -t slow 4
  wait_until "Left completed after 0.3 s" at 17 46 "4x " || return
  tmux_ send-keys -t slow Escape
  sleep 0.3
  tmux_ send-keys -t slow 4
  wait_until "Esc alone cleared the line" at 17 46 "4 " || return
  tmux_ send-keys -t slow Enter
  expect_end 0
  expect_terminal_restored
}

title_and_quit
stop_signal
resize
closed_input
graphics_screen
parts_list_text
scaled_symbols
ascii_locale
slow_and_pasted_input

finish "terminal front end: all checks passed"
