#!/usr/bin/env bash
# The set-up scripts against stand-ins for apt-get, dpkg-query, sudo and
# cmake placed first on the PATH, so that nothing is installed or built:
# scripts/setup.sh waits out a package lock that another process holds,
# with one line that names the holder, and fails at once on any other
# refusal; scripts/build.sh writes nothing to standard output, so that
# `bash scripts/run.sh design ... > parts.csv` holds the program's output
# alone.
# Usage: setup_scripts_test.sh SOURCE_DIR
set -uo pipefail
readonly source_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fakes=$work/bin
mkdir "$fakes"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Every package counts as missing; sudo runs its command as it stands.
printf '#!/bin/sh\nexit 1\n' >"$fakes/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$fakes/sudo"
# apt-get refuses as apt-get does while another process holds the lists'
# lock, as many times as $work/refusals says, then succeeds; each call is
# logged.
cat >"$fakes/apt-get" <<'EOF'
#!/bin/bash
work=$(dirname "$(dirname "$0")")
echo "$*" >>"$work/apt-get.calls"
refusals=$(cat "$work/refusals")
if ((refusals > 0)); then
  echo $((refusals - 1)) >"$work/refusals"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 42 (apt-get)" >&2
  echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
  exit 100
fi
if [[ -f $work/unknown ]]; then
  echo "E: Unable to locate package no-such-package" >&2
  exit 100
fi
echo "Setting up $*"
EOF
# cmake prints its progress lines on standard output, as it does.
printf '#!/bin/sh\necho "[ 50%%] Building CXX object $*"\n' >"$fakes/cmake"
chmod +x "$fakes"/*

run() {
  PATH=$fakes:$PATH bash "$@" >"$work/out" 2>"$work/err"
}

echo "== a held lock is waited out with one line that names its holder"
echo 1 >"$work/refusals"
run "$source_dir/scripts/setup.sh" run
status=$?
[ "$status" -eq 0 ] || fail "setup.sh ended with status $status"
expected="Waiting for another package manager to finish: Could not get lock"
expected+=" /var/lib/apt/lists/lock. It is held by process 42 (apt-get)"
[ "$(grep -c -xF "$expected" "$work/err")" -eq 1 ] ||
  fail "no single waiting line naming the holder: $(cat "$work/err")"
! grep -q "^E: " "$work/err" || fail "apt-get's refusal shown: $(cat "$work/err")"
[ "$(grep -c "^update" "$work/apt-get.calls")" -eq 2 ] ||
  fail "apt-get update not tried again after the refusal"
grep -q "^install .*libsdl2-dev" "$work/apt-get.calls" ||
  fail "nothing installed after the wait"
[ ! -s "$work/out" ] || fail "setup.sh wrote to standard output: $(cat "$work/out")"

echo "== run installs what running needs, test adds the tests' packages"
grep "^install" "$work/apt-get.calls" | grep -qw "tmux" &&
  fail "setup.sh run installs the test packages"
rm "$work/apt-get.calls"
echo 0 >"$work/refusals"
run "$source_dir/scripts/setup.sh" test
grep "^install" "$work/apt-get.calls" | grep -qw "tmux" ||
  fail "setup.sh test leaves out the test packages"

echo "== any other refusal fails at once, shown as apt-get gave it"
rm "$work/apt-get.calls"
touch "$work/unknown"
run "$source_dir/scripts/setup.sh" run
status=$?
[ "$status" -ne 0 ] || fail "setup.sh ended with status 0 when apt-get failed"
grep -q "^E: Unable to locate package" "$work/err" ||
  fail "apt-get's error not shown: $(cat "$work/err")"
! grep -q "Waiting" "$work/err" || fail "waited on a refusal that is no lock"
[ "$(wc -l <"$work/apt-get.calls")" -eq 1 ] || fail "apt-get tried again"

echo "== the build's lines go to standard error"
BUILD_DIR=$work/build run "$source_dir/scripts/build.sh"
[ ! -s "$work/out" ] || fail "build.sh wrote to standard output: $(cat "$work/out")"
grep -q "Building CXX object" "$work/err" || fail "the build's lines are lost"

if ((failures == 0)); then echo "set-up scripts: all cases passed"; fi
exit $((failures > 0))
