#!/bin/sh
# Runs the real program under Xvfb with openbox and a panel that reserves a strip of the
# screen, and checks from the X server's side that:
# - the docked column meets the work area's right edge and its handle the panel's bottom;
# - moving the panel (from the top to the right-hand side) moves the column with it;
# - a second monitor plugged in at run time leaves the column on the primary monitor;
# - the tool windows stay out of the task bar and the pager, are on every workspace and
#   do not take the keyboard focus; the menu opens above other windows.
# Xvfb has a single RandR output, so the second monitor is a logical one made with
# `xrandr --setmonitor`, which the toolkit sees as a screen being added.
#   work_area.sh <vellumark binary> <strut_panel binary>
set -eu
program=$1
strut_panel=$2

. "$(dirname "$0")/x_session.sh"

# start_panel <side> <pixels>: replaces the panel; returns once the work area shows it. A
# panel mapped while openbox is still starting can be missed, so it is mapped again.
start_panel() {
    case $1 in
    top) want="0, $2, $width, $((height - $2))" ;;
    right) want="0, 0, $((width - $2)), $height" ;;
    esac
    for _ in 1 2 3; do
        [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null && wait "$panel_pid" 2>/dev/null || true
        "$strut_panel" "$1" "$2" >"$work/panel.log" 2>&1 &
        panel_pid=$!
        wait_for 5 'xprop -root _NET_WORKAREA | grep -q "= $want,"' && return 0
    done
    fail "the work area did not become $want: $(xprop -root _NET_WORKAREA)"
}

# column_at <right edge> <handle top>: waits until the column stands there.
column_at() {
    wanted="$1 $2"
    wait_for 10 '[ "$(column_place)" = "$wanted" ]' ||
        fail "the column stands at $(column_place) (right edge, handle top), not at $wanted"
}
column_place() {
    set -- $(geometry_of "Vellumark Handle") 0 0 0 0
    echo "$(($1 + $3)) $2"
}

# has_tool_states <title>: out of the task bar and the pager, on every workspace. Leaves the
# window's id in $id.
has_tool_states() {
    tool_title=$1
    # Read again if the window was mapped anew between finding it and reading it.
    wait_for 5 'id=$(window_id "$tool_title") && [ -n "$id" ] &&
        states=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null) &&
        desktop=$(xprop -id "$id" _NET_WM_DESKTOP 2>/dev/null)' ||
        fail "no window \"$1\" whose states could be read"
    echo "$states" | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "\"$1\" is in the task bar: $states"
    echo "$states" | grep -q _NET_WM_STATE_SKIP_PAGER || fail "\"$1\" is in the pager: $states"
    echo "$desktop" | grep -q '= 4294967295' || fail "\"$1\" is not on every workspace: $desktop"
}

width=1600
height=800
start_xvfb "${width}x${height}x24"
start_openbox
start_panel top 30
make_store
VELLUMARK_DRIVES="E=$work/stick:removable" "$program" dir:E >"$work/app.log" 2>&1 &
app_pid=$!
wait_for 10 'geometry_of "Vellumark Menu Bar" >/dev/null' || fail "the menu bar is not mapped"

# The greeting opens the information window at the top of the work area, left of the list
# (its outer size is the design's, so the frame's border may touch the list's first pixel).
wait_for 5 'geometry_of Information >/dev/null' || fail "the information window did not open"
# It closes five seconds after the greeting, so it is looked at first: on a busy machine
# the checks of the column took longer than that.
has_tool_states Information
xprop -id "$id" WM_HINTS | grep -q 'accepts input or input focus: False' ||
    fail "the information window takes the keyboard focus"
# It slides down into place from above the screen: its place once it stands still.
set -- $(settled_place_of Information)
[ $(($1 + $3)) -le $((width - 276 + 1)) ] && [ "$2" -ge 30 ] ||
    fail "the information window stands at $1,$2 over the panel or the list"

# Under a top panel: the handle's top meets the panel's bottom, the column the right edge.
column_at "$width" 30
set -- $(place_of "Vellumark List")
[ "$1" -eq $((width - 276)) ] && [ "$2" -eq 38 ] || fail "the panel stands at $1,$2"
set -- $(place_of "Vellumark Menu Bar")
[ "$1" -eq $((width - 276)) ] && [ "$2" -eq $((38 + 81)) ] || fail "the menu bar stands at $1,$2"

for title in "Vellumark List" "Vellumark Handle" "Vellumark Menu Bar"; do
    has_tool_states "$title"
    # Looked up each time: the window may be mapped anew while the work area settles.
    wait_for 5 'xprop -id "$(window_id "$title")" WM_HINTS 2>/dev/null |
        grep -q "accepts input or input focus: False"' ||
        fail "\"$title\" takes the keyboard focus: $(xprop -id "$(window_id "$title")" WM_HINTS 2>&1)"
done
active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
for title in "Vellumark List" "Vellumark Handle" "Vellumark Menu Bar"; do
    [ "$(printf '0x%x' "$(window_id "$title")")" != "$active" ] || fail "\"$title\" took the focus"
done

# The menu opens above other windows, as a tool window too.
set -- $(place_of "Vellumark Menu Bar")
xdotool mousemove $(($1 + 242)) $(($2 + 10)) click 1
wait_for 5 'geometry_of Menu >/dev/null' || fail "the menu did not open"
has_tool_states Menu
xprop -id "$(window_id Menu)" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the menu is not on top"
xdotool key Escape mousemove 10 400 click 1
wait_for 5 '! geometry_of Menu >/dev/null' || true

# A dialog is transient for the menu bar that opened it, centred in the work area (its
# contents sit lower by about the title bar's height, which is not known before it shows),
# and cannot be maximised.
set -- $(place_of "Vellumark Menu Bar")
xdotool mousemove $(($1 + 78)) $(($2 + 10)) click 1
wait_for 5 'geometry_of "Create Subject" >/dev/null' || fail "the subject creator did not open"
# Openbox has taken the dialog on once it has written the actions it allows. The id is
# looked up each time, as for the tool windows: the window may be mapped anew meanwhile.
wait_for 5 'dialog=$(window_id "Create Subject") && [ -n "$dialog" ] &&
    xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q ACTION_' ||
    fail "the window manager did not take on the subject creator"
transient=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
[ "$transient" = "$(printf '0x%x' "$(window_id "Vellumark Menu Bar")")" ] ||
    fail "the subject creator is transient for $transient ($(xprop -id "$transient" WM_NAME 2>&1)), not for the menu bar: $(xdotool search --name "^Vellumark Menu Bar\$" 2>&1 | tr '\n' ' ')"
actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
echo "$actions" | grep -q MAXIMIZE && fail "the subject creator can be maximised: $actions"
# What the dialog itself announces, for window managers that read only its hints: a least
# size equal to its largest, and Motif functions that move it but neither resize nor maximise
# it (bit 0 of the flags: functions given; functions: 1 all, 2 resize, 4 move, 16 maximise).
size_hints=$(xprop -id "$dialog" WM_NORMAL_HINTS)
least=$(echo "$size_hints" | sed -n 's/.*minimum size: //p')
largest=$(echo "$size_hints" | sed -n 's/.*maximum size: //p')
[ -n "$least" ] && [ "$least" = "$largest" ] ||
    fail "the subject creator's size hints let it change size: $size_hints"
motif=$(xprop -id "$dialog" _MOTIF_WM_HINTS)
set -- $(echo "$motif" | sed 's/.*= //; s/,/ /g')
[ $# -ge 2 ] && [ $(($1 & 1)) -eq 1 ] && [ $(($2 & 4)) -eq 4 ] && [ $(($2 & 19)) -eq 0 ] ||
    fail "the subject creator's Motif hints offer resizing or maximising: $motif"
set -- $(place_of "Create Subject")
centre_x=$(($1 + $3 / 2))
centre_y=$(($2 + $4 / 2))
[ $((centre_x - width / 2)) -le 2 ] && [ $((width / 2 - centre_x)) -le 2 ] &&
    [ $((centre_y - (30 + height) / 2)) -le 25 ] && [ $(((30 + height) / 2 - centre_y)) -le 2 ] ||
    fail "the subject creator is centred at $centre_x,$centre_y"
xdotool windowactivate --sync "$dialog" key Escape 2>/dev/null || true
wait_for 5 '! geometry_of "Create Subject" >/dev/null' || fail "Escape did not close the subject creator"

# The panel moves to the right-hand side: the column follows it and goes up to the top.
start_panel right 60
column_at $((width - 60)) 0

# A second monitor left of the primary one: the column stays on the primary. The panel
# then narrows (widens back after the monitor goes): the column following it shows that
# the program has taken in the monitor's change, which comes to it first.
xrandr --setmonitor Second 800/212x800/212+0+0 none >/dev/null
wait_for 5 'xrandr --listmonitors | grep -q Second' || fail "the second monitor was not added"
start_panel right 50
column_at $((width - 50)) 0
xrandr --delmonitor Second >/dev/null
wait_for 5 '! xrandr --listmonitors | grep -q Second' || fail "the second monitor was not removed"
start_panel right 60
column_at $((width - 60)) 0

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"

# At a 200 % scale everything doubles: the column is twice as wide and high, and still meets
# the work area's edge.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
QT_SCALE_FACTOR=2 VELLUMARK_DRIVES="E=$work/stick:removable" "$program" dir:E >"$work/app.log" 2>&1 &
app_pid=$!
wait_for 10 'geometry_of "Vellumark Menu Bar" >/dev/null' || fail "the menu bar is not mapped at 200 %"
column_at $((width - 60)) 0
[ "$(place_of "Vellumark Handle")" = "$((width - 60 - 552)) 0 552 16" ] ||
    fail "the handle at 200 % is $(place_of "Vellumark Handle")"
[ "$(place_of "Vellumark List")" = "$((width - 60 - 552)) 16 552 162" ] ||
    fail "the list at 200 % is $(geometry_of "Vellumark List"); $(xwininfo -root -tree | grep -i vellumark)"
[ "$(place_of "Vellumark Menu Bar")" = "$((width - 60 - 552)) 178 552 42" ] ||
    fail "the menu bar at 200 % is $(place_of "Vellumark Menu Bar")"
echo "PASS"
