#!/bin/sh
# Installs what the tests need, checks the formatting, then builds and runs the suite three
# times, the quickest first so that a failure shows early: a plain build; a build with
# AddressSanitizer and UndefinedBehaviorSanitizer; and the fuzz targets of the readers of
# outside input, each over its seed corpus with a fixed seed and number of runs.
# Warnings are errors here (not in ./run.sh); the benchmarks are not built.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
# Paths below the checkout are hashed relative to it, so another clone reuses the cache.
export CCACHE_BASEDIR="$(pwd)"
# Debug information names the build folder; without this every clone would miss the cache.
export CCACHE_NOHASHDIR=true
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs=$(nproc)

started=$(date +%s)
step() {
    echo "== $1 ($(($(date +%s) - started)) s since the start)"
}

step "formatting"
tools/format.sh --check

step "plain build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLUMARK_WARNINGS_AS_ERRORS=ON -DVELLUMARK_BUILD_BENCH=OFF
cmake --build build/test
step "plain tests"
(cd build/test && ctest --output-on-failure -j"$jobs" --timeout 600)

step "sanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLUMARK_SANITIZE=ON \
    -DVELLUMARK_WARNINGS_AS_ERRORS=ON -DVELLUMARK_BUILD_BENCH=OFF
cmake --build build/asan
step "sanitizer tests"
(cd build/asan && ctest --output-on-failure -j"$jobs" --timeout 900)

step "fuzz build"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLUMARK_FUZZ=ON -DVELLUMARK_WARNINGS_AS_ERRORS=ON
cmake --build build/fuzz
step "fuzz runs"
(cd build/fuzz && ctest --output-on-failure -j"$jobs" --timeout 600)
step "all passed"
