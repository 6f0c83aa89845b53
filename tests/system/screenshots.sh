#!/bin/sh
# Takes the screenshots kept in docs/: the program under openbox with a top panel, once with
# a dark desktop palette (qt6ct's "darker" colour scheme) and once at a 200 % scale
# (QT_SCALE_FACTOR=2), each with the information window and the menu open.
#   screenshots.sh <vellumark binary> <strut_panel binary> <output folder>
set -eu
program=$1
strut_panel=$2
out=$3

. "$(dirname "$0")/x_session.sh"

# shoot <file> <screen> <panel pixels> [VAR=value...]: one run of the program, one picture.
shoot() {
    file=$1
    screen=$2
    panel=$3
    shift 3
    rm -rf "$work/stick" "$work/home-data" "$work/home-config" "$work/runtime"
    start_xvfb "$screen"
    start_openbox
    "$strut_panel" top "$panel" >/dev/null 2>&1 &
    panel_pid=$!
    make_store
    mkdir -p "$XDG_CONFIG_HOME/qt6ct"
    printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
        >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
    env "$@" VELLUMARK_DRIVES="E=$work/stick:removable" "$program" dir:E >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for 10 'geometry_of "Vellumark Menu Bar" >/dev/null' || { cat "$work/app.log"; exit 1; }
    wait_for 5 'geometry_of Information >/dev/null' || true
    set -- $(geometry_of "Vellumark Menu Bar")
    # The menu button stands at 3480 twips on the menu bar, 315 twips wide.
    scale=$(( $3 / 276 ))
    xdotool mousemove $(($1 + 242 * scale)) $(($2 + 10 * scale)) click 1
    wait_for 5 'geometry_of Menu >/dev/null' || true
    sleep 1
    import -window root "$out/$file"
    kill "$app_pid" "$panel_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    panel_pid=""
    x_session_cleanup
    rm -f "$work/displayfd"
}

mkdir -p "$out"
shoot screenshot-dark.png 1280x800x24 30 QT_QPA_PLATFORMTHEME=qt6ct
shoot screenshot-200-percent.png 2560x1600x24 60 QT_SCALE_FACTOR=2
echo "written: $out/screenshot-dark.png $out/screenshot-200-percent.png"
