#!/usr/bin/env bash
# The start-up benchmark: builds the launcher, the minimal plain-Xlib program
# and the harness, starts a private Xvfb, and prints for both the time from
# exec to the first complete frame on the server and the peak RSS, side by
# side in one run, with their ratios. Not run by the tests.
#   bash bench/startup.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
bash scripts/install-deps.sh
bash scripts/build.sh >/dev/null

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to descriptor 3.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  grep -q . "$tmp/display" 2>/dev/null && break
  sleep 0.1
done
grep -q . "$tmp/display" || { echo "Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"

build/bench/startup_bench res/menu_normal.bmp "$rounds" \
  launcher=build/app/launcher xlib_minimal=build/bench/xlib_minimal
