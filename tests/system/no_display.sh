#!/bin/sh
# Starts the real program where no X server can be reached (no DISPLAY, a DISPLAY nobody
# serves, a Wayland session without XWayland) and checks that it ends at once with a
# non-zero exit code and a message on standard error that says why, not a crash or a hang.
#   no_display.sh <vellumark binary>
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A display number with no server: no socket and no lock file.
free=90
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do
    free=$((free + 1))
done

failed=0
check() {
    name=$1
    expected=$2
    shift 2
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$@" timeout 20 "$program" \
        >"$work/out" 2>"$work/err"
    code=$?
    if [ "$code" -eq 124 ]; then
        echo "FAIL ($name): the program hung"
        failed=1
    elif [ "$code" -eq 0 ] || [ "$code" -gt 128 ]; then
        echo "FAIL ($name): exit code $code (0 or a crash)"
        failed=1
    elif ! grep -q "$expected" "$work/err"; then
        echo "FAIL ($name): standard error does not say \"$expected\":"
        sed 's/^/  /' "$work/err"
        failed=1
    else
        echo "ok ($name): exit code $code: $(cat "$work/err")"
    fi
}

check "no DISPLAY" "DISPLAY is not set"
check "nobody serves DISPLAY" "DISPLAY=:$free cannot be reached" DISPLAY=":$free"
check "Wayland without XWayland" "This is a Wayland session" WAYLAND_DISPLAY=wayland-0
check "xcb asked for, no server" "cannot be reached" QT_QPA_PLATFORM=xcb DISPLAY=":$free"
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
