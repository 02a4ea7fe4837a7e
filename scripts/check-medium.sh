#!/usr/bin/env bash
# Checks an installation medium as it will ship, a folder or a disc or stick
# image (scripts/make-medium.sh makes all three), and prints one line per
# finding, then a verdict; exits 0 when it is ready to ship, 1 when not.
#   scripts/check-medium.sh FOLDER|IMAGE [SOURCE_FOLDER]
# What it looks at:
#   - the autostart files at the root: autorun.inf (its open= naming a file
#     that is there) and autorun.sh;
#   - a launcher for each machine the medium claims to serve (a folder
#     kits/disk1/MACHINE, x86_64 or aarch64, holding one program): a
#     program of that machine that starts on every glibc system since 2.17
#     (scripts/check-portable.sh);
#   - Setup at the root (and Patch where there is one), found as the
#     launcher finds them (any letter case, or setup.sh): a program of each
#     machine served that starts on the same systems as the launcher
#     (check-portable.sh), or a script whose interpreter exists;
#   - in a folder, where the modes go on the medium: autorun.sh, Setup,
#     Patch and the launchers executable (a disc burnt with Rock Ridge
#     keeps the modes, and the launcher is denied a Setup without them);
#   - names that survive the medium's file systems: at most 64 characters
#     (Joliet), none of the characters FAT or Joliet cannot hold, no two
#     names in a folder that differ only in letter case (FAT);
#   - no symbolic link that leads out of the medium;
#   - a disc image that fits a CD (700 MB) or else a DVD (4.7 GB);
#   - with SOURCE_FOLDER, the folder an image was made from: every file and
#     folder of it in the image with the same bytes, and nothing else.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: $0 FOLDER|IMAGE [SOURCE_FOLDER]" >&2; exit 2; }
given=$1
source=${2:-}
if [ -n "$source" ] && { [ ! -f "$given" ] || [ ! -d "$source" ]; }; then
  echo "$0: SOURCE_FOLDER is the folder an image was made from: $given is no image or $source no folder" >&2
  exit 2
fi
faults=0
fault() {
  echo "fault: $*"
  faults=$((faults + 1))
}
note() { echo "note: $*"; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

readonly cd_bytes=$((700 * 1024 * 1024))
readonly dvd_bytes=4700372992

# The folder to look at: the one given, or the image's files copied out.
if [ -d "$given" ]; then
  root=$given
elif [ -f "$given" ]; then
  root=$tmp/files
  mkdir "$root"
  size=$(stat -c %s -- "$given")
  if [ "$(dd if="$given" bs=1 skip=32769 count=5 status=none 2>/dev/null | tr -d '\0')" = CD001 ]; then
    mb=$(((size + 1048575) / 1048576))
    if [ "$size" -gt "$dvd_bytes" ]; then
      fault "the disc image is $mb MB: more than a DVD holds (4.7 GB)"
    elif [ "$size" -gt "$cd_bytes" ]; then
      note "the disc image is $mb MB: more than a CD holds (700 MB), it needs a DVD"
    fi
    if ! xorriso -osirrox on -indev "$given" -extract / "$root" >"$tmp/extract.log" 2>&1; then
      fault "the disc image cannot be read: $(tail -n1 "$tmp/extract.log")"
    fi
  elif [ "$(dd if="$given" bs=1 skip=510 count=2 status=none 2>/dev/null | od -An -tx1 | tr -d ' ')" = 55aa ]; then
    if ! mcopy -s -n -Q -i "$given" '::*' "$root/" >"$tmp/extract.log" 2>&1; then
      fault "the stick image cannot be read: $(tail -n1 "$tmp/extract.log")"
    fi
  else
    echo "$0: $given is neither a medium folder nor a disc (ISO 9660) or stick (FAT) image" >&2
    exit 2
  fi
else
  echo "$0: no such folder or image: $given" >&2
  exit 2
fi

# The machine an ELF program is for (x86_64, aarch64, ...), or nothing.
elf_machine() {
  local magic
  magic=$(od -An -N4 -tx1 -- "$1" 2>/dev/null | tr -d ' ')
  [ "$magic" = 7f454c46 ] || return 0
  case $(od -An -j18 -N2 -tu2 --endian=little -- "$1" | tr -d ' ') in
    62) echo x86_64 ;;
    183) echo aarch64 ;;
    3) echo i386 ;;
    40) echo arm ;;
    *) echo "machine $(od -An -j18 -N2 -tu2 --endian=little -- "$1" | tr -d ' ')" ;;
  esac
}
# The interpreter a script's "#!" line names, or nothing.
script_interpreter() {
  local first
  IFS= read -r first <"$1" 2>/dev/null || true
  case $first in
    '#!'*) first=${first#\#!}; first=${first#"${first%%[! ]*}"}; echo "${first%% *}" ;;
  esac
}
# Whether PROGRAM (a file at the root) starts on every machine served.
check_program() {
  local what=$1 file=$2 machine interpreter
  machine=$(elf_machine "$file")
  if [ -n "$machine" ]; then
    for m in "${machines[@]}"; do
      [ "$m" = "$machine" ] ||
        fault "$what is a program for $machine: it does not start on the $m machines this medium serves (make the medium for $machine alone: make-medium.sh --machines $machine)"
    done
    if ! report=$(bash "$here/check-portable.sh" "$file" 2>&1); then
      fault "$what does not start on older $machine systems, as the launcher does: $(grep -v '^ ' <<<"$report" | head -n1 | sed 's/^[^:]*: //')"
    fi
    return
  fi
  interpreter=$(script_interpreter "$file")
  if [ -z "$interpreter" ]; then
    fault "$what is neither a program nor a script with a #! line"
  elif [ ! -x "$interpreter" ]; then
    fault "$what is a script for $interpreter, which does not exist"
  fi
}

# The autostart files.
inf=$(find "$root" -maxdepth 1 -type f -iname autorun.inf | head -n1)
if [ -z "$inf" ]; then
  fault "no autorun.inf at the root"
else
  open=$(tr -d '\r' <"$inf" | sed -n 's/^[[:space:]]*open[[:space:]]*=[[:space:]]*//Ip' | head -n1)
  if [ -z "$open" ]; then
    fault "autorun.inf names no program (open=)"
  else
    # A DOS path from the root, each part matched ignoring case.
    path=$root
    IFS='\' read -r -a parts <<<"${open%% *}"
    for part in "${parts[@]}"; do
      [ -n "$part" ] || continue
      next=$(find "$path" -mindepth 1 -maxdepth 1 -iname "$part" -print -quit 2>/dev/null)
      if [ -z "$next" ]; then path=; break; fi
      path=$next
    done
    [ -n "$path" ] && [ -f "$path" ] || fault "autorun.inf opens $open, which is not on the medium"
  fi
fi
autorun=$(find "$root" -maxdepth 1 -type f -iname autorun.sh | head -n1)
if [ -z "$autorun" ]; then
  fault "no autorun.sh at the root (the desktop's autostart file)"
else
  interpreter=$(script_interpreter "$autorun")
  [ -n "$interpreter" ] && [ -x "$interpreter" ] || fault "autorun.sh names no interpreter that exists (#!$interpreter)"
fi

# The launchers, one per machine served.
machines=()
launchers=()
for folder in "$root"/kits/disk1/*/; do
  [ -d "$folder" ] || continue
  m=$(basename "$folder")
  case $m in
    x86_64 | aarch64) machines+=("$m") ;;
    *) continue ;;
  esac
  programs=()
  for file in "$folder"*; do [ -f "$file" ] && programs+=("$file"); done
  if [ ${#programs[@]} -ne 1 ]; then
    fault "kits/disk1/$m holds ${#programs[@]} files: autorun.sh starts the one launcher there"
    continue
  fi
  launcher=${programs[0]}
  launchers+=("$launcher")
  machine=$(elf_machine "$launcher")
  if [ "$machine" != "$m" ]; then
    fault "the launcher ${launcher#"$root"/} is ${machine:-no program}, not a program for $m"
  elif ! report=$(bash "$here/check-portable.sh" "$launcher" 2>&1); then
    fault "the launcher ${launcher#"$root"/} does not start on older $m systems: $(grep -v '^ ' <<<"$report" | head -n1 | sed 's/^[^:]*: //')"
  fi
done
[ ${#machines[@]} -gt 0 ] || fault "no launcher: no folder kits/disk1/x86_64 or kits/disk1/aarch64 with one program"

# Setup and Patch at the root, as the launcher looks for them.
setup=$(find "$root" -maxdepth 1 -type f \( -iname setup -o -iname setup.sh \) | head -n1)
if [ -z "$setup" ]; then
  fault "no Setup at the root (Setup in any letter case, or setup.sh): Install has nothing to start"
else
  check_program Setup "$setup"
fi
patch=$(find "$root" -maxdepth 1 -type f -iname patch | head -n1)
[ -z "$patch" ] || check_program Patch "$patch"

# Names and links.
while IFS= read -r -d '' entry; do
  name=${entry##*/}
  relative=${entry#"$root"/}
  [ ${#name} -le 64 ] || fault "$relative: a name of ${#name} characters, more than Joliet's 64"
  case $name in
    *[\"\*:\<\>\?\\\|]*) fault "$relative: FAT cannot hold a name with any of \" * : < > ? \\ |" ;;
    *\;*) fault "$relative: Joliet cannot hold a name with ;" ;;
    *[[:cntrl:]]*) fault "$relative: a name with a control character" ;;
    *. | *' ') fault "$relative: FAT drops a dot or space at the end of a name" ;;
  esac
  if [ -L "$entry" ]; then
    target=$(readlink -- "$entry")
    resolved=$(realpath -m -- "$entry")
    case $resolved/ in
      "$(realpath -m -- "$root")"/*) ;;
      *) fault "$relative: a symbolic link out of the medium (to $target)" ;;
    esac
  fi
done < <(find "$root" -mindepth 1 -print0)
while IFS= read -r twins; do
  fault "$twins: two names that differ only in letter case, which FAT cannot keep apart"
done < <(cd "$root" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort |
  awk '{key = tolower($0); if (key in seen) print seen[key] " and " $0; else seen[key] = $0}')

# The modes a folder gives its copies: without an execute bit, a disc
# burnt with Rock Ridge or a copy of the folder refuses to start it.
if [ -d "$given" ]; then
  for file in "$autorun" "$setup" "$patch" "${launchers[@]}"; do
    [ -n "$file" ] || continue
    [ -x "$file" ] || fault "${file#"$root"/} has mode $(stat -c %a -- "$file"), no execute bit: where the modes go on the medium (a Rock Ridge disc, a copy) it cannot be started (chmod +x)"
  done
fi

# An image against the folder it was made from.
if [ -n "$source" ]; then
  while IFS= read -r line; do
    case $line in
      "Only in $source"*)
        where=${line#"Only in $source"}; where=${where#/}; where=${where%%: *}
        fault "${where:+$where/}${line#*: } of $source is not on the image" ;;
      "Only in $root"*)
        where=${line#"Only in $root"}; where=${where#/}; where=${where%%: *}
        fault "${where:+$where/}${line#*: } is on the image but not in $source" ;;
      Files\ *) file=${line#"Files $source/"}; fault "${file%% and "$root"/*} differs between the image and $source" ;;
      *) fault "the image and $source differ: $line" ;;
    esac
  done < <(diff -rq -- "$source" "$root" 2>&1 || true)
fi

if [ "$faults" -eq 0 ]; then
  echo "$given: ready to ship (launchers for ${machines[*]})"
else
  echo "$given: not ready to ship: $faults fault(s)"
  exit 1
fi
