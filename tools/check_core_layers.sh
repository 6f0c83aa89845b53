#!/bin/sh
# check_core_layers.sh [core folder]: fails when a file of core/ includes a core header from
# its own layer or a higher one. The layers, lowest first (a folder may include its own
# headers and those of lower layers only):
#   0  twips.h, whole_numbers.h
#   1  text/
#   2  files/
#   3  dates/
#   4  store/
#   5  list/
#   6  print/, backup/, desktop/, http/, feeds/, reminders/, server/   (side by side)
#   7  update/
#   8  app_state.h, command_line.*       (the top: the program's whole state)
# A folder or top file that is not in this list fails too, so that a new one is given its
# place here.
set -eu
core=${1:-$(dirname "$0")/../core}
[ -d "$core" ] || { echo "no core folder at $core" >&2; exit 2; }

# One awk pass over every header and source file: each file's own layer, then each of its
# core includes.
cd "$core"
files=$(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort)
# shellcheck disable=SC2086 # core's file names hold no blanks
exec awk '
# The layer of a path below core/ ("store/data_files.h", "app_state.h"); -1 when unknown.
function layer_of(path) {
    if (path == "twips.h" || path == "whole_numbers.h") return 0
    if (path ~ /^text\//) return 1
    if (path ~ /^files\//) return 2
    if (path ~ /^dates\//) return 3
    if (path ~ /^store\//) return 4
    if (path ~ /^list\//) return 5
    if (path ~ /^(print|backup|desktop|http|feeds|reminders|server)\//) return 6
    if (path ~ /^update\//) return 7
    if (path == "app_state.h" || path == "command_line.h" || path == "command_line.cpp") return 8
    return -1
}
function folder_of(path) {
    return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : ""
}
function stem_of(path) {
    sub(/\.[^.\/]*$/, "", path)
    return path
}
FNR == 1 {
    own = layer_of(FILENAME)
    if (own < 0) {
        print "core/" FILENAME ": not in any layer of tools/check_core_layers.sh"
        failures++
    }
}
own >= 0 && /^[[:space:]]*#[[:space:]]*include[[:space:]]*"core\// {
    included = $0
    sub(/^[^"]*"core\//, "", included)
    sub(/".*$/, "", included)
    # The files of one folder include each other; a top file includes its own header.
    if (folder_of(FILENAME) != "" && folder_of(FILENAME) == folder_of(included)) next
    if (stem_of(FILENAME) == stem_of(included)) next
    other = layer_of(included)
    if (other < 0 || other >= own) {
        print "core/" FILENAME " (layer " own ") includes core/" included " (layer " (other < 0 ? "unknown" : other) ")"
        failures++
    }
}
END {
    if (failures > 0) {
        print failures " include(s) against core'"'"'s layer order" > "/dev/stderr"
        exit 1
    }
}' $files
