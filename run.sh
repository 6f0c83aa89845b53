#!/bin/sh
# Installs what Vellumark needs, builds a release build and starts it.
# Arguments are passed to the program (for example: ./run.sh dir:E).
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELLUMARK_BUILD_TESTS=OFF -DVELLUMARK_BUILD_BENCH=OFF
cmake --build build/release
exec build/release/vellumark "$@"
