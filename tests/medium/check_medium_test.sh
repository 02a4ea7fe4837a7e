#!/usr/bin/env bash
# scripts/check-medium.sh on the demo medium (its folder, disc image and
# stick image, as scripts/make-medium.sh made them: ready to ship) and on a
# table of broken copies of its folder, each of which must be refused with
# the finding that names its fault.
#   tests/medium/check_medium_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
check=$source_dir/scripts/check-medium.sh
demo=$source_dir/build/demo-medium
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# expect STATUS WORDS MEDIUM: check-medium.sh exits STATUS on MEDIUM and
# prints a line holding WORDS.
expect() {
  local status=$1 words=$2 medium=$3 got=0
  bash "$check" "$medium" >"$tmp/out" 2>&1 || got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$words" "$tmp/out"; then
    echo "FAILED: $case_name: wanted exit $status and a line with \"$words\", got exit $got:"
    sed 's/^/  /' "$tmp/out"
    failures=$((failures + 1))
  else
    echo "ok: $case_name"
  fi
}

for medium in "$demo" "$demo.iso" "$demo.img"; do
  case_name="the demo medium as ${medium##*/}"
  expect 0 "ready to ship" "$medium"
done

# Each case: a name, the words of its finding, and the damage done to a
# fresh copy of the demo medium's folder in $m.
damage_cases=(
  "no Setup|no Setup at the root|rm \"\$m/Setup\""
  "a Setup for another machine|is a program for aarch64|cp \"\$m/kits/disk1/aarch64/\"* \"\$m/Setup\""
  "a script Setup whose interpreter is missing|which does not exist|printf '#!/opt/none/sh\\n' >\"\$m/Setup\""
  "a launcher for the wrong machine|not a program for aarch64|cp \"\$m/kits/disk1/x86_64/\"* \"\$m/kits/disk1/aarch64/\""
  "no launcher at all|no launcher|rm -r \"\$m/kits\""
  "no autorun.inf|no autorun.inf|rm \"\$m/autorun.inf\""
  "autorun.inf opening what is not there|which is not on the medium|printf '[autorun]\\r\\nopen=kits\\\\disk1\\\\gone\\r\\n' >\"\$m/autorun.inf\""
  "a name FAT cannot hold|FAT cannot hold|touch \"\$m/read:me.txt\""
  "a name longer than Joliet's|more than Joliet's 64|touch \"\$m/\$(printf 'n%.0s' {1..70})\""
  "two names differing in case only|differ only in letter case|touch \"\$m/ReadMe\" \"\$m/README\""
  "a link out of the medium|symbolic link out of the medium|ln -s /etc \"\$m/etc\""
  "a link that climbs out|symbolic link out of the medium|mkdir \"\$m/docs\" && ln -s ../../outside \"\$m/docs/up\""
  "a Setup of one machine, which says how to serve that one|make-medium.sh --machines aarch64|cp \"\$m/kits/disk1/aarch64/\"* \"\$m/Setup\""
  "a script Setup without an execute bit|no execute bit|printf '#!/bin/sh\\n' >\"\$m/Setup\" && chmod 0644 \"\$m/Setup\""
  "a Setup that needs a newer glibc than the launcher|does not start on older|cp /bin/true \"\$m/Setup\""
)
for entry in "${damage_cases[@]}"; do
  IFS='|' read -r case_name words damage <<<"$entry"
  m=$tmp/medium
  rm -rf "$m"
  cp -a "$demo" "$m"
  eval "$damage"
  expect 1 "$words" "$m"
done

# A link that stays inside the medium is fine.
case_name="a link inside the medium"
m=$tmp/medium && rm -rf "$m" && cp -a "$demo" "$m" && ln -s Setup "$m/setup-link"
expect 0 "ready to ship" "$m"

# A medium for x86-64 alone, with a Setup made for it only.
case_name="a medium for one machine"
m=$tmp/medium && rm -rf "$m" && cp -a "$demo" "$m" && rm -r "$m/kits/disk1/aarch64" &&
  cp "$m/kits/disk1/x86_64/"* "$m/Setup"
expect 0 "ready to ship (launchers for x86_64)" "$m"

# A disc image larger than a DVD (sparse: the file system at its start, the
# rest a hole).
case_name="an image larger than a DVD"
cp --sparse=always "$demo.iso" "$tmp/big.iso" && truncate -s 5G "$tmp/big.iso"
expect 1 "more than a DVD holds" "$tmp/big.iso"
case_name="an image larger than a CD but not a DVD"
truncate -s 800M "$tmp/big.iso"
expect 0 "it needs a DVD" "$tmp/big.iso"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
