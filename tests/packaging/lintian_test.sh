#!/bin/bash
# Builds the Debian package with CPack and checks it with lintian, Debian's
# package checker: an error or a warning fails the test.
# Usage: lintian_test.sh BUILD_DIRECTORY
set -u

readonly build=$1
for tool in lintian dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
readonly work
trap 'rm -rf "$work"' EXIT

cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { tail -5 "$work/cpack.log"; exit 1; }
deb=$(find "$work" -maxdepth 1 -name 'kelvanor_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "cpack made no package"; exit 1; }

# lintian says so when run as root, which CI is; that is no finding.
lintian --display-info "$deb" 2>&1 |
  grep -v '^running with root privileges' >"$work/lintian.txt"
cat "$work/lintian.txt"
if grep -q '^[EW]: ' "$work/lintian.txt"; then
  echo "lintian reports errors or warnings"
  exit 1
fi
echo "lintian: no errors, no warnings"
