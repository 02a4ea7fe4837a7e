#!/usr/bin/env bash
# Checks that programs made for the medium start on every glibc system
# since glibc 2.17: no imported symbol of a newer glibc version
# (readelf --dyn-syms), and no library needed at start (DT_NEEDED) but
# glibc's own (libc, libm, libpthread, libdl, librt, the loader), libgcc_s
# and the X libraries every desktop has (libX11, libXext).
#   scripts/check-portable.sh PROGRAM...
# Prints per program the newest glibc version it needs; fails on the first
# fault with what it found.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
floor=2.17
allowed='^(libc\.so\.6|libm\.so\.6|libpthread\.so\.0|libdl\.so\.2|librt\.so\.1|libgcc_s\.so\.1|libX11\.so\.6|libXext\.so\.6|ld-linux-x86-64\.so\.2|ld-linux-aarch64\.so\.1)$'
status=0
for program in "$@"; do
  if ! symbols=$(readelf --dyn-syms -W -- "$program" 2>&1) || ! dynamic=$(readelf -d -W -- "$program" 2>&1); then
    echo "$program: not a dynamic program: $symbols" >&2
    status=1
    continue
  fi
  versions=$(grep -oE '@GLIBC_[0-9]+(\.[0-9]+)+' <<<"$symbols" | cut -d_ -f2 | sort -uV || true)
  newest=$(tail -n1 <<<"$versions")
  newer=$(printf '%s\n' $versions "$floor" | sort -uV | sed "1,/^${floor//./\\.}\$/d")
  if [ -n "$newer" ]; then
    echo "$program: needs glibc newer than $floor:" >&2
    grep -oE "[^ ]+@GLIBC_(${newer//$'\n'/|})( |$)" <<<"$symbols" | sort -u | sed 's/^/  /' >&2
    status=1
  fi
  needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' <<<"$dynamic")
  others=$(grep -vE "$allowed" <<<"$needed" || true)
  if [ -n "$others" ]; then
    echo "$program: needs libraries a desktop may lack: $(tr '\n' ' ' <<<"$others")" >&2
    status=1
  fi
  echo "$program: newest glibc version needed ${newest:-none}; needs $(tr '\n' ' ' <<<"$needed")"
done
exit "$status"
