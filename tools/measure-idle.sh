#!/bin/bash
# Prints the share of one CPU core that the program uses while it waits at
# the main menu in a window on a virtual X display (Xvfb), with its cursor
# blinking. A figure to read, not a test: it exits 0 whatever it measures,
# unless it cannot measure at all.
# Usage: tools/measure-idle.sh [KELVANOR] [SECONDS] [SCALE]
set -u

readonly binary=${1:-build/bin/kelvanor} seconds=${2:-10} scale=${3:-1}
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "measure-idle: $tool is not installed" >&2
    exit 1
  fi
done
if [ ! -x "$binary" ]; then
  echo "measure-idle: no program at $binary (build it first)" >&2
  exit 1
fi

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "measure-idle: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY

"$binary" --window --scale "$scale" >/dev/null 2>&1 &
program_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$program_pid" |
  head -n 1)
if [ -z "$window" ]; then
  echo "measure-idle: no window appeared" >&2
  exit 1
fi
xdotool windowfocus --sync "$window"
xdotool key Return # past the title screen to the main menu
sleep 1

# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
readonly ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
awk -v ticks=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
  -v scale="$scale" 'BEGIN {
    printf "idle CPU at the main menu (scale %d): %.2f %% of one core over %d s\n",
      scale, 100 * ticks / hz / s, s }'
