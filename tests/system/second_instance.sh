#!/bin/sh
# Starts the real program twice on one store under Xvfb: the second start hands its
# transfer file to the running one, which imports it, and ends; a plain second start ends
# too; a start on another data drive runs beside the first.
#   second_instance.sh <vellumark binary>
set -eu
program=$1

. "$(dirname "$0")/x_session.sh"
start_xvfb 1366x768x24

export XDG_DATA_HOME="$work/home-data" XDG_CONFIG_HOME="$work/home-config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export VELLUMARK_DRIVES="E=$work/stick:removable;F=$work/other:removable"

store="$work/stick/Harrowmere/Vellumark"
mkdir -p "$store" "$work/other/Harrowmere/Vellumark"
printf '"Red",255\r\n' >"$store/Subjects.txt"
printf ' 2 \r\n1,"Essay","Red",90000,0,-1,""\r\n' >"$store/Projects.txt"
: >"$store/Completed.txt"

window_count() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}
wait_for_windows() { # title count
    for _ in $(seq 1 150); do
        [ "$(window_count "$1")" -ge "$2" ] && return 0
        sleep 0.1
    done
    return 1
}
# Runs a start that must hand over and end by itself within 15 seconds with status 0.
start_and_expect_end() { # log, then the arguments
    log=$1
    shift
    "$program" "$@" >"$work/$log" 2>&1 &
    pid=$!
    for _ in $(seq 1 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "the second start ($*) kept running"
    fi
    wait "$pid" || fail "the second start ($*) ended with an error"
}

"$program" dir:E >"$work/first.log" 2>&1 &
first_pid=$!
more_pids="$more_pids $first_pid"
wait_for_windows "Vellumark List" 1 || fail "the first instance shows no list"
[ -e "$XDG_RUNTIME_DIR"/vellumark-*.socket ] || fail "no socket in the runtime folder"

# A transfer file named relative to the second start's own working directory.
mkdir -p "$work/downloads"
printf '"Maths",65280\r\n7,"Quadratics","Maths",90010,0,-1,""\r\n' >"$work/downloads/maths.vmst"
(cd "$work/downloads" && start_and_expect_end second.log dir:E maths.vmst)
for _ in $(seq 1 100); do
    grep -q Quadratics "$store/Projects.txt" && break
    sleep 0.1
done
grep -q Quadratics "$store/Projects.txt" || fail "the running instance did not import the file"
grep -q Essay "$store/Projects.txt" || fail "the running instance lost its own project"
grep -q '"Maths"' "$store/Subjects.txt" || fail "the imported subject was not saved"
kill -0 "$first_pid" || fail "the running instance ended"
[ "$(window_count "Vellumark List")" -eq 1 ] || fail "a second list was opened"

start_and_expect_end plain.log dir:E
kill -0 "$first_pid" || fail "the running instance ended after a plain second start"
[ "$(window_count "Vellumark List")" -eq 1 ] || fail "a plain second start opened a list"

# Another data drive: another store, so it runs beside the first.
"$program" dir:F >"$work/other.log" 2>&1 &
other_pid=$!
more_pids="$more_pids $other_pid"
wait_for_windows "Vellumark List" 2 || fail "a start on another drive shows no list"
kill -0 "$other_pid" || fail "a start on another drive ended"
kill "$other_pid"
wait "$other_pid" 2>/dev/null || true
other_pid=""
kill -0 "$first_pid" || fail "the running instance ended"
echo "PASS"
