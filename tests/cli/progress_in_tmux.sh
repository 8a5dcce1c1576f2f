#!/bin/bash
# The progress bar of a long batch: on standard error when it is a terminal
# (a tmux pane), gone when the batch ends; nothing when it is a file.
# Usage: progress_in_tmux.sh PATH_TO_KELVANOR
readonly binary=$1
# shellcheck source-path=SCRIPTDIR source=../tmux_harness.sh
source "$(dirname "$0")/../tmux_harness.sh"

# Long enough to outlast the bar's quiet start on any machine: 60,000
# designs without the spread.
perl -e 'print "order,cutoff,tolerance\n";
  for my $i (1 .. 60000) { printf "%d,%.4g,%d\n", $i % 3 + 1,
    10 ** (7 * $i / 60000), (1, 5, 10)[$i % 3]; }' >"$work/designs.csv"

# The batch in a pane, its results to a file; the shell stays so that the
# pane can be read after the batch has ended.
session=bar
tmux_ new-session -d -s "$session" -x 100 -y 10 \
  "$(printf '%q ' "$binary" batch --trials 0 "$work/designs.csv") \
   >$work/out; echo \$? >$work/$session.end; exec sleep 60"

bar_shown() {
  pane | grep -qE '^kelvanor batch: [0-9]+ lines \[#* *\] +[0-9]+%$'
}
wait_until "a progress bar while the batch runs" bar_shown
# The batch's own time: a few seconds, many more in a sanitizer build.
for _ in $(seq 2000); do
  ended && break
  sleep 0.1
done
expect_end 0
if pane | grep -q 'kelvanor batch'; then
  fail "the progress bar is left on the screen"
fi
lines=$(wc -l <"$work/out")
[ "$lines" -eq 60000 ] || fail "$lines records, expected 60000"

# The same batch with standard error a file shows nothing there.
session=
"$binary" batch --trials 0 "$work/designs.csv" >/dev/null 2>"$work/err" ||
  fail "the batch ended with status $?"
[ -s "$work/err" ] && fail "standard error a file got: $(head -c 200 "$work/err")"

finish "progress bar: shown on a terminal, erased at the end, none in a file"
