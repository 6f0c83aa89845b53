#!/bin/sh
# Runs a batch of one test program's tests in one process. Each test writes its output and
# outcome to <results folder>/<test>.out (result_files.cpp), which the test's own CTest
# entry shows; this entry itself fails only where the batch did not run to its end: the
# process ended during a test (a sanitizer's report, a crash), some of its tests did not
# run, or it failed after its tests had passed.
#   run_batch.sh <results folder> <number of tests> <program> <argument>...
set -u
results=$1
count=$2
shift 2

rm -rf "$results"
mkdir -p "$results"
status=0
VELLUMARK_TEST_RESULTS=$results "$@" || status=$?

if [ ! -f "$results/summary" ]; then
    # The entries of the tests will not run: the output of the failed ones is shown here.
    for file in "$results"/*.out; do
        [ -f "$file" ] || continue
        case $(tail -n 1 "$file") in
        "vellumark-test-result: passed"* | "vellumark-test-result: skipped"*) continue ;;
        "vellumark-test-result: failed"*) echo "$(basename "$file" .out) failed:" ;;
        *) echo "The program ended (status $status) during $(basename "$file" .out):" ;;
        esac
        cat "$file"
    done
    echo "The batch did not run to its end (status $status)."
    exit 1
fi
ran=$(find "$results" -name '*.out' | wc -l)
if [ "$ran" -ne "$count" ]; then
    echo "The batch ran $ran of its $count tests."
    exit 1
fi
# gtest ends with 1 after failed tests, which their own entries report.
case "$status:$(cat "$results/summary")" in
0:passed | 1:failed) exit 0 ;;
esac
echo "The program ended with status $status after its tests ($(cat "$results/summary"))."
exit 1
