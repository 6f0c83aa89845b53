#!/bin/sh
# Starts the real program several times on one store under Xvfb: a second start, with or
# without XDG_RUNTIME_DIR, hands its transfer file to the running one, which imports it,
# and ends; a plain second start ends too; a start on another data drive runs beside the
# first. SIGTERM runs the exit sequence with its backup synchronisation. Ten starts at once
# with ten files leave one copy that imported all ten, and a lost X server still gets the
# exit synchronisation.
#   second_instance.sh <vellumark binary>
set -eu
program=$1

. "$(dirname "$0")/x_session.sh"
start_xvfb 1366x768x24

export XDG_DATA_HOME="$work/home-data" XDG_CONFIG_HOME="$work/home-config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export VELLUMARK_DRIVES="E=$work/stick:removable;F=$work/other:removable;G=$work/backup:removable"

store="$work/stick/Harrowmere/Vellumark"
backup="$work/backup/Harrowmere/Vellumark"
mkdir -p "$store" "$work/other/Harrowmere/Vellumark" "$work/backup"
printf '"Red",255\r\n' >"$store/Subjects.txt"
printf ' 2 \r\n1,"Essay","Red",90000,0,-1,""\r\n' >"$store/Projects.txt"
: >"$store/Completed.txt"
printf '\002G' >"$store/Local Settings" # synchronised with drive G every 90 s and at exit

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
wait_for_end() { # pid, tenths of a second
    for _ in $(seq 1 "$2"); do
        kill -0 "$1" 2>/dev/null || return 0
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
    if ! wait_for_end "$pid" 150; then
        kill "$pid"
        fail "the second start ($*) kept running"
    fi
    wait "$pid" || fail "the second start ($*) ended with an error"
}
wait_for_text() { # file, text
    for _ in $(seq 1 300); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

"$program" dir:E >"$work/first.log" 2>&1 &
first_pid=$!
more_pids="$more_pids $first_pid"
wait_for_windows "Vellumark List" 1 || fail "the first instance shows no list"
[ -e "$store/vellumark.lock" ] || fail "no lock file in the store"

# A transfer file named relative to the second start's own working directory, from a
# start without XDG_RUNTIME_DIR (a terminal under "sudo -u", an autostart).
mkdir -p "$work/downloads"
printf '"Maths",65280\r\n7,"Quadratics","Maths",90010,0,-1,""\r\n' >"$work/downloads/maths.vmst"
(cd "$work/downloads" && unset XDG_RUNTIME_DIR && start_and_expect_end second.log dir:E maths.vmst)
wait_for_text "$store/Projects.txt" Quadratics || fail "the running instance did not import the file"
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
kill -0 "$first_pid" || fail "the running instance ended"

# A log-out's SIGTERM: the exit sequence runs, with its synchronisation, and the program ends.
[ ! -e "$backup/Projects.txt" ] || fail "the backup drive was written before the exit"
kill -TERM "$first_pid"
wait_for_end "$first_pid" 150 || fail "SIGTERM did not end the program"
status=0
wait "$first_pid" || status=$?
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with status $status"
grep -q Quadratics "$backup/Projects.txt" 2>/dev/null ||
    fail "SIGTERM did not run the exit synchronisation"

# Ten starts at once, ten transfer files, no copy running yet.
burst_pids=""
for n in 0 1 2 3 4 5 6 7 8 9; do
    printf '"Burst%s",255\r\n1,"Burst project %s","Burst%s",90020,0,-1,""\r\n' "$n" "$n" "$n" \
        >"$work/downloads/burst$n.vmst"
done
for n in 0 1 2 3 4 5 6 7 8 9; do
    "$program" dir:E "$work/downloads/burst$n.vmst" >"$work/burst$n.log" 2>&1 &
    burst_pids="$burst_pids $!"
done
more_pids="$more_pids $burst_pids"
for n in 0 1 2 3 4 5 6 7 8 9; do
    wait_for_text "$store/Projects.txt" "Burst project $n" ||
        fail "the burst's file $n was not imported"
done
running=0
for pid in $burst_pids; do
    wait_for_end "$pid" 100 || running=$((running + 1))
done
[ "$running" -eq 1 ] || fail "$running copies of the burst kept running"
[ "$(window_count "Vellumark List")" -eq 1 ] || fail "the burst left more than one list"
grep -q Essay "$store/Projects.txt" || fail "the burst lost the store's own project"

# The X server goes away (the end of the session): the exit synchronisation still runs.
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
for pid in $burst_pids; do
    wait_for_end "$pid" 150 || fail "the program kept running without its display"
done
grep -q "Burst project 9" "$backup/Projects.txt" 2>/dev/null ||
    fail "the lost display cut the exit synchronisation"
echo "PASS"
