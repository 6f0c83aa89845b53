#!/bin/sh
# Formats every tracked C++ file with the project's .clang-format.
# With --check, lists the files that differ and fails instead of changing them.
cd "$(dirname "$0")/.." || exit 1
files=$(git ls-files '*.cpp' '*.h')
[ -z "$files" ] && exit 0
if [ "$1" = "--check" ]; then
    # shellcheck disable=SC2086
    clang-format --dry-run --Werror $files
else
    # shellcheck disable=SC2086
    clang-format -i $files
fi
