#!/bin/sh
# The real program keeps its projects in step with a task list on a real CalDAV server:
# Radicale on 127.0.0.1 with a user file, started and stopped here; a second client
# (python3-caldav, caldav_phone.py) plays the student's phone. The first synchronisation
# takes the phone's task as a project in a new subject and puts the store's projects on the
# list; the phone's edit, completion and deletion reach the running program; an unchanged
# synchronisation costs one request; a project added to the store while the program was
# closed reaches the phone; a project changed on both sides keeps the server's change and
# the other version in "Replaced"; a stopped server and a wrong password are each reported
# once and change nothing. The password is asked once in a session without a keyring, and
# comes from gnome-keyring on a private session bus otherwise; it is never written to a file.
#   caldav_sync.sh <vellumark binary>
set -u
program=$1

. "$(dirname "$0")/x_session.sh"
command -v radicale >/dev/null || { echo "radicale is not installed"; exit 77; }
/usr/bin/python3 -c 'import caldav' 2>/dev/null || { echo "python3-caldav is not installed"; exit 77; }
phone_script="$(dirname "$0")/caldav_phone.py"
password=secret-pass-4711

start_xvfb 1280x800x24
start_openbox
make_store
export VELLUMARK_REPORT_SHOWN=1 # the information window's texts on the standard error
# First without any keyring: a bus that cannot be reached (unset, D-Bus would start one for
# the X display).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
server="http://127.0.0.1:$port/"
printf 'ada:%s\n' "$password" >"$work/users"
cat >"$work/radicale.conf" <<CONF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $work/users
htpasswd_encryption = plain
[storage]
filesystem_folder = $work/collections
[rights]
type = owner_only
[logging]
level = info
mask_passwords = True
CONF
radicale_pid=""
start_radicale() {
    radicale -C "$work/radicale.conf" >>"$work/radicale.log" 2>&1 &
    radicale_pid=$!
    more_pids="$more_pids $radicale_pid"
    wait_for 20 'curl -s -o /dev/null "$server"' || fail "radicale did not start"
}
stop_radicale() {
    kill "$radicale_pid"
    wait "$radicale_pid" 2>/dev/null
}
start_radicale

phone() { /usr/bin/python3 "$phone_script" "$server" ada "$password" /ada/tasks/ "$@"; }
phone_list() { phone list >"$work/phone.txt" && cat "$work/phone.txt"; }
day() { date -d "+$1 days" +%Y%m%d; }
phone make || fail "the phone could not make its task list"
phone add phone-1 "Phone essay" "$(day 10)" History || fail "the phone could not add a task"

printf 'Address=%s\r\nUser=ada\r\nList=%sada/tasks/\r\n' "$server" "$server" \
    >"$store/Calendar Server.txt"
# No question about online updates at the second start.
printf '"http://127.0.0.1:1/none",0,%d,0,30\r\n' "$today" >"$store/Update.ini"

# The password, typed into the program's question (there is no keyring in this session).
answer_password() {
    wait_for 30 'dialog=$(window_id "Calendar Server") && [ -n "$dialog" ]' ||
        fail "the program did not ask for the password"
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
    xdotool type --delay 30 "$password"
    xdotool key Return
}
stop_program() {
    kill "$app_pid"
    wait_for 30 '! kill -0 "$app_pid" 2>/dev/null' || fail "the program did not end"
    app_pid=""
}
hand_over_sync() {
    VELLUMARK_DRIVES="E=$work/stick:removable" "$program" dir:E --sync-server >"$work/cmd.log" 2>&1 ||
        fail "--sync-server ended with $?"
}
uid_of() { phone_list | grep "|$1|" | cut -d'|' -f1; }
phone_has() { phone_list | grep -q "$1"; }

start_program_on_stick
answer_password
wait_for 30 'grep -q "\"Phone essay\",\"History\"" "$store/Projects.txt"' ||
    fail "the phone's task did not become a project"
grep -q '^"History",' "$store/Subjects.txt" || fail "the task's category did not become a subject"
wait_for 30 '[ "$(phone_list | wc -l)" -eq 4 ]' || fail "the store's projects did not reach the phone"
for title in Essay "Lab report" Reading; do
    phone_has "|$title|" || fail "$title is not on the phone"
done
grep -rqs "$password" "$work/stick" "$work/home-data" "$work/home-config" &&
    fail "the password was written to a file"
echo "ok: the first synchronisation took the phone's task and gave the store's projects"

# The phone edits, completes and deletes while the program runs.
phone summary phone-1 "Phone essay final" || fail "the phone could not rename"
phone complete "$(uid_of "Lab report")" || fail "the phone could not complete"
phone delete "$(uid_of Reading)" || fail "the phone could not delete"
hand_over_sync
wait_for 30 'grep -q "\"Phone essay final\"" "$store/Projects.txt"' ||
    fail "the phone's new title did not arrive"
wait_for 30 '! grep -q "\"Reading\"" "$store/Projects.txt"' || fail "the phone's deletion did not arrive"
grep -q '"Lab report"' "$store/Projects.txt" && fail "the completed task is still open here"
grep -q '"Lab report"' "$store/Completed.txt" || fail "the completed task is not in the history"
[ -z "$(window_id "Calendar Server")" ] || fail "the password was asked again in the same session"
echo "ok: the phone's edit, completion and deletion reached the running program"

# A synchronisation with nothing changed costs one request.
: >"$work/radicale.log"
hand_over_sync
wait_for 20 'grep -q "response status" "$work/radicale.log"' || fail "the sync sent nothing"
sleep 1 # a second request would be in the log by now
[ "$(grep -c "request for" "$work/radicale.log")" -eq 1 ] ||
    fail "an unchanged sync sent $(grep -c "request for" "$work/radicale.log") requests"
echo "ok: an unchanged sync cost one request"

# The server stops: the synchronisation fails, is told once, and changes nothing.
stop_radicale
cp "$store/Projects.txt" "$work/projects-before"
hand_over_sync
wait_for 30 'grep -q "could not be synchronised with the calendar server: the server could not be reached" "$work/app.log"' ||
    fail "the stopped server was not reported"
hand_over_sync
sleep 2 # a second report would be in the log by now
[ "$(grep -c "could not be synchronised" "$work/app.log")" -eq 1 ] || fail "the failure was told more than once"
cmp -s "$store/Projects.txt" "$work/projects-before" || fail "a failed sync changed the projects"
start_radicale
echo "ok: a stopped server was reported once and changed nothing"

# With the program closed, the store gains a project and renames another; the phone moves
# that one's due date. The next start merges: the server's change wins, the other version
# is kept in Replaced, and the new project reaches the phone.
stop_program
sed -i 's/"Essay","Red"/"Essay (laptop)","Red"/' "$store/Projects.txt"
printf '9,"Added here","Green",%d,0,-1,""\r\n' $((today + 12)) >>"$store/Projects.txt"
sed -i '1s/.*/ 10 \r/' "$store/Projects.txt"
phone due "$(uid_of Essay)" "$(day 33)" || fail "the phone could not move the due date"
start_program_on_stick
answer_password
wait_for 30 'phone_has "|Added here|"' || fail "the project added here did not reach the phone"
wait_for 30 'ls "$store/Replaced" 2>/dev/null | grep -q "Project"' ||
    fail "the losing version of the conflict was not kept in Replaced"
grep -q "changed both here and on the calendar server" "$work/app.log" || fail "the conflict was not told"
phone_list | grep "|Phone essay final|" | grep -q "|teal$" || fail "the phone's own property did not survive"
echo "ok: an addition here reached the phone; a conflict kept the server's change and the other version"
stop_program

# Now with a keyring: gnome-keyring on a private session bus, unlocked with a test password.
dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus.address" 2>"$work/bus.log" &
more_pids="$more_pids $!"
wait_for 10 '[ -s "$work/bus.address" ]' || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
mkdir -p "$work/keyring-home"
echo keyring-test | HOME="$work/keyring-home" XDG_DATA_HOME="$work/keyring-home" \
    gnome-keyring-daemon --unlock --foreground --components=secrets >"$work/keyring.log" 2>&1 &
more_pids="$more_pids $!"
wait_for 10 'dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true' ||
    fail "gnome-keyring-daemon did not take the Secret Service"
keep_in_keyring() {
    printf '%s' "$1" | secret-tool store --label=test xdg:schema org.vellumark.Vellumark.CalendarServer \
        server "$server" user ada || fail "secret-tool could not store the password"
}

keep_in_keyring wrong-password
phone summary phone-1 "Phone essay, third version" || fail "the phone could not rename"
cp "$store/Projects.txt" "$work/projects-before"
start_program_on_stick
wait_for 30 'grep -q "could not be synchronised with the calendar server: the user name or password was refused" "$work/app.log"' ||
    fail "the wrong password was not reported"
cmp -s "$store/Projects.txt" "$work/projects-before" || fail "a refused sync changed the projects"
[ -z "$(window_id "Calendar Server")" ] || fail "the password was asked although the keyring had one"

keep_in_keyring "$password"
hand_over_sync
wait_for 30 'grep -q "\"Phone essay, third version\"" "$store/Projects.txt"' ||
    fail "the keyring's password did not sync"
[ "$(grep -c "password was refused" "$work/app.log")" -eq 1 ] || fail "the wrong password was told more than once"
echo "ok: the keyring's wrong password was told once and changed nothing; the right one syncs"
