#!/bin/sh
# Under Xvfb: the time to build the view by due dates for 100 and 1,000 projects.
#   bench/bench_due_date_map.sh <build folder>      (for example build/bench)
# Goal: 1,000 projects take under ten times 100.
set -eu
build=${1:-build/bench}
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

# Xvfb picks a free display number itself and writes it to the pipe.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb=$!
display=$(head -n 1 "$work/displayfd")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
export XDG_RUNTIME_DIR="$work"
"$build/bench/bench_due_date_map"
