#!/usr/bin/env bash
# A picture copied into res/ with a time older than the build's (cp -p,
# unzip, rsync -a) is compiled in all the same: in a copy of the source
# tree, the resources are built, a picture is replaced by another one whose
# file keeps an old time, and the build must compile the resources again,
# into other bytes.
#   tests/kit/resource_rebuild_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/src"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude=./Testing -cf - . | tar -C "$tmp/src" -xf -
cmake -S "$tmp/src" -B "$tmp/build" -G Ninja -DBUILD_TESTING=OFF >"$tmp/configure.log" 2>&1 ||
  { cat "$tmp/configure.log"; exit 1; }
build() { cmake --build "$tmp/build" --target launcher_resources_res >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; exit 1; }; }
build
res=$tmp/build/res/launcher_resources.res
before=$(sha256sum <"$res")

# The Install picture in place of the plain one, with a time of 2001.
cp "$tmp/src/res/menu_install.bmp" "$tmp/src/res/menu_normal.bmp"
touch -d '2001-01-01 00:00' "$tmp/src/res/menu_normal.bmp"
build
if [ "$(sha256sum <"$res")" = "$before" ]; then
  echo "FAILED: the picture copied in with an old time was not compiled in:"
  sed 's/^/  /' "$tmp/build.log"
  exit 1
fi
# Nothing changed: nothing is compiled again.
touch -d '2001-01-01 00:00' "$tmp/src/res/menu_exit.bmp"
build
if grep -q 'Compiling resources' "$tmp/build.log"; then
  echo "FAILED: the resources were compiled again though no file's bytes changed:"
  sed 's/^/  /' "$tmp/build.log"
  exit 1
fi
echo "ok: a picture with an old time is compiled in, and an unchanged one is not"
