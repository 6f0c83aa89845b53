#!/bin/sh
# The pictures of the printouts in the guide: the first page of a list and of a calendar at
# four months a page, printed to PDF and turned into PNG.
#   bench/print_samples.sh <build folder>      (for example build/test)
set -eu
build=${1:-build/test}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$build/bench/bench_printouts" --samples "$work"
pdftoppm -r 80 -png -f 1 -l 1 -singlefile "$work/list.pdf" "$here/docs/guide/printed-list"
pdftoppm -r 80 -png -f 1 -l 1 -singlefile "$work/calendar.pdf" "$here/docs/guide/printed-calendar"
