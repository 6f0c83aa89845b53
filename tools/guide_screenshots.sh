#!/bin/sh
# Takes the README's pictures: runs the program under Xvfb with openbox on a sample store
# and saves each window that a student meets as a PNG in the given folder.
#   tools/guide_screenshots.sh <vellumark binary> <output folder>
# The reminder's picture needs dunst (apt install dunst), a notification service that draws
# on a plain X display; without it that picture is left out.
# geometry_of_id prints four numbers that "set --" takes apart on purpose.
# shellcheck disable=SC2046
set -eu
program=$(realpath "$1")
out=$2
mkdir -p "$out"
out=$(realpath "$out")

# A display of our own, on a number Xvfb picks, with a window manager.
x_session_dir="$(dirname "$0")/../tests/system"
. "$x_session_dir/x_session.sh"
start_xvfb 1280x800x24
start_openbox
xsetroot -solid "#3b4a5a"

# A sample store on drive C (the user's own data folder).
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
store="$XDG_DATA_HOME/Harrowmere/Vellumark"
mkdir -p "$store"
today=$(($(date +%s) / 86400 + 25569))
# Colours are 0x00BBGGRR.
printf '"Biology",5287756\r\n"History",3368652\r\n"Maths",13395507\r\n"Chemistry",10053324\r\n' \
    >"$store/Subjects.txt"
printf ' 7 \r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n' \
    "1,\"Photosynthesis lab report\",\"Biology\",$((today + 2)),2,20,\"\"" \
    "2,\"Essay: the Corn Laws\",\"History\",$((today + 9)),1,35,\"\"" \
    "3,\"Problem sheet 4\",\"Maths\",$((today + 1)),0,-1,\"\"" \
    "4,\"Titration write-up\",\"Chemistry\",$((today + 16)),0,15,\"\"" \
    "5,\"Revision quiz\",\"Maths\",$((today)),3,-2,\"\"" \
    "6,\"Source analysis\",\"History\",$((today + 23)),0,10,\"\"" >"$store/Projects.txt"
printf '%s\r\n%s\r\n%s\r\n' \
    "101,\"Cell structure poster\",\"Biology\",$((today - 20)),4,10,\"\"" \
    "102,\"Problem sheet 3\",\"Maths\",$((today - 12)),4,-1,\"\"" \
    "103,\"Book review: Hard Times\",\"History\",$((today - 5)),4,25,\"\"" >"$store/Completed.txt"
: >"$store/Recuring projects.txt"
printf '"https://updates.vellumark.org/updates/vm_update",0,0,0,30\r\n' >"$store/Update.ini"
# The day-before reminder of the problem sheet falls due as the program starts.
printf 'OnTheDay=1\r\nOneDayBefore=1\r\nThreeDaysBefore=0\r\nOneWeekBefore=0\r\nTime=%s\r\n' \
    "$(date -d '1 minute ago' +%H:%M)" >"$store/Reminder Settings.txt"
printf '"https://moodle.example.edu/calendar/export.php?token=example","",1,%d,"OK","",""\r\n' \
    "$(date +%s)" >"$store/Calendar Feeds.txt"

# A session bus of our own with dunst, which shows notifications in the bottom right corner
# with the program's icon.
notifications=""
if command -v dunst >/dev/null 2>&1; then
    dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus.address" \
        2>/dev/null &
    more_pids="$more_pids $!"
    wait_for 10 '[ -s "$work/bus.address" ]' || fail "dbus-daemon did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    icons=$(realpath "$(dirname "$0")/../packaging/icons/hicolor/48x48/apps")
    cat >"$work/dunstrc" <<EOF_DUNST
[global]
    origin = bottom-right
    offset = 24x24
    width = 380
    font = DejaVu Sans 10
    frame_width = 1
    frame_color = "#8a8a8a"
    corner_radius = 6
    padding = 10
    horizontal_padding = 12
    icon_path = $icons
    max_icon_size = 48
    show_indicators = false
    format = "<b>%s</b>\\n%b"
[urgency_normal]
    background = "#fdfdfd"
    foreground = "#202020"
    timeout = 0
EOF_DUNST
    dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
    more_pids="$more_pids $!"
    notifications=yes
fi

cd "$HOME"
"$program" >"$work/app.log" 2>&1 &
app_pid=$!

# No time stamps in the files (png:exclude-chunks), so that unchanged pictures stay
# unchanged in git.
# A window with its frame as the window manager draws it.
shoot() {
    sleep 0.6
    import -window "$1" -frame -define png:exclude-chunks=date,time "$out/$2" 2>/dev/null ||
        import -window "$1" -define png:exclude-chunks=date,time "$out/$2"
    echo "saved $out/$2"
}

menubar=$(mapped_id "Vellumark Menu Bar")
mapped_id "Vellumark List" >/dev/null
handle=$(mapped_id "Vellumark Handle")
sleep 1
# The column with its handle and menu bar, and the information window's greeting.
set -- $(geometry_of_id "$handle")
top=$2
set -- $(geometry_of_id "$menubar")
mx=$1 my=$2 mh=$4
info=$(mapped_id Information 2>/dev/null) || info=""
if [ -n "$info" ]; then
    set -- $(geometry_of_id "$info")
    shoot "$info" info-window.png
fi
left=$((mx - 8))
[ "$top" -ge 8 ] && top=$((top - 8))
import -window root -define png:exclude-chunks=date,time -crop "$((1280 - left))x$((my + mh - top + 8))+$left+$top" \
    "$out/column.png"
echo "saved $out/column.png"

if [ -n "$notifications" ]; then
    notification=$(mapped_id Dunst)
    shoot "$notification" reminder.png
    dunstctl close-all
fi

# Escape, as the user would press it, in the window that has the focus.
close_window() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdotool key Escape
    for _ in $(seq 1 20); do
        xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window $2 did not close on Escape"
}

# The buttons of the menu bar, at their places in twips (15 to a pixel).
click_menu_bar() {
    xdotool mousemove $((mx + $1 / 15 + 8)) $((my + 8)) click 1
}
click_menu_bar 0 # Add Project
dialog=$(mapped_id "Project")
xdotool type --window "$dialog" --delay 40 "Field trip notes" 2>/dev/null || true
shoot "$dialog" project-dialog.png
set -- $(geometry_of_id "$dialog")
# The date button stands at 2910,390 twips inside the dialog, below the quick-entry line
# (285 twips) of a new project.
xdotool mousemove $(($1 + 2910 / 15 + 9)) $(($2 + (390 + 285) / 15 + 9)) click 1
selector=$(mapped_id "Date Selection")
shoot "$selector" date-selector.png
close_window "$selector" "Date Selection"
close_window "$dialog" "Project"

# shoot_and_close <title> <file> <closer>: the window just opened, saved as file, then closed by
# the closer (close_window or close_by_frame).
shoot_and_close() {
    shot_id=$(mapped_id "$1")
    shoot "$shot_id" "$2"
    "$3" "$shot_id" "$1"
}

click_menu_bar 1020 # Add Subject
shoot_and_close "Create Subject" subject-creator.png close_window

click_menu_bar 2040 # Manage Subjects
shoot_and_close "Manage Subjects" subject-manager.png close_window

# close_by_frame <id> <title>: the window manager's close (Alt+F4), as for a window without
# an Escape key.
close_by_frame() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdotool key alt+F4
    closing_title=$2
    wait_for 3 '! xdotool search --onlyvisible --name "^$closing_title\$" >/dev/null 2>&1' ||
        fail "the window $2 did not close"
}

# The menu itself, open.
click_menu_bar 3480
menu=$(mapped_id "Menu")
shoot "$menu" menu.png
xdotool key Escape
sleep 0.5

open_menu_entry 3405 # Help...
shoot_and_close "Help" help-window.png close_by_frame

open_menu_entry 15 # Calendar...
shoot_and_close "Calendar" calendar.png close_by_frame

open_menu_entry 915 # History...
shoot_and_close "History" history.png close_by_frame

open_menu_entry 1215 # Options...
options=$(mapped_id "Options")
shoot "$options" options.png
# The tiles stand 1020 twips apart: Keyboard, Calendar Feeds and Calendar Server are the
# fourth to the sixth.
set -- $(geometry_of_id "$options")
for page in 3:keyboard 4:calendar-feeds 5:calendar-server; do
    xdotool mousemove $(($1 + 50)) $(($2 + (60 + ${page%%:*} * 1020) / 15 + 30)) click 1
    shoot "$options" "options-${page#*:}.png"
done
close_window "$options" "Options"

open_menu_entry 2460 # Calendar Feeds...
shoot_and_close "Calendar Feeds" calendar-feeds.png close_window

open_menu_entry 1515 # Print...
shoot_and_close "Print Options" print-options.png close_window

# Last, as it keeps running: the Basic Use tutorial, a few steps in.
open_menu_entry 3705 # Tutorials...
chooser=$(mapped_id "Tutorials")
shoot "$chooser" tutorials.png
set -- $(geometry_of_id "$chooser")
xdotool mousemove $(($1 + 60 / 15 + 60)) $(($2 + 420 / 15 + 10)) click 1
mapped_id "Tutorial" >/dev/null
sleep 9
import -window root -define png:exclude-chunks=date,time "$out/tutorial.png"
echo "saved $out/tutorial.png"
