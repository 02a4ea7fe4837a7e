#!/usr/bin/env bash
# Makes ROOT a Debian 11 system for MACHINE (x86_64 or aarch64) that holds
# only libc6, libx11-6 and libxext6 with what they depend on, from that
# release's own packages (scripts/debian-root.sh, kept in build/debian11/
# of the checkout), and on it a medium folder: /medium with autorun.inf,
# SETUP as /medium/Setup and LAUNCHER as /medium/kits/disk1/MACHINE/launcher.
#   make_old_system_root.sh MACHINE ROOT LAUNCHER SETUP
set -euo pipefail
machine=$1
root=$2
launcher=$3
setup=$4
checkout=$(cd "$(dirname "$0")/../.." && pwd)
made=$checkout/build/debian11/root-$machine
bash "$checkout/scripts/debian-root.sh" "$machine" "$made" libc6 libx11-6 libxext6
cp -a "$made/." "$root/"
mkdir -p "$root/medium/kits/disk1/$machine" "$root/proc" "$root/tmp"
printf '[autorun]\nopen=kits\\disk1\\%s\\launcher\n' "$machine" >"$root/medium/autorun.inf"
install -m 0755 "$setup" "$root/medium/Setup"
install -m 0755 "$launcher" "$root/medium/kits/disk1/$machine/launcher"
