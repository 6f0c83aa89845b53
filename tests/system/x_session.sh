# Shared by the whole-program tests and tools (sourced): a private Xvfb display, an optional
# window manager, and ways to find the program's windows from the X server's side. Sourcing
# it makes a temporary folder $work; everything started through $app_pid, $panel_pid,
# $more_pids and the functions below ends, and $work goes, when the script exits. A script
# outside this folder sets $x_session_dir to it first.

x_session_dir=${x_session_dir:-$(dirname "$0")}
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
panel_pid=""
more_pids=""

x_test_cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null || true
    for pid in $more_pids; do kill "$pid" 2>/dev/null || true; done
    x_session_cleanup
    rm -rf "$work"
}
trap x_test_cleanup EXIT
# Ended from outside (a time limit): still stop what was started.
trap 'exit 1' HUP INT TERM

# fail <reason>: ends the test, with the programs' output (every *.log of $work but the
# X server's and the window manager's) and a dead Xvfb's log.
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        case $(basename "$log") in xvfb.log | openbox.log) continue ;; esac
        [ -s "$log" ] && sed "s|^|  $(basename "$log" .log): |" "$log" >&2
    done
    [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null && sed 's/^/  Xvfb: /' "$work/xvfb.log" >&2
    exit 1
}

x_session_cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    wm_pid=""
    xvfb_pid=""
}

. "$x_session_dir/xvfb_display.sh"

# start_top_panel <strut_panel binary> <width> <height>: a panel of 30 pixels along the top
# of the screen, started again until the window manager has taken its strip off the work
# area (a panel mapped before the window manager watches is not seen).
start_top_panel() {
    want="0, 30, $2, $(($3 - 30))"
    for _ in 1 2 3; do
        [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null && wait "$panel_pid" 2>/dev/null || true
        "$1" top 30 >"$work/panel.log" 2>&1 &
        panel_pid=$!
        wait_for 5 'xprop -root _NET_WORKAREA | grep -q "= $want,"' && break
    done
    xprop -root _NET_WORKAREA | grep -q "= $want," || fail "the panel did not reserve its strip"
}

# start_openbox: a real window manager; returns once it manages the screen.
start_openbox() {
    # Openbox's own defaults, without the user's configuration or a menu.
    printf '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc"/>\n' \
        >"$work/openbox.xml"
    openbox --sm-disable --config-file "$work/openbox.xml" >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "FAIL: openbox did not start on $DISPLAY" >&2
    cat "$work/openbox.log" >&2
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb has ended:" >&2; cat "$work/xvfb.log" >&2; }
    exit 1
}

# window_id <title>: the first mapped window with exactly this title.
window_id() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# geometry_of <title>: "x y width height" of the window's contents on the screen.
geometry_of() {
    id=$(window_id "$1")
    [ -n "$id" ] || return 1
    geometry_of_id "$id"
}
geometry_of_id() {
    # A window that went between the search and this question gives no answer, not blanks.
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    echo "$info" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{if (h == "") exit 1; print x, y, w, h}'
}

# wait_for <seconds> <shell condition>: polls every 0.1 s.
wait_for() {
    limit=$(($1 * 10))
    shift
    i=0
    while [ "$i" -lt "$limit" ]; do
        eval "$*" && return 0
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# settled_place_of <title>: "x y width height" once two readings 0.2 s apart agree (a
# window the program is still moving into place gives no stable answer), or the test fails.
settled_place_of() {
    wanted_title=$1
    last=""
    for _ in $(seq 1 50); do
        now=$(geometry_of "$wanted_title" 2>/dev/null) || now=""
        [ -n "$now" ] && [ "$now" = "$last" ] && { echo "$now"; return 0; }
        last=$now
        sleep 0.2
    done
    fail "the window \"$1\" did not settle"
}

# mapped_id <title>: the window's id, or the test fails. A window being taken on by the
# window manager is unmapped for a moment, so it is looked for more than once.
mapped_id() {
    wanted_title=$1
    # One answer, kept: a window mapped anew (by the window manager, or as the work area
    # settles) may be unmapped at the moment of a second question.
    wait_for 5 'found_id=$(window_id "$wanted_title") && [ -n "$found_id" ]' ||
        fail "no window \"$1\""
    echo "$found_id"
}

# place_of <title>: "x y width height", or the test fails; it looks more than once too.
place_of() {
    wanted_title=$1
    # One answer, kept: a window being taken on by the window manager may be unmapped again
    # by the time of a second question.
    wait_for 5 'found_place=$(geometry_of "$wanted_title")' || fail "no window \"$1\""
    echo "$found_place"
}

# start_program_on_stick [argument...]: starts $program on the store of make_store (drive E)
# with its output in $work/app.log, and returns once its menu bar is mapped.
start_program_on_stick() {
    VELLUMARK_DRIVES="E=$work/stick:removable" "$program" dir:E "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for 30 'geometry_of "Vellumark Menu Bar" >/dev/null' || fail "the menu bar is not mapped"
}

# open_menu_entry <top in twips>: opens the menu with the menu bar's arrow (at 3480 twips on
# the bar) and clicks the entry that stands this far down the menu.
open_menu_entry() {
    set -- "$1" $(settled_place_of "Vellumark Menu Bar")
    xdotool mousemove $(($2 + 3480 / 15 + 10)) $(($3 + 10)) click 1
    wait_for 5 'geometry_of Menu >/dev/null' || fail "the menu did not open"
    set -- "$1" $(settled_place_of Menu)
    xdotool mousemove $(($2 + 40)) $(($3 + $1 / 15 + 10)) click 1
}

# make_store: a data store on the drive E ($work/stick) with three subjects in pure colours
# and three projects due in 30, 20 and 40 days; the XDG folders point into $work.
make_store() {
    store="$work/stick/Harrowmere/Vellumark"
    mkdir -p "$store"
    # One reading of the clock for both the time and the zone offset.
    today=$(date '+%s %z' | awk '{z=$2; s=substr(z,1,1)=="-"?-1:1
        print int(($1 + s*(substr(z,2,2)*3600+substr(z,4,2)*60)) / 86400) + 25569}')
    printf '"Red",255\r\n"Green",65280\r\n"Blue",16711680\r\n' >"$store/Subjects.txt"
    printf ' 4 \r\n1,"Essay","Red",%d,0,35,""\r\n2,"Lab report","Green",%d,0,-1,""\r\n3,"Reading","Blue",%d,0,-2,""\r\n' \
        $((today + 30)) $((today + 20)) $((today + 40)) >"$store/Projects.txt"
    : >"$store/Completed.txt"

    export XDG_DATA_HOME="$work/home-data" XDG_CONFIG_HOME="$work/home-config"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}
