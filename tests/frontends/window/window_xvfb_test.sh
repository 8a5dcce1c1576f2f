#!/bin/bash
# Runs the real program in a window on a virtual X display (Xvfb), types at
# it with xdotool as a user would, and compares screenshots (xwd) with the
# picture that the screen model calls for after the same keys.
# Usage: window_xvfb_test.sh KELVANOR PICTURE_CHECK SEND_WINDOW_CLOSE
set -u

readonly binary=$1 check=$2 close_window=$3
for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed"
    exit 77
  fi
done

# shellcheck source-path=SCRIPTDIR source=../../../tools/xvfb_display.sh
source "$(dirname "$0")/../../../tools/xvfb_display.sh"

work=$(mktemp -d)
readonly work
# In sanitizer builds: what SDL's libraries keep until exit is no leak of ours.
LSAN_OPTIONS="suppressions=$(dirname "$0")/window.lsan-suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
xvfb_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
  if ((failures == 0)); then rm -rf "$work"; else echo "pictures kept in $work"; fi
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! start_xvfb "$work"; then
  echo "Xvfb did not start"
  cat "$work/xvfb.log"
  exit 77
fi

# Starts the program with the given options; sets program_pid and window.
start() {
  "$binary" "$@" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$program_pid" \
    2>/dev/null | head -n 1)
  if [ -z "$window" ]; then
    fail "no window appeared for: kelvanor $*"
    return 1
  fi
  xdotool windowfocus --sync "$window"
}

# Types a key script as a user would, through the X server's keyboard into
# the focused window: each line's characters, then Enter.
type_keys() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    [ -z "$line" ] || xdotool type --delay 20 -- "$line"
    xdotool key Return
  done <"$1"
}

# Polls for up to 10 s until a screenshot of the window matches the model
# after the same keys, and the program's own headless run of those keys
# (--keys --snapshots) shows that screen too.
expect_picture() {
  local name=$1 script=$2
  rm -rf "$work/$name.headless"
  "$binary" --keys "$script" --snapshots "$work/$name.headless" \
    >/dev/null 2>&1 </dev/null
  for _ in $(seq 50); do
    xwd -silent -id "$window" >"$work/$name.xwd" 2>/dev/null &&
      "$check" "$work/$name.xwd" "$script" "$work/$name.headless" >/dev/null \
        2>"$work/$name.check" && return 0
    sleep 0.2
  done
  fail "$name: the window does not show the model's picture"
  sed 's/^/  | /' "$work/$name.check"
}

geometry_is() {
  xdotool getwindowgeometry "$window" | grep -q "Geometry: $1"
}

# Waits for up to 5 s for the window to take a size.
wait_for_geometry() {
  for _ in $(seq 50); do
    geometry_is "$2" && return 0
    sleep 0.1
  done
  fail "$1: the window is not $2"
}

# Waits for up to 10 s for the program to end; checks its exit status.
expect_exit() {
  local what=$1 expected=$2
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    fail "$what: the program is still running"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null
  else
    wait "$program_pid"
    local status=$?
    [ "$status" = "$expected" ] || fail "$what: exit status $status, expected $expected"
  fi
  program_pid=
}

printf '\n' >"$work/main-menu.keys"
printf '\n1\n1000\n5\n' >"$work/first-order.keys"
printf '\n1\n1000\n5\n{F2}' >"$work/response.keys"
printf '\n12' >"$work/typing.keys"
: >"$work/title.keys"

echo "== the main menu at scale 1, then 4 quits with status 0"
if start --window --scale 1; then
  geometry_is 640x480 || fail "main menu: window is not 640 x 480"
  type_keys "$work/main-menu.keys"
  expect_picture main-menu "$work/main-menu.keys"
  # The cursor at "Selection is" blinks: over 1.5 s both phases show.
  for _ in $(seq 15); do
    xwd -silent -id "$window" >"$work/blink.xwd" &&
      "$check" "$work/blink.xwd" "$work/main-menu.keys" 2>/dev/null
    sleep 0.1
  done | sort -u >"$work/blink.phases"
  [ "$(cat "$work/blink.phases" | tr '\n' ' ')" = "cursor hidden cursor shown " ] ||
    fail "cursor: blink phases seen: $(cat "$work/blink.phases" | tr '\n' ' ')"
  xdotool type 4
  xdotool key KP_Enter
  expect_exit "quit" 0
fi

echo "== a first-order pass, F2 and back, then closing the window ends with status 0"
if start --window --scale 1; then
  type_keys "$work/first-order.keys"
  expect_picture first-order "$work/first-order.keys"
  xdotool key F2
  expect_picture response "$work/response.keys"
  xdotool key x
  expect_picture back-from-response "$work/first-order.keys"
  "$close_window" "$window"
  expect_exit "closing the window" 0
fi

echo "== typed characters echo; the picture follows a resize (letterbox)"
if start --window --scale 1; then
  xdotool key Return
  xdotool type 12
  expect_picture typing "$work/typing.keys"
  # xwd sees only what lies on the screen.
  xdotool windowmove --sync "$window" 0 0
  xdotool windowsize --sync "$window" 1000 500
  expect_picture resized "$work/typing.keys"
  geometry_is 1000x500 || fail "resize: window is not 1000 x 500"
  kill -TERM "$program_pid"
  expect_exit "SIGTERM" 143
fi

echo "== a resize storm: below a pixel of the picture, past the display, back"
# Each size is held until the program has drawn it (the window's picture
# is read back); the sizes that once wrote past the frame come first, then
# one far larger than the 1280 x 1024 display, which is brought back to
# the display's size instead of costing 400 MB.
readonly storm_peak_kib=300000
if start --window --scale 1; then
  xdotool windowmove --sync "$window" 0 0
  for size in "1 1" "2 2" "3 3" "4 2" "640 1" "640 2" "1 480" "10000 10000" \
    "3 3" "640 480"; do
    # shellcheck disable=SC2086 # the size is two words
    xdotool windowsize "$window" $size
    sleep 0.2
    kill -0 "$program_pid" 2>/dev/null || {
      fail "resize storm: the program ended at $size"
      break
    }
  done
  wait_for_geometry "resize storm" 640x480
  expect_picture resize-storm "$work/title.keys"
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$program_pid/status")
  [ "${peak:-0}" -le "$storm_peak_kib" ] ||
    fail "resize storm: $peak KiB at the peak, more than $storm_peak_kib"
  kill -TERM "$program_pid"
  expect_exit "SIGTERM after the resize storm" 143
fi

echo "== without options: a window of the largest whole scale that fits"
if start; then
  geometry_is 1280x960 || fail "default scale: window is not 1280 x 960"
  expect_picture title "$work/title.keys"
  kill -INT "$program_pid"
  expect_exit "SIGINT" 130
fi

echo "== a refused cutoff beeps: 0.25 s of 800 Hz through SDL audio"
# SDL's disk driver stands in for a sound card and writes what it plays.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/beep.raw"
if start --window --scale 1; then
  printf '\n1\n-5\n' >"$work/beep.keys"
  type_keys "$work/beep.keys"
  for _ in $(seq 50); do
    [ "$(stat -c %s "$work/beep.raw" 2>/dev/null || echo 0)" -ge 22050 ] && break
    sleep 0.1
  done
  # Signed 16-bit mono at 44100 Hz: the samples of the tone and the number
  # of times the square wave changes sign.
  read -r tone changes < <(od -An -v -td2 -w2 "$work/beep.raw" | awk '
    $1 != 0 { n++; if (last != 0 && ($1 > 0) != (last > 0)) c++; last = $1 }
    END { print n + 0, c + 0 }')
  [ "$tone" = 11025 ] || fail "beep: $tone samples of tone, expected 11025"
  [ "$changes" = 399 ] || fail "beep: $changes sign changes, expected 399"
  expect_picture beep "$work/beep.keys"
  kill -TERM "$program_pid"
  expect_exit "SIGTERM after the beep" 143
fi
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE

# The window's icon as xprop reads it (width, height, then 0xAARRGGBB
# pixels), one number a line.
window_icon() {
  xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
    sed 's/^_NET_WM_ICON = //' | tr -d ' ' | tr ',' '\n'
}

# The packaged icon drawn at 64 x 64, in the same form.
packaged_icon() {
  rsvg-convert --width 64 --height 64 --output "$work/icon.png" \
    "$(dirname "$0")/../../../data/kelvanor.svg" || return 1
  echo 64
  echo 64
  convert "$work/icon.png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
}

echo "== under a window manager: title, class and icon; full screen"
if command -v openbox >/dev/null; then
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  sleep 0.5
  if start --window --scale 1; then
    if command -v xprop >/dev/null; then
      xprop -id "$window" WM_NAME _NET_WM_NAME WM_CLASS >"$work/names"
      for expected in 'WM_NAME(STRING) = "kelvanor - VORN high-pass filter - F2: response - F3: best-fit parts"' \
        '_NET_WM_NAME(UTF8_STRING) = "kelvanor - VORN high-pass filter - F2: response - F3: best-fit parts"' \
        'WM_CLASS(STRING) = "kelvanor", "kelvanor"'; do
        grep -qxF "$expected" "$work/names" ||
          fail "window: no $expected; xprop: $(cat "$work/names")"
      done
      if command -v rsvg-convert >/dev/null && command -v convert >/dev/null; then
        window_icon >"$work/window-icon"
        packaged_icon >"$work/packaged-icon"
        cmp -s "$work/window-icon" "$work/packaged-icon" ||
          fail "window icon: not the packaged icon at 64 x 64 ($(head -c 80 "$work/window-icon" | tr '\n' ' ')...)"
      else
        echo "rsvg-convert or convert is not installed: icon pixels not compared"
      fi
    else
      echo "xprop is not installed: title and icon not read"
    fi
    kill -TERM "$program_pid"
    expect_exit "SIGTERM under the window manager" 143
  fi
  if start --window --scale 1 --fullscreen; then
    wait_for_geometry "--fullscreen" 1280x1024
    xdotool windowactivate --sync "$window"
    xdotool key Return
    expect_picture fullscreen-menu "$work/main-menu.keys"
    xdotool key alt+Return
    wait_for_geometry "Alt+Enter back to the window" 640x480
    expect_picture windowed-menu "$work/main-menu.keys"
    xdotool key alt+Return
    wait_for_geometry "Alt+Enter to full screen" 1280x1024
    expect_picture fullscreen-again "$work/main-menu.keys"
    kill -TERM "$program_pid"
    expect_exit "SIGTERM in full screen" 143
  fi
  kill "$wm_pid"
else
  echo "openbox is not installed: full screen not tested"
fi

echo "== a burst of 3,000 keys costs little CPU and ends on the right picture"
# The window draws once for each batch of waiting keys; a redraw for every
# key cost 14 s of CPU for such a burst. Generous for a loaded machine.
readonly burst_cpu_bound_ticks=300
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
{ printf '\n' && head -c 3000 /dev/zero | tr '\0' 7; } >"$work/burst.keys"
if start --window --scale 1; then
  xdotool key Return
  before=$(cpu_ticks "$program_pid")
  xdotool type --delay 0 -- "$(tail -c 3000 "$work/burst.keys")"
  expect_picture burst "$work/burst.keys"
  used=$(($(cpu_ticks "$program_pid") - before))
  echo "the burst cost $used ticks of CPU"
  [ "$used" -le "$burst_cpu_bound_ticks" ] ||
    fail "burst: $used ticks of CPU, more than $burst_cpu_bound_ticks"
  kill -TERM "$program_pid"
  expect_exit "SIGTERM after the burst" 143
fi

# Odd displays, each on an Xvfb of its own: the window fits a desktop
# smaller than 640 x 480 (the largest 4:3 size, centred) and shows the
# model's picture; a 16-bit display shows it in its 5 and 6 bits a channel,
# an 8-bit one (which SDL has no surface for, so Xlib draws) in its 3, 3
# and 2.
odd_display() {
  local name=$1 screen=$2 geometry=$3 position=$4
  (
    failures=0
    mkdir -p "$work/$name"
    start_xvfb "$work/$name" "$screen" || { fail "$name: Xvfb did not start" && exit 1; }
    trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
    if start --window; then
      geometry_is "$geometry" || fail "$name: the window is not $geometry"
      xdotool getwindowgeometry "$window" | grep -q "Position: $position " ||
        fail "$name: the window is not at $position"
      expect_picture "$name" "$work/title.keys"
      kill -TERM "$program_pid"
      expect_exit "$name: SIGTERM" 143
    fi
    exit "$failures"
  ) || failures=$((failures + 1))
}
echo "== a desktop of 640 x 400: the window 533 x 400, centred"
odd_display small-desktop 640x400x24 533x400 53,0
echo "== a 16-bit display"
odd_display sixteen-bits 1024x768x16 640x480 192,144
echo "== an 8-bit display, drawn through Xlib"
odd_display eight-bits 640x480x8 640x480 0,0

echo "== the X server ends under the window: the program's own line, status 1"
(
  failures=0
  mkdir -p "$work/lost"
  start_xvfb "$work/lost" || { fail "lost display: Xvfb did not start" && exit 1; }
  if start --window; then
    kill -KILL "$xvfb_pid"
    expect_exit "lost display" 1
    grep -qx "kelvanor: the connection to the display was lost" \
      "$work/stderr" || fail "lost display: stderr '$(cat "$work/stderr")'"
  fi
  exit "$failures"
) || failures=$((failures + 1))

echo "== --window without a display fails with a message"
DISPLAY='' timeout 10 "$binary" --window >"$work/stdout" 2>"$work/stderr" </dev/null
status=$?
[ "$status" = 1 ] || fail "--window without display: exit status $status, expected 1"
grep -q "cannot open a window" "$work/stderr" ||
  fail "--window without display: no message on stderr"

if ((failures == 0)); then
  echo "window tests passed"
  exit 0
fi
echo "$failures window test(s) failed"
exit 1
