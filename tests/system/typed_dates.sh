#!/bin/sh
# Runs the real program under Xvfb and openbox in the en_GB locale and adds a project as a
# student would: a date that does not exist keeps the dialog open, "fri" is taken as the
# coming Friday, and a subject that does not exist is offered as a new subject (Enter is
# Yes). Then an existing project is opened and left with Cancel, which changes nothing.
#   typed_dates.sh <vellumark binary> [picture.png]
# geometry_of prints four numbers that "set --" takes apart on purpose.
# shellcheck disable=SC2046
set -eu
program=$1
picture=${2:-}

. "$(dirname "$0")/x_session.sh"

export LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8
start_xvfb 1366x768x24
start_openbox
make_store
start_program_on_stick

# "Add Project" is the menu bar's first button.
set -- $(settled_place_of "Vellumark Menu Bar")
xdotool mousemove $(($1 + 30)) $(($2 + 10)) click 1
wait_for 10 'geometry_of "Project" >/dev/null' || fail "Add Project opened no dialog"
dialog=$(window_id "Project")
set -- $(geometry_of "Project")
dx=$1 dy=$2
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true

# The boxes in pixels: name at 1140,60 twips, subject 4140,60, due date 1140,390; Done at
# 4500,2520 and Cancel at 2940,2520. A new project's dialog has its quick-entry line under
# the name: everything from the due date down stands 285 twips (19 pixels) lower.
below=19
type_into() {
    xdotool mousemove $((dx + $1)) $((dy + $2)) click 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$3"
}
click_done() { xdotool mousemove $((dx + 340)) $((dy + 180 + below)) click 1; }
# done_enabled: Done's caption is drawn in the text colour, not the grey of a disabled
# button (the dialog checks its fields on a timer, slower under the sanitizers).
done_enabled() {
    [ "$(import -window root -crop "30x9+$((dx + 330))+$((dy + 174 + below))" -colorspace gray \
        -format '%[fx:minima < 0.4]' info: 2>/dev/null)" = 1 ]
}
click_cancel() { xdotool mousemove $((dx + 240)) $((dy + 180 + below)) click 1; }

type_into 100 10 "Lab write-up"
type_into 300 12 "Chemistry"
type_into 100 $((35 + below)) "31/02"
xdotool key Tab
sleep 0.5
if [ -n "$picture" ]; then
    import -window "$dialog" -frame -define png:exclude-chunks=date,time "$picture" 2>/dev/null ||
        import -window "$dialog" "$picture"
    echo "saved $picture"
fi
click_done
sleep 1
grep -q "Lab write-up" "$store/Projects.txt" && fail "Done saved 31 February"
wait_for 5 'geometry_of "Project" >/dev/null' || fail "Done closed the dialog on 31 February"

type_into 100 $((35 + below)) "fri"
xdotool key Tab
wait_for 10 done_enabled || fail "Done stayed grey after \"fri\""
click_done
wait_for 10 'geometry_of "New Subject" >/dev/null' || fail "no offer to add the subject"
xdotool key Return
wait_for 10 '! geometry_of "Project" >/dev/null' || fail "the dialog stayed open"
wait_for 5 'grep -q Chemistry "$store/Projects.txt"' || fail "the project was not saved"
grep -q '^"Chemistry",' "$store/Subjects.txt" || fail "the subject was not added"
line=$(grep '"Lab write-up"' "$store/Projects.txt")
echo "saved: $line"
due=$(echo "$line" | awk -F, '{print $4}')
weighting=$(echo "$line" | awk -F, '{print $6}')
[ $(((due + 6) % 7)) -eq 5 ] || fail "day $due is not a Friday"
[ "$due" -gt "$today" ] && [ "$due" -le $((today + 7)) ] || fail "day $due is not the coming Friday"
[ "$weighting" = "-1" ] || fail "a new project's weighting is $weighting, not ? (-1)"

# An existing project: Cancel stands beside Done and leaves it as it was.
cp "$store/Projects.txt" "$work/projects-before"
set -- $(settled_place_of "Vellumark List")
for _ in 1 2 3; do
    xdotool mousemove $(($1 + 60)) $(($2 + 10)) click 1
    wait_for 5 'geometry_of "Project" >/dev/null' && break
done
geometry_of "Project" >/dev/null || fail "a click on a bar opened no dialog"
dialog=$(window_id "Project")
set -- $(geometry_of "Project")
dx=$1 dy=$2
below=0 # an existing project's dialog has no quick-entry line
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
type_into 100 10 "Changed"
click_cancel
wait_for 5 '! geometry_of "Project" >/dev/null' || fail "Cancel did not close the dialog"
sleep 0.5
cmp "$work/projects-before" "$store/Projects.txt" || fail "Cancel changed Projects.txt"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "PASS"
