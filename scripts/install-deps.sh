#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the
# launcher need. Quiet and quick when all of them are there already;
# otherwise it names the missing ones and shows apt's installing them. It
# never removes a package: where one would have to go, apt refuses and
# nothing changes. Needs root (apt-get), as on a fresh Debian 12 machine.
#   scripts/install-deps.sh [run]
# "run" installs only what the run command needs: building the medium's
# programs for their machines (scripts/build-portable.sh), making the
# medium's images and showing the launcher on a private X server. Without
# it, everything the test command needs as well.
set -euo pipefail
[ $# -le 1 ] || { echo "usage: $0 [run]" >&2; exit 2; }
case ${1:-all} in
  run | all) ;;
  *) echo "usage: $0 [run]" >&2; exit 2 ;;
esac

run_packages=(
  # the portable build: clang and its linker for every target, the resource
  # compiler, dpkg-deb for the sysroot, qemu-user for the aarch64 build's
  # own tools (its picture check), binutils to strip and read programs
  cmake ninja-build pkg-config clang lld llvm dpkg qemu-user-static binutils
  # the medium as disc and stick images (scripts/make-medium.sh)
  xorriso mtools dosfstools
  # showing the launcher without a display: a private X server, a window
  # manager, the launcher's fonts, and the screenshot
  xvfb openbox fonts-dejavu-core imagemagick x11-utils
)
test_packages=(
  # the native build and its tests and benchmarks
  g++ libgtest-dev libgmock-dev libbenchmark-dev
  # the hardened build and the fuzzing harnesses: clang's sanitizer and
  # libFuzzer runtimes (only recommended by clang, so named here)
  libclang-rt-14-dev
  # text
  libfreetype-dev libfontconfig-dev fonts-liberation
  # the x11 backend
  libx11-dev libxext-dev libxfixes-dev libxrandr-dev libxcursor-dev
  # the end-to-end tests: another window manager (with a taskbar), XTest, a
  # pinned cursor theme, and input and window tools
  icewm libxtst-dev adwaita-icon-theme xdotool wmctrl
  # keyboard layouts set on the private X server (setxkbmap)
  x11-xkb-utils xkb-data
  # the end-to-end tests of a Wayland session: weston (its nested x11
  # backend) with Xwayland
  weston xwayland
  # the end-to-end tests that mount the medium's images through FUSE: the
  # FUSE tools come with fuse3 (Debian 12's, which desktops have) or with
  # the older fuse, which breaks fuse3 (A|B: either one will do, A where
  # neither is there)
  # (neither conflicts with libfuse-dev, which the disc drive of
  # bench/optical_drive.c is built with)
  'fuse3|fuse' fuseiso fusefat libfuse-dev
  # the end-to-end tests of what a screen reader reads: a session bus, the
  # desktop's accessibility bus and registry, and the screen reader's
  # library to read the tree with
  dbus at-spi2-core python3-pyatspi
  # the end-to-end tests of what a blind user hears: Orca, the screen reader,
  # and its speech server (whose generic voice the tests point at a file),
  # and GTK's bindings for the other program's window beside the launcher
  orca speech-dispatcher gir1.2-gtk-3.0
  # the check that the sources are formatted as .clang-format says
  clang-format-14
)
packages=("${run_packages[@]}")
[ "${1:-all}" = run ] || packages+=("${test_packages[@]}")

installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" = installed ]
}
missing=()
for entry in "${packages[@]}"; do
  IFS='|' read -r -a choices <<<"$entry"
  found=
  for p in "${choices[@]}"; do
    if installed "$p"; then found=1; break; fi
  done
  [ -n "$found" ] || missing+=("${choices[0]}")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
# No question, and none of debconf's warnings about how it asks them.
export DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes
apt-get update -qq
apt-get install -y -q --no-install-recommends --no-remove "${missing[@]}"
