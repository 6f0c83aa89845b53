#!/bin/sh
# check_core_layers_test.sh <source tree>: tools/check_core_layers.sh passes on a copy of
# core/, fails on copies with one include planted against the order (naming the file and
# the include), and still passes with one that follows it.
set -eu
tree=$1
check="$tree/tools/check_core_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fresh_copy() {
    rm -rf "$work/core"
    cp -RL "$tree/core" "$work/core"
}

# plant <file below core> <line>: adds the line at the top of the file (creating it).
plant() {
    mkdir -p "$(dirname "$work/core/$1")"
    { printf '%s\n' "$2"; cat "$work/core/$1" 2>/dev/null || true; } >"$work/plant"
    mv "$work/plant" "$work/core/$1"
}

fresh_copy
if ! sh "$check" "$work/core" >"$work/out" 2>&1; then
    echo "FAIL: the unchanged core does not pass:"; cat "$work/out"
    failures=$((failures + 1))
fi

# file | planted line | what the report must say ("" when the check must pass)
while IFS='|' read -r file line expected; do
    fresh_copy
    plant "$file" "$line"
    if sh "$check" "$work/core" >"$work/out" 2>&1; then
        status=0
    else
        status=$?
    fi
    if [ -z "$expected" ]; then
        if [ "$status" -ne 0 ]; then
            echo "FAIL: $file with '$line' was refused:"; cat "$work/out"
            failures=$((failures + 1))
        fi
    elif [ "$status" -ne 1 ] || ! grep -qF "$expected" "$work/out"; then
        echo "FAIL: $file with '$line' gave status $status, not a report with '$expected':"
        cat "$work/out"
        failures=$((failures + 1))
    fi
done <<'CASES'
text/ascii_text.cpp|#include "core/store/data_files.h"|core/text/ascii_text.cpp (layer 1) includes core/store/data_files.h (layer 4)
store/data_files.h|#include "core/app_state.h"|core/store/data_files.h (layer 4) includes core/app_state.h (layer 8)
files/posix_file.cpp|#include "core/files/text_file.h"|
dates/day_number.cpp|#  include "core/list/colour.h"|core/dates/day_number.cpp (layer 3) includes core/list/colour.h
http/web_link.cpp|#include "core/backup/store_merge.h"|core/http/web_link.cpp (layer 6) includes core/backup/store_merge.h (layer 6)
list/colour.cpp|#include "core/text/ascii_text.h"|
print/print_rules.h|#include "core/nowhere/thing.h"|includes core/nowhere/thing.h (layer unknown)
gadgets/gadget.h|#pragma once|core/gadgets/gadget.h: not in any layer
CASES

[ "$failures" -eq 0 ] || exit 1
echo "all cases as expected"
