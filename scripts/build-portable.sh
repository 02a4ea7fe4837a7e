#!/usr/bin/env bash
# Builds the programs of the medium (the launcher, the demo Setup and Patch)
# for older systems and other machines: clang and lld against a sysroot of
# Debian 11's own packages (scripts/debian-root.sh, kept in
# build/debian11/), into build/portable/MACHINE/, and checks each with
# scripts/check-portable.sh (glibc 2.17 at most, only the libraries every
# desktop has).
#   scripts/build-portable.sh [MACHINE...]     (x86_64 and aarch64 by default)
# Needs only the compiler, CMake and the sysroot: no test library.
set -euo pipefail
cd "$(dirname "$0")/.."
machines=("$@")
[ ${#machines[@]} -gt 0 ] || machines=(x86_64 aarch64)

# The target's libraries and headers: the C library, the C++ runtime (linked
# in), the X libraries linked against and the headers of those loaded when
# first used.
sysroot_packages=(
  libc6-dev linux-libc-dev libstdc++-10-dev libgcc-10-dev
  libx11-dev libxext-dev x11proto-dev libxcursor-dev libxrandr-dev libxfixes-dev libxrender-dev
  libfontconfig-dev libfreetype-dev
)

for machine in "${machines[@]}"; do
  sysroot=$PWD/build/debian11/sysroot-$machine
  out=build/portable/$machine
  bash scripts/debian-root.sh "$machine" "$sysroot" "${sysroot_packages[@]}"
  cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAUNCHER_WERROR=ON -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/portable-toolchain.cmake" \
    -DPORTABLE_MACHINE="$machine" -DPORTABLE_SYSROOT="$sysroot" >/dev/null
  cmake --build "$out" -j "$(nproc)" --target launcher demo_setup demo_patch
  bash scripts/check-portable.sh "$out/app/launcher" "$out/demo/demo_setup" "$out/demo/demo_patch"
done
