#!/usr/bin/env bash
# Fails when a source file includes a project header from a layer above its own or from a
# sibling layer. The order, bottom to top (layers on one line are siblings and may not include
# each other):
#   platform
#   base
#   documents speech
#   text
#   conversion
#   session
#   ui
#   app
# The build gives each layer an include root that holds only its own folder and those below, so
# the compiler refuses most wrong includes; this check refuses what it cannot see, and the ways
# around the rule: a path with "..", an include through a macro, a folder that is no layer, a
# link inside a layer. Every C++ file counts (.h .hpp .cpp …), and continued lines are joined.
# Tests may include anything.
#   check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

declare -A rank=(
    [platform]=0 [base]=1 [documents]=2 [speech]=2 [text]=3 [conversion]=4 [session]=5 [ui]=6 [app]=7
)

bad=0
complain() {
    echo "$1: $2" >&2
    bad=1
}

# "LINE<TAB>OPERAND" for each include directive of a file, continued lines joined first.
includes() {
    awk '
        { line = (held == "" ? NR : held_line); text = held $0 }
        /\\$/ { if (held == "") held_line = NR; held = substr(text, 1, length(text) - 1); next }
        { held = "" }
        text ~ /^[ \t]*#[ \t]*include/ {
            sub(/^[ \t]*#[ \t]*include[ \t]*/, "", text)
            printf "%d\t%s\n", line, text
        }' "$1"
}

for layer in "${!rank[@]}"; do
    [ -d "$root/$layer" ] || continue
    while IFS= read -r -d '' link; do
        complain "${link#"$root"/}" "a link inside a layer"
    done < <(find "$root/$layer" -type l -print0)
    while IFS= read -r -d '' file; do
        name=${file#"$root"/}
        while IFS=$'\t' read -r line operand; do
            where="$name:$line"
            case $operand in
                \"*) path=${operand#\"}; path=${path%%\"*}; quoted=1 ;;
                \<*) path=${operand#<}; path=${path%%>*}; quoted=0 ;;
                *) complain "$where" "include through a macro: $operand"; continue ;;
            esac
            target=${path%%/*}
            if [[ "/$path/" == *"/../"* || "$path" == /* ]]; then
                complain "$where" "a path that climbs or starts at the root: $path"
                continue
            fi
            if [ -z "${rank[$target]+x}" ]; then
                [ "$quoted" -eq 1 ] && complain "$where" "\"$path\" names no layer"
                continue
            fi
            if [ "$target" != "$layer" ] && [ "${rank[$target]}" -ge "${rank[$layer]}" ]; then
                complain "$where" "$layer may not include $target/"
            fi
        done < <(includes "$file")
    done < <(find "$root/$layer" -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' \
        -o -name '*.hxx' -o -name '*.inl' -o -name '*.ipp' -o -name '*.tpp' -o -name '*.cpp' \
        -o -name '*.cc' -o -name '*.cxx' -o -name '*.in' \) -print0)
done
if [ "$bad" -ne 0 ]; then
    echo "check-layers: includes against the layer order (see CONTRIBUTING.md)" >&2
    exit 1
fi
echo "check-layers: every include points down"
