#!/bin/sh
# Checks a desktop entry of the program: desktop-file-validate passes; it starts the program
# with a link or file, opens transfer files, vellink: links and calendar files; and it offers
# the action "Add Project", which the dock and the application menu show on a right click.
#   desktop_entry.sh <desktop entry>
set -eu
desktop=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
desktop-file-validate "$desktop" || fail "desktop-file-validate failed"
grep -qx 'Exec=vellumark %u' "$desktop" || fail "the desktop entry's Exec is not 'vellumark %u'"
grep -q '^MimeType=.*application/x-vellumark-transfer;' "$desktop" ||
    fail "the desktop entry does not open transfer files"
grep -q '^MimeType=.*x-scheme-handler/vellink;' "$desktop" ||
    fail "the desktop entry does not open vellink: links"
grep -q '^MimeType=.*text/calendar;' "$desktop" ||
    fail "the desktop entry does not open calendar files"
grep -qx 'Actions=add-project;' "$desktop" || fail "the desktop entry offers no Add Project action"
action=$(sed -n '/^\[Desktop Action add-project\]$/,/^\[/p' "$desktop")
echo "$action" | grep -qx 'Name=Add Project' || fail "the action is not named Add Project"
echo "$action" | grep -qx 'Exec=vellumark --add-project' ||
    fail "the action does not run 'vellumark --add-project'"
echo "desktop_entry: ok"
