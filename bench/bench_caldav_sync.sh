#!/bin/sh
# The first synchronisation of a store of many projects with an empty task list on a local
# Radicale (127.0.0.1, started and stopped here), and the next one with nothing changed:
# the time from the password typed to the result written, and the requests each sent.
#   bench_caldav_sync.sh <vellumark binary> [projects, 1000]
set -u
program=$1
count=${2:-1000}
x_session_dir="$(cd "$(dirname "$0")/../tests/system" && pwd)"
. "$x_session_dir/x_session.sh"
command -v radicale >/dev/null || { echo "radicale is not installed"; exit 77; }

start_xvfb 1280x800x24
start_openbox
make_store
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
password=bench-pass
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
server="http://127.0.0.1:$port/"
printf 'ada:%s\n' "$password" >"$work/users"
printf '[server]\nhosts = 127.0.0.1:%s\n[auth]\ntype = htpasswd\nhtpasswd_filename = %s/users\nhtpasswd_encryption = plain\n[storage]\nfilesystem_folder = %s/collections\n[rights]\ntype = owner_only\n[logging]\nlevel = info\n' \
    "$port" "$work" "$work" >"$work/radicale.conf"
radicale -C "$work/radicale.conf" >"$work/radicale.log" 2>&1 &
more_pids="$more_pids $!"
wait_for 20 'curl -s -o /dev/null "$server"' || fail "radicale did not start"
curl -s -o /dev/null -u "ada:$password" -X MKCALENDAR "${server}ada/tasks/" || fail "no list"

{
    printf ' %d \r\n' $((count + 1))
    i=1
    while [ "$i" -le "$count" ]; do
        printf '%d,"Project %d","Red",%d,0,-1,"Notes of project %d"\r\n' "$i" "$i" $((today + i % 300)) "$i"
        i=$((i + 1))
    done
} >"$store/Projects.txt"
printf 'Address=%s\r\nUser=ada\r\nList=%sada/tasks/\r\n' "$server" "$server" >"$store/Calendar Server.txt"
printf '"http://127.0.0.1:1/none",0,%d,0,30\r\n' "$today" >"$store/Update.ini"

start_program_on_stick
wait_for 30 'dialog=$(window_id "Calendar Server") && [ -n "$dialog" ]' || fail "no password question"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
: >"$work/radicale.log"
xdotool type --delay 10 "$password"
start=$(date +%s.%N)
xdotool key Return
wait_for 1200 'grep -q "^Result=" "$store/Calendar Server.txt"' || fail "the first sync did not end"
end=$(date +%s.%N)
grep -q "^Result=OK" "$store/Calendar Server.txt" || fail "the first sync failed: $(grep Result "$store/Calendar Server.txt")"
echo "first sync of $count projects: $(awk "BEGIN { print $end - $start }") s, $(grep -c "request for" "$work/radicale.log") requests"

: >"$work/radicale.log"
sed -i '/^Result=/d' "$store/Calendar Server.txt"
start=$(date +%s.%N)
VELLUMARK_DRIVES="E=$work/stick:removable" "$program" dir:E --sync-server >/dev/null 2>&1
wait_for 120 'grep -q "^Result=" "$store/Calendar Server.txt"' || fail "the second sync did not end"
end=$(date +%s.%N)
echo "unchanged sync: $(awk "BEGIN { print $end - $start }") s, $(grep -c "request for" "$work/radicale.log") requests"
