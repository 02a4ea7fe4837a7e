#!/usr/bin/env bash
# scripts/install-deps.sh on a Debian 12 desktop: this machine's packages,
# but with fuse3 and the desktop portals (xdg-desktop-portal and its GTK
# side, which the older fuse would take away) in place of the FUSE packages
# the tests use. The desktop is a private dpkg and apt state (DPKG_ADMINDIR,
# APT_CONFIG) made by apt itself, and apt only simulates: nothing of this
# machine changes. The install step must succeed, say what it installs and
# remove nothing.
#   tests/kit/install_deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The stanzas of the status file without those of the packages named.
without() {
  awk -v drop=" $* " 'BEGIN {RS = ""; ORS = "\n\n"} !index(drop, " " $2 " ")' "$tmp/dpkg/status"
}

mkdir -p "$tmp/dpkg" "$tmp/cache"
cp /var/lib/dpkg/status "$tmp/dpkg/status"
cp -a /var/lib/apt/lists "$tmp/lists"
cat >"$tmp/apt.conf" <<CONF
Dir::State::status "$tmp/dpkg/status";
Dir::State::Lists "$tmp/lists";
Dir::Cache "$tmp/cache";
Debug::NoLocking "true";
APT::Sandbox::User "root";
APT::Get::Simulate "true";
CONF
export APT_CONFIG=$tmp/apt.conf DPKG_ADMINDIR=$tmp/dpkg
without fuse fuseiso fusefat >"$tmp/status" && mv "$tmp/status" "$tmp/dpkg/status"

# The desktop: what apt would install for fuse3 and the portals, marked
# installed, its packages' own stanzas taken from the package lists.
apt-get -q install -y fuse3 xdg-desktop-portal xdg-desktop-portal-gtk >"$tmp/desktop.log"
sed -n 's/^Inst \([^ ]*\) \(\[[^]]*\] \)\{0,1\}(\([^ ]*\) .*/\1 \3/p' "$tmp/desktop.log" >"$tmp/desktop"
# shellcheck disable=SC2046 # one word per package name
without $(cut -d' ' -f1 "$tmp/desktop") >"$tmp/status"
# shellcheck disable=SC2046 # one word per package
apt-cache show $(awk '{print $1 "=" $2}' "$tmp/desktop") | awk '
  BEGIN {RS = ""; FS = "\n"}
  !seen[$1]++ {
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^[^ ]/) keep = $i !~ /^(Filename|Size|MD5sum|SHA1|SHA256|Description-md5|Tag):/
      if (keep) print $i
      if ($i ~ /^Package:/) print "Status: install ok installed"
    }
    print ""
  }' >>"$tmp/status"
mv "$tmp/status" "$tmp/dpkg/status"
for p in fuse3 xdg-desktop-portal xdg-desktop-portal-gtk; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] ||
    { echo "the desktop has no $p; apt said:"; cat "$tmp/desktop.log"; exit 1; }
done

status=0
bash "$source_dir/scripts/install-deps.sh" >"$tmp/out" 2>&1 || status=$?
failures=()
[ "$status" -eq 0 ] || failures+=("it exited $status")
grep -q '^installing: .*fuseiso' "$tmp/out" || failures+=("it did not name fuseiso among what it installs")
grep -q '^Inst fuseiso ' "$tmp/out" || failures+=("apt's installing fuseiso was not shown")
! grep -q '^Remv ' "$tmp/out" || failures+=("it removed packages: $(sed -n 's/^Remv \([^ ]*\).*/\1/p' "$tmp/out" | tr '\n' ' ')")
! grep -q '^Inst fuse ' "$tmp/out" || failures+=("it installed fuse, which breaks fuse3")
! grep -q '^debconf:' "$tmp/out" || failures+=("it printed debconf's warnings")
if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}"
  echo "what it printed:"
  sed 's/^/  /' "$tmp/out"
  exit 1
fi
echo "ok: on a desktop with fuse3 and the portals it installs $(sed -n 's/^Inst \([^ ]*\).*/\1/p' "$tmp/out" | tr '\n' ' ')and removes nothing"
