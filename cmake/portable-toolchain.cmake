# The portable build: clang and lld against a sysroot of an older system's
# own packages (scripts/debian-root.sh), for PORTABLE_MACHINE (x86_64 or
# aarch64) whatever machine builds. What is linked against that system's
# libraries runs on it and on every later one. scripts/build-portable.sh
# passes both variables:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/portable-toolchain.cmake
#         -DPORTABLE_MACHINE=aarch64 -DPORTABLE_SYSROOT=/path/to/sysroot ...
set(triple ${PORTABLE_MACHINE}-linux-gnu)
# The values reach the compiler checks' own projects, which see only these.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PORTABLE_MACHINE PORTABLE_SYSROOT)

# For this machine's own kind the build is no cross build: the programs it
# makes and runs while building (the picture check) run here, newer glibc
# running what older glibc's headers built. For another kind they run
# through qemu-user on the sysroot's libraries.
cmake_host_system_information(RESULT host_machine QUERY OS_PLATFORM)
if(NOT host_machine STREQUAL PORTABLE_MACHINE)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${PORTABLE_MACHINE})
  find_program(PORTABLE_EMULATOR NAMES qemu-${PORTABLE_MACHINE}-static qemu-${PORTABLE_MACHINE})
  if(NOT PORTABLE_EMULATOR)
    message(FATAL_ERROR "building for ${PORTABLE_MACHINE} runs the build's own tools through "
                        "qemu-${PORTABLE_MACHINE}-static (Debian: qemu-user-static)")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PORTABLE_EMULATOR} -L ${PORTABLE_SYSROOT})
endif()

set(CMAKE_SYSROOT ${PORTABLE_SYSROOT})
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_ASM_COMPILER_TARGET ${triple})
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld")

# Libraries and headers from the sysroot alone; programs (llvm-rc, the
# preprocessor it calls) from the building machine.
set(CMAKE_FIND_ROOT_PATH ${PORTABLE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and prefixes their paths with it;
# the sysroot's own include and library folders it leaves out, as it does
# /usr/include natively (given as -I they would come before the C++
# headers, whose #include_next then fails).
set(ENV{PKG_CONFIG_SYSTEM_INCLUDE_PATH} "${PORTABLE_SYSROOT}/usr/include")
set(ENV{PKG_CONFIG_SYSTEM_LIBRARY_PATH}
    "${PORTABLE_SYSROOT}/usr/lib/${triple}:${PORTABLE_SYSROOT}/lib/${triple}")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${PORTABLE_SYSROOT})
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${PORTABLE_SYSROOT}/usr/lib/${triple}/pkgconfig:${PORTABLE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
