#!/bin/sh
# Runs the real program under Xvfb and openbox on a store whose project starts the hidden
# game, opens it with a click on its bar, holds S on the real keyboard and checks that the
# green base went down; then Done, and the stored projects must be byte for byte as before.
#   hidden_game.sh <vellumark binary> [picture.png]
# geometry_of prints four numbers that "set --" takes apart on purpose.
# shellcheck disable=SC2046
set -eu
program=$1
picture=${2:-}

. "$(dirname "$0")/x_session.sh"

start_xvfb 1280x800x24
start_openbox
make_store
printf '"Garden Owl",65280\r\n' >"$store/Subjects.txt"
printf ' 2 \r\n1,"Tide","Garden Owl",%d,0,35,"shotspeed:2000"\r\n' $((today - 1)) \
    >"$store/Projects.txt"
cp "$store/Projects.txt" "$work/projects-before"

start_program_on_stick
set -- $(settled_place_of "Vellumark List")
bar_x=$(($1 + 60)) bar_y=$(($2 + 10))
# Clicked before the window manager has taken the list on, or before the bar is drawn, the
# click lands on whatever lies there: the list must be one of the managed windows, and the
# screen must show the bar's colour where the click goes.
list=$(printf '0x%x' "$(mapped_id "Vellumark List")")
wait_for 10 'xprop -root _NET_CLIENT_LIST | tr -s ", " "\n\n" | grep -qx "$list"' ||
    fail "the window manager did not take the list on"
wait_for 10 'import -window root -crop "1x1+$bar_x+$bar_y" -depth 8 txt:- 2>/dev/null |
    grep -q "#00FF00"' || fail "the bar is not drawn at $bar_x,$bar_y"
xdotool mousemove "$bar_x" "$bar_y" click 1
wait_for 5 'geometry_of "Project" >/dev/null' || fail "the project dialog did not open"
dialog=$(window_id "Project")
set -- $(geometry_of "Project")
dx=$1 dy=$2

# The top row of the green base: the first pure green pixel in the field's column 5.
green_top() {
    import -window root -crop "1x165+$((dx + 5))+$dy" -depth 8 txt:- 2>/dev/null |
        awk -F'[,:]' '/#00FF00/{print $2; exit}'
}
wait_for 5 '[ -n "$(green_top)" ]' || fail "no green base in the play field"
start=$(green_top)
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool keydown s
moved=0
wait_for 10 'after=$(green_top) && [ -n "$after" ] && [ "$after" -gt $((start + 40)) ]' && moved=1
xdotool keyup s
echo "green base from row $start to row $after"
[ "$moved" = 1 ] || fail "S did not move the green base down"
if [ -n "$picture" ]; then
    import -window "$dialog" -frame -define png:exclude-chunks=date,time "$picture" 2>/dev/null ||
        import -window "$dialog" "$picture"
    echo "saved $picture"
fi

# Done stands at 4500,2520 twips.
xdotool mousemove $((dx + 300 + 40)) $((dy + 168 + 12)) click 1
wait_for 5 '! geometry_of "Project" >/dev/null' || fail "Done did not end the game"
# The program still answers: its menu opens (the arrow at 3480 twips on the menu bar).
set -- $(settled_place_of "Vellumark Menu Bar")
xdotool mousemove $(($1 + 3480 / 15 + 10)) $(($2 + 10)) click 1
wait_for 5 'geometry_of Menu >/dev/null' || fail "the menu did not open after the game"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
cmp "$work/projects-before" "$store/Projects.txt" || fail "the game changed Projects.txt"
echo "PASS"
