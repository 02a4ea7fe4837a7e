#!/usr/bin/env bash
# scripts/debian-root.sh trusts nothing it kept from an earlier run: on a
# copy of the x86_64 package state the portable build left, a file changed
# in a finished folder makes the folder be made again, and a repacked
# package whose hash and size were written into the kept package list is
# not unpacked (the list no longer matches the signed release file, so
# lists and package are fetched afresh).
#
#   debian_root_test.sh CHECKOUT
set -euo pipefail
checkout=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/debian11"
cp "$checkout/scripts/debian-root.sh" "$work/scripts/"
cp -a "$checkout/build/debian11/apt-x86_64" "$work/build/debian11/"
state=$work/build/debian11/apt-x86_64
root=$work/root
fail() { echo "FAIL: $*" >&2; exit 1; }
make_root() { bash "$work/scripts/debian-root.sh" x86_64 "$root" libxau6; }

make_root
library=$(find "$root" -name 'libXau.so.6.*' -type f)
[ -n "$library" ] || fail "libxau6 was not unpacked"
good=$(sha256sum <"$library")

echo changed >>"$library"
make_root
[ "$(sha256sum <"$library")" = "$good" ] || fail "a changed file of the folder was kept"
echo "a changed folder is made again: ok"

deb=$(compgen -G "$state/archives/libxau6_*_amd64.deb")
genuine=$(sha256sum <"$deb")
dpkg-deb -R "$deb" "$work/repacked"
echo planted >"$work/repacked/planted"
dpkg-deb -b "$work/repacked" "$deb" >/dev/null
sha=$(sha256sum <"$deb" | cut -d' ' -f1)
size=$(stat -c %s "$deb")
list=$(compgen -G "$state/lists/deb.debian.org_debian_dists_bullseye_main_binary-amd64_Packages*")
/usr/lib/apt/apt-helper cat-file "$list" |
  awk -v sha="$sha" -v size="$size" '
    /^Package: / {ours = $2 == "libxau6"}
    ours && /^SHA256: / {$0 = "SHA256: " sha}
    ours && /^Size: / {$0 = "Size: " size}
    {print}' >"$work/Packages"
rm "$list"
mv "$work/Packages" "$state/lists/deb.debian.org_debian_dists_bullseye_main_binary-amd64_Packages"
rm -rf "$root"
make_root
[ ! -e "$root/planted" ] || fail "the repacked package was unpacked"
[ "$(sha256sum <"$deb")" = "$genuine" ] || fail "the repacked package was kept"
[ "$(sha256sum <"$library")" = "$good" ] || fail "the folder is not the genuine package's"
echo "a repacked package listed in a changed list is refused: ok"
