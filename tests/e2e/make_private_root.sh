#!/usr/bin/env bash
# Makes ROOT a root folder for the launcher that holds only the program
# loader, libc, libm and libX11 with the libraries they need (no libXext:
# frames then go out by XPutImage only),
# copied from this machine, and the launcher on a medium folder in it
# (/medium/kits/disk1/launcher). With "text", FreeType, fontconfig (and
# what they need) and one font go in too; with "freetype", FreeType and the
# font without fontconfig.
#   make_private_root.sh ROOT LAUNCHER [text|freetype]
set -euo pipefail
root=$1
launcher=$2
libraries=(libc.so.6 libm.so.6 libX11.so.6)
fonts=()
case "${3:-}" in
  text) libraries+=(libfreetype.so.6 libfontconfig.so.1) ;;
  freetype) libraries+=(libfreetype.so.6) ;;
esac
if [ -n "${3:-}" ]; then fonts+=(/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf); fi

# A file at the same path inside the root, links followed.
place() {
  mkdir -p "$root$(dirname "$1")"
  cp -L "$1" "$root$1"
}

for name in "${libraries[@]}"; do
  # awk reads to the end: leaving early would make ldconfig die of a broken
  # pipe, which pipefail turns into a silent failure of the whole script.
  path=$(ldconfig -p | awk -v n="$name" '$1 == n && !found {print $NF; found = 1}')
  if [ -z "$path" ]; then
    echo "make_private_root.sh: $name is not installed" >&2
    exit 1
  fi
  place "$path"
  # What it needs, and the loader (the line without "=>").
  ldd "$path" | awk '$2 == "=>" && $3 ~ /^\// {print $3} $1 ~ /^\// {print $1}' | while read -r dep; do
    place "$dep"
  done
done
for font in "${fonts[@]}"; do place "$font"; done

mkdir -p "$root/medium/kits/disk1" "$root/proc" "$root/tmp"
: >"$root/medium/autorun.inf"
install -m 0755 "$launcher" "$root/medium/kits/disk1/launcher"
