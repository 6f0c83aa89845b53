#!/bin/sh
# Runs the real program under Xvfb with openbox on a store of three projects and checks from
# the X server's side that:
# - with DefaultView 1 it starts in the view by due dates: each bar a window of its own at the
#   right edge, at a height after its days to go, the menu bar in the top right corner and no
#   column; the view bar tucked at the edge slides out when the mouse touches it;
# - a click on the view bar brings the bars (or the column) in front of a window covering
#   them;
# - the menu switches back to the docked column;
# - with DefaultView 2 the view chosen in the menu comes back at the next start;
# - a panel at the top of the screen moves the map, its menu bar and the view bar under it.
#   due_date_view.sh <vellumark binary> <strut_panel binary> [screenshot.png]
set -eu
program=$1
strut_panel=$2
screenshot=${3:-}

. "$(dirname "$0")/x_session.sh"

start_xvfb 1280x800x24
start_openbox
make_store

# Portable Settings with the defaults, but DefaultView (byte 19) 1.
portable_settings() {
    printf '\346\140\140\100\310\100\001\001\016\001\000\001\002\005\001\377\001\016\001\000\000\000\006\377\000\001' \
        >"$store/Portable Settings"
}
portable_settings
printf '\000A' >"$store/Local Settings"
# Never check for updates: no question at the later starts.
printf '"http://127.0.0.1/",0,1,0,30\r\n' >"$store/Update.ini"

start_program() {
    VELLUMARK_DRIVES="E=$work/stick:removable" "$program" dir:E >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for 10 'geometry_of "Vellumark Menu Bar" >/dev/null' || fail "the menu bar is not mapped"
}

stop_program() {
    set -- $(geometry_of "Vellumark Menu Bar")
    # The close button stands at 3780 twips (252 pixels) on the menu bar.
    xdotool mousemove $(($1 + 262)) $(($2 + 10)) click 1
    wait_for 10 '! kill -0 "$app_pid" 2>/dev/null' || fail "the program did not end"
    wait "$app_pid" || fail "the program ended with an error"
    app_pid=""
}

# switch_view: the menu's fifth entry (615 twips down), chosen with the mouse.
switch_view() {
    # The greeting's window takes the focus from the menu as it closes; let it go first.
    wait_for 10 '! geometry_of Information >/dev/null' || fail "the information window stays"
    set -- $(geometry_of "Vellumark Menu Bar")
    xdotool mousemove $(($1 + 242)) $(($2 + 10)) click 1
    wait_for 5 'geometry_of Menu >/dev/null' || fail "the menu did not open"
    set -- $(geometry_of Menu)
    xdotool mousemove $(($1 + 60)) $(($2 + 41 + 10)) sleep 0.2 click 1
    wait_for 5 '! geometry_of Menu >/dev/null' || fail "the menu did not close"
}

# The map: a work area of 1280 × 800 pixels, the days 0 (today) to 40, so a scale of
# (12000 - 90 - 315 - 405) \ 40 = 279 twips a day under the menu bar's 315. With a panel
# of $2 pixels at the top the area is that much lower and shorter, the scale smaller.
map_is_shown() {
    scale=${1:-279}
    panel=${2:-0}
    wait_for 5 'geometry_of "Lab report" >/dev/null' || fail "no bar window in the view by due dates"
    for entry in "Lab report:20" "Essay:30" "Reading:40"; do
        title=${entry%:*}
        days=${entry#*:}
        want="1004 $((panel + (scale * days + 315) / 15)) 276 27"
        wait_for 5 '[ "$(geometry_of "$title")" = "$want" ]' ||
            fail "\"$title\" stands at $(geometry_of "$title"), not at $want"
    done
    [ "$(geometry_of "Vellumark Menu Bar")" = "1004 $panel 276 21" ] ||
        fail "the menu bar stands at $(geometry_of "Vellumark Menu Bar") in the view by due dates"
    geometry_of "Vellumark List" >/dev/null && fail "the column is shown in the view by due dates"
    return 0
}

column_is_shown() {
    wait_for 5 'geometry_of "Vellumark List" >/dev/null' || fail "the column did not come back"
    set -- $(geometry_of "Vellumark List")
    [ $(($1 + $3)) -eq 1280 ] && [ "$4" -eq 81 ] || fail "the column stands at $*"
    px=$1 py=$2
    set -- $(geometry_of "Vellumark Menu Bar")
    [ "$1" -eq "$px" ] && [ "$2" -eq $((py + 81)) ] || fail "the menu bar is not under the column"
    for title in "Lab report" Essay Reading; do
        geometry_of "$title" >/dev/null && fail "\"$title\" is still a window of its own"
    done
    return 0
}

# above <title> <window id>: the program's window stands above the other window.
above() {
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g')
    ours=$(printf '0x%x' "$(window_id "$1")")
    theirs=$(printf '0x%x' "$2")
    echo "$stacking" | awk -v a="$ours" -v b="$theirs" \
        '{for (i = 1; i <= NF; i++) {if ($i == a) pa = i; if ($i == b) pb = i}}
         END {exit !(pa > pb && pb > 0)}'
}

# touch_view_bar: the pointer arrives on the tucked view bar; true once the bar starts out
# within a second (a slow answer is taken by the next touch).
touch_view_bar() {
    xdotool mousemove 640 400 mousemove 1279 787
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        [ "$(geometry_of "Vellumark View Bar" | cut -d" " -f3)" -gt 6 ] 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# cover_and_click_view_bar <titles...>: a window over the bars and the column, then a click
# on the view bar brings the program's windows in front of it. The window leaves the view
# bar free and is smaller than the screen, which openbox may take for a full-screen window
# and stack above the view bar.
cover_and_click_view_bar() {
    xlogo -geometry 1100x740+150+0 2>/dev/null &
    cover_pid=$!
    wait_for 5 '[ -n "$(window_id xlogo)" ]' || fail "xlogo did not start"
    cover=$(window_id xlogo)
    wait_for 5 '! above "$1" "$cover"' || fail "the window \"$1\" stays above xlogo"
    # Touched while it still tucks in, the bar would stay in; it comes out once it is in.
    wait_for 10 '[ "$(geometry_of "Vellumark View Bar")" = "1274 781 6 13" ]' ||
        fail "the view bar did not tuck in: $(geometry_of "Vellumark View Bar")"
    # The last steps in show the tucked place before the bar counts as tucked, and a touch
    # until then is ignored; nothing on the screen tells the moment, so the pointer comes
    # again (from over xlogo) until the bar starts out.
    wait_for 1 touch_view_bar || # ten touches at most
        fail "the view bar did not answer the pointer: $(geometry_of "Vellumark View Bar")"
    wait_for 10 '[ "$(geometry_of "Vellumark View Bar" | cut -d" " -f3)" -ge 113 ]' ||
        fail "the view bar did not slide out over xlogo: $(geometry_of "Vellumark View Bar")," \
            "the mouse at $(xdotool getmouselocation)"
    xdotool mousemove 1200 787 click 1
    for title in "$@"; do
        wait_for 5 'above "$title" "$cover"' || fail "\"$title\" did not come in front of xlogo"
    done
    kill "$cover_pid"
    wait "$cover_pid" 2>/dev/null || true
    wait_for 5 '[ -z "$(window_id xlogo)" ]' || true
}

start_program
map_is_shown

# The view bar: tucked into the edge at the bottom of its range, (12000 - 90 - 195) / 15 = 781.
wait_for 5 '[ "$(geometry_of "Vellumark View Bar")" = "1274 781 6 13" ]' ||
    fail "the view bar stands at $(geometry_of "Vellumark View Bar")"
xdotool mousemove 1279 787
wait_for 5 '[ "$(geometry_of "Vellumark View Bar" | cut -d" " -f3)" -ge 113 ]' ||
    fail "the view bar did not slide out: $(geometry_of "Vellumark View Bar")"
set -- $(geometry_of "Vellumark View Bar")
[ $(($1 + $3)) -eq 1280 ] || fail "the view bar left the edge: $*"
[ -n "$screenshot" ] && import -window root "$screenshot"
xdotool mousemove 600 400

cover_and_click_view_bar "Lab report" Essay Reading "Vellumark Menu Bar"

switch_view
column_is_shown
cover_and_click_view_bar "Vellumark List" "Vellumark Handle" "Vellumark Menu Bar"
stop_program
# DefaultView 1 keeps LastView as it was.
[ "$(od -An -tu1 -j19 -N1 "$store/Portable Settings" | tr -d ' ')" = 0 ] ||
    fail "LastView changed while DefaultView is 1"

# DefaultView 2: the last view comes back.
printf '\002' | dd of="$store/Portable Settings" bs=1 seek=18 conv=notrunc 2>/dev/null
start_program
column_is_shown
switch_view
map_is_shown
stop_program
[ "$(od -An -tu1 -j19 -N1 "$store/Portable Settings" | tr -d ' ')" = 1 ] ||
    fail "LastView is not 1 after closing in the view by due dates"
start_program
map_is_shown

# A panel of 30 pixels at the top: the work area is 770 pixels high from y 30, the scale
# (11550 - 810) \ 40 = 268, and the view bar's range ends at (11550 - 90 - 195) / 15 = 751.
"$strut_panel" top 30 >"$work/panel.log" 2>&1 &
panel_pid=$!
wait_for 10 'xprop -root _NET_WORKAREA | grep -q "= 0, 30, 1280, 770,"' ||
    fail "the work area did not make room for the panel: $(xprop -root _NET_WORKAREA)"
map_is_shown 268 30
wait_for 5 '[ "$(geometry_of "Vellumark View Bar")" = "1274 $((30 + 751)) 6 13" ]' ||
    fail "the view bar stands at $(geometry_of "Vellumark View Bar") under the panel"
stop_program
echo "PASS"
