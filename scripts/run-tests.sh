#!/usr/bin/env bash
# The tests: set up, build and run the whole suite through CTest, then the native
# and the Python-level tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then each
# fuzz target briefly, then the core built for the device's 32-bit ARM processor
# with its tests under emulation. Every build treats warnings as errors.
# Exits non-zero on any failure.
#   FAST=1 scripts/run-tests.sh    only the first, plain run
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

setup_and_build "$BUILD_DIR" -DSTAGE2D_WERROR=ON --
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"

if [ "${FAST:-0}" != "1" ]; then
  echo "==== native tests under ASan and UBSan"
  setup_and_build "$ROOT/build-asan" -DSTAGE2D_WERROR=ON -DSTAGE2D_SANITIZE=ON -DSTAGE2D_BUILD_BENCH=OFF --
  export UBSAN_OPTIONS=print_stacktrace=1
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    ctest --test-dir "$ROOT/build-asan" --output-on-failure -j "$JOBS" -L native -LE 'jvm|python|picture|launcher' --no-tests=ignore
  # GL drivers keep allocations past the process' end: these run without leak checks.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    ctest --test-dir "$ROOT/build-asan" --output-on-failure -j "$JOBS" -L 'picture|launcher' -LE 'jvm|python' --no-tests=ignore
  # The Python-level tests, with leak checks. The suppressions name only the
  # interpreter's own allocators. The GL driver is loaded from the start, so it is
  # never unloaded: its memory stays reachable from its own globals instead of
  # showing as leaks of an unknown module. (Preloaded ahead of the sanitizer's
  # runtime, which it does not interpose on; the helper programs the tests start,
  # such as the HTTP test server, get the driver but not the sanitizer.)
  echo "==== Python tests under ASan and UBSan"
  gl_driver="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)"
  LD_PRELOAD="$gl_driver" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 \
    LSAN_OPTIONS="suppressions=$ROOT/tests/python/lsan.supp:print_suppressions=0" \
    ctest --test-dir "$ROOT/build-asan" --output-on-failure -j "$JOBS" -L python -LE jvm --no-tests=ignore

  echo "==== fuzz targets, briefly"
  setup_and_build "$ROOT/build-fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSTAGE2D_WERROR=ON -DSTAGE2D_FUZZ=ON -DSTAGE2D_BUILD_TESTS=OFF -DSTAGE2D_BUILD_BENCH=OFF -- fuzz_all
  ctest --test-dir "$ROOT/build-fuzz" --output-on-failure -j "$JOBS" -L fuzz --no-tests=ignore

  echo "==== the core for the device's 32-bit ARM processor (armhf), under emulation"
  if bash "$ROOT/scripts/install-cross-armhf.sh"; then
    cmake -S "$ROOT" -B "$ROOT/build-armhf" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-armhf.cmake" -DSTAGE2D_WERROR=ON \
      -DSTAGE2D_HOST_EXCHANGE="$BUILD_DIR/tests/cross/format_exchange" >/dev/null
    cmake --build "$ROOT/build-armhf" -j "$JOBS"
    ctest --test-dir "$ROOT/build-armhf" --output-on-failure -j "$JOBS"
  else
    echo "==== SKIPPED: the armhf cross compiler or its emulator cannot be installed on this machine"
  fi
fi
