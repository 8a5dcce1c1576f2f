#!/bin/bash
# Installs the build into a scratch prefix as `cmake --install` does for a
# user and checks what a Linux desktop expects to find there; then builds
# the Debian package with CPack and reads its control data.
# Usage: install_test.sh BUILD_DIRECTORY WINDOW_BUILT (ON or OFF)
set -u

readonly build=$1 window_built=$2
work=$(mktemp -d)
readonly work prefix="$work/usr"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

echo "== cmake --install"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; exit 1; }
for file in bin/kelvanor share/kelvanor/1RESARY.DAT share/kelvanor/5RESARY.DAT \
  share/kelvanor/10RESARY.DAT share/kelvanor/CAPTRARY.DAT share/kelvanor/opamps.txt \
  share/man/man1/kelvanor.1.gz share/applications/kelvanor.desktop \
  share/icons/hicolor/scalable/apps/kelvanor.svg share/doc/kelvanor/copyright \
  share/doc/kelvanor/changelog.gz; do
  [ -s "$prefix/$file" ] || fail "not installed: $file"
done

echo "== the licence and the changelog"
doc="$prefix/share/doc/kelvanor"
grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$doc/copyright" || fail "copyright is not in the machine-readable format"
grep -qx "License: Expat" "$doc/copyright" || fail "copyright names no Expat (MIT) licence"
gzip -t "$doc/changelog.gz" || fail "changelog.gz is no gzip file"

echo "== the installed program finds its data"
# A first-order pass reads the 5 % resistor and the capacitor files; 4 quits.
printf '\n1\n1000\n5\n\n4\n' >"$work/pass.keys"
"$prefix/bin/kelvanor" --keys "$work/pass.keys" >"$work/out" 2>&1
status=$?
[ "$status" = 0 ] || fail "installed program: exit status $status: $(cat "$work/out")"
"$prefix/bin/kelvanor" --version >"$work/version"
[[ "$(head -n 1 "$work/version")" =~ ^kelvanor\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "--version prints '$(cat "$work/version")'"
grep -q "^License MIT" "$work/version" || fail "--version names no licence"

echo "== a command line loads no front end's libraries"
# The shared objects the dynamic loader maps for one run (LD_DEBUG=files).
loaded_objects() {
  LD_DEBUG=files "$prefix/bin/kelvanor" "$@" 2>&1 >/dev/null </dev/null |
    sed -nE 's/.*file=([^ ]+) +\[0\].*/\1/p' | sort -u
}
readonly front_end_libraries='SDL|asound|pulse|X11|wayland|chafa|glib|ncurses|tinfo'
for command in "--version" "--help" "design --order 3 --cutoff 1k --trials 0"; do
  # shellcheck disable=SC2086 # the command's words
  objects=$(loaded_objects $command)
  [ -n "$objects" ] || fail "$command: LD_DEBUG showed no object loaded"
  grep -E "$front_end_libraries|/kelvanor/" <<<"$objects" &&
    fail "$command loads a front end's library"
done
# lib/kelvanor/frontends, or lib/<architecture>/kelvanor/frontends.
plugins=$(dirname "$(find "$prefix/lib" -path '*/kelvanor/frontends/terminal.so' | head -n 1)")
for plugin in terminal.so $([ "$window_built" = OFF ] || echo window.so); do
  [ -s "$plugins/$plugin" ] || fail "not installed: the plugin $plugin"
done

echo "== a front end whose plugin is missing"
mv "$plugins" "$work/plugins-away"
"$prefix/bin/kelvanor" --terminal </dev/null >/dev/null 2>"$work/terminal.err"
status=$?
[ "$status" = 1 ] || fail "--terminal without its plugin: status $status"
grep -qx "kelvanor: cannot open the terminal: $plugins/terminal.so: cannot open shared object file: No such file or directory" \
  "$work/terminal.err" || fail "--terminal without its plugin: $(cat "$work/terminal.err")"
if [ "$window_built" = ON ]; then
  DISPLAY=:0 "$prefix/bin/kelvanor" --window </dev/null >/dev/null 2>"$work/window.err"
  status=$?
  [ "$status" = 1 ] || fail "--window without its plugin: status $status"
  grep -qx "kelvanor: cannot open a window: $plugins/window.so: cannot open shared object file: No such file or directory" \
    "$work/window.err" || fail "--window without its plugin: $(cat "$work/window.err")"
fi
"$prefix/bin/kelvanor" design --order 1 --cutoff 1k --trials 0 >/dev/null ||
  fail "a design without the plugins failed"
mv "$work/plugins-away" "$plugins"

echo "== the manual page"
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l \
    "$prefix/share/man/man1/kelvanor.1.gz" 2>&1 >"$work/man.txt")
  [ -z "$warnings" ] || fail "man page warnings: $warnings"
  # The footer names the version that --version prints.
  version=$(head -n 1 "$work/version")
  tail -n 1 "$work/man.txt" | grep -qF "$version" ||
    fail "man page footer '$(tail -n 1 "$work/man.txt")' lacks '$version'"
  for section in NAME SYNOPSIS OPTIONS KEYS FILES "EXIT STATUS"; do
    grep -q "^$section" "$work/man.txt" || fail "man page has no $section"
  done
  # The page as one line, neither hyphenated nor justified, so that a
  # phrase is found wherever the lines break.
  LC_ALL=C.UTF-8 MANWIDTH=80 man --nh --nj -l "$prefix/share/man/man1/kelvanor.1.gz" |
    tr -s ' \n' '  ' >"$work/man-flat.txt"
  # Every option and every key name of a key script that --help lists.
  "$prefix/bin/kelvanor" --help >"$work/help"
  for option in $(grep -oE '^  (-h, )?--[a-z]+' "$work/help" | grep -oE -- '--[a-z]+') \
    $(grep -oE '\{[A-Za-z0-9]+\}' "$work/help"); do
    grep -qF -- "$option" "$work/man-flat.txt" || fail "man page lacks $option"
  done
  # And every option of the subcommands' help.
  for command in design batch; do
    for option in $("$prefix/bin/kelvanor" "$command" --help |
      grep -oE '^  (-h, )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
      grep -qF -- "$option" "$work/man-flat.txt" ||
        fail "man page lacks $command $option"
    done
  done
  for text in "Alt+Enter" "80 x 30 while a schematic is shown" "131 for SIGQUIT" \
    "a console font that cannot be read" "Try 'kelvanor --help' for more information." \
    "title screen" "main menu" "selection error" "cutoff frequency" \
    "resistor tolerance" "schematic and parts list"; do
    grep -qF -- "$text" "$work/man-flat.txt" || fail "man page lacks '$text'"
  done
else
  echo "man is not installed: page not rendered"
fi

echo "== the desktop entry"
entry="$prefix/share/applications/kelvanor.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop entry does not validate"
fi
grep -qx "Exec=kelvanor --window" "$entry" || fail "desktop entry: Exec"
grep -qx "Icon=kelvanor" "$entry" || fail "desktop entry: Icon"

echo "== cpack -G DEB"
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  if cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" \
    >"$work/cpack.log" 2>&1; then
    deb=$(find "$work/package" -maxdepth 1 -name 'kelvanor_*.deb' | head -n 1)
    depends=$(dpkg-deb -f "$deb" Depends)
    # The plugins' libraries too: dpkg-shlibdeps reads them as well.
    expected=(libncursesw6 libchafa0 libc6 console-setup-linux)
    [ "$window_built" = OFF ] || expected+=(libsdl2-2.0-0 libasound2)
    for package in "${expected[@]}"; do
      [[ "$depends" == *"$package"* ]] || fail "package does not depend on $package: $depends"
    done
    maintainer=$(dpkg-deb -f "$deb" Maintainer)
    [[ "$maintainer" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] ||
      fail "package maintainer is no name and address: $maintainer"
    dpkg-deb -c "$deb" >"$work/contents"
    for file in bin/kelvanor "lib/.*kelvanor/frontends/terminal.so" \
      share/kelvanor/CAPTRARY.DAT share/man/man1/kelvanor.1.gz share/applications/kelvanor.desktop \
      share/doc/kelvanor/copyright share/doc/kelvanor/changelog.gz; do
      grep -q "\./usr/$file\$" "$work/contents" || fail "package lacks /usr/$file"
    done
  else
    fail "cpack failed: $(tail -5 "$work/cpack.log")"
  fi
else
  echo "dpkg-deb or dpkg-shlibdeps is missing: no package built"
fi

if ((failures == 0)); then
  echo "install tests passed"
  exit 0
fi
echo "$failures install test(s) failed"
exit 1
