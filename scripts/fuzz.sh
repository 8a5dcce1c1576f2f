#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded
# time (FUZZ_SECONDS, default 30) from its seed corpus. Fails on any crash,
# hang, leak or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DKELVANOR_FUZZ=ON \
  -DKELVANOR_WERROR=ON -DBUILD_TESTING=OFF -DKELVANOR_BENCHMARKS=OFF \
  -DKELVANOR_WINDOW=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
targets=()
for fuzzer in "$build_dir"/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer" _fuzzer)
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp fuzz/corpus/"$name"/* "$work/$name/corpus/"
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" \
    "$work/$name/corpus" >"$work/$name/log" 2>&1 &
  pids+=($!)
  targets+=("$name")
done

status=0
for i in "${!pids[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$name/log" |
      awk '{print $2}')
    echo "fuzz $name: ${runs:-?} executions in ${seconds} s, no findings"
  else
    echo "fuzz $name: FAILED"
    grep -E 'ERROR|SUMMARY|Test unit written' "$work/$name/log" | head -20
    status=1
  fi
done
exit $status
