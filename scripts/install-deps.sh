#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the
# launcher needs. Quiet and quick when all of them are there already.
# Needs root (apt-get), as on a fresh Debian 12 machine.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  # the resource compiler and the preprocessor it calls
  llvm clang
  # the portable build of the medium's programs (scripts/build-portable.sh):
  # clang's linker for every target, and dpkg-deb for the sysroot
  lld dpkg
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the hardened build and the fuzzing harnesses: clang's sanitizer and
  # libFuzzer runtimes (only recommended by clang, so named here)
  libclang-rt-14-dev
  # text
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation
  # the x11 backend
  libx11-dev libxext-dev libxfixes-dev libxrandr-dev libxcursor-dev
  # the run command and the end-to-end tests: a private X server, window
  # managers (one with a taskbar), XTest, a pinned cursor theme, screenshots,
  # and the demo medium's message windows
  xvfb openbox icewm libxtst-dev adwaita-icon-theme imagemagick x11-utils xdotool wmctrl
  # the end-to-end tests of a Wayland session: weston (its nested x11
  # backend) with Xwayland
  weston xwayland
  # the medium as disc and stick images (scripts/make-medium.sh), and the
  # end-to-end tests that mount them through FUSE
  xorriso mtools dosfstools fuse fuseiso fusefat
  # the tests that run the aarch64 launcher on this machine
  qemu-user-static
  # the end-to-end tests of what a screen reader reads: a session bus, the
  # desktop's accessibility bus and registry, and the screen reader's
  # library to read the tree with
  dbus at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q >/dev/null
apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
