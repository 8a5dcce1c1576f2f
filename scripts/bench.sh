#!/usr/bin/env bash
# Builds the benchmarks in Release into ${BENCH_BUILD_DIR:-build-bench}, runs
# each five times and prints their median times against their limits as a
# Markdown table. Without arguments it also writes docs/benchmarks.md whole
# from bench/benchmarks.md.in and this run; extra arguments go to the
# benchmark program (for example --benchmark_filter=Frame) and leave the page
# alone. Exit status 1 when a benchmark is over its limit; no test run
# depends on it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BENCH_BUILD_DIR:-build-bench}
build_type=Release

bash scripts/setup.sh test
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=$build_type -DKELVANOR_WERROR=ON \
  -DBUILD_TESTING=OFF -DKELVANOR_WINDOW=ON \
  -DKELVANOR_BENCHMARKS=ON >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target kelvanor_benchmarks \
  >/dev/null

results=$build_dir/benchmarks.json
log=$build_dir/benchmarks.txt
# The repetitions of every benchmark run interleaved in random order, so that
# a drift of the machine's speed during the run falls on a benchmark and on
# the baseline it is held against alike.
if ! "$build_dir"/bench/kelvanor_benchmarks --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$results" --benchmark_out_format=json "$@" >"$log" 2>&1; then
  tail -20 "$log" >&2
  exit 1
fi

compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir"/CMakeCache.txt)
page=()
if (($# == 0)); then page=(--page bench/benchmarks.md.in docs/benchmarks.md); fi
python3 bench/report.py "$results" "$build_type" \
  "$("${compiler:-c++}" --version | head -1)" "${page[@]}"
