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
#
# Nothing kept is trusted: each run checks the package list against the
# release file signed with Debian's archive key (gpgv, the keyring of
# debian-archive-keyring), fetching the lists again where they do not
# match, and each package file against the list's hash, fetching it again
# where it does not match. The folder's stamp records the packages' hashes
# and a digest of what the folder holds: a folder that is not what was
# unpacked, or was unpacked from other files, is made again.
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

stamp=$folder/.debian-root
keyring=/usr/share/keyrings/debian-archive-$release-stable.gpg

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

# Whether the kept package list is the one the release file lists, and
# that file is signed by Debian's release key: a good signature from the
# keyring (others, by keys not in it, are no matter), no bad one, and the
# list's SHA256 and size as the signed text gives them.
lists_verified() {
  local release_file=$state/lists/deb.debian.org_debian_dists_${release}_InRelease signed status list want got
  [ -f "$release_file" ] || return 1
  list=$(compgen -G "$state/lists/deb.debian.org_debian_dists_${release}_main_binary-${arch}_Packages*") || return 1
  [ "$(wc -l <<<"$list")" -eq 1 ] || return 1
  signed=$(mktemp -p "$state") status=$(mktemp -p "$state")
  gpgv --status-fd 3 --keyring "$keyring" --output "$signed" "$release_file" 3>"$status" 2>/dev/null || true
  if ! grep -q '^\[GNUPG:\] VALIDSIG ' "$status" || grep -q '^\[GNUPG:\] BADSIG ' "$status"; then
    rm -f "$signed" "$status"
    return 1
  fi
  want=$(awk -v f="main/binary-$arch/Packages" '/^[^ ]/ {in_sha = $1 == "SHA256:"; next}
    in_sha && $3 == f {print $1, $2}' "$signed")
  # The list as apt reads it (apt keeps it compressed).
  /usr/lib/apt/apt-helper cat-file "$list" >"$signed"
  got="$(sha256sum <"$signed" | cut -d' ' -f1) $(stat -c %s "$signed")"
  rm -f "$signed" "$status"
  [ -n "$want" ] && [ "$want" = "$got" ]
}

if ! lists_verified; then
  # Missing, or not what the release signed: fetched afresh.
  rm -rf "$state/lists"
  mkdir -p "$state/lists/partial"
  apt-get "${apt[@]}" update >"$state/update.log" 2>&1 || { cat "$state/update.log" >&2; exit 1; }
  lists_verified || { echo "$0: the package list of $release ($arch) does not match its signed release file" >&2; exit 1; }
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

# Each package's file and its SHA256, as the checked list gives them.
if ! uris=$(apt-get "${apt[@]}" --print-uris download "${packages[@]}" 2>&1); then
  printf '%s\n' "$uris" >&2
  exit 1
fi
mapfile -t debs < <(awk '{sub(/^SHA256:/, "", $4); print $4 "  " $2}' <<<"$uris")
[ ${#debs[@]} -eq ${#packages[@]} ] || { printf '%s\n' "$uris" >&2; exit 1; }
# A kept file that is missing or not the one listed is fetched again.
check_debs() { (cd "$state/archives" && printf '%s\n' "${debs[@]}" | sha256sum --check --strict 2>/dev/null); }
mapfile -t failed < <(check_debs | sed -n 's/: FAILED.*$//p')
if [ ${#failed[@]} -gt 0 ]; then
  (cd "$state/archives" && rm -f -- "${failed[@]}" &&
    apt-get "${apt[@]}" download "${packages[@]}" >"$state/download.log" 2>&1) ||
    { cat "$state/download.log" >&2; exit 1; }
  check_debs >/dev/null || { echo "$0: a downloaded package does not match the signed package list" >&2; exit 1; }
fi

# What the folder holds: every entry's kind, mode, name and link target,
# and every file's SHA256 (the stamp itself left out).
contents() {
  (cd "$folder" && find . -path ./.debian-root -prune -o -printf '%y %m %p %l\n' | LC_ALL=C sort &&
    find . -path ./.debian-root -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum) |
    sha256sum | cut -d' ' -f1
}
made_from=$(printf '%s\n' "$release" "$arch" "$@" | sort; printf '%s\n' "${debs[@]}" | sort)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(printf '%s\n' "$made_from" "contents $(contents)")" ]; then
  exit 0
fi

rm -rf "$folder"
mkdir -p "$folder"
for line in "${debs[@]}"; do
  dpkg-deb -x "$state/archives/${line#*  }" "$folder"
done

# Links such as usr/lib/<triplet>/libm.so -> /lib/<triplet>/libm.so.6 point
# at the build machine's files: made relative, they point into the folder.
find "$folder" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$folder$target")" "$link"
done

printf '%s\n' "$made_from" "contents $(contents)" >"$stamp"
