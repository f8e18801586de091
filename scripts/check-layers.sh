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
# Tests may include anything.
#   check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

declare -A rank=(
    [platform]=0 [base]=1 [documents]=2 [speech]=2 [text]=3 [conversion]=4 [session]=5 [ui]=6 [app]=7
)

bad=0
for layer in "${!rank[@]}"; do
    [ -d "$root/$layer" ] || continue
    while IFS= read -r -d '' file; do
        while IFS= read -r hit; do
            line=${hit%%:*}
            target=$(sed -E 's/.*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"${hit#*:}")
            [ -n "${rank[$target]+x}" ] || continue
            if [ "$target" != "$layer" ] && [ "${rank[$target]}" -ge "${rank[$layer]}" ]; then
                echo "${file#"$root"/}:$line: $layer may not include $target/" >&2
                bad=1
            fi
        done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' "$file" || true)
    done < <(find "$root/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
if [ "$bad" -ne 0 ]; then
    echo "check-layers: includes against the layer order (see CONTRIBUTING.md)" >&2
    exit 1
fi
echo "check-layers: every include points down"
