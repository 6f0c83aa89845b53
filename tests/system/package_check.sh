#!/bin/sh
# Builds the Debian package from a configured build tree with CPack, unpacks it into a
# temporary folder (it is never installed on this machine) and checks what it holds: the
# exact file list, the program's --version run from there and its window icon under Xvfb,
# the dependencies found by dpkg-shlibdeps, the desktop entry, AppStream metadata, MIME
# type, icons and manual page through their own validators, and lintian without errors.
#   package_check.sh <build tree>
set -eu
build=$1

. "$(dirname "$0")/x_session.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
set -- "$work"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single .deb: $*"
deb=$1
echo "package: $(basename "$deb")"

version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "vellumark_${version}_${arch}.deb" ] || fail "unexpected file name"
[ "$(dpkg-deb -f "$deb" Package)" = vellumark ] || fail "the package is not named vellumark"

# Every file the package holds; nothing of the tests, benchmarks or tools.
dpkg-deb -x "$deb" "$work/root"
root=$work/root
(cd "$root" && find . -type f | sort) >"$work/files"
cat >"$work/expected" <<'EOF'
./usr/bin/vellumark
./usr/share/applications/org.vellumark.Vellumark.desktop
./usr/share/doc/vellumark/NOTICES
./usr/share/doc/vellumark/changelog.gz
./usr/share/doc/vellumark/copyright
./usr/share/icons/hicolor/128x128/apps/org.vellumark.Vellumark.png
./usr/share/icons/hicolor/16x16/apps/org.vellumark.Vellumark.png
./usr/share/icons/hicolor/22x22/apps/org.vellumark.Vellumark.png
./usr/share/icons/hicolor/24x24/apps/org.vellumark.Vellumark.png
./usr/share/icons/hicolor/256x256/apps/org.vellumark.Vellumark.png
./usr/share/icons/hicolor/32x32/apps/org.vellumark.Vellumark.png
./usr/share/icons/hicolor/48x48/apps/org.vellumark.Vellumark.png
./usr/share/icons/hicolor/64x64/apps/org.vellumark.Vellumark.png
./usr/share/icons/hicolor/scalable/apps/org.vellumark.Vellumark.svg
./usr/share/man/man1/vellumark.1.gz
./usr/share/metainfo/org.vellumark.Vellumark.metainfo.xml
./usr/share/mime/packages/vellumark.xml
EOF
diff -u "$work/expected" "$work/files" || fail "the package holds other files than expected"

# The unpacked program runs (Qt and libsodium are the system's libraries).
got=$("$root/usr/bin/vellumark" --version) || fail "the unpacked program did not run"
[ "$got" = "Vellumark $version" ] || fail "--version printed '$got', the package is $version"
"$root/usr/bin/vellumark" --help | grep -q -- "--list" || fail "--help does not name --list"

# Its windows carry the application icon, in the sizes of the theme.
start_xvfb 1280x800x24
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export XDG_RUNTIME_DIR="$work/runtime"
store="$XDG_DATA_HOME/Harrowmere/Vellumark"
mkdir -p "$store" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
for name in Projects Subjects Completed "Recuring projects"; do
    : >"$store/$name.txt"
done
(cd "$HOME" && exec "$root/usr/bin/vellumark") >"$work/app.log" 2>&1 &
app_pid=$!
menubar=""
for _ in $(seq 1 100); do
    menubar=$(xdotool search --onlyvisible --name "^Vellumark Menu Bar\$" 2>/dev/null | head -1) ||
        true
    [ -n "$menubar" ] && break
    sleep 0.1
done
[ -n "$menubar" ] || fail "the unpacked program showed no menu bar"
xprop -id "$menubar" _NET_WM_ICON >"$work/icon.txt" || fail "xprop could not read the icon"
for size in 16 32 48 64; do
    grep -q "Icon ($size x $size)" "$work/icon.txt" || fail "the window has no $size px icon"
done
kill "$app_pid"
app_pid=""

# The version stands the same in every file that names it.
zcat "$root/usr/share/doc/vellumark/changelog.gz" | head -1 | grep -qF "vellumark ($version)" ||
    fail "the changelog's newest entry is not $version"
grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/org.vellumark.Vellumark.metainfo.xml" |
    head -1 | grep -qF "\"$version\"" || fail "the metainfo's newest release is not $version"
zcat "$root/usr/share/man/man1/vellumark.1.gz" | grep -q "^\.TH .*Vellumark $version" ||
    fail "the manual page is not for $version"

# dpkg-shlibdeps filled in the libraries the program links.
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for library in libc6 libqt6core6 libqt6widgets6 libqt6network6 libsodium23 libx11-6 \
    fonts-liberation; do
    echo "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library"
done

# The desktop entry: valid, opens links and transfer files, names an installed icon.
desktop=$root/usr/share/applications/org.vellumark.Vellumark.desktop
sh "$(dirname "$0")/desktop_entry.sh" "$desktop" || fail "the packaged desktop entry"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 22 24 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "no $size px icon '$icon'"
done
svg=$root/usr/share/icons/hicolor/scalable/apps/$icon.svg
[ -f "$svg" ] || fail "no scalable icon"
# The PNG sizes are renderings of the SVG (packaging/icons/render.sh), not older drawings.
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/icon-$size.png"
    compare -metric AE -fuzz 2% "$work/icon-$size.png" \
        "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" null: 2>/dev/null ||
        fail "the $size px icon is not the SVG's rendering; run packaging/icons/render.sh"
done
# The desktop's own index of handlers, as the system builds it after an install.
cp -r "$root/usr/share/applications" "$work/applications"
update-desktop-database "$work/applications" || fail "update-desktop-database failed"
for type in application/x-vellumark-transfer x-scheme-handler/vellink; do
    grep -qx "$type=org.vellumark.Vellumark.desktop;" "$work/applications/mimeinfo.cache" ||
        fail "the desktop's index does not give $type to Vellumark"
done

# AppStream: the metadata and its links to the desktop entry.
appstreamcli validate --no-net "$root/usr/share/metainfo/org.vellumark.Vellumark.metainfo.xml" ||
    fail "appstreamcli validate failed"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree failed"

# The MIME type as the desktop's database compiles it: *.vmst is a transfer file.
mkdir -p "$work/mime/packages"
cp "$root/usr/share/mime/packages/vellumark.xml" "$work/mime/packages/"
update-mime-database "$work/mime" || fail "update-mime-database refused the MIME type"
grep -q 'application/x-vellumark-transfer:\*\.vmst' "$work/mime/globs2" ||
    fail "*.vmst is not a transfer file in the compiled MIME database"

# The manual page formats without a warning.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$root/usr/share/man/man1/vellumark.1.gz" 2>"$work/man.log" >/dev/null ||
    fail "man could not format the manual page"
[ -s "$work/man.log" ] && { cat "$work/man.log" >&2; fail "the manual page has warnings"; }

# Debian's own check of the package: warnings are shown, errors fail.
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v "root privileges" "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"
echo "PASS"
