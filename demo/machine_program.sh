#!/bin/sh
# The demo medium's Setup and Patch: one script for every kind of machine
# the medium serves. It starts the demo program of its own name (setup,
# patch) made for this machine, kits/demo/MACHINE/NAME beside it on the
# medium (x86_64, aarch64); where the medium stores no execute permission
# (a Joliet or plain ISO 9660 disc, a FAT stick) through the machine's
# dynamic loader. Where there is none for this machine one line on stderr
# says so. Paths are only ever passed as arguments, never evaluated.

fail() {
  printf '%s: %s\n' "${0##*/}" "$1" >&2
  exit "$2"
}

case $0 in
  */*) medium=${0%/*} ;;
  *) medium=. ;;
esac
case $medium in
  /*) ;;
  *) medium=./$medium ;;
esac
name=$(printf '%s' "${0##*/}" | tr '[:upper:]' '[:lower:]')
case $(uname -m) in
  x86_64 | amd64) machine=x86_64 loader=/lib64/ld-linux-x86-64.so.2 ;;
  aarch64 | arm64) machine=aarch64 loader=/lib/ld-linux-aarch64.so.1 ;;
  *) fail "no demo $name for this kind of machine ($(uname -m))" 126 ;;
esac
program=$medium/kits/demo/$machine/$name
[ -f "$program" ] || fail "the demo $name for $machine is missing from this medium" 127
# Its modes count as well as test -x: a FUSE disc answers every access
# check with yes, although exec still needs an execute bit.
case $(stat -L -c %A -- "$program") in
  *x*) [ -x "$program" ] && exec "$program" "$@" ;;
esac
exec "$loader" "$program" "$@"
