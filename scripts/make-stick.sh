#!/usr/bin/env bash
# Makes the FAT stick image of a medium folder, filled without mounting
# (mtools). The image is sized from what FAT will hold: every file's real
# size (a sparse file counts whole) in whole clusters, every folder's names,
# and the file system's own tables. Anything that cannot go on it (names
# that FAT cannot keep apart, a copy that fails) stops it with one line
# naming the file, and no image is left behind.
#   scripts/make-stick.sh FOLDER IMAGE LABEL
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 FOLDER IMAGE LABEL" >&2; exit 2; }
folder=$1
img=$2
label=$3
[ -d "$folder" ] || { echo "$0: no such folder: $folder" >&2; exit 2; }
rm -f "$img"
trap 'rm -f "$img"' ERR

# FAT looks names up ignoring letter case: of two such names one would be
# lost.
twins=$(cd "$folder" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort |
  awk '{key = tolower($0); if (key in seen) print seen[key] " and " $0; else seen[key] = $0}')
if [ -n "$twins" ]; then
  echo "$0: FAT cannot keep apart names that differ only in letter case: $(head -n1 <<<"$twins")" >&2
  exit 1
fi

# 4 KiB clusters. A file takes its clusters; a folder one 32-byte entry per
# name and one more per 13 characters of its long name, "." and "..", in
# whole clusters; the root's entries are the file system's own table.
readonly cluster=4096
read -r data_bytes root_entries < <(
  cd "$folder" && find . -mindepth 1 -printf '%y %s %h/%f\n' | awk -v c="$cluster" '
    function clusters(n) { return int((n + c - 1) / c) * c }
    {
      type = $1; size = $2; path = substr($0, length($1) + length($2) + 3)
      parent = path; sub(/\/[^\/]*$/, "", parent)
      name = path; sub(/^.*\//, "", name)
      entries[parent] += 1 + int((length(name) + 12) / 13)
      if (type == "d") entries[path] += 2
      else if (type == "f") data += clusters(size)
    }
    END {
      for (d in entries) if (d != ".") data += clusters(32 * entries[d])
      print data + 0, entries["."] + 0
    }')
# The root table holds at least 512 entries, a multiple of 16; the FATs
# take at most 4 bytes a cluster, twice; 1 MiB for the boot sector and room.
root_entries=$(((root_entries + 15) / 16 * 16))
[ "$root_entries" -ge 512 ] || root_entries=512
kib=$(((data_bytes + 32 * root_entries + 8 * (data_bytes / cluster + 1)) / 1024 + 1024))
if ! log=$(mkfs.vfat -C -s $((cluster / 512)) -r "$root_entries" -n "$label" "$img" "$kib" 2>&1); then
  echo "$0: mkfs.vfat failed: $log" >&2
  exit 1
fi
while IFS= read -r -d '' entry; do
  if ! log=$(mcopy -s -Q -i "$img" "$entry" ::/ 2>&1 </dev/null); then
    echo "$0: ${entry#"$folder"/} could not be copied onto the stick image: ${log:-mcopy failed}" >&2
    rm -f "$img"
    exit 1
  fi
done < <(find "$folder" -mindepth 1 -maxdepth 1 -print0)
