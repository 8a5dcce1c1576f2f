#!/bin/bash
# The terminal front end in a real xterm on a virtual X display, typed at
# with xdotool as a user would: as a VT340 (sixel), the schematic as
# pixels, compared with the program's own headless snapshot at the scale
# the terminal allows; with LANG=C, the main menu drawn with the terminal's
# line-drawing set and "1 Enter" selecting the first order. The program is
# started without options, as from a shell with a display: it must use the
# terminal and open no window.
# Usage: xterm_terminal_test.sh KELVANOR PICTURE_CHECK
set -u
# xterm writes its screen out, and grep reads it, in UTF-8 whatever locale
# the suite runs in (none at all on a fresh machine); each case sets the
# program's own.
export LC_ALL=C.UTF-8

readonly binary=$1 check=$2
for tool in Xvfb xterm xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed"
    exit 77
  fi
done

# shellcheck source-path=SCRIPTDIR source=../../../tools/xvfb_display.sh
source "$(dirname "$0")/../../../tools/xvfb_display.sh"

work=$(mktemp -d)
readonly work
xvfb_pid=
xterm_pid=
cleanup() {
  [ -z "$xterm_pid" ] || kill "$xterm_pid" 2>/dev/null
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
  if ((failures == 0)); then rm -rf "$work"; else echo "files kept in $work"; fi
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Room for an xterm that shows the schematic at scale 2.
if ! start_xvfb "$work" 1600x1200x24; then
  echo "Xvfb did not start"
  cat "$work/xvfb.log"
  exit 77
fi

# start NAME COLUMNSxROWS [XTERM OPTION]... -- [VARIABLE=VALUE]...: the
# program in a new xterm of that size, in that environment. F12 makes xterm
# write its screen as text to $work/NAME-screen.* (xterm's print-immediate).
# Sets `window`; the program's process id goes to $work/NAME.pid and its
# exit status to $work/NAME.status.
start() {
  name=$1
  local geometry=$2 options=()
  shift 2
  while [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  shift
  xterm -geometry "$geometry+0+0" "${options[@]}" \
    -xrm "XTerm*printFileImmediate: $work/$name-screen" \
    -xrm 'XTerm*printAttributes: 0' \
    -xrm 'XTerm*VT100.translations: #override <Key>F12: print-immediate()' \
    -e sh -c 'echo $$ >"$0.pid"; env "$@"; echo $? >"$0.status"
      stty raw -echo; printf "\033[?1036\$p\033[?2004\$p"
      timeout --foreground 2 head -c 22 >"$0.modes"' \
    "$work/$name" "$@" "$binary" 2>"$work/$name.xterm-errors" &
  xterm_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$xterm_pid" \
    2>/dev/null | head -n 1)
  if [ -z "$window" ]; then
    fail "$name: no xterm appeared"
    return 1
  fi
  xdotool windowfocus --sync "$window"
}

# The text on xterm's screen now.
screen_text() {
  rm -f "$work/$name"-screen*
  xdotool key F12
  local _
  for _ in $(seq 20); do
    compgen -G "$work/$name-screen*" >/dev/null && break
    sleep 0.05
  done
  sleep 0.1
  cat "$work/$name"-screen* 2>/dev/null
}

# Waits up to 10 s for TEXT on the screen.
wait_for_text() {
  local _
  for _ in $(seq 50); do
    screen_text | grep -qF -- "$1" && return 0
    sleep 0.15
  done
  fail "$name: no '$1' on the screen"
  screen_text | sed 's/^/  | /'
  return 1
}

type_line() {
  [ -z "$1" ] || xdotool type --delay 20 -- "$1"
  xdotool key Return
}

# Waits up to 10 s for the program to end with status STATUS; META is the
# meta-sends-escape mode the xterm had before it (2, off, unless given).
expect_status() {
  local _
  for _ in $(seq 100); do
    [ -s "$work/$name.status" ] && break
    sleep 0.1
  done
  local status
  status=$(cat "$work/$name.status" 2>/dev/null)
  [ "$status" = "$1" ] || fail "$name: exit status '$status', expected $1"
  # xterm's answers (DECRQM) after the program: meta-sends-escape and
  # bracketed paste as they were before it (2 off, 1 on).
  local meta=${2:-2}
  for _ in $(seq 30); do
    [ "$(wc -c <"$work/$name.modes" 2>/dev/null)" = 22 ] && break
    sleep 0.1
  done
  [ "$(cat "$work/$name.modes" 2>/dev/null)" = $'\e[?1036;'"$meta"$'$y\e[?2004;2$y' ] ||
    fail "$name: input modes after the program: $(od -c "$work/$name.modes")"
  wait "$xterm_pid" 2>/dev/null
  xterm_pid=
}

# The CPU time (clock ticks) the program took over 2 s of waiting for a
# key: its picture is drawn once, not again and again.
idle_ticks() {
  local pid before after
  pid=$(pgrep -P "$(cat "$work/$name.pid")" -x kelvanor || cat "$work/$name.pid")
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 2
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo $((after - before))
}

expect_no_window_of_the_program() {
  local pid
  pid=$(cat "$work/$name.pid")
  [ -z "$(xdotool search --pid "$pid" 2>/dev/null)" ] ||
    fail "$name: the program opened a window of its own"
}

echo "== xterm as a VT340: the schematic as sixel pixels at scale 2"
# 230 x 80 cells of 6 x 13 pixels leave room for 1280 x 960; xterm's
# default limit for a sixel picture is 1000 x 1000.
if start sixel 230x80 -ti vt340 -xrm 'XTerm*maxGraphicSize: 2000x2000' -- \
  LANG=C.UTF-8; then
  if wait_for_text "Press <ENTER> to continue."; then
    expect_no_window_of_the_program
    printf '\n3\n1000\n5\n' >"$work/third-order.keys"
    # Alt-1 at the main menu types nothing: the program has xterm, which
    # starts with meta-sends-escape off, send it as Esc and 1.
    type_line ""
    wait_for_text "Selection is" && xdotool key alt+1
    for line in 3 1000 5; do type_line "$line"; done
    "$binary" --keys "$work/third-order.keys" --snapshots "$work/headless" \
      >/dev/null 2>&1 </dev/null
    snapshot=$(find "$work/headless" -name '*-graphics.png' | sort | tail -n 1)
    matched=
    for _ in $(seq 50); do
      xwd -silent -id "$window" >"$work/sixel.xwd" 2>/dev/null &&
        "$check" "$work/sixel.xwd" "$snapshot" 2 >"$work/sixel.check" 2>&1 &&
        matched=yes && break
      sleep 0.2
    done
    if [ -n "$matched" ]; then
      echo "  $(cat "$work/sixel.check")"
      ticks=$(idle_ticks)
      echo "  waiting for a key with the picture up: $ticks ticks in 2 s"
      [ "$ticks" -le 2 ] || fail "sixel: $ticks ticks of CPU while waiting"
    else
      fail "sixel: the xterm does not show the snapshot at scale 2: $(cat "$work/sixel.check")"
    fi
    type_line ""
    wait_for_text "Selection is" && type_line 4
    expect_status 0
  fi
fi

# shows_snapshot NAME SNAPSHOT SCALE: whether the xterm shows SNAPSHOT at
# SCALE within 10 s; the check's report in $work/NAME.check.
shows_snapshot() {
  local _
  for _ in $(seq 50); do
    xwd -silent -id "$window" >"$work/$1.xwd" 2>/dev/null &&
      "$check" "$work/$1.xwd" "$2" "$3" >"$work/$1.check" 2>&1 && return 0
    sleep 0.2
  done
  return 1
}

echo "== xterm grown from 80 x 30 to 230 x 80 cells: the schematic at scale 2"
# At 80 x 30 cells (480 x 390 pixels) the picture is scaled down; grown, the
# program asks again for the largest sixel area and draws at scale 2. This
# xterm starts with meta-sends-escape on, which the program leaves on.
if start grown 80x30 -ti vt340 -xrm 'XTerm*maxGraphicSize: 2000x2000' \
  -xrm 'XTerm*metaSendsEscape: true' -- LANG=C.UTF-8; then
  if wait_for_text "Press <ENTER> to continue."; then
    type_line ""
    wait_for_text "Selection is" && xdotool key alt+1 && type_line 3
    type_line 1000
    type_line 5
    sleep 1
    xdotool windowsize "$window" 1400 1080
    if shows_snapshot grown "$snapshot" 2; then
      echo "  $(cat "$work/grown.check")"
    else
      fail "grown: the xterm does not show the snapshot at scale 2: $(cat "$work/grown.check")"
    fi
    type_line ""
    wait_for_text "Selection is" && type_line 4
    expect_status 0 1
  fi
fi

echo "== xterm with LANG=C: the main menu in the line-drawing set, 1 Enter"
if start ascii 80x25 -- LANG=C LC_ALL=C; then
  if wait_for_text "Press <ENTER> to continue."; then
    type_line ""
    if wait_for_text "Selection is"; then
      menu=$(screen_text)
      # xterm writes its line-drawing characters out as Unicode box lines.
      grep -qF "┌─────────────────────────┐" <<<"$menu" ||
        fail "ascii: the menu's box is not drawn"
      grep -qF "│        MAIN MENU        │" <<<"$menu" ||
        fail "ascii: the menu's title is not in its box"
      grep -qP '[^\x20-\x7E\x{2500}-\x{257F}]' <<<"$menu" &&
        fail "ascii: characters that are no text and no line on the menu"
      type_line 1
      wait_for_text "FIRST ORDER HPF" && type_line M
      wait_for_text "Selection is" && type_line 4
      expect_status 0
    fi
  fi
fi

if ((failures == 0)); then
  echo "xterm tests passed"
  exit 0
fi
echo "$failures xterm test(s) failed"
exit 1
