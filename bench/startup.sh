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

source scripts/private-xvfb.sh
start_private_xvfb "$tmp" || exit 1
xvfb_pid=$XVFB_PID

build/bench/startup_bench res/menu_normal.bmp "$rounds" \
  launcher=build/app/launcher xlib_minimal=build/bench/xlib_minimal
