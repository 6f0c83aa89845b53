#!/bin/sh
# Installs what the build needs, builds a release build with Debian's hardening flags and
# makes the Debian package build/package/vellumark_<version>_<arch>.deb from it.
# Install it with: sudo apt install ./build/package/vellumark_*.deb
# ./test.sh builds this same configuration (with its tests off as here) and checks its package.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
. scripts/shipped_flags.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELLUMARK_BUILD_TESTS=OFF -DVELLUMARK_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(shipped_flags CPPFLAGS) $(shipped_flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(shipped_flags LDFLAGS)"
cmake --build build/package
cd build/package
cpack -G DEB
ls "$PWD"/vellumark_*.deb
