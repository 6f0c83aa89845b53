#!/bin/sh
# Renders the application icon's PNG sizes from the SVG (rsvg-convert, librsvg2-bin).
# Run after changing org.vellumark.Vellumark.svg and commit the results.
set -eu
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" org.vellumark.Vellumark.svg \
        -o "hicolor/${size}x${size}/apps/org.vellumark.Vellumark.png"
done
