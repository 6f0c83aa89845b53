#!/bin/sh
# Installs what the tests need, then builds and runs the whole suite twice: a plain build,
# then a build with AddressSanitizer and UndefinedBehaviorSanitizer; the readers of outside
# input are also fuzzed for a bounded time.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
# Paths below the checkout are hashed relative to it, so another clone reuses the cache.
export CCACHE_BASEDIR="$(pwd)"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLUMARK_SANITIZE=ON \
    -DVELLUMARK_BUILD_BENCH=OFF
cmake --build build/asan

# The readers of outside input, fuzzed for a bounded time (clang, core only).
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLUMARK_FUZZ=ON
cmake --build build/fuzz

(cd build/fuzz && ctest --output-on-failure -j2 --timeout 600)
(cd build/test && ctest --output-on-failure -j2 --timeout 600)
(cd build/asan && ctest --output-on-failure -j2 --timeout 900)
