#!/usr/bin/env bash
# Builds the installation medium three ways in build/: as a folder
# (build/demo-medium), as a disc image with Rock Ridge and Joliet names
# (build/demo-medium.iso) and as a FAT stick image (build/demo-medium.img).
# On it: autorun.inf and autorun.sh at the root, the installer Setup (and
# the upgrade program Patch when one is given) beside them, and a launcher
# for each kind of machine, kits/disk1/x86_64/KORVA and
# kits/disk1/aarch64/KORVA (autorun.sh starts the one for the machine it
# runs on; its message boxes' caption is its file name). The launchers and
# the demo programs are the portable build's (scripts/build-portable.sh):
# they start on every glibc system since glibc 2.17.
#
#   scripts/make-medium.sh [--setup FILE] [--patch FILE | --demo-patch]
#                          [--add FOLDER] [--label LABEL] [--machines LIST]
#
# --setup puts the product's installer on the medium in place of the demo
# one, --patch its upgrade program (without it the medium has no Patch;
# --demo-patch puts the demo one there); --add copies a folder's contents
# onto the medium's root as well (the installer's payload); --label names
# the volume (KORVA by default; FAT's limit: 1 to 11 letters, digits, _ or
# -); --machines names the machines the medium serves, comma-separated
# (x86_64,aarch64 by default; x86_64 alone for a product whose Setup is
# made for it only). The demo Setup and Patch are a script for every
# machine that starts the demo program made for it (kits/demo/MACHINE/). The programs built
# here go on stripped, the product's own as given. The launcher's pictures
# are compiled into it from res/ (see the README). Last, each of the three
# is checked as it will ship (scripts/check-medium.sh), and a medium that is
# not ready fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 [--setup FILE] [--patch FILE | --demo-patch] [--add FOLDER] [--label LABEL] [--machines LIST]" >&2
  exit 2
}
# The launcher's file name on the medium, in every machine's folder: its
# message boxes' caption.
name=KORVA
machines=(x86_64 aarch64)
setup=
patch=
demo_patch=
add=
label=KORVA
while [ $# -gt 0 ]; do
  case $1 in
    --demo-patch) demo_patch=1; shift; continue ;;
  esac
  [ $# -ge 2 ] || usage
  case $1 in
    --setup) setup=$2 ;;
    --patch) patch=$2 ;;
    --add) add=$2 ;;
    --label) label=$2 ;;
    --machines) IFS=, read -r -a machines <<<"$2" ;;
    *) usage ;;
  esac
  shift 2
done
[ -z "$patch" ] || [ -z "$demo_patch" ] || usage
if ! [[ $label =~ ^[A-Za-z0-9_-]{1,11}$ ]]; then
  echo "$0: a volume label is 1 to 11 letters, digits, _ or - (FAT's limit), not: $label" >&2
  exit 2
fi
label=${label^^}
[ ${#machines[@]} -gt 0 ] || usage
for machine in "${machines[@]}"; do
  case $machine in
    x86_64 | aarch64) ;;
    *) echo "$0: the medium serves x86_64 and aarch64 machines, not: $machine" >&2; exit 2 ;;
  esac
done
if [ "$(printf '%s\n' "${machines[@]}" | sort -u | wc -l)" -ne ${#machines[@]} ]; then
  echo "$0: a machine named twice: ${machines[*]}" >&2
  exit 2
fi

for file in "$setup" "$patch"; do
  [ -z "$file" ] || [ -f "$file" ] || { echo "$0: no such file: $file" >&2; exit 1; }
done
[ -z "$add" ] || [ -d "$add" ] || { echo "$0: no such folder: $add" >&2; exit 1; }

bash scripts/install-deps.sh run
bash scripts/build-portable.sh "${machines[@]}"

medium=build/demo-medium
iso=build/demo-medium.iso
img=build/demo-medium.img
rm -rf "$medium" "$iso" "$img"
mkdir -p "$medium/kits/disk1"
[ -z "$add" ] || cp -R -- "$add/." "$medium/"
# autorun.inf names the first machine's launcher and the volume.
open='open=kits\disk1\'"${machines[0]}\\$name" label="label=$label" \
  awk '/^open=/ {print ENVIRON["open"]; next} /^label=/ {print ENVIRON["label"]; next} {print}' \
  demo/autorun.inf >"$medium/autorun.inf"
chmod 0644 "$medium/autorun.inf"
install -m 0755 demo/autorun.sh "$medium/autorun.sh"
# The demo programs, stripped, one per machine, behind one script each.
demo_programs=()
[ -n "$setup" ] || demo_programs+=(setup)
[ -z "$demo_patch" ] || demo_programs+=(patch)
for program in "${demo_programs[@]}"; do
  for machine in "${machines[@]}"; do
    mkdir -p "$medium/kits/demo/$machine"
    install -s --strip-program=llvm-strip -m 0755 "build/portable/$machine/demo/demo_$program" \
      "$medium/kits/demo/$machine/$program"
  done
done
if [ -n "$setup" ]; then
  install -m 0755 -- "$setup" "$medium/Setup"
else
  install -m 0755 demo/machine_program.sh "$medium/Setup"
fi
if [ -n "$patch" ]; then
  install -m 0755 -- "$patch" "$medium/Patch"
elif [ -n "$demo_patch" ]; then
  install -m 0755 demo/machine_program.sh "$medium/Patch"
fi
# The medium carries the launchers stripped; the builds keep their debug
# information.
for machine in "${machines[@]}"; do
  mkdir -p "$medium/kits/disk1/$machine"
  install -s --strip-program=llvm-strip -m 0755 "build/portable/$machine/app/launcher" \
    "$medium/kits/disk1/$machine/$name"
done

# The disc: Rock Ridge keeps the execute bits (-r: owned by root, readable
# by all), Joliet gives the names to systems that read only that.
if ! log=$(xorriso -as mkisofs -quiet -r -J -V "$label" -o "$iso" "$medium" 2>&1); then
  printf '%s\n' "$log" >&2
  exit 1
fi

# The stick: a FAT file system that holds all of it.
bash scripts/make-stick.sh "$medium" "$img" "$label"

echo "medium folder: $medium"
echo "disc image:    $iso"
echo "stick image:   $img"
status=0
bash scripts/check-medium.sh "$medium" || status=1
# Each image against the folder it was made from: nothing lost on the way.
for made in "$iso" "$img"; do
  bash scripts/check-medium.sh "$made" "$medium" || status=1
done
exit "$status"
