#!/usr/bin/env bash
# Fails when a C++ file of the project differs from .clang-format's style,
# naming each difference as clang-format reports it.
set -euo pipefail
root=$1
clang_format=${2:-clang-format}
cd "$root"
find src tests bench fuzz tools -name '*.cc' -o -name '*.h' | sort |
  xargs "$clang_format" --dry-run -Werror
