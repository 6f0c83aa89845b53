#!/bin/sh
# The real program refreshes a calendar feed served over https by lighttpd on 127.0.0.1 (a
# certificate made here and trusted for this test only) through tinyproxy: the first refresh
# takes the feed, a second of the unchanged feed downloads nothing (the server logs 304), an
# edited feed updates what the student left alone and keeps what they changed, and an event
# gone from the feed stays as a project and is reported. Then, with the program running under
# Xvfb, a later "--refresh-feeds" hands over to it, and the running copy takes the feed.
#   feed_refresh.sh <vellumark binary>
set -u
program=$1

. "$(dirname "$0")/x_session.sh"
command -v lighttpd >/dev/null || { echo "lighttpd is not installed"; exit 77; }
command -v tinyproxy >/dev/null || { echo "tinyproxy is not installed"; exit 77; }

export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
# The certificate made below is trusted by the program's feed fetch, for this test only.
export SSL_CERT_FILE="$work/cert.pem" VELLUMARK_DRIVES="E=$work/stick:removable"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/www"
chmod 700 "$XDG_RUNTIME_DIR"
store="$work/stick/Harrowmere/Vellumark"
mkdir -p "$store"

# Ports that were free a moment ago; the servers end at once if another took one first.
free_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port=$(free_port)
proxy_port=$(free_port)

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" \
    -days 2 -subj /CN=127.0.0.1 -addext "subjectAltName=IP:127.0.0.1" >/dev/null 2>&1 ||
    fail "no test certificate"

cat >"$work/lighttpd.conf" <<CONF
server.modules = ("mod_openssl", "mod_accesslog")
server.document-root = "$work/www"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$work/error.log"
accesslog.filename = "$work/access.log"
accesslog.format = "%r %s %b"
ssl.engine = "enable"
ssl.pemfile = "$work/cert.pem"
ssl.privkey = "$work/key.pem"
mimetype.assign = (".ics" => "text/calendar")
CONF
cat >"$work/tinyproxy.conf" <<CONF
Port $proxy_port
Listen 127.0.0.1
Allow 127.0.0.1
ConnectPort $port
LogFile "$work/proxy.log"
LogLevel Info
CONF
lighttpd -D -f "$work/lighttpd.conf" &
more_pids="$more_pids $!"
tinyproxy -d -c "$work/tinyproxy.conf" >/dev/null 2>&1 &
more_pids="$more_pids $!"
printf '"127.0.0.1",%s,#TRUE#,#FALSE#\r\n' "$proxy_port" >"$store/proxy.ini"

day() { date -d "+$1 days" +%Y%m%d; }
todo() {
    printf 'BEGIN:VTODO\r\nUID:%s\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:%s\r\nDUE;VALUE=DATE:%s\r\nEND:VTODO\r\n' "$1" "$2" "$3"
}
feed() {
    { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Feed//EN\r\n'; "$@"; printf 'END:VCALENDAR\r\n'; } \
        >"$work/www/new.ics"
    mv "$work/www/new.ics" "$work/www/feed.ics"
}
first_feed() {
    todo essay-1 "Essay 1" "$(day 10)"
    todo essay-2 "Essay 2" "$(day 12)"
    todo essay-3 "Essay 3" "$(day 14)"
}
edited_feed() {
    todo essay-1 "Essay 1 final" "$(day 11)"
    todo essay-2 "Essay 2 final" "$(day 12)"
}
feed first_feed

# Both servers answer before the program is started.
tries=0
until curl -s -o /dev/null --cacert "$work/cert.pem" "https://127.0.0.1:$port/none" &&
    grep -q "Accepting connections" "$work/proxy.log" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "lighttpd or tinyproxy did not start"
    sleep 0.1
done
: >"$work/access.log"

run() {
    timeout 60 "$program" "$@" dir:E >"$work/cmd.log" 2>"$work/cmd-err.log"
}
# The status of the n-th request for the feed, once lighttpd has written it (it writes its
# log at least once a second).
feed_status() {
    tries=0
    until [ "$(grep -c "feed.ics" "$work/access.log")" -ge "$1" ]; do
        tries=$((tries + 1))
        [ "$tries" -gt 100 ] && break
        sleep 0.1
    done
    grep "feed.ics" "$work/access.log" | sed -n "$1p" | awk '{print $(NF-1)}'
}
address="https://127.0.0.1:$port/feed.ics"

run --add-feed "$address" --subject History || fail "--add-feed ended with $?"
[ "$(feed_status 1)" = 200 ] || fail "the first refresh was not served"
for title in "Essay 1" "Essay 2" "Essay 3"; do
    grep -q "\"$title\",\"History\"" "$store/Projects.txt" || fail "$title was not imported"
done
grep -q "CONNECT 127.0.0.1:$port" "$work/proxy.log" || fail "the feed was not fetched through the proxy"
echo "ok: the first refresh imported the feed through the proxy"

cp "$store/Projects.txt" "$work/projects-before"
run --refresh-feeds || fail "--refresh-feeds ended with $?"
[ "$(feed_status 2)" = 304 ] || fail "an unchanged feed was downloaded again"
cmp -s "$store/Projects.txt" "$work/projects-before" || fail "an unchanged feed changed the projects"
echo "ok: the unchanged feed cost one 304 answer"

# The student renames the second essay; the feed then renames both and drops the third.
sed -i 's/"Essay 2","History"/"My essay","History"/' "$store/Projects.txt"
sleep 1 # a new modification time, whatever the file system's resolution
feed edited_feed
run --refresh-feeds || fail "--refresh-feeds of the edited feed ended with $?"
[ "$(feed_status 3)" = 200 ] || fail "the edited feed was not downloaded"
grep -q '"Essay 1 final","History"' "$store/Projects.txt" || fail "the untouched title was not updated"
grep -q '"My essay","History"' "$store/Projects.txt" || fail "the student's own title was replaced"
grep -q '"Essay 2 final"' "$store/Projects.txt" && fail "the student's own title was replaced"
grep '"Essay 3","History"' "$store/Projects.txt" | grep -q "No longer in the school calendar" ||
    fail "the removed event's project was not kept and marked"
grep -q "No longer in the feed: Essay 3" "$work/cmd.log" || fail "the removed event was not reported"
echo "ok: the edited feed updated, kept the student's change and reported the removed event"

run --feeds || fail "--feeds ended with $?"
grep -q "^$address	History	.*	OK$" "$work/cmd.log" || fail "--feeds does not list the feed as refreshed"
echo "ok: --feeds lists the feed"

# The program runs on the store: a later --refresh-feeds hands over to it.
: >"$store/Completed.txt"
start_xvfb 1366x768x24
start_program_on_stick
third_feed() {
    edited_feed
    todo essay-4 "Essay 4" "$(day 20)"
}
feed third_feed
run --refresh-feeds || fail "the handed-over --refresh-feeds ended with $?"
grep -q "Handed to the running Vellumark." "$work/cmd.log" || fail "--refresh-feeds did not hand over"
wait_for 30 'grep -q "\"Essay 4\",\"History\"" "$store/Projects.txt"' ||
    fail "the running program did not take the feed"
echo "ok: a --refresh-feeds handed over to the running program refreshed its feed"
