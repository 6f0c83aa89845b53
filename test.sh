#!/bin/sh
# Installs what the tests need, checks the formatting, then builds and runs the suite three
# times, the quickest first so that a failure shows early: a plain build; a build with
# AddressSanitizer and UndefinedBehaviorSanitizer; and the fuzz targets of the readers of
# outside input, each over its seed corpus with a fixed seed and number of runs. What ships
# is built too, as ./package.sh builds it, and its package checked with the sanitizer tests.
# While one tree's tests run, the next tree builds in the background at a lower priority,
# on the processor time the tests leave; the first failure still stops everything. The
# tests that time the program's answers (label "timed") run on their own, both trees' side
# by side, between the plain tree's other tests and the sanitizer tree's.
# Warnings are errors here (not in ./run.sh); the benchmarks are not built.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
# Paths below the checkout are hashed relative to it, so another clone reuses the cache.
export CCACHE_BASEDIR="$(pwd)"
# Debug information names the build folder; without this every clone would miss the cache.
export CCACHE_NOHASHDIR=true
# Dependencies from the compiler's own -MD output: on a miss, ccache does not run the
# preprocessor once more before the compiler (some 5 % of a build from an empty cache).
export CCACHE_DEPEND=true
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs=$(nproc)
# Many of the tests wait on an X server, a child process or a timer: more of them at once
# than there are processors keeps the processors busy.
test_jobs=$((jobs * 3))
# What the test trees share: -g1 keeps the line tables that sanitizer reports and stack
# traces print, without the types and variables that made most of the objects' size and of
# the links' work; mold links in a fraction of GNU ld's time; a unity build compiles each
# library's and test program's files eight to a unit, so that the Qt, standard and gtest
# headers, most of a file's compile time, are read once per unit rather than once per file;
# the test programs' own code is not optimised (the libraries they test are).
test_tree="-G Ninja -DVELLUMARK_WARNINGS_AS_ERRORS=ON -DVELLUMARK_LINKER=mold -DCMAKE_UNITY_BUILD=ON"
# The two trees with the program and its tests differ only in the flags of the program's
# own code (VELLUMARK_CODE_FLAGS) and the sanitizers: the test programs' code compiles to the
# same commands in both, and the second tree takes those objects from the compiler cache.
test_code="-DVELLUMARK_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-g1 -DVELLUMARK_TEST_CODE_FLAGS=-O0"
# What ships, configured as ./package.sh configures it (into the same build/package): a
# Release build with Debian's hardening flags and not a unity build, so that a file that
# compiles only beside its unity neighbours (a missing #include) fails here.
. scripts/shipped_flags.sh
shipped_tree="-G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMARK_BUILD_TESTS=OFF
    -DVELLUMARK_BUILD_BENCH=OFF"

started=$(date +%s)
step() {
    echo "== $1 ($(($(date +%s) - started)) s since the start)"
}

# start_build <niceness> <tree> <cmake option>...: configures and builds build/<tree> in
# the background at that lower priority, its output in build/<tree>.log, shown if it fails.
background=""
timed=""
start_build() {
    niceness=$1
    tree=$2
    shift 2
    mkdir -p build
    (cmake -S . -B "build/$tree" "$@" &&
        exec nice -n "$niceness" ninja -C "build/$tree") >"build/$tree.log" 2>&1 &
    background="$!:$tree $background"
}
# finish_builds: waits for the builds in the background, the last started first.
finish_builds() {
    for job in $background; do
        tree=${job#*:}
        status=0
        wait "${job%%:*}" || status=$?
        if [ "$status" -ne 0 ]; then
            cat "build/$tree.log"
            echo "The build of build/$tree failed" >&2
            exit "$status"
        fi
        echo "build/$tree: $(tail -n 1 "build/$tree.log")"
        background=${background#"$job" }
    done
}
# A failure elsewhere stops what runs in the background too (ninja ends its compilers).
stop_background() {
    for job in $background $timed; do
        kill "${job%%:*}" 2>/dev/null || true
    done
}
trap stop_background EXIT

step "formatting"
tools/format.sh --check

step "plain build, the shipped build in the background"
# At the lowest priority, on what the other builds and the tests leave, until the timed tests.
start_build 19 package $shipped_tree -DCMAKE_EXE_LINKER_FLAGS="$(shipped_flags LDFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(shipped_flags CPPFLAGS) $(shipped_flags CXXFLAGS)"
cmake -S . -B build/test $test_tree $test_code -DVELLUMARK_CODE_FLAGS="-O2 -DNDEBUG"
cmake --build build/test

step "plain tests but the timed ones, the sanitizer build in the background"
# -Og: the instrumented libraries and tools otherwise spend most of the tree's test time in
# calls that any optimisation inlines; it compiles no slower than -O0. Its tests include
# package_check on the shipped build.
start_build 10 asan $test_tree $test_code -DVELLUMARK_CODE_FLAGS=-Og -DVELLUMARK_SANITIZE=ON \
    -DVELLUMARK_PACKAGE_TREE="$(pwd)/build/package"
(cd build/test && ctest --output-on-failure -j"$test_jobs" --timeout 600 -LE timed)

step "the rest of the sanitizer and the shipped builds"
finish_builds
step "the timed tests of both trees side by side"
# They time the program's answers, so nothing else runs beside them; each waits on its
# program most of the time, and the two trees' take turns on the processors. Their output
# is shown once both have ended, the plain tree's first.
run_timed() {
    (cd "build/$1" && exec ctest --output-on-failure --timeout "$2" -L timed) \
        >"build/$1-timed.log" 2>&1
}
run_timed test 600 &
timed="$!"
asan_status=0
run_timed asan 900 || asan_status=$?
plain_status=0
wait "$timed" || plain_status=$?
timed=""
cat build/test-timed.log build/asan-timed.log
[ "$plain_status" -eq 0 ] && [ "$asan_status" -eq 0 ] || exit 1

step "sanitizer tests but the timed ones, the fuzz build in the background"
start_build 10 fuzz $test_tree -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DVELLUMARK_FUZZ=ON
(cd build/asan && ctest --output-on-failure -j"$test_jobs" --timeout 900 -LE timed)

step "the rest of the fuzz build"
finish_builds
step "fuzz runs"
(cd build/fuzz && ctest --output-on-failure -j"$jobs" --timeout 600)
step "all passed"
