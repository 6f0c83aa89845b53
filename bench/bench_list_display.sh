#!/bin/sh
# Under Xvfb: the time to build the list for 100 and 1,000 projects, and the processor time
# the idle program uses over 60 seconds with 50 flashing bars.
#   bench/bench_list_display.sh <build folder>      (for example build/bench)
# Goals: 1,000 bars take under ten times 100 bars; the idle program stays under 3 % of a core.
set -eu
build=${1:-build/bench}
work=$(mktemp -d)
xvfb_pid=""
trap 'kill $app 2>/dev/null; kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
app=""

# The tests' Xvfb start: a free display number, picked by Xvfb itself.
. "$(dirname "$0")/../tests/system/xvfb_display.sh"
start_xvfb 1280x1024x24

echo "== Building the column"
"$build/bench/bench_list_display"

echo "== Idle with 50 flashing bars (60 s)"
store="$work/stick/Harrowmere/Vellumark"
mkdir -p "$store"
today=$(( $(date +%s) / 86400 + 25569 ))
printf '"Maths",16711680\r\n' >"$store/Subjects.txt"
{
    echo " 51 "
    for i in $(seq 1 50); do
        printf '%d,"Assignment %d","Maths",%d,%d,10,""\r\n' "$i" "$i" $((today + i % 13)) $((i % 3))
    done
} >"$store/Projects.txt"
: >"$store/Completed.txt"
export XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data"
VELLUMARK_DRIVES="E=$work/stick" "$build/vellumark" dir:E >/dev/null 2>&1 &
app=$!
sleep 8 # start-up and the greeting's five seconds
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
before=$(ticks)
sleep 60
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "processor time over 60 s: $(( (after - before) * 1000 / hz )) ms" \
     "($(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN{printf "%.2f", t / hz / 60 * 100}') % of one core)"
