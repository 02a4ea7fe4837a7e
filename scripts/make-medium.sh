#!/usr/bin/env bash
# Builds the installation medium three ways in build/: as a folder
# (build/demo-medium), as a disc image with Rock Ridge and Joliet names
# (build/demo-medium.iso) and as a FAT stick image (build/demo-medium.img).
# On it: autorun.inf and autorun.sh at the root, the installer Setup and
# the upgrade program Patch beside them, the launcher in kits/disk1/.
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
setup=build/demo/demo_setup
patch=build/demo/demo_patch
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
bash scripts/build.sh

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
install -m 0644 demo/autorun.inf "$medium/autorun.inf"
install -m 0755 demo/autorun.sh "$medium/autorun.sh"
install -m 0755 -- "$setup" "$medium/Setup"
install -m 0755 -- "$patch" "$medium/Patch"
# The medium carries the launcher stripped; the build keeps its debug information.
install -s -m 0755 build/app/launcher "$medium/kits/disk1/launcher"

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
