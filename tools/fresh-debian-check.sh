#!/usr/bin/env bash
# Checks that the README's set-up commands work on a fresh Debian 12: makes a
# minbase bookworm root with debootstrap, clones the repository at COMMIT
# (HEAD of this tree by default) into it, and runs there, in a chroot as root
# with no LANG, what the README gives:
#   bash scripts/run.sh --version   (the first; --version ends the program
#                                    that would otherwise wait for keys)
#   bash scripts/run.sh design --order 1 --cutoff 4.7k --tolerance 5 --format csv > parts.csv
#   bash scripts/test.sh
# It prints a Markdown report of each step's wall time and status, the root's
# disk use after it, the tests' result and the machine; the steps' output goes
# to the log it names. It exits 1 when a step fails and stops there.
#
# Needs: root, git, debootstrap (installed with apt-get when missing), a deb
# line for bookworm in the host's apt sources (or MIRROR=URI), the mirror
# reachable, and about 2 GiB free under TMPDIR (/var/tmp by default).
# Usage: sudo [JOBS=N] [KEEP=1] bash tools/fresh-debian-check.sh [COMMIT]
#   JOBS    compile and test jobs, passed to the project's scripts
#   KEEP=1  keep the root (unmounted) for inspection; its path is printed
# shellcheck disable=SC2317 # clean_up runs from a trap, the steps from step
set -euo pipefail

readonly suite=bookworm
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse --verify "${1:-HEAD}^{commit}")
readonly repo commit

fail() {
  echo "fresh-debian-check: $*" >&2
  exit 1
}

# The first URI that the host's apt sources give for the suite, in one-line
# ("deb [options] URI suite ...") or deb822 form.
host_mirror() {
  local file files=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
    [[ -f $file ]] && files+=("$file")
  done
  ((${#files[@]})) || return 0
  awk -v suite="$suite" '
    function found(uri) { print uri; exit }
    /^[ \t]*deb[ \t]/ {
      sub(/\[[^]]*\]/, "")
      if ($3 == suite) found($2)
    }
    FNR == 1 || /^[ \t]*$/ { types = ""; uris = ""; suites = "" }
    /^Types:/ { types = " " $0 " " }
    /^URIs:/ { uris = $2 }
    /^Suites:/ { suites = " " $0 " " }
    types ~ / deb / && suites ~ (" " suite " ") && uris != "" { found(uris) }
  ' "${files[@]}"
}

[[ $(id -u) -eq 0 ]] || fail "run it as root (sudo bash $0)"
command -v debootstrap >/dev/null || PATH=$PATH:/usr/sbin
if ! command -v debootstrap >/dev/null; then
  echo "fresh-debian-check: installing debootstrap" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >&2
fi
mirror=${MIRROR:-$(host_mirror)}
[[ -n $mirror ]] || fail "no deb line for $suite in /etc/apt; set MIRROR=URI"

scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/kelvanor-fresh.XXXXXX")
log=$scratch.log
root=$scratch/root
step_pid=

# Ends the step still running and whatever runs inside the root, unmounts
# everything mounted there (by this script or by debootstrap) and removes the
# root; nothing is removed while anything is still mounted in it.
clean_up() {
  local process target left
  [[ -z $step_pid ]] || kill -TERM "$step_pid" 2>/dev/null || true
  for process in /proc/[0-9]*; do
    if [[ $(readlink "$process/root" 2>/dev/null) == "$root" ]]; then
      kill -KILL "${process#/proc/}" 2>/dev/null || true
    fi
  done
  # Deepest first: in reverse order a mount's path follows its parents'.
  while read -r target; do
    umount "$target" 2>/dev/null || umount -l "$target" || true
  done < <(findmnt -rn -o TARGET | grep -F "$root/" | sort -r)
  left=$(findmnt -rn -o TARGET | grep -F "$root/" || true)
  if [[ -n $left ]]; then
    echo "fresh-debian-check: still mounted, $scratch left in place: $left" >&2
  elif [[ ${KEEP:-0} == 1 ]]; then
    echo "fresh-debian-check: the root is kept in $root" >&2
  else
    rm -rf --one-file-system "$scratch"
  fi
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mount_into_root() {
  mkdir -p "$root$2"
  mount "${@:3}" "$1" "$root$2"
}

# Runs a command in the clone inside the root, as a fresh login would have
# it: root's home, the standard PATH, no locale, and JOBS when it was given.
in_root() {
  local environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  [[ -z ${JOBS:-} ]] || environment+=(JOBS="$JOBS")
  chroot "$root" /usr/bin/env -i "${environment[@]}" \
    bash -c "cd /root/kelvanor && $1" </dev/null
}

clone() {
  git clone --quiet --no-checkout "$repo" "$root/root/kelvanor" &&
    git -C "$root/root/kelvanor" -c advice.detachedHead=false \
      checkout --quiet "$commit"
}

megabytes() { du -sx --block-size=1M "$1" | cut -f1; }
load_average() { cut -d' ' -f1-3 /proc/loadavg; }

rows=()
# Runs COMMAND... as the step LABEL, its output to the log, and adds its row
# to the report. It runs in the background so that a signal is taken at
# once, not when the step ends.
step() {
  local label=$1 started status=ok
  shift
  echo "=== $label" >>"$log"
  started=$(date +%s)
  "$@" >>"$log" 2>&1 &
  step_pid=$!
  wait "$step_pid" || status="failed ($?)"
  step_pid=
  rows+=("| $label | $(($(date +%s) - started)) s | $status | $(megabytes "$root") MiB | $(load_average) |")
  [[ $status == ok ]] || { tail -n 20 "$log" >&2; return 1; }
}

report() {
  local cpu memory tests took csv=$root/root/kelvanor/parts.csv
  cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)
  memory=$(awk '/^MemTotal:/ {printf "%.0f", $2 / 1048576}' /proc/meminfo)
  tests=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n1 || true)
  took=$(sed -En 's/^Total Test time \(real\) = *//p' "$log" | tail -n1)
  echo "## Fresh Debian 12 check"
  echo
  echo "- Commit: $(git -C "$repo" log -1 --format='%h (%cd, %s)' --date=short "$commit")"
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "- Machine: $cpu, $(nproc) cores, $memory GiB, Linux $(uname -r);" \
    "load average at the start $load_at_start"
  echo "- Root: debootstrap --variant=minbase $suite from ${MIRROR:+MIRROR, not }the host's apt mirror;" \
    "commands in a chroot as root, no LANG, JOBS=${JOBS:-unset}"
  echo
  echo "| Step | Wall time | Status | Root's disk after | Load average after |"
  echo "| --- | --- | --- | --- | --- |"
  printf '%s\n' "${rows[@]}"
  echo
  [[ -z $version ]] || echo "- \`--version\` printed: $version"
  [[ ! -f $csv ]] ||
    echo "- parts.csv: $(wc -l <"$csv") lines, the first: \`$(head -n1 "$csv")\`"
  [[ -z $tests ]] || echo "- ctest: $tests, in $took"
  [[ ! -d $root/root/kelvanor/build ]] ||
    echo "- Of the root's disk: the clone with its build tree $(megabytes "$root/root/kelvanor") MiB," \
      "the packages apt downloaded $(megabytes "$root/var/cache/apt/archives") MiB"
  if grep -q '^The following tests FAILED:' "$log"; then
    echo "- Failed: $(sed -n '/^The following tests FAILED:/,$p' "$log" |
      sed -En 's/^[[:space:]]+[0-9]+ - ([^ ]+).*/\1/p' | paste -sd, -)"
  fi
  echo "- Log: $log"
}

finish() {
  report
  exit "$1"
}

load_at_start=$(load_average)
version=
echo "fresh-debian-check: commit $commit, log $log" >&2
echo "mirror: $mirror" >"$log"
step "\`debootstrap --variant=minbase $suite\`" \
  debootstrap --variant=minbase "$suite" "$root" "$mirror" || finish 1
[[ -s $root/etc/resolv.conf ]] || cp /etc/resolv.conf "$root/etc/resolv.conf"
mount_into_root proc /proc -t proc
mount_into_root sysfs /sys -t sysfs
mount_into_root /dev /dev --bind
mount_into_root /dev/pts /dev/pts --bind
mount_into_root tmpfs /dev/shm -t tmpfs
step "clone $(git -C "$repo" rev-parse --short "$commit")" clone || finish 1
step "\`bash scripts/run.sh --version\`" \
  in_root "bash scripts/run.sh --version > version.txt" || finish 1
version=$(head -n1 "$root/root/kelvanor/version.txt")
readme_design="bash scripts/run.sh design --order 1 --cutoff 4.7k --tolerance 5 --format csv > parts.csv"
step "\`$readme_design\`" in_root "$readme_design" || finish 1
step "\`bash scripts/test.sh\`" in_root "bash scripts/test.sh" || finish 1
finish 0
