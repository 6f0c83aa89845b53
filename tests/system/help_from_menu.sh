#!/bin/sh
# Runs the real program under Xvfb and openbox, opens " Help..." from its menu as a user
# would, and checks that the help window appears with its size and closes with its Close
# button; with a second argument, saves a picture of the window there.
#   help_from_menu.sh <vellumark binary> [help.png]
# geometry_of prints four numbers that "set --" takes apart on purpose.
# shellcheck disable=SC2046
set -eu
program=$1
picture=${2:-}

. "$(dirname "$0")/x_session.sh"

start_xvfb 1280x800x24
start_openbox
make_store
start_program_on_stick
open_menu_entry 3405 # Help...
wait_for 5 'geometry_of "Help" >/dev/null' || fail "the help window did not open from the menu"
set -- $(geometry_of "Help")
echo "help window $*"
# 8115 x 4755 twips.
[ "$3" -eq 541 ] && [ "$4" -eq 317 ] || fail "the help window is $3 x $4 pixels"
if [ -n "$picture" ]; then
    sleep 0.6
    import -window "$(window_id Help)" -frame -define png:exclude-chunks=date,time "$picture" \
        2>/dev/null || import -window "$(window_id Help)" "$picture"
    echo "saved $picture"
fi

# Close stands at 60,4320 twips.
xdotool mousemove $(($1 + 4 + 20)) $(($2 + 288 + 10)) click 1
wait_for 5 '! geometry_of "Help" >/dev/null' || fail "Close did not close the help window"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "PASS"
