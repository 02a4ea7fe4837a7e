#!/usr/bin/env bash
# A start from a disc just inserted, as users start the launcher: the demo
# medium's disc and stick images (scripts/make-medium.sh), each served by
# bench/optical_drive and mounted through FUSE (fuseiso, fusefat) afresh
# for every run, so that nothing of them is in memory; the launcher started
# through the medium's autorun.sh, beside the bare Xlib program
# (bench/cold_ref.c) started from an image of the same kind that holds it
# and the launcher's pictures. For each: the bytes and the separate reads
# that reach the image from exec to the first frame, during the idle second
# after it, and during the first hover over each button; then the same on
# a simulated 24x CD drive (3.6 MB/s, a seek before every read that does
# not continue the previous one), timed: exec to the first frame, each
# first hover beside a later one (bench/coldstart.c measures). Medians of
# RUNS runs, alternating the programs. Not a test.
#   bash bench/coldstart.sh [RUNS]
# Needs root (FUSE mounts, in a mount namespace of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
# COLDSTART_MEDIUM names other images (PATH.iso and PATH.img) than the demo
# medium's; they are then used as they are.
medium=${COLDSTART_MEDIUM:-build/demo-medium}
rate=3600000
seek_ms=${COLDSTART_SEEK_MS:-100}
if [ "${COLDSTART_NAMESPACE:-}" != 1 ]; then
  bash scripts/install-deps.sh
  [ -n "${COLDSTART_MEDIUM:-}" ] || bash scripts/make-medium.sh --demo-patch >/dev/null
  COLDSTART_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

tmp=$(mktemp -d)
xvfb_pid=
daemons=()
cleanup() {
  for point in "$tmp"/mnt/* "$tmp"/drive/*; do
    [ -d "$point" ] && { umount "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true; }
  done
  for pid in "${daemons[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

tools=$tmp/tools
mkdir -p "$tools" "$tmp/mnt" "$tmp/drive"
cc -O2 -o "$tools/optical_drive" bench/optical_drive.c $(pkg-config --cflags --libs fuse)
cc -O2 -o "$tools/coldstart" bench/coldstart.c -lX11 -lXext -lXtst
# The reference on its own images: its program (stripped) and the
# launcher's four pictures, the least it needs from the disc.
mkdir -p "$tmp/ref/cold-ref"
cc -O2 -s -o "$tmp/ref/cold-ref/cold_ref" bench/cold_ref.c -lX11
cp res/menu_normal.bmp res/menu_install.bmp res/menu_browse.bmp res/menu_exit.bmp "$tmp/ref/cold-ref/"
xorriso -as mkisofs -quiet -r -J -V COLDREF -o "$tmp/ref.iso" "$tmp/ref"
kib=$(du -sk "$tmp/ref" | cut -f1)
mkfs.vfat -C -n COLDREF "$tmp/ref.img" $((kib + kib / 4 + 1024)) >/dev/null
mcopy -s -Q -i "$tmp/ref.img" "$tmp/ref/cold-ref" ::/

# shellcheck source=scripts/private-xvfb.sh
. scripts/private-xvfb.sh
start_private_xvfb "$tmp"
xvfb_pid=$XVFB_PID

mounted() { [ "$(stat -c %d "$1")" != "$(stat -c %d "$1/..")" ]; }
wait_mounted() {
  for _ in $(seq 200); do mounted "$1" && return 0; sleep 0.05; done
  echo "bench/coldstart.sh: nothing mounted on $1" >&2
  return 1
}

# One start: IMAGE (iso or img) through a fresh drive (fast or 24x) and a
# fresh file-system mount; PROGRAM launcher or ref; one RESULT line.
n=0
one_start() {
  local image=$1 drive=$2 program=$3
  n=$((n + 1))
  local point=$tmp/drive/$n mnt=$tmp/mnt/$n log=$tmp/drive-$n.log
  mkdir -p "$point" "$mnt"
  local pace=()
  [ "$drive" = fast ] || pace=(--rate "$rate" --seek-ms "$seek_ms")
  "$tools/optical_drive" "$image" "$point" --log "$log" "${pace[@]}" >"$tmp/drive-$n.out" 2>&1 &
  daemons+=($!)
  wait_mounted "$point"
  case $image in
    *.iso) fuseiso -n "$point/disc" "$mnt" -f >"$tmp/fs-$n.out" 2>&1 & ;;
    *) fusefat -f -o ro "$point/disc" "$mnt" >"$tmp/fs-$n.out" 2>&1 & ;;
  esac
  daemons+=($!)
  wait_mounted "$mnt"
  local command title
  if [ "$program" = launcher ]; then
    command=("$mnt/autorun.sh") title="KORVA Installation"
  else
    command=("$mnt/cold-ref/cold_ref" "$mnt/cold-ref") title=cold-ref
  fi
  NO_AT_BRIDGE=1 "$tools/coldstart" --display "$DISPLAY" --title "$title" --pictures res --log "$log" \
    -- "${command[@]}" | grep '^RESULT' || echo "RESULT failed=1"
  umount "$mnt" 2>/dev/null || umount -l "$mnt"
  umount "$point" 2>/dev/null || umount -l "$point"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
results=$tmp/results
: >"$results"
for ((r = 1; r <= runs; r++)); do
  for kind in iso img; do
    for drive in fast 24x; do
      # A stick has no seek; the FAT daemon also reads the allocation table
      # between clusters, which a kernel's FAT driver keeps in memory.
      [ "$kind:$drive" != img:24x ] || continue
      echo "$kind $drive ref $(one_start "$tmp/ref.$kind" "$drive" ref)" >>"$results"
      echo "$kind $drive launcher $(one_start "$medium.$kind" "$drive" launcher)" >>"$results"
    done
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
med() { grep "^$1 $2 $3 " "$results" | field "$4" | median; }

echo "runs: $runs, alternating, on Xvfb $DISPLAY; simulated drive: $((rate / 1000)) KB/s, ${seek_ms} ms a seek"
echo "load average (1, 5, 15 min): before $load_before, after $load_after, on $(nproc) cores"
printf '%-5s %-5s %-9s %10s %9s %6s %8s %7s | %-24s %-24s %-24s\n' image drive program "frame" "KB" reads "idle KB" \
  "hov KB" "install first/later" "browse first/later" "exit first/later"
for kind in iso img; do
  for drive in fast 24x; do
    [ "$kind:$drive" != img:24x ] || continue
    for program in ref launcher; do
      hover_kb=0
      hovers=()
      for b in install browse exit; do
        hover_kb=$(awk -v a="$hover_kb" -v b="$(med $kind $drive $program ${b}_kb)" 'BEGIN {print a + b}')
        hovers+=("$(med $kind $drive $program ${b}_first_ms) / $(med $kind $drive $program ${b}_later_ms) ms")
      done
      printf '%-5s %-5s %-9s %7s ms %9s %6s %8s %7s | %-24s %-24s %-24s\n' $kind $drive $program \
        "$(med $kind $drive $program frame_ms)" "$(med $kind $drive $program frame_kb)" \
        "$(med $kind $drive $program frame_reads)" "$(med $kind $drive $program idle_kb)" "$hover_kb" "${hovers[@]}"
    done
    awk -v l="$(med $kind $drive launcher frame_ms)" -v r="$(med $kind $drive ref frame_ms)" -v k=$kind -v d=$drive \
      'BEGIN {printf "%s %s: launcher first frame %.2fx the reference'"'"'s (goal on the 24x drive 2x)\n", k, d, l / r}'
  done
done
echo "goals: at most 800 KB in 12 reads before the first frame; nothing read for a hover after the idle second;"
echo "       on the 24x drive a first hover within 1.5x a later one"
echo "every run:"
cat "$results"
