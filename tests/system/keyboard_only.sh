#!/bin/sh
# Runs the real program under Xvfb and openbox with a panel along the top and uses it with
# the keyboard alone once the pointer rests on the column: Alt+M opens the menu, the arrows
# go from the menu to the bar's "Add Project", Enter opens the project dialog with the focus,
# Tab reaches the date selector's button, the arrows and Enter choose a day, and Done saves
# the project with that date. A subject is made with a colour chosen on the palette by the
# arrows, and a project reached by Up from the bar's buttons is delivered. Then the menu's
# first entry opens the calendar, whose months move with PageDown and PageUp, and Escape
# closes it.
#   keyboard_only.sh <vellumark binary> <strut_panel binary> [folder for pictures]
# geometry_of prints four numbers that "set --" takes apart on purpose.
# shellcheck disable=SC2046
set -eu
program=$1
strut_panel=$2
pictures=${3:-}

. "$(dirname "$0")/x_session.sh"

export LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8
width=1366
height=768
start_xvfb "${width}x${height}x24"
start_openbox
start_top_panel "$strut_panel" "$width" "$height"
make_store
start_program_on_stick

# picture <name> <title>: keeps a picture of the window when pictures are wanted.
picture() {
    [ -n "$pictures" ] || return 0
    id=$(mapped_id "$2")
    import -window "$id" -define png:exclude-chunks=date,time "$pictures/$1.png" 2>/dev/null ||
        fail "no picture of \"$2\""
    echo "saved $pictures/$1.png"
}

# active_is <title>: the window of this title has the keyboard's focus.
active_is() {
    active=$(xdotool getactivewindow 2>/dev/null) || return 1
    [ "$active" = "$(window_id "$1")" ]
}

# Away from the column the keys are not the program's.
xdotool mousemove $((width / 3)) $((height / 2))
sleep 0.5
xdotool key alt+m
sleep 1
geometry_of Menu >/dev/null && fail "Alt+M away from the column opened the menu"

# The pointer rests on the menu bar; from here on only keys.
set -- $(settled_place_of "Vellumark Menu Bar")
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
sleep 0.5

xdotool key alt+m
wait_for 5 'geometry_of Menu >/dev/null' || fail "Alt+M over the column opened no menu"
# The menu takes the focus, so that it closes as any menu does when the focus goes.
wait_for 5 'active_is Menu' || fail "the menu did not take the focus"
picture menu Menu
# Escape closes it; the menu key opens it again.
xdotool key Escape
wait_for 5 '! geometry_of Menu >/dev/null' || fail "Escape did not close the menu"
# A student's next key comes a moment later, after the window manager has given the focus
# back; a key in the same instant may find no focused window on a busy machine.
sleep 0.5
xdotool key Menu
wait_for 5 'geometry_of Menu >/dev/null' || fail "the menu key opened no menu"

# Left from the menu: Manage Subjects, Add Subject, Add Project on the bar.
xdotool key Left Left Left
wait_for 5 '! geometry_of Menu >/dev/null' || fail "Left did not leave the menu"
picture bar "Vellumark Menu Bar"
xdotool key Return
wait_for 10 'geometry_of Project >/dev/null' || fail "Enter on Add Project opened no dialog"
wait_for 5 'active_is Project' || fail "the project dialog did not take the focus"

xdotool type --delay 20 "Essay by keys"
xdotool key Tab
xdotool type --delay 20 "Green"
# The due date's box, then the date selector's button.
xdotool key Tab Tab
sleep 0.3
picture project_date_button Project
xdotool key Return
wait_for 10 'geometry_of "Date Selection" >/dev/null' || fail "Enter on the date button opened no selector"
wait_for 5 'active_is "Date Selection"' || fail "the date selector did not take the focus"
# Today, then nine days on: two days right and one week down.
xdotool key Home Right Right Down
sleep 0.3
picture date_selector "Date Selection"
xdotool key Return
wait_for 5 '! geometry_of "Date Selection" >/dev/null' || fail "Enter did not choose the day"
wait_for 5 'active_is Project' || fail "the project dialog did not get the focus back"
# From the date button to the weighting's box, where Enter presses Done.
xdotool key Tab
xdotool type --delay 20 "15"
xdotool key Return
wait_for 10 '! geometry_of Project >/dev/null' || fail "Enter did not press Done"
wait_for 5 'grep -q "Essay by keys" "$store/Projects.txt"' || fail "the project was not saved"
line=$(grep '"Essay by keys"' "$store/Projects.txt")
echo "saved: $line"
due=$(echo "$line" | awk -F, '{print $4}')
subject=$(echo "$line" | awk -F, '{print $3}')
weighting=$(echo "$line" | awk -F, '{print $6}')
[ "$due" -eq $((today + 9)) ] || fail "the project is due on day $due, not $((today + 9))"
[ "$subject" = '"Green"' ] || fail "the project's subject is $subject"
[ "$weighting" = 15 ] || fail "the project's weighting is $weighting"

# A subject with a colour from the palette: Add Subject is two to the left of the menu's
# arrow; the palette is the third stop after the name (the two page labels come first).
set -- $(settled_place_of "Vellumark Menu Bar")
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
sleep 0.3
xdotool key alt+m
wait_for 5 'geometry_of Menu >/dev/null' || fail "Alt+M opened no menu for Add Subject"
xdotool key Left Left Return
wait_for 10 'geometry_of "Create Subject" >/dev/null' || fail "Enter on Add Subject opened no dialog"
wait_for 5 'active_is "Create Subject"' || fail "the subject dialog did not take the focus"
xdotool type --delay 20 "Physics"
xdotool key Tab Tab Tab Right Right Down Return
sleep 0.3
picture subject_palette "Create Subject"
# Past Cancel to Done (the sliders' page is hidden).
xdotool key Tab Tab Return
wait_for 10 '! geometry_of "Create Subject" >/dev/null' || fail "Enter did not press Done"
# The square in the third column and second row: C07300, stored as 0x0073C0.
grep -q '^"Physics",29632' "$store/Subjects.txt" ||
    fail "the subject was not saved with the palette's colour: $(grep Physics "$store/Subjects.txt")"

# Delivering a project: Left from the menu reaches the bar's buttons, Up the lowest project
# bar (Reading, due last), Enter opens it; its class becomes Delivered.
set -- $(settled_place_of "Vellumark Menu Bar")
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
sleep 0.3
xdotool key alt+m
wait_for 5 'geometry_of Menu >/dev/null' || fail "Alt+M opened no menu for a project"
xdotool key Left Up
sleep 0.3
picture marked_bar "Vellumark List"
xdotool key Return
wait_for 10 'geometry_of Project >/dev/null' || fail "Enter on a project bar opened no dialog"
wait_for 5 'active_is Project' || fail "the project's dialog did not take the focus"
# From the name past the subject, the due date, its button and the weighting to the class.
xdotool key Tab Tab Tab Tab Tab End Return
wait_for 10 '! geometry_of Project >/dev/null' || fail "Enter did not close the project's dialog"
wait_for 5 'grep -q "Reading" "$store/Completed.txt"' || fail "Reading was not delivered"
grep -q '"Reading"' "$store/Projects.txt" && fail "Reading is still among the projects"

# The calendar: the menu's first entry.
set -- $(settled_place_of "Vellumark Menu Bar")
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
sleep 0.3
xdotool key alt+m
wait_for 5 'geometry_of Menu >/dev/null' || fail "Alt+M opened no menu the second time"
xdotool key Return
wait_for 10 'geometry_of Calendar >/dev/null' || fail "Enter on the first entry opened no calendar"
wait_for 5 'active_is Calendar' || fail "the calendar did not take the focus"
calendar=$(window_id Calendar)
sleep 0.5
shot() { import -window "$calendar" rgb:- 2>/dev/null | md5sum; }
first=$(shot)
picture calendar Calendar
xdotool key Next
wait_for 5 '[ "$(shot)" != "$first" ]' || fail "PageDown did not move the calendar's month"
xdotool key Prior
wait_for 5 '[ "$(shot)" = "$first" ]' || fail "PageUp did not bring the month back"
xdotool key Escape
wait_for 5 '! geometry_of Calendar >/dev/null' || fail "Escape did not close the calendar"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "PASS"
