#!/bin/bash
# Broken standard-value files under a first-order design at 1000 Hz (R1 and
# R2 ideally 1750 ohms, C about 90.9 nF), run in tmux as a user would: each
# fault ends in the fatal report, read on the screen and on standard error
# with status 1, or in a results panel of real numbers, never NaN or Inf.
# Usage: data_faults.sh PATH_TO_KELVANOR PATH_TO_EXIT_RECORDER
readonly binary=$1 recorder=$2
# shellcheck source-path=SCRIPTDIR source=fault_harness.sh
source "$(dirname "$0")/fault_harness.sh"

# File | record length | tolerance that selects it | target | panel row of
# the part it gives | that part as shipped | that part when the upper
# neighbour of the target is infinite (the lower neighbour wins).
readonly files=(
  "1RESARY.DAT|8|1|1750|g19|1.74 KΩ|1.74 KΩ"
  "5RESARY.DAT|8|5|1750|g19|1.8 KΩ|1.6 KΩ"
  "10RESARY.DAT|8|10|1750|g19|1.8 KΩ|1.5 KΩ"
  "CAPTRARY.DAT|12|5|9.0857e-8|g21|.082 uf|.082 uf"
)

# Record edits, on little-endian doubles at the start of each record.
# set_record FILE LENGTH N VALUE (Perl's numbers: NaN, Inf, -Inf, 1e300);
# set_every_record FILE LENGTH VALUE.
set_record() {
  perl -e 'open(my $f, "+<:raw", $ARGV[0]) or die "$ARGV[0]: $!";
    seek($f, ($ARGV[2] - 1) * $ARGV[1], 0); print $f pack("d<", $ARGV[3]);' \
    "$@"
}
set_every_record() {
  perl -e 'open(my $f, "+<:raw", $ARGV[0]) or die "$ARGV[0]: $!";
    for (my $at = 0; $at + $ARGV[1] <= -s $f; $at += $ARGV[1]) {
      seek($f, $at, 0); print $f pack("d<", $ARGV[2]); }' "$@"
}
append_record() {
  perl -e 'open(my $f, ">>:raw", $ARGV[0]) or die "$ARGV[0]: $!";
    print $f pack("d<", $ARGV[2]), "\0" x ($ARGV[1] - 8);' "$@"
}
record_count() { echo $(($(stat -c %s "$1") / $2)); }
reverse_records() {
  perl -e 'local $/; open(my $f, "<:raw", $ARGV[0]) or die; my $d = <$f>;
    my @r = unpack("(a$ARGV[1])*", $d); open($f, ">:raw", $ARGV[0]) or die;
    print $f reverse @r;' "$@"
}
# The number of the first record whose value lies above TARGET.
first_above() {
  perl -e 'local $/; open(my $f, "<:raw", $ARGV[0]) or die; my $d = <$f>;
    for (my $n = 1; $n * $ARGV[1] <= length $d; ++$n) {
      if (unpack("d<", substr($d, ($n - 1) * $ARGV[1], 8)) > $ARGV[2]) {
        print $n; exit; } }' "$@"
}

report() { echo "fatal:$1 in module KELVANOR at address $2"; }

# Faults of one file, applied to FILE of record length L with the target's
# upper neighbour at record U; each prints what the run must show.
fault_cases() {
  local name=$1 length=$2 shipped_value=$4 infinite_value=$5 upper=$6
  local records=$7 panel="panel:$3:"
  echo "missing|$(report "File not found" "$name")"
  echo "empty|$(report "Input past end of file" "$name record 1")"
  echo "cut before the target|$(report "Input past end of file" \
    "$name record $((upper - 1))")"
  echo "cut after the target|$panel$shipped_value"
  echo "descending|$(report "Bad record number" "$name record 0")"
  echo "NaN below the target|$(report Overflow "$name record $((upper - 1))")"
  echo "NaN first|$panel$shipped_value"
  echo "all NaN|$(report "Input past end of file" \
    "$name record $((records + 1))")"
  echo "infinity above the target|$panel$infinite_value"
  echo "beyond single precision above the target|$panel$infinite_value"
  echo "infinity appended|$panel$shipped_value"
  echo "minus infinity first|$panel$shipped_value"
  echo "infinities around the target|$(report Overflow \
    "$name record $((upper - 1))")"
}

# apply FAULT PATH LENGTH UPPER
apply() {
  local fault=$1 path=$2 length=$3 upper=$4
  case $fault in
    missing) rm "$path" ;;
    empty) : >"$path" ;;
    "cut before the target") truncate -s $(((upper - 2) * length + 5)) "$path" ;;
    "cut after the target") truncate -s $((upper * length + 5)) "$path" ;;
    descending) reverse_records "$path" "$length" ;;
    "NaN below the target") set_record "$path" "$length" $((upper - 1)) NaN ;;
    "NaN first") set_record "$path" "$length" 1 NaN ;;
    "all NaN") set_every_record "$path" "$length" NaN ;;
    "infinity above the target") set_record "$path" "$length" "$upper" Inf ;;
    "beyond single precision above the target")
      set_record "$path" "$length" "$upper" 1e300
      ;;
    "infinity appended") append_record "$path" "$length" Inf ;;
    "minus infinity first") set_record "$path" "$length" 1 -Inf ;;
    "infinities around the target")
      set_record "$path" "$length" $((upper - 1)) -Inf
      set_record "$path" "$length" "$upper" Inf
      ;;
    *) fail "unknown fault '$fault'" ;;
  esac
}

# Title | file (or "data directory") | tolerance | what the run must show.
cases=(
  "data directory missing|-|5|$(report "Path not found" 5RESARY.DAT)"
  "a directory for the file|5RESARY.DAT|5|$(report "Path/File access error" \
    5RESARY.DAT)"
)
for entry in "${files[@]}"; do
  IFS='|' read -r name length tolerance target row shipped_value \
    infinite_value <<<"$entry"
  upper=$(first_above "$shipped_data/$name" "$length" "$target")
  records=$(record_count "$shipped_data/$name" "$length")
  if ! [ "${upper:-0}" -gt 2 ]; then fail "$name: no usable neighbours"; fi
  while IFS='|' read -r fault expected; do
    cases+=("$fault|$name|$tolerance|$expected|$length|$upper")
  done < <(fault_cases "$name" "$length" "$row" "$shipped_value" \
    "$infinite_value" "$upper" "$records")
done

data_case() {
  local fault name tolerance expected length upper
  IFS='|' read -r fault name tolerance expected length upper <<<"$1"
  local tree data
  tree=$(make_tree "c$case_id")
  data="$tree/share/kelvanor"
  case $fault in
    "data directory missing") rm -r "$data" ;;
    "a directory for the file") rm "$data/$name" && mkdir "$data/$name" ;;
    *) apply "$fault" "$data/$name" "$length" "$upper" ;;
  esac
  start "c$case_id" 80 30 "$tree"
  step "25:Press <ENTER> to continue." &&
    step "17:Selection is" Enter &&
    step "10:Resistor tolerance" 1 Enter 1000 Enter || return
  if [[ $expected == fatal:* ]]; then
    local message=${expected#fatal:}
    step "*:$message Hit any key to return to system" "$tolerance" Enter ||
      return
    tmux_ send-keys -t "$session" x
    expect_end "exit 1" || return
    expect_stderr "kelvanor: $message"
  else
    local panel=${expected#panel:}
    step "${panel%%:*}:${panel#*:}" "$tolerance" Enter || return
    if on "*" NaN || on "*" Inf; then fail "NaN or Inf on the results panel"; fi
    step "17:Selection is" Enter || return
    tmux_ send-keys -t "$session" 4 Enter
    expect_end "exit 0" || return
    expect_stderr ""
  fi
  expect_terminal_restored
}

run_parallel data_case "${cases[@]}"
finish_cases "data files"
