#!/bin/sh
# Prints the list and the calendar from the real program through a real CUPS queue: starts
# its own cupsd on a temporary configuration that listens on a unix socket in the test's
# folder only, adds a cups-pdf printer, opens " Print..." in the menu under Xvfb, presses
# Print and checks that PDFs with the expected numbers of pages arrive. cupsd stops when the
# test ends.
#   print_cups.sh <vellumark binary>
set -eu
program=$1

. "$(dirname "$0")/x_session.sh"

cupsd_pid=""
print_files=""
stop_cups() {
    [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null || true
    # cups-pdf writes the jobs of users unknown to the system into its shared folder.
    # shellcheck disable=SC2086
    [ -n "$print_files" ] && rm -f $print_files
    x_test_cleanup
}
trap stop_cups EXIT

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
anonymous=/var/spool/cups-pdf/ANONYMOUS
command -v cupsd >/dev/null && [ -f "$ppd" ] || fail "cups and printer-driver-cups-pdf are needed"
# The cups-pdf backend may only be run by root (its mode is 0700): under another user cupsd
# refuses the queue, and the test is skipped.
if [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    echo "SKIP: the cups-pdf backend cannot be run by $(id -un)"
    exit 77
fi

cups="$work/cups"
# The filters run as cupsd's unprivileged user, which must reach the queue's files.
chmod 0755 "$work"
mkdir -p "$cups/etc" "$cups/spool" "$cups/cache" "$cups/state" "$cups/log" "$cups/tmp"
chmod 0777 "$cups/tmp"
cat >"$cups/etc/cupsd.conf" <<CONF
Listen $cups/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$cups/etc/cups-files.conf" <<CONF
ServerRoot $cups/etc
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
SystemGroup $(id -gn)
CONF
# Job numbers of this run's own, this script's process id and one digit: cups-pdf names
# each PDF after the job's title and number in the folder that every scheduler shares, so
# two runs at once (the two test trees run their timed tests side by side) would both
# write job 1's file, or each take the other's.
printf 'NextJobId %d\n' $(($$ * 10)) >"$cups/cache/job.cache"
cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER="$cups/cups.sock"
wait_for 10 'lpstat -r >/dev/null 2>&1' || { cat "$cups/log/"* >&2; fail "cupsd did not start"; }
# A scheduler that has just started may still turn the request away on a busy machine.
wait_for 10 'lpadmin -p PDF -E -v cups-pdf:/ -P "$ppd" 2>"$work/lpadmin.log"' ||
    fail "the cups-pdf printer could not be added: $(cat "$work/lpadmin.log")"
# A user unknown to the system: cups-pdf then writes into its own shared folder, never
# into a real home folder.
export CUPS_USER="vellumark-print-test"

start_xvfb 1280x800x24
make_store
store="$work/stick/Harrowmere/Vellumark"
# 62 projects, 60 due in January 2030 and one each in February and April: the list with its
# header has 63 lines. On A4 a page holds 49 lines (13-point lines when printable to the
# edges) to 44 (12-point lines inside one-inch margins), so whatever margins the printer
# reports, the list takes two pages. The calendar, one month a page, takes three.
{
    echo " 63 "
    for i in $(seq 1 60); do
        printf '%d,"Assignment %d","Red",%d,0,10,""\r\n' "$i" "$i" $((47484 + i % 28))
    done
    printf '61,"Essay","Green",47528,0,10,""\r\n62,"Poem","Blue",47593,0,-2,""\r\n'
} >"$store/Projects.txt"
list_pages=2
calendar_pages=3

VELLUMARK_DRIVES="E=$work/stick:removable" "$program" dir:E >"$work/app.log" 2>&1 &
app_pid=$!
wait_for 30 'geometry_of "Vellumark Menu Bar" >/dev/null' || fail "the menu bar is not mapped"

# print_from_menu <tile x> <tile y>: opens " Print..." from the menu, picks the printout by
# its tile in the print options and presses Print; the CUPS queue is the first printer.
print_from_menu() {
    set -- "$1" "$2" $(settled_place_of "Vellumark Menu Bar")
    # The menu button stands at 3480 twips on the menu bar; " Print..." at 1515 twips in
    # the menu.
    # A click that the program, still busy with its start, loses is given again.
    for _ in 1 2 3; do
        xdotool mousemove $(($3 + 242)) $(($4 + 10)) click 1
        wait_for 3 'geometry_of Menu >/dev/null' && break
    done
    geometry_of Menu >/dev/null || fail "the menu did not open"
    set -- "$1" "$2" $(geometry_of Menu)
    xdotool mousemove $(($3 + 40)) $(($4 + 111)) click 1
    wait_for 5 'geometry_of "Print Options" >/dev/null' || fail "the print options did not open"
    set -- "$1" "$2" $(geometry_of "Print Options")
    xdotool mousemove $(($3 + $1)) $(($4 + $2)) click 1
    # Print stands at 3600,2340 twips.
    xdotool mousemove $(($3 + 285)) $(($4 + 168)) click 1
    wait_for 5 '! geometry_of "Print Options" >/dev/null' || fail "the print options stay open"
}

# check_job <title> <pages>: the PDF of the job arrives with that many pages.
check_job() {
    name="$(echo "$1" | tr ' ' '_')-job_$$?.pdf"
    wait_for 60 '[ -n "$(find "$anonymous" -name "$name" -newer "$work/before" 2>/dev/null)" ]' ||
        { sed 's/^/  cups: /' "$cups/log/error_log" >&2 || true; fail "no PDF of $1 arrived"; }
    file=$(find "$anonymous" -name "$name" -newer "$work/before" | head -n 1)
    print_files="$print_files $file"
    # The file is whole once its job is completed: the backend ends after writing it.
    job=${file##*-job_}
    job=${job%.pdf}
    wait_for 30 'lpstat -W completed -o PDF 2>/dev/null | grep -q "^PDF-$job "' ||
        fail "the job $job of $1 did not complete: $(lpstat -o PDF 2>&1)"
    pages=$(pdfinfo "$file" | awk '/^Pages:/{print $2}')
    echo "the queue wrote $file with $pages pages ($2 expected)"
    [ "$pages" = "$2" ] || fail "$1 has $pages pages, not $2"
    # Black text on white: the first page is not blank.
    pdftoppm -r 30 -png -f 1 -l 1 -singlefile "$file" "$work/page" 2>/dev/null
    [ "$(convert "$work/page.png" -format '%[fx:minima.intensity<0.5]' info:)" = "1" ] ||
        fail "the first page of $1 is blank"
}

touch "$work/before"
# The "Simple List" tile at 0,60 twips; "Calendar" at 0,1080.
print_from_menu 50 40
check_job "Vellumark projects" "$list_pages"
print_from_menu 50 100
check_job "Vellumark calendar" "$calendar_pages"
echo "PASS"
