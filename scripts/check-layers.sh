#!/usr/bin/env bash
# Fails when a source file includes a project header from a folder it may not include:
# scripts/layers.txt names, for each folder that is a layer, the folders it may include (those
# below it; book, text, speech and audio are siblings and may not include each other).
# The build gives each layer an include root that holds only its own folder and those it may
# include, so the compiler refuses most wrong includes; this check refuses what it cannot see,
# and the ways around the rule: a path with "..", an include through a macro, a folder that is no
# layer, a link inside a layer. Every C++ file counts (.h .hpp .cpp …), and continued lines are
# joined. Tests may include anything; check-layer-deps.py judges what the compiler opened.
#   check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

declare -A allowed=()
while IFS=: read -r name below; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    allowed[$name]=" $below "
done <"$root/scripts/layers.txt"

# The layer of a path relative to the root ("helpers/ocr/x.h" is helpers/ocr's), in `target`;
# "" for none. No subshell: it runs once an include.
layer_of() {
    local first=${1%%/*} rest=${1#*/}
    local two=$first/${rest%%/*}
    target=
    if [[ "$1" == */*/* && -n "${allowed[$two]+x}" ]]; then
        target=$two
    elif [[ -n "${allowed[$first]+x}" ]]; then
        target=$first
    fi
}

bad=0
complain() {
    echo "$1: $2" >&2
    bad=1
}

# "FILE<TAB>LINE<TAB>OPERAND" for each include directive of the files, continued lines joined
# first; one awk for them all.
includes() {
    awk '
        FNR == 1 { held = "" }
        { line = (held == "" ? FNR : held_line); text = held $0 }
        /\\$/ { if (held == "") held_line = FNR; held = substr(text, 1, length(text) - 1); next }
        { held = "" }
        text ~ /^[ \t]*#[ \t]*include/ {
            sub(/^[ \t]*#[ \t]*include[ \t]*/, "", text)
            printf "%s\t%d\t%s\n", FILENAME, line, text
        }' "$@"
}

for layer in "${!allowed[@]}"; do
    [ -d "$root/$layer" ] || continue
    while IFS= read -r -d '' link; do
        complain "${link#"$root"/}" "a link inside a layer"
    done < <(find "$root/$layer" -type l -print0)
    mapfile -d '' files < <(find "$root/$layer" -type f \( -name '*.h' -o -name '*.hh' \
        -o -name '*.hpp' -o -name '*.hxx' -o -name '*.inl' -o -name '*.ipp' -o -name '*.tpp' \
        -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.in' \) -print0)
    [ "${#files[@]}" -gt 0 ] || continue
    while IFS=$'\t' read -r file line operand; do
        where="${file#"$root"/}:$line"
        case $operand in
            \"*) path=${operand#\"}; path=${path%%\"*}; quoted=1 ;;
            \<*) path=${operand#<}; path=${path%%>*}; quoted=0 ;;
            *) complain "$where" "include through a macro: $operand"; continue ;;
        esac
        layer_of "$path"
        if [[ "/$path/" == *"/../"* || "$path" == /* ]]; then
            complain "$where" "a path that climbs or starts at the root: $path"
            continue
        fi
        if [ -z "$target" ]; then
            [ "$quoted" -eq 1 ] && complain "$where" "\"$path\" names no layer"
            continue
        fi
        if [ "$target" != "$layer" ] && [[ "${allowed[$layer]}" != *" $target "* ]]; then
            complain "$where" "$layer may not include $target/"
        fi
    done < <(includes "${files[@]}")
done
if [ "$bad" -ne 0 ]; then
    echo "check-layers: includes against the layer order (see CONTRIBUTING.md)" >&2
    exit 1
fi
echo "check-layers: every include points down"
