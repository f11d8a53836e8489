# Cross-compiles for Linux on 32-bit ARMv7 hard-float (VFPv3 and NEON) with Debian's
# crossbuild-essential-armhf and the :armhf multiarch library packages (scripts/packages-armhf.txt).
#
#   cmake -S . -B build-armhf -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake
#
# Multiarch has no separate sysroot: target headers sit in /usr/include (and
# /usr/include/arm-linux-gnueabihf), target libraries in /usr/lib/arm-linux-gnueabihf. Programs
# found at configure time (protoc) are the build machine's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(KELDRA_TARGET_TRIPLET arm-linux-gnueabihf)
set(CMAKE_LIBRARY_ARCHITECTURE ${KELDRA_TARGET_TRIPLET})

set(CMAKE_C_COMPILER ${KELDRA_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KELDRA_TARGET_TRIPLET}-g++)
set(CMAKE_AR ${KELDRA_TARGET_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${KELDRA_TARGET_TRIPLET}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${KELDRA_TARGET_TRIPLET}-strip CACHE FILEPATH "")

set(KELDRA_ARM_FLAGS "-march=armv7-a -mfpu=neon-vfpv3 -mfloat-abi=hard")
set(CMAKE_C_FLAGS_INIT "${KELDRA_ARM_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${KELDRA_ARM_FLAGS}")

# Libraries, headers and CMake packages of the target only; programs of the build machine only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config must read the armhf .pc files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${KELDRA_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})

# Target programs (the unit tests at discovery and under ctest) run under qemu-user, named
# explicitly so that binfmt_misc is not needed. No -L prefix: libc6:armhf (pulled in by the :armhf
# -dev packages) installs the ARM loader at /lib/ld-linux-armhf.so.3 with the matching C library.
# `-L /usr/arm-linux-gnueabihf` would take the loader of libc6-armhf-cross instead, a different
# glibc build from the libc.so.6 it then loads, and threads crash in pthread_create.
find_program(KELDRA_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KELDRA_QEMU_ARM})
