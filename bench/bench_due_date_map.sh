#!/bin/sh
# Under Xvfb: the time to build the view by due dates for 100 and 1,000 projects.
#   bench/bench_due_date_map.sh <build folder>      (for example build/bench)
# Goal: 1,000 projects take under ten times 100.
set -eu
build=${1:-build/bench}
work=$(mktemp -d)
xvfb_pid=""
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT

# The tests' Xvfb start: a free display number, picked by Xvfb itself.
. "$(dirname "$0")/../tests/system/xvfb_display.sh"
start_xvfb 1280x1024x24
export XDG_RUNTIME_DIR="$work"
"$build/bench/bench_due_date_map"
