#!/usr/bin/env bash
# The first frame and peak RSS of the launcher (stripped, from a medium
# folder) in three settings, in alternating batches on one private Xvfb
# with the benchmarks' own frame_time (bench/build-tools.sh): no session bus at all; a session bus
# with the desktop's accessibility bus and the screen reader flag off; the
# same with the flag on (the bridge then connects after the first frame).
# Also how long after exec the launcher is in the accessibility tree.
# Prints the medians and how busy the machine was. Not a test.
#   bash bench/accessibility_firstframe.sh [BATCHES [RUNS_PER_BATCH]]
set -euo pipefail
cd "$(dirname "$0")/.."
batches=${1:-4}
runs=${2:-10}
bash scripts/install-deps.sh
bash scripts/build.sh >/dev/null
bash bench/build-tools.sh
ff=build/bench-tools

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp/medium/kits/disk1" "$tmp/run"
chmod 700 "$tmp/run"
touch "$tmp/medium/autorun.inf"
install -s -m 0755 build/app/launcher "$tmp/medium/kits/disk1/launcher"
launcher=$tmp/medium/kits/disk1/launcher

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do grep -q . "$tmp/display" 2>/dev/null && break; sleep 0.1; done
display=":$(head -n1 "$tmp/display")"

# The session: a session bus and the accessibility bus launcher, settings
# in memory (nothing written).
export HOME=$tmp XDG_RUNTIME_DIR=$tmp/run GSETTINGS_BACKEND=memory DISPLAY=$display
dbus-daemon --session --nofork --print-address=1 --address="unix:path=$tmp/session-bus" >"$tmp/address" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do grep -q . "$tmp/address" 2>/dev/null && break; sleep 0.1; done
session=$(head -n1 "$tmp/address")
DBUS_SESSION_BUS_ADDRESS=$session /usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
pids+=($!)
flag() {
  for _ in $(seq 100); do
    DBUS_SESSION_BUS_ADDRESS=$session dbus-send --session --print-reply --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
      grep -q "boolean true" && break
    sleep 0.1
  done
  DBUS_SESSION_BUS_ADDRESS=$session dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled "variant:boolean:$1" \
    >/dev/null
}

field() { sed -n "s/^RESULT.* $1=\([^ ]*\).*/\1/p"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
measure() {  # NAME ENV...
  local name=$1
  shift
  env "$@" "$ff/frame_time" --display "$display" --runs "$runs" --warmup 1 --title "KORVA Installation" \
    -- "$launcher" >"$tmp/out"
  echo "$(field frame_med <"$tmp/out") $(field rss_max_kb <"$tmp/out")" >>"$tmp/$name"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((b = 1; b <= batches; b++)); do
  measure no_bus -u DBUS_SESSION_BUS_ADDRESS
  flag false
  measure flag_off DBUS_SESSION_BUS_ADDRESS="$session"
  flag true
  measure flag_on DBUS_SESSION_BUS_ADDRESS="$session"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# From exec until an assistive technology finds the application.
tree_ms=()
for ((i = 0; i < 5; i++)); do
  start=$(date +%s%N)
  DBUS_SESSION_BUS_ADDRESS=$session "$launcher" &
  lp=$!
  DBUS_SESSION_BUS_ADDRESS=$session /usr/bin/python3 -c '
import gi, time
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
Atspi.init()
for _ in range(2000):
    d = Atspi.get_desktop(0)
    if any(d.get_child_at_index(i) and d.get_child_at_index(i).get_name() == "launcher"
           for i in range(d.get_child_count())):
        break
    time.sleep(0.002)
'
  tree_ms+=($(( ($(date +%s%N) - start) / 1000000 )))
  kill "$lp"
  wait "$lp" 2>/dev/null || true
done

echo "batches: $batches x $runs runs each, alternating, on Xvfb $display"
echo "load average (1, 5, 15 min): before $load_before, after $load_after, on $(nproc) cores"
printf '%-40s %12s %12s\n' "" "first frame" "peak RSS"
for name in no_bus flag_off flag_on; do
  case $name in
    no_bus) label="no session bus" ;;
    flag_off) label="accessibility bus, screen reader off" ;;
    flag_on) label="accessibility bus, screen reader on" ;;
  esac
  printf '%-40s %9.2f ms %9d KB\n' "$label" "$(cut -d' ' -f1 "$tmp/$name" | median)" \
    "$(cut -d' ' -f2 "$tmp/$name" | median)"
done
echo "in the accessibility tree after exec (screen reader on, polled by pyatspi): $(printf '%s\n' "${tree_ms[@]}" | median) ms (median of ${#tree_ms[@]})"
