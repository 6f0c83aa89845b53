#!/bin/sh
# Runs the real program under Xvfb with openbox and a panel, and checks from the X server's
# side that Add Project reaches the student from outside the program, with the keyboard
# focus in the project dialog although another program had it:
# - "vellumark --add-project" while the program runs hands over and the running copy opens
#   the dialog, and a first start with it opens the dialog at once;
# - the global shortcut (Super+Shift+A, pressed through XTEST) opens it;
# - a shortcut that another X client holds is reported, and another one chosen on the
#   options' Keyboard page is taken;
# - a whole line typed in the name box fills the subject, due date and weighting on Use.
#   add_project.sh <vellumark binary> <strut_panel binary> <key_holder binary>
set -eu
program=$1
strut_panel=$2
key_holder=$3

. "$(dirname "$0")/x_session.sh"
start_xvfb 1280x800x24
start_openbox
"$strut_panel" bottom 30 >"$work/panel.log" 2>&1 &
panel_pid=$!
make_store
export VELLUMARK_DRIVES="E=$work/stick:removable"
# Never checks for updates, so the start asks nothing.
printf '"http://127.0.0.1/",0,1,0,30\r\n' >"$store/Update.ini"

active_name() {
    xdotool getactivewindow getwindowname 2>/dev/null
}

# focus_elsewhere: another program's window takes the focus, as if the student had just
# clicked it, so that the program's dialog must get past focus-stealing prevention.
focus_elsewhere() {
    [ -n "${other_pid:-}" ] && kill "$other_pid" 2>/dev/null || true
    xmessage -name Elsewhere -title Elsewhere "another program" >"$work/xmessage.log" 2>&1 &
    other_pid=$!
    more_pids="$more_pids $other_pid"
    other=$(mapped_id Elsewhere)
    xdotool windowactivate --sync "$other" 2>/dev/null || true
    set -- $(geometry_of_id "$other")
    xdotool mousemove $(($1 + 5)) $(($2 + 5)) click 1
    wait_for 5 '[ "$(active_name)" = Elsewhere ]' || fail "the other window did not take the focus"
}

# dialog_focused <what opened it>: the project dialog is mapped and has the focus.
dialog_focused() {
    wait_for 10 '[ -n "$(window_id Project)" ]' || fail "$1 did not open the project dialog"
    wait_for 5 '[ "$(active_name)" = Project ]' ||
        fail "$1 opened the project dialog without the focus (the focus is on \"$(active_name)\")"
}

# close_dialog: Escape cancels the dialog, which must have the focus to take it.
close_dialog() {
    xdotool key Escape
    wait_for 5 '[ -z "$(window_id Project)" ]' || fail "Escape did not close the project dialog"
}

# A first start with --add-project opens the dialog at once.
start_program_on_stick --add-project
dialog_focused "a first start with --add-project"
close_dialog

# A later start hands over and ends; the running copy opens the dialog in front.
focus_elsewhere
# The launcher's click time in the startup id is older than the click on the other window.
DESKTOP_STARTUP_ID="test-launcher-1_TIME1000" timeout 60 "$program" dir:E --add-project \
    >"$work/second.log" 2>&1 || fail "the start with --add-project did not end by itself"
dialog_focused "--add-project handed to the running copy"
# Typed straight into the name box: the keyboard goes to the dialog.
xdotool type --delay 20 "Poster"
xdotool key Tab
xdotool type --delay 20 "Red"
xdotool key Tab
xdotool type --delay 20 "+3"
# Done is enabled by the dialog's next check of its boxes.
sleep 0.5
xdotool key Return
wait_for 10 'grep -q "\"Poster\"" "$store/Projects.txt"' ||
    fail "the project typed in the dialog opened by --add-project was not saved"
kill -0 "$app_pid" || fail "the running copy ended"

# The global shortcut, pressed through XTEST while another program has the focus.
focus_elsewhere
xdotool key super+shift+a
dialog_focused "the shortcut Super+Shift+A"
close_dialog

# Another client holds Super+Shift+A before the program starts: the program says so and
# the key stays the other client's.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
"$key_holder" a >"$work/holder.log" 2>&1 &
holder_pid=$!
more_pids="$more_pids $holder_pid"
wait_for 5 'grep -q ready "$work/holder.log"' || fail "the other client did not grab the key"
start_program_on_stick
wait_for 10 'grep -qF "Super+Shift+A is taken by another program. Choose another shortcut." \
    "$work/app.log"' || fail "the program did not say that the shortcut is taken"
xdotool key super+shift+a
sleep 1
[ -z "$(window_id Project)" ] || fail "the program took a shortcut that another client holds"

# The Keyboard page of the options says it too; another shortcut chosen there is taken.
open_menu_entry 1215 # Options...
wait_for 5 '[ -n "$(window_id Options)" ]' || fail "the options did not open"
set -- $(settled_place_of Options)
options_x=$1
options_y=$2
xdotool mousemove $((options_x + 1605 / 30)) $((options_y + (60 + 3 * 1020 + 500) / 15)) click 1
sleep 0.5
[ -n "${screenshots:-}" ] && import -window root "$screenshots/keyboard_page_taken.png"
# The shortcut box, then the new combination and OK.
xdotool mousemove $((options_x + (1680 + 240 + 1350) / 15)) $((options_y + (60 + 480 + 150) / 15)) click 1
xdotool key ctrl+alt+p
sleep 0.5
[ -n "${screenshots:-}" ] && import -window root "$screenshots/keyboard_page_chosen.png"
xdotool mousemove $((options_x + (3660 + 600) / 15)) $((options_y + (7620 + 180) / 15)) click 1
wait_for 5 '[ -z "$(window_id Options)" ]' || fail "OK did not close the options"
grep -qx 'AddProject=Ctrl+Alt+P.' "$store/Keyboard Settings.txt" ||
    fail "the chosen shortcut was not kept: $(cat "$store/Keyboard Settings.txt" 2>&1)"
focus_elsewhere
xdotool key ctrl+alt+p
dialog_focused "the shortcut Ctrl+Alt+P chosen in the options"
# Quick entry: the whole line in the name box, then Use (Alt+U) and Done (Enter).
xdotool type --delay 20 "Chapter 9 green +3 20%"
sleep 0.5
[ -n "${screenshots:-}" ] && import -window root "$screenshots/quick_entry.png"
xdotool key alt+u
sleep 0.5
[ -n "${screenshots:-}" ] && import -window root "$screenshots/quick_entry_used.png"
xdotool key Return
wait_for 10 'grep -q "\"Chapter 9\",\"Green\",[0-9]*,0,20," "$store/Projects.txt"' ||
    fail "quick entry did not fill the project: $(grep Chapter "$store/Projects.txt")"
echo "add_project: ok"
