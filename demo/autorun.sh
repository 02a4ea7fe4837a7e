#!/bin/sh
# Started by the desktop when the medium is mounted (the freedesktop
# autostart convention), or by hand (sh autorun.sh): runs the KORVA
# launcher from the medium, wherever and under whatever folder name the
# medium is. The medium carries one launcher per kind of machine, each the
# one program in its folder kits/disk1/MACHINE (x86_64, aarch64): the one
# for this machine (uname -m) is started, and where there is none for it
# one line on stderr says so. Where the medium stores no execute permission (a Joliet or
# plain ISO 9660 disc) the launcher is started through the dynamic loader
# its own header names; where the medium is mounted noexec nothing on it can
# run, and one line on stderr says so. Paths are only ever passed as
# arguments, never evaluated.

fail() {
  printf 'autorun.sh: %s\n' "$1" >&2
  exit "$2"
}

case $0 in
  */*) medium=${0%/*} ;;
  *) medium=. ;;
esac
case $medium in
  '') medium=/ ;;
  /*) ;;
  *) medium=./$medium ;;  # never a leading "-" that a program could take for an option
esac
[ -d "$medium/kits/disk1" ] || fail "the KORVA launcher is missing from this medium" 127
machine=$(uname -m) || fail "the kind of this machine is unknown (uname -m failed)" 126
case $machine in
  x86_64 | amd64) folder=$medium/kits/disk1/x86_64 ;;
  aarch64 | arm64) folder=$medium/kits/disk1/aarch64 ;;
  *) folder= ;;
esac
launcher=
if [ -n "$folder" ]; then
  for file in "$folder"/*; do
    [ -f "$file" ] || continue
    [ -z "$launcher" ] || fail "more than one KORVA launcher for this machine ($machine) in $folder" 126
    launcher=$file
  done
fi
[ -n "$launcher" ] || fail "this medium has no KORVA launcher for this kind of machine ($machine)" 126
[ -r "$launcher" ] || fail "the KORVA launcher on this medium cannot be read" 126
# Run directly where it may be. Its modes count as well as test -x: a FUSE
# disc answers every access check with yes, although exec still needs an
# execute bit.
case $(stat -L -c %A -- "$launcher") in
  *x*) [ -x "$launcher" ] && exec "$launcher" "$@" ;;
esac

# Whether the file system holding the launcher is mounted noexec.
mounted_noexec() {
  options=$(findmnt -n -o VFS-OPTIONS --target "$launcher" 2>/dev/null) || return 1
  case ,$options, in
    *,noexec,*) return 0 ;;
  esac
  return 1
}
mounted_noexec &&
  fail "this medium is mounted noexec, so nothing on it can be run: mount it without noexec, or copy it to a folder that allows running programs" 126

# The program interpreter (PT_INTERP) that the launcher's ELF header names.
number() { # <offset> <size in bytes>
  n=$(od -An -j "$1" -N "$2" -t "u$2" -- "$launcher") && [ -n "$n" ] && printf '%s' $n
}
program_interpreter() {
  [ "$(dd if="$launcher" bs=1 skip=1 count=3 2>/dev/null)" = ELF ] || return 1
  case $(number 4 1) in
    1) word=4 phoff=$(number 28 4) phentsize=$(number 42 2) phnum=$(number 44 2) at_offset=4 at_size=16 ;;
    2) word=8 phoff=$(number 32 8) phentsize=$(number 54 2) phnum=$(number 56 2) at_offset=8 at_size=32 ;;
    *) return 1 ;;
  esac
  [ -n "$phoff" ] && [ -n "$phentsize" ] && [ -n "$phnum" ] || return 1
  i=0
  while [ "$i" -lt "$phnum" ]; do
    header=$((phoff + i * phentsize))
    if [ "$(number "$header" 4)" = 3 ]; then
      offset=$(number $((header + at_offset)) $word) && size=$(number $((header + at_size)) $word) || return 1
      [ "$size" -gt 1 ] || return 1
      dd if="$launcher" bs=1 skip="$offset" count=$((size - 1)) 2>/dev/null
      return
    fi
    i=$((i + 1))
  done
  return 1
}
loader=$(program_interpreter) || fail "the KORVA launcher on this medium is no program for this system" 126
[ -x "$loader" ] || fail "this system lacks the program loader the KORVA launcher needs ($loader)" 126
exec "$loader" "$launcher" "$@"
