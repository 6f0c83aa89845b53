#!/bin/sh
# Runs the real program under Xvfb on a store of three projects and checks, from the X
# server's side, that the handle, the column and the menu bar stand docked at the right edge
# with the bars in due-date order; then clicks the close button and checks that the program
# ended and wrote Portable Settings.
#   whole_program.sh <vellumark binary> [screenshot.png]
set -eu
program=$1
screenshot=${2:-}

. "$(dirname "$0")/x_session.sh"

start_xvfb 1280x800x24

make_store
VELLUMARK_DRIVES="E=$work/stick:removable" "$program" dir:E >"$work/app.log" 2>&1 &
app_pid=$!

for _ in $(seq 1 100); do
    geometry_of "Vellumark Menu Bar" >/dev/null && break
    sleep 0.1
done
panel=$(geometry_of "Vellumark List") || fail "the list panel is not mapped"
handle=$(geometry_of "Vellumark Handle") || fail "the handle is not mapped"
menubar=$(geometry_of "Vellumark Menu Bar") || fail "the menu bar is not mapped"
echo "panel $panel; handle $handle; menu bar $menubar"
set -- $panel
px=$1 py=$2 pw=$3 ph=$4
[ $((px + pw)) -eq 1280 ] || fail "the column is not docked at the right edge"
[ "$pw" -eq 276 ] || fail "the panel is $pw pixels wide"
[ "$ph" -eq 81 ] || fail "the panel is $ph pixels high for three bars"
set -- $handle
[ "$1" -eq "$px" ] && [ $(($2 + $4)) -eq "$py" ] || fail "the handle is not on top of the column"
set -- $menubar
[ "$1" -eq "$px" ] && [ "$2" -eq $((py + ph)) ] || fail "the menu bar is not under the column"
mx=$1 my=$2

pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -1 |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
# Mapped is not yet painted: wait until the last bar shows a colour of its own.
wait_for 5 '[ "$(pixel $((px + 3)) $((py + 54 + 2)))" = "0000FF" ]' || true
# Each bar's watermark and texts sit left of x + 4; the bar colour shows at its left edge.
first=$(pixel $((px + 3)) $((py + 2)))
second=$(pixel $((px + 3)) $((py + 27 + 2)))
third=$(pixel $((px + 3)) $((py + 54 + 2)))
echo "bar colours: $first $second $third"
[ "$first" = "00FF00" ] || fail "the first bar is not the green project due in 20 days"
[ "$second" = "FF0000" ] || fail "the second bar is not the red project due in 30 days"
[ "$third" = "0000FF" ] || fail "the third bar is not the blue project due in 40 days"

[ -n "$screenshot" ] && import -window root "$screenshot"

# The close button stands at 3780 twips (252 pixels) on the menu bar.
xdotool mousemove $((mx + 262)) $((my + 10)) click 1
for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after its close button"
wait "$app_pid" || fail "the program ended with an error"
app_pid=""
[ -s "$store/Portable Settings" ] || fail "Portable Settings was not written"
echo "PASS"
