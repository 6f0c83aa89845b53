# Sourced by the scripts that run the program under Xvfb. Needs $work, a temporary folder;
# sets $xvfb_pid for the caller's clean-up.

# start_xvfb <screen size, e.g. 1280x800x24>: Xvfb picks a free display number itself and
# writes it to a pipe (-displayfd), so tests running side by side never collide.
# -noreset: by default the server resets when its last client leaves (here the check that it
# answers), and on a busy machine a client that connects during that reset, such as the
# window manager, is turned away.
start_xvfb() {
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/displayfd" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    number=$(head -n 1 "$work/displayfd")
    [ -n "$number" ] || { echo "FAIL: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$number"
    unset QT_QPA_PLATFORM
    for _ in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "FAIL: Xvfb did not answer" >&2
    exit 1
}
