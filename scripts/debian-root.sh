#!/usr/bin/env bash
# Unpacks Debian 11 (bullseye) packages for one machine into a folder: the
# named packages and everything they depend on, each from that release's
# own registry, with `apt-get download` and `dpkg-deb -x`. Used for the
# sysroot of the portable build and for the old-system roots of the tests.
#
#   scripts/debian-root.sh MACHINE FOLDER PACKAGE...
#
# MACHINE is x86_64 or aarch64. apt runs on a private configuration of its
# own (sources list, package lists, download cache and an empty status file,
# under build/debian11/apt-MACHINE), so nothing of this machine's apt state
# changes; package scripts never run. The lists and the downloads are kept,
# and a folder already made from the same packages is left as it is, so a
# second run downloads nothing. Absolute symbolic links in the folder are
# made relative, so that they point inside it.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 3 ] || { echo "usage: $0 x86_64|aarch64 FOLDER PACKAGE..." >&2; exit 2; }
machine=$1
folder=$2
shift 2
case $machine in
  x86_64) arch=amd64 ;;
  aarch64) arch=arm64 ;;
  *) echo "$0: no Debian architecture for machine '$machine'" >&2; exit 2 ;;
esac
release=bullseye

state=$PWD/build/debian11/apt-$machine
mkdir -p "$state/lists/partial" "$state/archives/partial" "$state/etc/sources.list.d" "$state/etc/preferences.d"
# Runs for one machine share the state, and may make the same folder: one
# at a time.
exec 9>"$state/lock"
flock 9

wanted=$(printf '%s\n' "$release" "$arch" "$@" | sort)
stamp=$folder/.debian-root
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  exit 0
fi

[ -f "$state/status" ] || : >"$state/status"
cat >"$state/etc/sources.list" <<EOF
deb [signed-by=/usr/share/keyrings/debian-archive-$release-stable.gpg] http://deb.debian.org/debian $release main
EOF
apt=(
  -o "Dir::Etc::SourceList=$state/etc/sources.list"
  -o "Dir::Etc::SourceParts=$state/etc/sources.list.d"
  -o "Dir::Etc::Preferences=$state/etc/preferences"
  -o "Dir::Etc::PreferencesParts=$state/etc/preferences.d"
  -o "Dir::State=$state"
  -o "Dir::State::Lists=$state/lists"
  -o "Dir::State::status=$state/status"
  -o "Dir::Cache=$state"
  -o "Dir::Cache::Archives=$state/archives"
  -o "Dir::Cache::pkgcache="
  -o "Dir::Cache::srcpkgcache="
  -o "APT::Architecture=$arch"
  -o "APT::Architectures::=$arch"
  -o "Debug::NoLocking=1"
  -q
)

if ! compgen -G "$state/lists/*_Packages*" >/dev/null; then
  apt-get "${apt[@]}" update >"$state/update.log" 2>&1 || { cat "$state/update.log" >&2; exit 1; }
fi

# The packages and their dependencies, as an install into an empty system
# would take them (recommendations left out).
if ! plan=$(apt-get "${apt[@]}" -s install --no-install-recommends "$@" 2>&1); then
  printf '%s\n' "$plan" >&2
  exit 1
fi
# Lines "Inst NAME (VERSION RELEASE [ARCH])": NAME=VERSION to download,
# and the file name apt gives it (an epoch's colon written %3a).
mapfile -t packages < <(awk '$1 == "Inst" {sub(/^\(/, "", $3); print $2 "=" $3}' <<<"$plan")
[ ${#packages[@]} -gt 0 ] || { echo "$0: nothing to unpack for: $*" >&2; exit 1; }

(cd "$state/archives" && apt-get "${apt[@]}" download "${packages[@]}" >"$state/download.log" 2>&1) ||
  { cat "$state/download.log" >&2; exit 1; }

rm -rf "$folder"
mkdir -p "$folder"
for p in "${packages[@]}"; do
  name=${p%%=*}
  version=${p#*=}
  found=
  for deb in "$state/archives/${name}_${version/:/%3a}_"{"$arch",all}.deb; do
    if [ -f "$deb" ]; then
      dpkg-deb -x "$deb" "$folder"
      found=1
    fi
  done
  [ -n "$found" ] || { echo "$0: no download of $name $version" >&2; exit 1; }
done

# Links such as usr/lib/<triplet>/libm.so -> /lib/<triplet>/libm.so.6 point
# at the build machine's files: made relative, they point into the folder.
find "$folder" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$folder$target")" "$link"
done

printf '%s\n' "$wanted" >"$stamp"
