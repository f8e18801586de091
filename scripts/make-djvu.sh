#!/usr/bin/env bash
# Makes a DjVu document with a hidden text layer, one page per text file.
#   make-djvu.sh OUT.djvu PAGE.txt [PAGE.txt ...]
# Each line of a page file becomes one line of that page's text layer. A page file named
# "-" gives a page without a text layer (a scan without OCR).
set -euo pipefail
out=$1
shift
[ $# -ge 1 ] || { echo "usage: make-djvu.sh OUT.djvu PAGE.txt..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

width=856
height=1100
{
    printf 'P4\n%d %d\n' "$width" "$height"
    head -c $(( width / 8 * height )) /dev/zero
} > "$work/blank.pbm"
cjb2 "$work/blank.pbm" "$work/blank.djvu"

pages=()
n=0
for text in "$@"; do
    n=$((n + 1))
    page="$work/p$n.djvu"
    cp "$work/blank.djvu" "$page"
    if [ "$text" != "-" ]; then
        dsed="$work/p$n.dsed"
        {
            printf '(page 0 0 %d %d\n' "$width" "$height"
            y=$((height - 60))
            while IFS= read -r line || [ -n "$line" ]; do
                escaped=${line//\\/\\\\}
                escaped=${escaped//\"/\\\"}
                printf ' (line 50 %d 800 %d "%s")\n' "$y" $((y + 30)) "$escaped"
                y=$((y - 40))
                [ "$y" -gt 40 ] || y=40
            done < "$text"
            printf ')\n'
        } > "$dsed"
        djvused "$page" -e "select 1; set-txt $dsed" -s
    fi
    pages+=("$page")
done

if [ "${#pages[@]}" -eq 1 ]; then
    cp "${pages[0]}" "$out"
else
    djvm -c "$out" "${pages[@]}"
fi
