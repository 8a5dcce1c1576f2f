#!/bin/bash
# Where the subcommands' outputs meet the world: files replaced whole or not
# at all (also under SIGTERM), names of descriptors and devices written as
# they are, and a batch that stops when its input or its output fails, hands
# each record on at once to a reader that waits for it, and ends after the
# record in hand on SIGTERM; and a key script read from a FIFO.
# Usage: stream_faults.sh PATH_TO_KELVANOR
set -u
readonly kelvanor=$1
work=$(mktemp -d)
readonly work
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
expect_status() { # WHAT EXPECTED SEEN
  [ "$2" = "$3" ] || fail "$1: status $3, expected $2"
}
expect_text() { # WHAT EXPECTED SEEN
  [ "$2" = "$3" ] || fail "$1: '$3', expected '$2'"
}
# No temporary file (".NAME.XXXXXX") beside the outputs.
expect_no_leftovers() {
  local left
  left=$(find . -maxdepth 1 -name '.*.??????' | head -3)
  [ -z "$left" ] || fail "$1: left behind $left"
}
# wait_until WHAT COMMAND...: polls for up to 20 s.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
  return 1
}
# The process is asleep in the kernel's function that `wchan` names.
sleeping_in() { grep -qE "$2" "/proc/$1/wchan" 2>/dev/null; }
# The process waits in a pipe's read and has read nothing for half a
# second: it has taken what there was.
read_all_there_is() {
  local before
  before=$(grep '^rchar' "/proc/$1/io")
  sleep 0.5
  sleeping_in "$1" pipe_read && [ "$(grep '^rchar' "/proc/$1/io")" = "$before" ]
}

design=(design --order 2 --cutoff 1k --trials 0)

# --- outputs ---------------------------------------------------------------

# The names of the program's own descriptors are the descriptors: a log
# opened for appending keeps what it held.
for name in /dev/stdout /proc/self/fd/1 /dev/fd/1; do
  echo "old line" >log.txt
  "$kelvanor" "${design[@]}" --spice "$name" --format csv >>log.txt
  expect_status "--spice $name >>log.txt" 0 $?
  expect_text "the log's first line ($name)" "old line" "$(head -1 log.txt)"
  grep -q '^\.subckt OPAMP ' log.txt || fail "--spice $name: no netlist in the log"
done
# A picture's name must say its type: a link of that name to the descriptor.
echo "old line" >log.txt
ln -s /dev/stdout picture-out.svg
"$kelvanor" "${design[@]}" --plot picture-out.svg --format csv >>log.txt
expect_status "--plot picture-out.svg (to /dev/stdout) >>log.txt" 0 $?
expect_text "the log's first line (--plot)" "old line" "$(head -1 log.txt)"
grep -q '^<svg ' log.txt || fail "--plot to /dev/stdout: no picture in the log"
echo "old line" >err.txt
"$kelvanor" "${design[@]}" --bom /dev/stderr >/dev/null 2>>err.txt
expect_status "--bom /dev/stderr 2>>err.txt" 0 $?
expect_text "the error log's first line" "old line" "$(head -1 err.txt)"
grep -q '^Designator,' err.txt || fail "--bom /dev/stderr: no BOM in the log"
expect_no_leftovers "descriptors"

# A device that takes nothing: the netlist before it stays the old one.
echo "good" >good.cir
"$kelvanor" "${design[@]}" --spice good.cir --bom /dev/full 2>err.txt >/dev/null
expect_status "--spice good.cir --bom /dev/full" 1 $?
expect_text "good.cir after /dev/full" "good" "$(cat good.cir)"
expect_text "the /dev/full error" \
  "kelvanor design: cannot write /dev/full: No space left on device" \
  "$(cat err.txt)"
expect_no_leftovers "/dev/full"
# Standard output is one of the run's outputs: when it takes nothing, no
# file is replaced either.
"$kelvanor" "${design[@]}" --spice good.cir >/dev/full 2>err.txt
expect_status "--spice good.cir >/dev/full" 1 $?
expect_text "good.cir after a full standard output" "good" "$(cat good.cir)"
expect_text "the standard output's error" \
  "kelvanor design: cannot write standard output: No space left on device" \
  "$(cat err.txt)"
expect_no_leftovers "a full standard output"

# Mode, read-only files, links that dangle, long names, one file twice.
echo "old" >private.cir && chmod 600 private.cir
"$kelvanor" "${design[@]}" --spice private.cir >/dev/null
expect_text "the replaced file's mode" "600" "$(stat -c %a private.cir)"
echo "old" >kept.cir && chmod 444 kept.cir
"$kelvanor" "${design[@]}" --spice kept.cir >/dev/null 2>err.txt
expect_status "a read-only target" 1 $?
expect_text "the read-only refusal" \
  "kelvanor design: cannot write kept.cir: Permission denied" "$(cat err.txt)"
expect_text "the read-only file" "old" "$(cat kept.cir)"
ln -s made.cir dangling.cir
"$kelvanor" "${design[@]}" --spice dangling.cir >/dev/null
[ -L dangling.cir ] && [ -f made.cir ] ||
  fail "a dangling link was not written through"
long=$(printf 'n%.0s' $(seq "$(getconf NAME_MAX .)"))
"$kelvanor" "${design[@]}" --spice "$long" >/dev/null
expect_status "a name of NAME_MAX bytes" 0 $?
rm -f "$long"
echo "old" >twice.csv
"$kelvanor" "${design[@]}" --bom twice.csv --response ./twice.csv \
  >/dev/null 2>err.txt
expect_status "two outputs of one file" 2 $?
expect_text "the refusal of one file twice" "kelvanor design: --response names\
 the same file as --bom, ./twice.csv; give each output a file of its own" \
  "$(cat err.txt)"
expect_text "the file named twice" "old" "$(cat twice.csv)"
# Also when one of the names is a link to a file not made yet.
ln -s fresh.csv to-fresh.csv
"$kelvanor" "${design[@]}" --bom fresh.csv --plot p.svg \
  --response to-fresh.csv >/dev/null 2>err.txt
expect_status "two outputs of one file through a dangling link" 2 $?
[ ! -e fresh.csv ] && [ ! -e p.svg ] ||
  fail "two outputs of one file through a dangling link: a file was made"
expect_no_leftovers "modes and names"

# SIGTERM while the outputs wait for their commit: the netlist is staged,
# the BOM is a FIFO that nobody reads, so the commit waits in its open.
mkfifo nobody-reads.csv
echo "good" >good.cir
"$kelvanor" "${design[@]}" --spice good.cir --bom nobody-reads.csv \
  >/dev/null 2>err.txt &
pid=$!
wait_until "the commit to wait for the FIFO" \
  sleeping_in "$pid" 'wait_for_partner|fifo_open'
kill -TERM "$pid"
wait "$pid"
expect_status "SIGTERM while staged" 143 $?
expect_text "good.cir after SIGTERM" "good" "$(cat good.cir)"
expect_no_leftovers "SIGTERM while staged"

# SIGTERM at any moment of a run of four outputs, a picture among them:
# all four new, or all four old, and nothing left behind.
for run in $(seq 40); do
  for file in a.cir b.csv c.csv d.svg; do echo old >"$file"; done
  "$kelvanor" "${design[@]}" --spice a.cir --bom b.csv --response c.csv \
    --plot d.svg >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf "0.%03d" $((run * 37 % 45)))"
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  status=$?
  olds=$(grep -lx old a.cir b.csv c.csv d.svg | wc -l)
  [ "$olds" = 0 ] || [ "$olds" = 4 ] ||
    fail "run $run (status $status): $olds of 4 files old"
  [ "$status" = 0 ] || [ "$status" = 143 ] || fail "run $run: status $status"
done
expect_no_leftovers "SIGTERM at any moment"

# --- batch -----------------------------------------------------------------

# A line beyond the cap is one error record with an excerpt; the batch goes
# on. Endless zeros cost no more memory than the cap (1 GB of address space
# allowed) and end on SIGTERM with the record already written.
{
  head -c 70000 /dev/zero | tr '\0' x
  printf '\n1,1k\n'
} >long.csv
"$kelvanor" batch --trials 0 long.csv >out.jsonl
expect_status "an overlong line" 1 $?
excerpt="'$(printf 'x%.0s' $(seq 37))...'"
expect_text "the overlong line's record" "{\"line\":1,\"error\":\"the line is \
longer than 65536 bytes: $excerpt\"}" "$(head -1 out.jsonl)"
grep -q '^{"line":2,"order":1' out.jsonl || fail "no design after the long line"
# The same in a CSV batch under a header of a cascade's columns.
{
  echo "order,cutoff,kind,family"
  printf '6,1k,lowpass,'
  head -c 70000 /dev/zero | tr '\0' x
  printf '\n6,1k,lowpass,bessel\n'
} >long-columns.csv
"$kelvanor" batch --format csv --trials 0 long-columns.csv >out.csv
expect_status "an overlong line under a header" 1 $?
row=$(sed -n 2p out.csv)
[[ $row == 2,*,"\"the line is longer than 65536 bytes: '6,1k,lowpass,$(
  printf 'x%.0s' $(seq 24))...'\"" ]] || fail "the overlong line's row: '$row'"
grep -q '^3,6,lowpass,bessel,' out.csv || fail "no design after the long line (CSV)"
# A sanitizer build reserves terabytes of address space for its shadow
# memory and cannot start under a limit: it runs without one.
limit_address_space() { # KILOBYTES
  if (ulimit -v "$1" && "$kelvanor" --version >/dev/null 2>&1) 2>/dev/null; then
    ulimit -v "$1"
  fi
}
(
  limit_address_space 1000000
  timeout --preserve-status -s TERM 2 "$kelvanor" batch /dev/zero >zeros.jsonl
)
expect_status "batch /dev/zero, then SIGTERM" 143 $?
expect_text "the records of /dev/zero" 1 "$(wc -l <zeros.jsonl)"

# Out of memory: the spread of ten million trials does not fit in 60 MB of
# address space, where the program itself does (not so in a sanitizer
# build, which then skips the case).
echo "1,1k" >one.csv
if (ulimit -v 60000 && "$kelvanor" --version >/dev/null 2>&1) 2>/dev/null; then
  (
    limit_address_space 60000
    "$kelvanor" batch --trials 10000000 one.csv >/dev/null 2>err.txt
  )
  expect_status "a batch out of memory" 1 $?
  expect_text "a batch out of memory" "kelvanor batch: out of memory" \
    "$(cat err.txt)"
fi

# Input that cannot be read.
mkdir designs.d
"$kelvanor" batch designs.d 2>err.txt
expect_status "batch DIR" 2 $?
expect_text "batch DIR's error" \
  "kelvanor batch: cannot read designs.d: Is a directory" "$(cat err.txt)"
"$kelvanor" batch <&- 2>err.txt
expect_status "batch <&-" 2 $?
expect_text "batch <&-'s error" \
  "kelvanor batch: cannot read standard input: Bad file descriptor" \
  "$(cat err.txt)"

# Output that fails or whose reader has gone: the batch stops at once on
# endless input (timeout ends it otherwise, and the check fails), in either
# format, a cascade's columns and the yield among them.
for format in jsonl csv; do
  batch=(batch --format "$format" --trials 20 --spec 5)
  timeout 60 "$kelvanor" "${batch[@]}" < <(yes 4,1k 2>/dev/null) >/dev/full \
    2>err.txt
  expect_status "batch --format $format >/dev/full" 1 $?
  expect_text "batch --format $format >/dev/full's error" \
    "kelvanor batch: cannot write standard output: No space left on device" \
    "$(cat err.txt)"
  (
    trap '' PIPE
    timeout 60 "$kelvanor" "${batch[@]}" < <(yes 4,1k 2>/dev/null) \
      2>err.txt | head -1 >/dev/null
    exit "${PIPESTATUS[0]}"
  )
  expect_status "a reader gone, SIGPIPE ignored ($format)" 1 $?
  expect_text "the gone reader's error ($format)" \
    "kelvanor batch: cannot write standard output: Broken pipe" "$(cat err.txt)"
  (
    timeout 60 "$kelvanor" "${batch[@]}" < <(yes 4,1k 2>/dev/null) |
      head -1 >/dev/null
    exit "${PIPESTATUS[0]}"
  )
  expect_status "a reader gone ($format)" 141 $?
done

# A co-process sends one line and waits for its answer.
coproc BATCH { "$kelvanor" batch --trials 0; }
batch_pid=$BATCH_PID
batch_input=${BATCH[1]}
for cutoff in 1k 2k; do
  echo "1,$cutoff" >&"${BATCH[1]}"
  answer=
  read -r -t 20 answer <&"${BATCH[0]}"
  [[ $answer == '{"line":'*'"cutoff_hz":'* ]] ||
    fail "the co-process's answer for $cutoff: '$answer'"
done
exec {batch_input}>&-
wait "$batch_pid"
expect_status "the co-process's batch" 0 $?
# The same as CSV under a header of the new columns: the header row comes
# with the first answer.
coproc BATCH { "$kelvanor" batch --format csv --trials 20 --spec 5; }
batch_pid=$BATCH_PID
batch_input=${BATCH[1]}
echo "order,cutoff,kind,family,ripple" >&"${BATCH[1]}"
for cutoff in 1k 2k; do
  echo "4,$cutoff,lowpass,chebyshev,0.5" >&"${BATCH[1]}"
  [ "$cutoff" = 1k ] && read -r -t 20 answer <&"${BATCH[0]}"
  answer=
  read -r -t 20 answer <&"${BATCH[0]}"
  [[ $answer == [0-9],4,lowpass,chebyshev,0.5,$((${cutoff%k} * 1000)),* ]] ||
    fail "the CSV co-process's answer for $cutoff: '$answer'"
done
exec {batch_input}>&-
wait "$batch_pid"
expect_status "the CSV co-process's batch" 0 $?

# SIGTERM while the batch waits for its next line: the records designed
# so far are all in the file (which is written a buffer at a time).
mkfifo lines.fifo
"$kelvanor" batch --trials 0 <lines.fifo >held.jsonl &
pid=$!
exec {lines}>lines.fifo
printf '1,1k\n2,1k\n3,1k\n2,' >&"$lines"
wait_until "the batch to wait for input" read_all_there_is "$pid"
kill -TERM "$pid"
wait "$pid"
expect_status "SIGTERM between lines" 143 $?
exec {lines}>&-
expect_text "the records before SIGTERM" 3 "$(wc -l <held.jsonl)"

# --- help -------------------------------------------------------------------

# The help and the version report a write that fails.
for command in "|--help" "|--version" " design|design --help" \
  " batch|batch --help"; do
  # shellcheck disable=SC2086 # the command's words
  "$kelvanor" ${command#*|} >/dev/full 2>err.txt
  expect_status "${command#*|} >/dev/full" 1 $?
  expect_text "${command#*|} >/dev/full" "kelvanor${command%|*}: cannot write \
standard output: No space left on device" "$(cat err.txt)"
done
# A help text that fails while it is written, before the last flush (one
# longer than the stream's buffer; here unbuffered), is named too. A
# sanitizer build cannot start under stdbuf's preloaded library: it skips.
if stdbuf -o0 "$kelvanor" --version >/dev/null 2>&1; then
  stdbuf -o0 "$kelvanor" design --help >/dev/full 2>err.txt
  expect_status "unbuffered design --help >/dev/full" 1 $?
  expect_text "unbuffered design --help >/dev/full" "kelvanor design: cannot \
write standard output: No space left on device" "$(cat err.txt)"
fi

# --- key scripts ----------------------------------------------------------

# A transcript to the name of standard output keeps the log it appends to.
printf '\n4\n' >quit.keys
echo "old line" >log.txt
"$kelvanor" --keys quit.keys --transcript /dev/stdout >>log.txt
expect_status "--transcript /dev/stdout >>log.txt" 0 $?
expect_text "the log's first line (--transcript)" "old line" "$(head -1 log.txt)"
expect_text "the transcript's entries in the log" 3 \
  "$(grep -c '^=== screen ' log.txt)"
# A transcript over its own key script (here through a link) would empty it.
ln -s quit.keys keys-link
"$kelvanor" --keys keys-link --transcript quit.keys 2>err.txt
expect_status "--transcript over --keys" 2 $?
expect_text "the key script under the transcript's name" "4" \
  "$(tail -1 quit.keys)"

# SIGTERM while a key script that is a FIFO waits for its writer, and while
# it is read: 143, not the read's "Interrupted system call".
mkfifo keys.fifo
"$kelvanor" --keys keys.fifo 2>err.txt &
pid=$!
wait_until "the key script's open" sleeping_in "$pid" 'wait_for_partner|fifo_open'
kill -TERM "$pid"
wait "$pid"
expect_status "SIGTERM while the key script is opened" 143 $?
expect_text "SIGTERM while the key script is opened" "" "$(cat err.txt)"
"$kelvanor" --keys keys.fifo 2>err.txt &
pid=$!
exec {keys}>keys.fifo
wait_until "the key script's read" sleeping_in "$pid" pipe_read
kill -TERM "$pid"
wait "$pid"
expect_status "SIGTERM while the key script is read" 143 $?
exec {keys}>&-
# The same while a transcript that is a FIFO waits for its reader.
mkfifo transcript.fifo
"$kelvanor" --keys quit.keys --transcript transcript.fifo 2>err.txt &
pid=$!
wait_until "the transcript's open" sleeping_in "$pid" 'wait_for_partner|fifo_open'
kill -TERM "$pid"
wait "$pid"
expect_status "SIGTERM while the transcript is opened" 143 $?
expect_text "SIGTERM while the transcript is opened" "" "$(cat err.txt)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "outputs and batch streams: every check passed"
