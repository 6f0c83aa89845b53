#!/bin/sh
# Builds and runs the download benchmark: the own HTTP client against curl on loopback.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/bench"}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMARK_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_download
"$build/bench/bench_download"
