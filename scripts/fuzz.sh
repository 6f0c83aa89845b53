#!/bin/sh
# Open-ended fuzzing of one reader of outside input, until stopped (Ctrl+C) or for the
# given number of seconds. New inputs are kept in build/fuzz/found-<target>/, beside a
# copy of the committed seeds; a crash is written there as crash-*.
#   scripts/fuzz.sh                  lists the targets
#   scripts/fuzz.sh <target> [seconds]
set -eu
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$(pwd)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMARK_FUZZ=ON >/dev/null
if [ $# -eq 0 ]; then
    ls tests/fuzz/corpus
    exit 0
fi
target=$1
[ -d "tests/fuzz/corpus/$target" ] || { echo "No fuzz target named $target" >&2; exit 2; }
cmake --build build/fuzz --target "$target"
found="build/fuzz/found-$target"
mkdir -p "$found"
cp -r "tests/fuzz/corpus/$target"/. "$found"/
cd "$found"
if [ $# -ge 2 ]; then
    exec ../tests/fuzz/"$target" -max_total_time="$2" -rss_limit_mb=2048 -timeout=10 .
fi
exec ../tests/fuzz/"$target" -rss_limit_mb=2048 -timeout=10 .
