#!/usr/bin/env bash
# Start-up and hover against their limits, side by side on one private Xvfb
# in one run, with the benchmarks' own measuring tools (bench/build-tools.sh:
# frame_time, xlib_ref, swap_time, hover_ref, boxlat):
#   - exec to the first complete frame and peak RSS of the launcher, taken
#     from a medium folder as it ships (stripped), beside the bare Xlib
#     program that shows the same picture, in alternating batches; on the
#     Xvfb, and on Xwayland (weston's nested x11 backend on that Xvfb), as
#     most desktops now show X programs;
#   - one hover swap on the server beside decoding the picture plus one
#     MIT-SHM put, and beside the same swap by the least program that does
#     it (bench/hover_ref.c);
#   - from the key press to the complete frame of the first F1 box and of
#     the first message box, beside the same box shown again (bench/boxlat.c).
# Prints the medians, the ratios and how busy the machine was. Not a test.
#   bash bench/firstframe.sh [BATCHES [RUNS_PER_BATCH]]
set -euo pipefail
cd "$(dirname "$0")/.."
batches=${1:-3}
runs=${2:-10}
bash scripts/install-deps.sh
bash scripts/build.sh >/dev/null
bash bench/build-tools.sh
ff=build/bench-tools
# The window's title, as the resources give it.
title=$(sed -n 's/^ *IDS_WINDOW_TITLE *"\(.*\)"$/\1/p' res/launcher.rc | head -n1)

tmp=$(mktemp -d)
xvfb_pid=
weston_pid=
launcher_pid=
# A killed child's wait fails: that must not end the clean-up early (and
# leave the server running).
cleanup() {
  if [ -n "$launcher_pid" ]; then kill "$launcher_pid" 2>/dev/null; wait "$launcher_pid" 2>/dev/null || true; fi
  if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# The launcher as a medium carries it.
mkdir -p "$tmp/medium/kits/disk1"
touch "$tmp/medium/autorun.inf"
install -s -m 0755 build/app/launcher "$tmp/medium/kits/disk1/launcher"
launcher=$tmp/medium/kits/disk1/launcher

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do grep -q . "$tmp/display" 2>/dev/null && break; sleep 0.1; done
if ! grep -q . "$tmp/display"; then
  echo "Xvfb did not start:" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
display=":$(head -n1 "$tmp/display")"

# One RESULT field of a frame_time, swap_time or boxlat output.
field() { sed -n "s/^RESULT.* $1=\([^ ]*\).*/\1/p"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# The first frame of both programs in alternating batches on DISPLAY, a
# line "frame_ms rss_kb" per batch into PREFIX.ref and PREFIX.launcher.
frames() {
  local on=$1 prefix=$2
  : >"$prefix.ref" && : >"$prefix.launcher"
  for ((b = 1; b <= batches; b++)); do
    "$ff/frame_time" --display "$on" --runs "$runs" --warmup 1 -- "$ff/xlib_ref" res/menu_normal.bmp >"$tmp/out"
    echo "$(field frame_med <"$tmp/out") $(field rss_max_kb <"$tmp/out")" >>"$prefix.ref"
    "$ff/frame_time" --display "$on" --runs "$runs" --warmup 1 --title "$title" -- "$launcher" >"$tmp/out"
    echo "$(field frame_med <"$tmp/out") $(field rss_max_kb <"$tmp/out")" >>"$prefix.launcher"
  done
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
frames "$display" "$tmp/Xvfb"

# Times the hover swap of a program that stays up for it: starts COMMAND,
# waits for its window titled TITLE, runs swap_time on it into OUT, ends it.
swap_of() {
  local title=$1 out=$2
  shift 2
  DISPLAY=$display "$@" 2>/dev/null &
  launcher_pid=$!
  for _ in $(seq 100); do
    DISPLAY=$display xdotool search --name "$title" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.5
  "$ff/swap_time" --display "$display" --title "$title" --bmp res/menu_normal.bmp --runs 50 >"$out" 2>&1 || true
  kill "$launcher_pid"
  wait "$launcher_pid" 2>/dev/null || true
  launcher_pid=
}

# The launcher's swap, then the same swap by the least program that does it
# (decode into one MIT-SHM image and put it, nothing else), timed the same
# way: what any client pays on this server beyond the limit, for waking up,
# the event and the round trips of the poll.
swap_of "$title" "$tmp/swap" "$launcher"
swap_of hover-ref "$tmp/swap_ref" "$ff/hover_ref" res/menu_normal.bmp res/menu_install.bmp 303,117,159,39
# The first F1 box (the text libraries load on first use) and the first
# message box (Install on a medium without Setup or Patch), each beside the
# same box shown again, in fresh processes.
"$ff/boxlat" --display "$display" --title "$title" --key F1 --runs 5 -- "$launcher" >"$tmp/box_f1" 2>&1 || true
"$ff/boxlat" --display "$display" --title "$title" --key i --runs 5 -- "$launcher" >"$tmp/box_msg" 2>&1 || true

# Xwayland: weston on the Xvfb, with the desktop shell, starts it for the
# first X client on the display it names in its log.
mkdir -m 0700 "$tmp/runtime"
DISPLAY=$display XDG_RUNTIME_DIR=$tmp/runtime weston --backend=x11-backend.so --xwayland --no-config \
  --socket=wayland-bench --idle-time=0 --width=1024 --height=768 --log="$tmp/weston.log" >/dev/null 2>&1 &
weston_pid=$!
xwayland=
for _ in $(seq 200); do
  # The log appears only once weston has started; until then there is
  # nothing to read (and a failed read must not end the script).
  xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log" 2>/dev/null | head -n1 || true)
  [ -n "$xwayland" ] && break
  sleep 0.1
done
if [ -n "$xwayland" ]; then
  DISPLAY=$xwayland xdpyinfo >/dev/null 2>&1 || true  # starts Xwayland before the first timed run
  frames "$xwayland" "$tmp/Xwayland"
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median_of() { cut -d' ' -f"$2" "$1" | median; }
lit=$(field lit_med <"$tmp/swap")
limit=$(field limit <"$tmp/swap")
swap_ratio=$(field ratio <"$tmp/swap")
ref_lit=$(field lit_med <"$tmp/swap_ref")
ref_ratio=$(field ratio <"$tmp/swap_ref")

echo "batches: $batches x $runs runs each, alternating, on Xvfb $display and on Xwayland ${xwayland:-(weston did not start)}"
echo "load average (1, 5, 15 min): before $load_before, after $load_after, on $(nproc) cores"
printf '%-22s %12s %14s\n' "" "first frame" "peak RSS"
for server in Xvfb Xwayland; do
  [ -s "$tmp/$server.ref" ] || continue
  ref_frame=$(median_of "$tmp/$server.ref" 1)
  ref_rss=$(median_of "$tmp/$server.ref" 2)
  l_frame=$(median_of "$tmp/$server.launcher" 1)
  l_rss=$(median_of "$tmp/$server.launcher" 2)
  echo "on $server:"
  printf '%-22s %9.2f ms %11d KB\n' "  xlib-ref" "$ref_frame" "$ref_rss" "  launcher" "$l_frame" "$l_rss"
  awk -v a="$l_frame" -v b="$ref_frame" -v c="$l_rss" -v d="$ref_rss" \
    'BEGIN {printf "%-22s %11.2fx %13.2fx   (goals 1.10x, 1.5x)\n", "  ratio", a / b, c / d}'
done
if [ -n "$swap_ratio" ]; then
  echo "hover swap: lit in $lit us, limit (decode + one MIT-SHM put) $limit us, ratio ${swap_ratio}x"
  if [ -n "$ref_ratio" ]; then
    awk -v a="$lit" -v b="$ref_lit" -v r="$ref_ratio" 'BEGIN {printf "hover swap of the least hovering client (bench/hover_ref.c): lit in %d us, %.2fx the limit; the launcher takes %.2fx its time (goal 1.15x)\n", b, r, a / b}'
  fi
else
  echo "hover swap: not measured:" && cat "$tmp/swap"
fi
for box in "F1 box:box_f1" "message box:box_msg"; do
  name=${box%%:*}
  out=$tmp/${box#*:}
  if grep -q '^RESULT' "$out"; then
    echo "$name: first shown in $(field first_med <"$out") ms, again in $(field again_med <"$out") ms, ratio $(field ratio <"$out")x (goal 2x)"
  else
    echo "$name: not measured:" && cat "$out"
  fi
done
