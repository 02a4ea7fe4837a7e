#!/usr/bin/env bash
# Builds the benchmarks' own measuring tools into build/bench-tools/ (cc
# and the X libraries, which scripts/install-deps.sh installs): frame_time
# (exec to the first complete frame, peak RSS), xlib_ref (the least program
# that shows the picture), swap_time (a hover swap on the server and its
# limit), hover_ref (the least program that hovers) and boxlat (the first
# box and the same box again).
#   bash bench/build-tools.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/bench-tools
mkdir -p "$out"
for tool in frame_time:-lXext xlib_ref: swap_time:"-lXext -lXtst" hover_ref:-lXext boxlat:-lXtst; do
  name=${tool%%:*}
  # shellcheck disable=SC2086 # the libraries are separate words
  cc -O2 -Wall -Wextra -Werror -o "$out/$name" "bench/$name.c" -lX11 ${tool#*:}
done
