#!/usr/bin/env bash
# The README's run command: installs what is needed, builds, assembles the
# demo medium in build/demo-medium (scripts/make-medium.sh) and starts the
# launcher from it on $DISPLAY. Without a display it starts a private X
# server (Xvfb) with a window manager, shows the launcher there, saves a
# screenshot as PNG and prints where.
set -euo pipefail
cd "$(dirname "$0")/.."

# The demo medium with its demo Setup and Patch (also built as disc and
# stick images beside it). Only what it runs is built: the launchers and
# the demo programs, none of the tests.
bash scripts/make-medium.sh --demo-patch
medium=build/demo-medium

if [ -n "${DISPLAY:-}" ]; then
  echo "starting the launcher from $medium on $DISPLAY"
  exec "$medium/autorun.sh"
fi

tmp=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

source scripts/private-xvfb.sh
start_private_xvfb "$tmp" || exit 1
pids+=("$XVFB_PID")
HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
sleep 1

"$medium/autorun.sh" 2>"$tmp/launcher.log" &
pids+=($!)
window=
for _ in $(seq 100); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"KORVA Installation": \(/ && !found {print $1; found = 1}')
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "the launcher showed no window:" >&2
  cat "$tmp/launcher.log" >&2
  exit 1
fi
sleep 1  # let the first frame arrive
shot="$PWD/build/launcher-screenshot.png"
import -display "$DISPLAY" -window "$window" "$shot"
echo "no display: the launcher ran on a private X server ($DISPLAY) from $medium"
echo "screenshot: $shot"
