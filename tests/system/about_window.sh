#!/bin/sh
# Opens the about window from the menu of the real program under Xvfb with openbox, checks
# its size, the black end of its band and that the credits move, and can save its picture.
#   about_window.sh <vellumark binary> [about.png]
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
open_menu_entry 3105 # About...
wait_for 5 'geometry_of About >/dev/null' || fail "the about window did not open from the menu"
set -- $(geometry_of About)
echo "about window $*"
if [ "$3" -ne 256 ] || [ "$4" -ne 196 ]; then
    fail "the about window is $3 x $4 pixels, not 256 x 196"
fi
ax=$1 ay=$2

pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -1 |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
# The credits window: 181 x 117 pixels at 4, 60 inside the window.
credits() {
    import -window root -crop "181x117+$((ax + 4))+$((ay + 60))" -depth 8 rgb:- 2>/dev/null |
        md5sum
}
# Right of the bars and above the logo.
wait_for 5 '[ "$(pixel $((ax + 250)) $((ay + 30)))" = 000000 ]' ||
    fail "the band does not end in black but in $(pixel $((ax + 250)) $((ay + 30)))"
# The credits rise a row every 110 ms from below the window. Two changes in a row: the
# first may be the window's first painting, the second is the credits moving. A loaded
# machine may take a while to paint a row.
for _ in 1 2; do
    last=$(credits)
    wait_for 15 '[ "$(credits)" != "$last" ]' || fail "the credits do not scroll"
done
kill -0 "$app_pid" || fail "the program ended"

if [ -n "$picture" ]; then
    sleep 3
    import -window "$(window_id About)" -frame -define png:exclude-chunks=date,time "$picture" \
        2>/dev/null || import -window "$(window_id About)" -define png:exclude-chunks=date,time \
        "$picture"
    echo "saved $picture"
fi
echo "PASS"
