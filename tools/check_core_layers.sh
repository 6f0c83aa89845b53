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
#   6  print/, backup/, desktop/, http/   (side by side: none includes another)
#   7  update/
#   8  app_state.h, command_line.*       (the top: the program's whole state)
# A folder or top file that is not in this list fails too, so that a new one is given its
# place here.
set -eu
core=${1:-$(dirname "$0")/../core}
[ -d "$core" ] || { echo "no core folder at $core" >&2; exit 2; }

# The layer of a path below core/ ("store/data_files.h", "app_state.h"); empty when unknown.
layer_of() {
    case $1 in
    twips.h | whole_numbers.h) echo 0 ;;
    text/*) echo 1 ;;
    files/*) echo 2 ;;
    dates/*) echo 3 ;;
    store/*) echo 4 ;;
    list/*) echo 5 ;;
    print/* | backup/* | desktop/* | http/*) echo 6 ;;
    update/*) echo 7 ;;
    app_state.h | command_line.h | command_line.cpp) echo 8 ;;
    *) echo "" ;;
    esac
}

failures=0
for file in $(cd "$core" && find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort); do
    own=$(layer_of "$file")
    if [ -z "$own" ]; then
        echo "core/$file: not in any layer of tools/check_core_layers.sh"
        failures=$((failures + 1))
        continue
    fi
    folder=${file%/*}
    [ "$folder" = "$file" ] && folder=""
    for included in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"core/\([^"]*\)".*|\1|p' "$core/$file"); do
        other=$(layer_of "$included")
        other_folder=${included%/*}
        [ "$other_folder" = "$included" ] && other_folder=""
        # A folder's files include each other; a top file includes its own header.
        if [ -n "$folder" ] && [ "$folder" = "$other_folder" ]; then
            continue
        fi
        if [ "${file%.*}" = "${included%.*}" ]; then
            continue
        fi
        if [ -z "$other" ] || [ "$other" -ge "$own" ]; then
            echo "core/$file (layer $own) includes core/$included (layer ${other:-unknown})"
            failures=$((failures + 1))
        fi
    done
done
if [ "$failures" -gt 0 ]; then
    echo "$failures include(s) against core's layer order" >&2
    exit 1
fi
