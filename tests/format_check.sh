#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is formatted as
# .clang-format says, with clang-format-14 (the version the tree is
# formatted with; another version formats some lines otherwise). Reads
# only: a file that is off is named with the lines clang-format would
# change, and the check fails. Run by CTest (label build):
#   bash tests/format_check.sh <source dir>
# To mend: git clang-format-14 --style=file (the lines a change touched),
# or clang-format-14 -i --style=file FILE.
set -euo pipefail
cd "$1"
command -v clang-format-14 >/dev/null || {
  echo "clang-format-14 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
}
# The files git tracks and the new ones it does not ignore, so that the
# build folders are never read.
git ls-files -z --cached --others --exclude-standard -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' |
  xargs -0 -r -n 40 -P "$(nproc)" clang-format-14 --dry-run --Werror --style=file
