# shellcheck shell=bash
# Sourced by the scripts that run the program in a window on a virtual X
# display.
# start_xvfb DIR [WIDTHxHEIGHTxDEPTH]: starts Xvfb on a free display (of
# 1280x1024x24 unless given), sets `xvfb_pid` and exports DISPLAY; fails,
# with Xvfb's output in DIR/xvfb.log, when no display is up within 10
# seconds.
start_xvfb() {
  local dir=$1 screen=${2:-1280x1024x24} _
  # Xvfb picks a free display number and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" \
    >"$dir/xvfb.log" 2>&1 &
  # shellcheck disable=SC2034 # the sourcing script's cleanup ends it
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  [ -s "$dir/display" ] || return 1
  DISPLAY=":$(cat "$dir/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
}
