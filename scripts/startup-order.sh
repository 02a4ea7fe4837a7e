#!/usr/bin/env bash
# Writes cmake/startup-order.txt: the functions the launcher runs from its
# start to a second after its window shows, and in the first hover over
# each of its buttons, which the medium's build lays out together
# (cmake/medium_program.cmake). Builds the launcher of this machine as the
# portable build does, instrumented to note each function it enters
# (LAUNCHER_STARTUP_TRACE, tools/startup_order/startup_trace.c), in
# build/startup-trace/; starts it on a private Xvfb without a window
# manager, in U.S. English, with no accessibility bus; points at each
# button once its window has been up for a second, then ends it; names the
# functions by the build's symbols and writes them sorted, one a line.
#   scripts/startup-order.sh            writes the file
#   scripts/startup-order.sh --check    fails (exit 1) when the file is not
#                                       what the script would write
# Needs the sysroot of the portable build (scripts/build-portable.sh makes
# it) and Xvfb and xdotool (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
check=
case ${1:-} in
  --check) check=1 ;;
  '') ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
machine=$(uname -m)
sysroot=$PWD/build/debian11/sysroot-$machine
order=cmake/startup-order.txt
out=build/startup-trace
if [ ! -d "$sysroot" ]; then
  echo "$0: no sysroot at build/debian11/sysroot-$machine: run scripts/build-portable.sh first" >&2
  exit 2
fi
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAUNCHER_WERROR=ON -DBUILD_TESTING=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/portable-toolchain.cmake" \
  -DPORTABLE_MACHINE="$machine" -DPORTABLE_SYSROOT="$sysroot" -DLAUNCHER_STARTUP_TRACE=ON >/dev/null
cmake --build "$out" --target launcher >/dev/null

tmp=$(mktemp -d)
launcher_pid=
XVFB_PID=
cleanup() {
  if [ -n "$launcher_pid" ]; then kill -KILL "$launcher_pid" 2>/dev/null; wait "$launcher_pid" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
# shellcheck source=scripts/private-xvfb.sh
. scripts/private-xvfb.sh
start_private_xvfb "$tmp"
mkdir -p "$tmp/medium/kits/disk1"
touch "$tmp/medium/autorun.inf"
cp "$out/app/launcher" "$tmp/medium/kits/disk1/launcher"
env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$tmp" LANG=C NO_AT_BRIDGE=1 STARTUP_TRACE_OUT="$tmp/trace" \
  "$tmp/medium/kits/disk1/launcher" </dev/null >/dev/null 2>&1 &
launcher_pid=$!
if ! window=$(timeout 60 xdotool search --sync --onlyvisible --name "KORVA Installation" | head -n1) ||
  [ -z "$window" ]; then
  echo "$0: the traced launcher showed no window" >&2
  exit 1
fi
sleep 1
# The first hover over each button, and off it again: what the pointer runs
# first is read with the start, not while a user waits for a button to light.
for point in "381 137" "381 196" "384 252" "150 60"; do
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $point
  sleep 0.3
done
kill -TERM "$launcher_pid"
wait "$launcher_pid" 2>/dev/null || true
launcher_pid=
[ -s "$tmp/trace" ] || { echo "$0: the traced launcher wrote no trace" >&2; exit 1; }

# Offsets from the image's start to symbol names: the symbols of the
# instrumented build at their address less __ehdr_start's.
llvm-nm --defined-only "$out/app/launcher" >"$tmp/symbols"
base=$(awk '$3 == "__ehdr_start" {print $1}' "$tmp/symbols")
[ -n "$base" ] || { echo "$0: the traced launcher has no __ehdr_start" >&2; exit 1; }
while read -r offset; do printf '%016x\n' $((offset + 0x$base)); done <"$tmp/trace" >"$tmp/addresses"
{
  echo "# The launcher's functions run at start (scripts/startup-order.sh writes"
  echo "# this file from a trace; the medium's build lays them out together)."
  awk 'FNR == NR { if ($2 ~ /^[tTwW]$/) name[$1] = $3; next } $1 in name { print name[$1] }' \
    "$tmp/symbols" "$tmp/addresses" | LC_ALL=C sort -u
} >"$tmp/order"

if [ -z "$check" ]; then
  cp "$tmp/order" "$order"
  echo "$order: $(grep -vc '^#' "$order") functions"
  exit 0
fi
if ! diff -q "$order" "$tmp/order" >/dev/null; then
  echo "$order is stale: the launcher runs other functions at start now; run scripts/startup-order.sh" >&2
  diff "$order" "$tmp/order" | sed -n '1,40p' >&2 || true
  exit 1
fi
echo "$order is what a start-up trace gives"
