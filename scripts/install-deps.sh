#!/bin/sh
# Installs everything the build, the program and the tests need on Debian 12.
# Skips apt-get entirely when every package is already there.
set -eu

PACKAGES="
build-essential cmake ninja-build ccache pkg-config git mold
qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev
libgtest-dev libgmock-dev libbenchmark-dev
clang clang-format libclang-rt-14-dev
xvfb xauth xdotool x11-utils x11-apps imagemagick librsvg2-bin
faketime fonts-liberation fonts-symbola fonts-droid-fallback
tinyproxy-bin curl lighttpd lighttpd-mod-openssl
libsodium-dev libicu-dev libical-dev python3-icalendar khal
openbox x11-xserver-utils qt6ct
poppler-utils cups printer-driver-cups-pdf
xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin appstream lintian dpkg-dev file
libfile-mimeinfo-perl
dbus python3-dbusmock
libsecret-1-dev radicale python3-caldav gnome-keyring libsecret-tools
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing:$missing"
$SUDO apt-get update -q
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
