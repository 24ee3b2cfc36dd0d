# Cross build for 32-bit ARM (armhf: ARMv7, hard float), the device's processor,
# with Debian's cross compiler (crossbuild-essential-armhf). Programs built with it
# run here under qemu-arm-static (qemu-user-static), which CTest uses to run the
# tests:  cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Libraries and headers of the target: the cross toolchain's own and Debian's
# multiarch packages for armhf (installed by scripts/install-cross-armhf.sh).
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf /usr/lib/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)

# The emulator that runs target programs (tests, test discovery). They run on
# Debian's multiarch armhf runtime (/lib/ld-linux-armhf.so.3 and the libraries
# under /usr/lib/arm-linux-gnueabihf), which the armhf packages of the build's
# dependencies bring: "-L /" makes the emulator take the loader from there. The
# cross toolchain's own copy of the C library (under /usr/arm-linux-gnueabihf)
# is only linked against: loading it beside the multiarch one, whose version may
# differ, crashes the first thread a program starts.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -L /)

# Only the core (no interpreter, no GL) builds for the device's processor here.
set(STAGE2D_CORE_ONLY ON CACHE BOOL "" FORCE)
