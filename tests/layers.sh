#!/usr/bin/env bash
# Fails when a file of a library includes a header of a library above it or
# beside it: the layers of docs/architecture.md, as the build links them.
# A layer is a folder of src/ (the front ends are one folder each) or, where
# a folder builds a pure library beside another, that library's files. Every
# folder that builds a target has a layer.
set -euo pipefail
src=$1
declare -A allowed=(
  [values]="values"
  [design]="values design"
  [analysis]="analysis"
  [fit]="values analysis fit"
  [synthesis]="analysis synthesis"
  [export]="analysis export"
  [plot]="analysis graphics plot"
  [charset]="charset"
  [graphics]="charset graphics"
  [console]="charset graphics console"
  [schematic]="charset graphics console design values schematic"
  [results]="charset graphics console design values schematic results"
  [response]="charset graphics analysis console design values fit plot response"
  [notation]="charset values design notation"
  [cli]="analysis synthesis charset graphics console design values fit schematic results plot response export notation platform cli"
  [shell]="charset graphics analysis console design values schematic results plot response notation shell"
  [platform]="console platform"
  [frontends/headless]="charset graphics console platform frontends/headless"
  [frontends/terminal]="charset graphics console platform frontends/terminal"
  [frontends/terminal/terminal_input.cc]="charset console frontends/terminal"
  [frontends/terminal/terminal_input.h]="charset console frontends/terminal"
  [frontends/window]="charset graphics console platform frontends/window"
  [frontends/window/display_named.cc]="frontends/window"
  [frontends/window/display_named.h]="frontends/window"
  [app]="charset graphics analysis console design values schematic results plot response export notation cli shell platform frontends/headless frontends/terminal frontends/window app"
)
status=0
while IFS= read -r list; do
  folder=${list#"$src"/}
  folder=${folder%/CMakeLists.txt}
  if grep -qE '^ *add_(library|executable)\(' "$list" &&
    [[ -z ${allowed[$folder]:-} ]]; then
    echo "layers: $folder/ builds a target but has no layer here"
    status=1
  fi
done < <(find "$src" -mindepth 2 -name CMakeLists.txt)
for layer in "${!allowed[@]}"; do
  where=$layer
  [[ -d $src/$layer ]] && where+=/
  while IFS= read -r line; do
    file=${line%%:*}
    header=$(sed -E 's/.*#include "((frontends\/)?[^/"]+)\/.*/\1/' <<<"$line")
    if [[ " ${allowed[$layer]} " != *" $header "* ]]; then
      echo "layers: ${file#"$src"/} includes $header/, above or beside $where"
      status=1
    fi
  done < <(grep -rHE '^#include "[a-z_]+/' "$src/$layer" || true)
done
# The front ends' libraries, by the folder whose plugin links them: a file
# elsewhere that included their headers would make the program itself need
# them, loaded for every command line.
declare -A library_headers=(
  [frontends/terminal]='curses\.h|term\.h|chafa\.h|glib\.h'
  [frontends/window]='SDL2/|X11/|alsa/'
)
for owner in "${!library_headers[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    if [[ ${file#"$src"/} != "$owner"/* ]]; then
      echo "layers: ${file#"$src"/} includes a header of $owner's libraries"
      status=1
    fi
  done < <(grep -rE "^#include <(${library_headers[$owner]})" "$src" || true)
done
exit $status
