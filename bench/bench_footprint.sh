#!/bin/sh
# What the program costs: start-up to the column on the screen, processor time and wake-ups
# while idle (the program and the X server), resident memory, the exit, and the terminal list
# against Taskwarrior's, on stores of 50 to 100,000 projects on a drive of VELLUMARK_DRIVES.
# Every figure is printed beside its goal.
#   bench/bench_footprint.sh [build folder]      (default build/release, a Release tree
#                                                 configured with -DVELLUMARK_BUILD_BENCH=ON)
# BENCH_SIZES overrides the large stores (default "2000 5000 20000 100000"); BENCH_IDLE_SECONDS
# the idle measure (default 20).
# Installs what it needs with apt-get: xvfb, x11-utils and xdotool, and taskwarrior for the
# comparison only (without it the list's own time is printed).
set -eu
build=${1:-build/release}
sizes=${BENCH_SIZES:-2000 5000 20000 100000}
idle_seconds=${BENCH_IDLE_SECONDS:-20}
program="$build/vellumark"
empty_window="$build/bench/bench_empty_window"
[ -x "$program" ] && [ -x "$empty_window" ] ||
    { echo "build $program and $empty_window first (cmake --build $build)" >&2; exit 1; }

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
install_packages() {
    missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    $SUDO apt-get update -q >/dev/null &&
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends \
            $missing >/dev/null
}
install_packages xvfb x11-utils xdotool
install_packages taskwarrior || echo "taskwarrior could not be installed; the list's own time only"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# The tests' Xvfb start: a free display number, picked by Xvfb itself.
. "$(dirname "$0")/../tests/system/xvfb_display.sh"
start_xvfb 1280x1024x24
export XDG_DATA_HOME="$work/home-data" XDG_CONFIG_HOME="$work/home-config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

hz=$(getconf CLK_TCK)
today=$(date '+%s %z' | awk '{z=$2; s=substr(z,1,1)=="-"?-1:1
    print int(($1 + s*(substr(z,2,2)*3600+substr(z,4,2)*60)) / 86400) + 25569}')

# row <measure> <figure> <goal>
row() {
    printf '%-52s %-30s goal: %s\n' "$1" "$2" "$3"
}
now() { date +%s.%N; }
# minus <a> <b>: a - b with three decimals
minus() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.3f", a - b}'; }
median() { tr ' ' '\n' | sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }

# make_store <drive folder> <projects> <flashing: 1 or 0>: subjects Maths and History; due
# within the flashing days (14) or from 20 days on.
make_store() {
    store="$1/Harrowmere/Vellumark"
    mkdir -p "$store"
    printf '"Maths",16711680\r\n"History",65280\r\n' >"$store/Subjects.txt"
    awk -v n="$2" -v flash="$3" -v today="$today" 'BEGIN{
        printf " %d \r\n", n + 1
        for (i = 1; i <= n; i++) {
            due = flash ? today + i % 13 : today + 20 + i % 700
            printf "%d,\"Assignment %d\",\"%s\",%d,%d,10,\"\"\r\n", i, i,
                i % 2 ? "Maths" : "History", due, i % 3
        }
    }' >"$store/Projects.txt"
    : >"$store/Completed.txt"
    # Every reminder lead on; the one timer waits for the next of them.
    printf 'OnTheDay=1\r\nOneDayBefore=1\r\nThreeDaysBefore=1\r\nOneWeekBefore=1\r\nTime=08:00\r\n' \
        >"$store/Reminder Settings.txt"
    # Checked today and never automatically: no update question at the second start.
    printf '"https://updates.vellumark.org/updates/vm_update",0,%d,0,30\r\n' "$today" \
        >"$store/Update.ini"
}

# start <binary> <arguments...>: starts it with the first-paint report and sets $app_pid and
# $start_seconds (from the start to the first paint); 0 when nothing was shown in 120 s.
start() {
    log="$work/app.log"
    : >"$log"
    t0=$(now)
    VELLUMARK_REPORT_SHOWN=1 "$@" >/dev/null 2>"$log" &
    app_pid=$!
    start_seconds=0
    for _ in $(seq 1 1200); do
        shown=$(sed -n 's/^shown //p' "$log" | head -n 1)
        [ -n "$shown" ] && { start_seconds=$(minus "$shown" "$t0"); return 0; }
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
}

# The program and its store; ends the previous program with a kill (its exit is measured
# separately by quit_program).
start_program() {
    stop
    VELLUMARK_DRIVES="E=$1:removable" start "$program" dir:E
}
stop() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    app_pid=""
}

ticks_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Voluntary and involuntary switches of every thread: each wake-up is one.
switches_of() {
    cat /proc/"$1"/task/*/status | awk '/ctxt_switches/{n += $2} END{print n}'
}
rss_mib() { awk '/VmRSS/{printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# The start-up ends with the greeting in the information window, which slides in, stays
# five seconds and slides away.
greeting_gone() {
    sleep 2
    for _ in $(seq 1 300); do
        xdotool search --onlyvisible --name "^Information\$" >/dev/null 2>&1 || break
        sleep 0.1
    done
    sleep 1
}

# idle: once the greeting has gone, $idle_app and $idle_x (% of a core) and $wakeups (a
# second) over $idle_seconds.
idle() {
    greeting_gone
    a0=$(ticks_of "$app_pid"); x0=$(ticks_of "$xvfb_pid"); s0=$(switches_of "$app_pid")
    sleep "$idle_seconds"
    a1=$(ticks_of "$app_pid"); x1=$(ticks_of "$xvfb_pid"); s1=$(switches_of "$app_pid")
    idle_app=$(awk -v t=$((a1 - a0)) -v hz="$hz" -v s="$idle_seconds" 'BEGIN{printf "%.2f", t / hz / s * 100}')
    idle_x=$(awk -v t=$((x1 - x0)) -v hz="$hz" -v s="$idle_seconds" 'BEGIN{printf "%.2f", t / hz / s * 100}')
    wakeups=$(awk -v n=$((s1 - s0)) -v s="$idle_seconds" 'BEGIN{printf "%.1f", n / s}')
}

# quit_program: clicks the menu bar's close button and sets $exit_seconds (or "over 90").
quit_program() {
    id=$(xdotool search --onlyvisible --name "^Vellumark Menu Bar\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] || { exit_seconds="no menu bar"; stop; return; }
    set -- $(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        END{print x, y}')
    xdotool mousemove $(($1 + 262)) $(($2 + 10))
    sleep 0.5
    t0=$(now)
    xdotool click 1
    exit_seconds="over 90"
    for _ in $(seq 1 900); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            exit_seconds=$(minus "$(now)" "$t0")
            break
        fi
        sleep 0.1
    done
    stop
}

# open_project_dialog: clicks the column's first bar and prints the seconds until the
# project dialog is mapped (or "not within 60 s").
open_project_dialog() {
    id=$(xdotool search --onlyvisible --name "^Vellumark Menu Bar\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] || { echo "no menu bar"; return; }
    set -- $(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} END{print x}')
    # The column's first bar stands under its handle at the top of the screen.
    xdotool mousemove $(($1 + 40)) 20 click 1
    t0=$(now)
    for _ in $(seq 1 600); do
        if xdotool search --onlyvisible --name "^Project\$" >/dev/null 2>&1; then
            minus "$(now)" "$t0"
            echo " s"
            return
        fi
        sleep 0.1
    done
    echo "not within 60 s"
}

echo "Vellumark footprint, $(nproc) cores, $(uname -r), build $build"
echo

# Three starts each, the median.
starts() {
    runs=""
    for _ in 1 2 3; do
        "$@"
        runs="$runs $start_seconds"
        stop
    done
    echo "$runs" | median
}
empty=$(starts start "$empty_window")
make_store "$work/s50" 50 0
start50=$(starts start_program "$work/s50")
make_store "$work/s1000" 1000 0
start1000=$(starts start_program "$work/s1000")
row "Start to the column shown, 50 projects" "$start50 s (empty window $empty s)" \
    "under $(awk -v e="$empty" 'BEGIN{printf "%.3f", e * 1.5}') s (1.5x the empty window)"
row "Start to the column shown, 1,000 projects" "$start1000 s" \
    "under $(awk -v e="$start50" 'BEGIN{printf "%.3f", e * 2}') s (2x the 50-project start)"

make_store "$work/f50" 50 1
start_program "$work/f50"
idle
row "Idle, 50 flashing bars, program + X server" "$idle_app % + $idle_x % of a core" \
    "under 0.5 % together"

start_program "$work/s50"
rss50=$(rss_mib "$app_pid")
idle
row "Idle, 50 bars none flashing" "$idle_app % of a core, $wakeups wake-ups/s" \
    "under 0.03 %, at most 1 wake-up/s"
start_program "$work/s1000"
sleep 2
rss1000=$(rss_mib "$app_pid")
idle
stop
row "Idle, 1,000 projects, reminders on" "$idle_app % of a core, $wakeups wake-ups/s" \
    "at most 1 wake-up/s"
row "Resident memory, 50 / 1,000 projects" "$rss50 / $rss1000 MiB" "under 30 / 40 MiB"

make_store "$work/s10000" 10000 0
list_runs=""
for _ in 1 2 3 4 5; do
    t0=$(now)
    VELLUMARK_DRIVES="E=$work/s10000:removable" "$program" --list dir:E >"$work/list.txt"
    list_runs="$list_runs $(minus "$(now)" "$t0")"
done
list_time=$(echo "$list_runs" | median)
[ "$(wc -l <"$work/list.txt")" -eq 10000 ] || echo "(the list has $(wc -l <"$work/list.txt") lines)"
if command -v task >/dev/null 2>&1; then
    export TASKRC="$work/taskrc" TASKDATA="$work/task"
    mkdir -p "$TASKDATA"
    printf 'data.location=%s\nconfirmation=off\nverbose=nothing\nnews.version=2.6.2\n' \
        "$TASKDATA" >"$TASKRC"
    awk -v n=10000 -v today="$today" 'BEGIN{
        for (i = 1; i <= n; i++) {
            secs = (today + 20 + i % 700 - 25569) * 86400
            cmd = "date -u -d @" secs " +%Y%m%dT%H%M%SZ"
            if (!(secs in seen)) { cmd | getline seen[secs]; close(cmd) }
            printf "{\"description\":\"Assignment %d\",\"project\":\"%s\",\"status\":\"pending\",\"due\":\"%s\",\"entry\":\"20260101T000000Z\"}\n",
                i, i % 2 ? "Maths" : "History", seen[secs]
        }
    }' >"$work/tasks.json"
    task import "$work/tasks.json" >/dev/null 2>&1
    task rc.report.list.sort=due+ list >/dev/null 2>&1 || true # the first run tidies the data
    task_runs=""
    for _ in 1 2 3; do
        t0=$(now)
        task rc.report.list.sort=due+ list >"$work/task.txt" 2>/dev/null || true
        task_runs="$task_runs $(minus "$(now)" "$t0")"
    done
    task_time=$(echo "$task_runs" | median)
    row "vellumark --list, 10,000 projects" \
        "$list_time s = $(awk -v a="$list_time" -v b="$task_time" 'BEGIN{printf "%.3f", a / b}')x task list ($task_time s)" \
        "under 0.1x"
else
    row "vellumark --list, 10,000 projects" "$list_time s (no Taskwarrior)" "under 0.1x task list"
fi

for n in $sizes; do
    make_store "$work/s$n" "$n" 0
    start_program "$work/s$n"
    shown=$start_seconds
    greeting_gone
    rss=$(rss_mib "$app_pid")
    case $n in
    2000)
        idle
        row "Idle, 2,000 projects, none flashing" "$idle_app % + $idle_x % (X) of a core" \
            "under 0.1 %"
        ;;
    esac
    quit_program
    case $n in
    2000) goal="" ;;
    5000) goal="under 0.5 s / 60 MB" ;;
    20000) goal="start under 1 s; exit under 1 s" ;;
    100000) goal="start under 3 s, under 200 MB" ;;
    *) goal="" ;;
    esac
    row "$n projects: start / memory / exit" "$shown s / $rss MiB / $exit_seconds s" "$goal"
    if [ "$n" -ge 100000 ]; then
        # Every window stays usable: the project dialog from a click on the first bar.
        start_program "$work/s$n"
        greeting_gone
        row "$n projects: the project dialog opens after" "$(open_project_dialog)" "usable"
        stop
    fi
done
