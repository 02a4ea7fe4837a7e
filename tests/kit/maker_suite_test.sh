#!/usr/bin/env bash
# The whole test suite on a maker's product instead of the demo: a copy of
# the source tree whose pictures ImageMagick rewrote run-length compressed
# (BI_RLE8) and whose window title is the maker's own in every language, as
# the README's steps for a new version make it (the artwork recorded with
# scripts/record-artwork.sh), built and tested in a build folder of its own.
# The demo artwork's own checks skip themselves; everything else must pass.
#   tests/kit/maker_suite_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR WORK_DIR" >&2; exit 2; }
source_dir=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work/src/build"
work=$(cd "$work" && pwd)
src=$work/src

# The tree without its build folders; the Debian 11 sysroots are shared
# (scripts/debian-root.sh takes a lock on them), not downloaded again.
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude=./Testing -cf - . | tar -C "$src" -xf -
[ ! -d "$source_dir/build/debian11" ] || ln -s "$source_dir/build/debian11" "$src/build/debian11"

# The pictures as a paint program's or ImageMagick's 256-colour RLE8 files.
while IFS= read -r -d '' picture; do
  convert "$picture" -compress RLE "BMP3:$picture.new"
  mv "$picture.new" "$picture"
  compression=$(od -An -j30 -N4 -tu4 --endian=little -- "$picture" | tr -d ' ')
  [ "$compression" = 1 ] || { echo "$0: ImageMagick did not write $picture as BI_RLE8" >&2; exit 1; }
done < <(find "$src/res" -name 'menu_*.bmp' -print0)
# The maker's title, of another length than the demo's.
sed -i 's/^\( *IDS_WINDOW_TITLE *\)".*"/\1"NORDLYS 2 Setup"/' "$src/res/launcher.rc"
sed -i 's/^\( *IDS_WINDOW_TITLE *\)".*"/\1"NORDLYS 2 einrichten"/' "$src/res/de/launcher.rc"
sed -i 's/^\( *IDS_WINDOW_TITLE *\)".*"/\1"Installer NORDLYS 2"/' "$src/res/fr/launcher.rc"
for rc in "$src/res/launcher.rc" "$src/res/de/launcher.rc" "$src/res/fr/launcher.rc"; do
  grep -q 'IDS_WINDOW_TITLE *"\(NORDLYS\|Installer NORDLYS\)' "$rc" || { echo "$0: no title changed in $rc" >&2; exit 1; }
done
bash "$src/scripts/record-artwork.sh"

cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAUNCHER_WERROR=ON >/dev/null
cmake --build "$src/build" -j "$(nproc)" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; exit 1; }
unset LANGUAGE LC_ALL LC_MESSAGES LANG
ctest --test-dir "$src/build" --output-on-failure --timeout 300 -j "$(nproc)" -LE kit
