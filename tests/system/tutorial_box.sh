#!/bin/sh
# Runs the real program under Xvfb with openbox and a 30-pixel panel along the top, plays
# tutorials from the menu's " Tutorials..." as a student would, and checks from the X
# server's side that the tutorial's text box shows while a tutorial plays and that nothing
# of it is left on the screen once the tutorial is over: cut short with a click on the box,
# and played to its end. Standard error stays free of requests to activate windows that do
# not take the focus.
#   tutorial_box.sh <vellumark binary> <strut_panel binary> [picture.png]
# geometry_of prints four numbers that "set --" takes apart on purpose.
# shellcheck disable=SC2046
set -eu
program=$1
strut_panel=$2
picture=${3:-}

. "$(dirname "$0")/x_session.sh"

width=1366
height=768
start_xvfb "${width}x${height}x24"
start_openbox
start_top_panel "$strut_panel" "$width" "$height"
make_store
# The tutorials play at four times their pace: the box's end is the same at any pace, and
# "Subject Management" takes some 25 s to its end instead of a hundred.
export VELLUMARK_TUTORIAL_PACE=0.25
start_program_on_stick

# play_tutorial <top of its button in the chooser, in twips>: opens the chooser from the
# menu and presses the button; returns once the text box shows.
play_tutorial() {
    open_menu_entry 3705 # Tutorials...
    wait_for 5 'geometry_of Tutorials >/dev/null' || fail "the tutorial chooser did not open"
    set -- "$1" $(settled_place_of Tutorials)
    # The buttons stand at 60 twips from the left, 4035 twips wide and 375 high.
    xdotool mousemove $(($2 + 4 + 130)) $(($3 + $1 / 15 + 12)) click 1
    wait_for 10 'geometry_of Tutorial >/dev/null' || fail "the tutorial's text box did not show"
}

# The box is gone: no window of that title is mapped anywhere, over the panel or elsewhere.
box_gone() {
    ! geometry_of Tutorial >/dev/null
}

# box_gone_for <seconds> <limit>: the box has stayed away that long, within the limit (a
# window being mapped anew is missing for a moment while the tutorial still plays).
box_gone_for() {
    away=0
    waited=0
    while [ "$waited" -lt "$(($2 * 2))" ]; do
        if box_gone; then away=$((away + 1)); else away=0; fi
        [ "$away" -ge "$(($1 * 2))" ] && return 0
        sleep 0.5
        waited=$((waited + 1))
    done
    return 1
}

# "Sharing Information", cut short with a click on its box while it explains.
play_tutorial 2580
sleep 1
set -- $(settled_place_of Tutorial)
[ "$2" -ge 30 ] || fail "the text box stands at $1,$2, over the panel"
xdotool mousemove $(($1 + 40)) $(($2 + 40)) click 1
box_gone_for 3 15 || fail "the text box stays after the tutorial was stopped: $(geometry_of Tutorial)"

# "Subject Management" to its end: its last caption glides up out of the work area and the
# box closes instead of staying over the panel.
play_tutorial 1500
xdotool mousemove 10 400
box_gone_for 5 60 || fail "the text box stays after the tutorial's end: $(geometry_of Tutorial)"
if [ -n "$picture" ]; then
    import -window root -crop "${width}x200+0+0" -define png:exclude-chunks=date,time "$picture" \
        2>/dev/null || true
    echo "saved $picture"
fi

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
! grep -q "requestActivate" "$work/app.log" || fail "the program asked to activate a window that takes no focus"
echo "PASS"
