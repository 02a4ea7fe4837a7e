#!/usr/bin/env bash
# The stick image (scripts/make-stick.sh, as scripts/make-medium.sh makes
# it) holds all of the medium or is not made: a copy of the demo medium
# with a payload that takes no blocks on disc (a sparse file) goes on whole,
# byte for byte; a folder with two names that FAT cannot keep apart is
# refused with a line naming them, and no image is left. check-medium.sh,
# given the folder an image was made from, finds what the image lacks.
#   tests/medium/stick_image_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
make_stick=$source_dir/scripts/make-stick.sh
check=$source_dir/scripts/check-medium.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

m=$tmp/medium
cp -a "$source_dir/build/demo-medium" "$m"
mkdir "$m/data"
truncate -s 24M "$m/data/DATA.CAB"
printf 'the end of the payload\n' >>"$m/data/DATA.CAB"
if ! bash "$make_stick" "$m" "$tmp/stick.img" KORVA >"$tmp/out" 2>&1; then
  fail "a sparse payload: make-stick.sh failed:" && sed 's/^/  /' "$tmp/out"
elif ! bash "$check" "$tmp/stick.img" "$m" >"$tmp/out" 2>&1; then
  fail "a sparse payload: the image is not the folder:" && sed 's/^/  /' "$tmp/out"
elif ! mtype -i "$tmp/stick.img" ::/data/DATA.CAB | tail -c 23 | grep -qx 'the end of the payload'; then
  fail "a sparse payload: DATA.CAB on the image does not end as it should"
else
  echo "ok: a sparse payload goes on the stick whole"
fi

touch "$m/ReadMe.txt" "$m/README.TXT"
status=0
bash "$make_stick" "$m" "$tmp/twins.img" KORVA >"$tmp/out" 2>&1 || status=$?
if [ "$status" -eq 0 ] || ! grep -q 'README.TXT and ReadMe.txt' "$tmp/out" || [ -e "$tmp/twins.img" ]; then
  fail "case twins: wanted a refusal naming both and no image, got exit $status:" && sed 's/^/  /' "$tmp/out"
else
  echo "ok: case twins are refused"
fi

# The image made before the twins came, checked against the folder now.
status=0
bash "$check" "$tmp/stick.img" "$m" >"$tmp/out" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q 'ReadMe.txt of .* is not on the image' "$tmp/out"; then
  fail "an image that lacks a file of its folder: wanted that fault, got exit $status:" && sed 's/^/  /' "$tmp/out"
else
  echo "ok: a file missing from the image is found"
fi
[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
