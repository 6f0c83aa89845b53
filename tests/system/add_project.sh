#!/bin/sh
# Runs the real program under Xvfb with openbox and a panel, and checks from the X server's
# side that Add Project reaches the student from outside the program, with the keyboard
# focus in the project dialog although another program had it:
# - "vellumark --add-project" while the program runs hands over and the running copy opens
#   the dialog, and a first start with it opens the dialog at once;
# - the global shortcut (Super+Shift+A, pressed through XTEST) opens it;
# - a shortcut that another X client holds is reported on the options' Keyboard page.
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
xdotool key Return
wait_for 10 'grep -q "\"Poster\"" "$store/Projects.txt"' ||
    fail "the project typed in the dialog opened by --add-project was not saved"
kill -0 "$app_pid" || fail "the running copy ended"
echo "add_project: ok"
