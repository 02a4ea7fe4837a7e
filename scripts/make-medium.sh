#!/usr/bin/env bash
# Builds the installation medium three ways in build/: as a folder
# (build/demo-medium), as a disc image with Rock Ridge and Joliet names
# (build/demo-medium.iso) and as a FAT stick image (build/demo-medium.img).
# On it: autorun.inf and autorun.sh at the root, the installer Setup and
# the upgrade program Patch beside them, and a launcher for each kind of
# machine, kits/disk1/x86_64/NAME and kits/disk1/aarch64/NAME (autorun.sh
# starts the one for the machine it runs on). The launchers and the demo
# programs are the portable build's (scripts/build-portable.sh): they start
# on every glibc system since glibc 2.17.
#
#   scripts/make-medium.sh [--setup FILE] [--patch FILE] [--add FOLDER]
#
# --setup and --patch put the product's own programs on the medium in place
# of the demo ones; --add copies a folder's contents onto the medium's root
# as well (the installer's payload). The launcher's pictures are compiled
# into it from res/ (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 [--setup FILE] [--patch FILE] [--add FOLDER]" >&2
  exit 2
}
# The launcher's file name on the medium, in every machine's folder.
name=launcher
machines=(x86_64 aarch64)
# The demo programs at the root are made for the first machine.
setup=build/portable/${machines[0]}/demo/demo_setup
patch=build/portable/${machines[0]}/demo/demo_patch
add=
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case $1 in
    --setup) setup=$2 ;;
    --patch) patch=$2 ;;
    --add) add=$2 ;;
    *) usage ;;
  esac
  shift 2
done

bash scripts/install-deps.sh
bash scripts/build-portable.sh "${machines[@]}"

for file in "$setup" "$patch"; do
  [ -f "$file" ] || { echo "$0: no such file: $file" >&2; exit 1; }
done
[ -z "$add" ] || [ -d "$add" ] || { echo "$0: no such folder: $add" >&2; exit 1; }

medium=build/demo-medium
iso=build/demo-medium.iso
img=build/demo-medium.img
rm -rf "$medium" "$iso" "$img"
mkdir -p "$medium/kits/disk1"
[ -z "$add" ] || cp -R -- "$add/." "$medium/"
# autorun.inf names the first machine's launcher.
open='open=kits\disk1\'"${machines[0]}\\$name" awk '/^open=/ {print ENVIRON["open"]; next} {print}' \
  demo/autorun.inf >"$medium/autorun.inf"
chmod 0644 "$medium/autorun.inf"
install -m 0755 demo/autorun.sh "$medium/autorun.sh"
install -m 0755 -- "$setup" "$medium/Setup"
install -m 0755 -- "$patch" "$medium/Patch"
# The medium carries the launchers stripped; the builds keep their debug
# information.
for machine in "${machines[@]}"; do
  mkdir -p "$medium/kits/disk1/$machine"
  install -s --strip-program=llvm-strip -m 0755 "build/portable/$machine/app/launcher" \
    "$medium/kits/disk1/$machine/$name"
done

# The disc: Rock Ridge keeps the execute bits (-r: owned by root, readable
# by all), Joliet gives the names to systems that read only that.
if ! log=$(xorriso -as mkisofs -quiet -r -J -V KORVA -o "$iso" "$medium" 2>&1); then
  printf '%s\n' "$log" >&2
  exit 1
fi

# The stick: a FAT file system just large enough, filled without mounting.
kib=$(du -sk "$medium" | cut -f1)
mkfs.vfat -C -n KORVA "$img" $((kib + kib / 4 + 1024)) >/dev/null
find "$medium" -mindepth 1 -maxdepth 1 -exec mcopy -s -Q -i "$img" {} ::/ \;

echo "medium folder: $medium"
echo "disc image:    $iso"
echo "stick image:   $img"
