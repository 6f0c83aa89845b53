#!/bin/sh
# The real program against a real notification service: a private session bus
# (dbus-daemon --session) with dbusmock's notification_daemon template, which logs every
# call. Two projects due tomorrow whose reminder time has just passed are notified, each
# once, with the actions and hints; "Mark Complete" clicked on a notification stores that
# project as Complete; a restart notifies nothing again; without a bus the information
# window shows the reminder instead; after three days asleep (the clock moved on with
# faketime) the missed reminders come as one summary.
#   reminders.sh <vellumark binary>
set -eu
program=$1

. "$(dirname "$0")/x_session.sh"
start_xvfb 1280x800x24
make_store
export VELLUMARK_REPORT_SHOWN=1 # the information window's reminders on the standard error

# The reminders a day ahead come a minute before now: passed, yet on time, and after the
# start of the day (a first start shows only today's).
case $(date +%H%M) in 0000 | 0001) sleep 120 ;; esac
printf 'OnTheDay=1\r\nOneDayBefore=1\r\nThreeDaysBefore=0\r\nOneWeekBefore=0\r\nTime=%s\r\n' \
    "$(date -d '1 minute ago' +%H:%M)" >"$store/Reminder Settings.txt"
printf ' 4 \r\n1,"Essay & <b>notes</b>","Red",%d,0,35,""\r\n2,"Lab report","Green",%d,0,-1,""\r\n3,"Quiz","Blue",%d,0,-1,""\r\n' \
    $((today + 1)) $((today + 20)) $((today + 1)) >"$store/Projects.txt"

dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus.address" \
    2>"$work/bus.log" &
more_pids="$more_pids $!"
wait_for 10 '[ -s "$work/bus.address" ]' || fail "dbus-daemon (package dbus) did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS

# Debian's python3-dbusmock belongs to the system's Python.
/usr/bin/python3 -m dbusmock --template notification_daemon -l "$work/calls.txt" \
    -p '{"capabilities": "body body-markup actions"}' >"$work/dbusmock.log" 2>&1 &
more_pids="$more_pids $!"
service_owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.freedesktop.Notifications 2>/dev/null |
        grep -q true
}
wait_for 15 service_owned || fail "python3-dbusmock's notification_daemon did not start"

notify_count() {
    grep -c ' Notify ' "$work/calls.txt" 2>/dev/null || true
}
stop_program() {
    kill "$app_pid"
    wait "$app_pid" || true
    app_pid=""
}

# The first start notifies the two projects due tomorrow, each on its own, and no other.
start_program_on_stick
wait_for 15 '[ "$(notify_count)" -ge 2 ]' ||
    fail "no two Notify calls: $(cat "$work/calls.txt" 2>/dev/null)"
# A call's body spans lines: from its Notify line up to the next call.
call=$(awk '/^[0-9.]+ / { keep = / Notify .*Essay/ } keep' "$work/calls.txt")
[ -n "$call" ] || fail "the essay was not notified"
for part in '"Vellumark" 0 "org.vellumark.Vellumark" "Essay & <b>notes</b> is due tomorrow"' \
    '"Red' \
    '["default", "Open", "open", "Open", "complete", "Mark Complete", "tomorrow", "Tomorrow"]' \
    '"desktop-entry": "org.vellumark.Vellumark"' '"urgency": 1'; do
    case $call in *"$part"*) ;; *) fail "the Notify call lacks $part: $call" ;; esac
done
grep -q 'Lab report' "$work/calls.txt" && fail "the project due in 20 days was notified"
[ -s "$store/Reminders Shown.txt" ] || fail "nothing was recorded as shown"

# The student clicks "Mark Complete" on the essay's notification. The server numbers its
# notifications from 1 in the order of the calls; the project is stored with class 3.
essay_id=$(grep ' Notify ' "$work/calls.txt" | grep -n Essay | cut -d: -f1)
gdbus call --session --dest org.freedesktop.Notifications \
    --object-path /org/freedesktop/Notifications --method org.freedesktop.DBus.Mock.EmitSignal \
    org.freedesktop.Notifications ActionInvoked us "[<uint32 $essay_id>, <'complete'>]" \
    >/dev/null || fail "dbusmock did not emit ActionInvoked"
wait_for 10 'grep -q "^1,\"Essay & <b>notes</b>\",\"Red\",[0-9]*,3," "$store/Projects.txt"' ||
    fail "the essay is not Complete: $(cat "$store/Projects.txt")"
grep -q '^3,"Quiz","Blue",[0-9]*,0,' "$store/Projects.txt" || fail "the quiz changed too"
stop_program

# A restart on the same store notifies nothing again, not even the quiz, still due.
rm "$store/Reminders Checked.txt"
start_program_on_stick
wait_for 10 '[ -s "$store/Reminders Checked.txt" ]' || fail "the restart did not check"
[ "$(notify_count)" = 2 ] || fail "the restart notified again: $(cat "$work/calls.txt")"
stop_program

# Without a session bus the reminder goes to the information window (the shown record is
# taken away, as on a second computer that has not synchronised yet).
rm "$store/Reminders Shown.txt" "$store/Reminders Checked.txt"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
start_program_on_stick
wait_for 10 'grep -q "^information Quiz is due tomorrow" "$work/app.log"' ||
    fail "the information window did not show the reminder"
grep -q "^information Essay" "$work/app.log" && fail "the completed essay reminded"
[ "$(notify_count)" = 2 ] || fail "a notification went past the missing bus"
stop_program

# Three days asleep: the program starts at noon three days on (libfaketime's clock), the
# bus is back, reminders come at 11:00. The quiz's day and the day after it passed unseen,
# and two projects became due tomorrow an hour ago: one summary says so, never a
# notification each.
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
printf 'OnTheDay=1\r\nOneDayBefore=1\r\nThreeDaysBefore=0\r\nOneWeekBefore=0\r\nTime=11:00\r\n' \
    >"$store/Reminder Settings.txt"
printf ' 6 \r\n1,"Essay & <b>notes</b>","Red",%d,3,35,""\r\n3,"Quiz","Blue",%d,0,-1,""\r\n4,"Poster","Green",%d,0,-1,""\r\n5,"Talk","Blue",%d,0,-1,""\r\n' \
    $((today + 1)) $((today + 1)) $((today + 4)) $((today + 4)) >"$store/Projects.txt"
# libfaketime is preloaded ahead of the sanitizer's runtime in a sanitizer build, which the
# runtime otherwise refuses.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" VELLUMARK_DRIVES="E=$work/stick:removable" \
    faketime -f "@$(date -d '+3 days' +%F) 12:00:00" "$program" dir:E >"$work/asleep.log" 2>&1 &
app_pid=$!
wait_for 15 '[ "$(notify_count)" -ge 3 ]' ||
    fail "nothing was notified after the weekend: $(cat "$work/asleep.log")"
# A flood would follow the first call at once.
wait_for 3 '[ "$(notify_count)" -gt 3 ]' &&
    fail "the missed reminders came one by one: $(cat "$work/calls.txt")"
call=$(awk '/^[0-9.]+ / { keep = / Notify / } keep' "$work/calls.txt" | tail -n 20)
for part in '"3 assignments need attention"' 'Poster' 'Talk' 'Quiz'; do
    case $call in *"$part"*) ;; *) fail "the summary lacks $part: $call" ;; esac
done
stop_program
