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

# shellcheck source-path=SCRIPTDIR source=xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if ! start_xvfb "$work"; then
  echo "measure-idle: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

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
ticks_per_second=$(getconf CLK_TCK)
readonly ticks_per_second
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
awk -v ticks=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
  -v scale="$scale" 'BEGIN {
    printf "idle CPU at the main menu (scale %d): %.2f %% of one core over %d s\n",
      scale, 100 * ticks / hz / s, s }'
