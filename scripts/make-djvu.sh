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
            # Word zones inside each line, as real books have: djvutxt then ends every line
            # with a space, as it does for them.
            awk -v top="$y" '
                # The replacement texts pass through two unescapings: 8 backslashes give 2.
                function esc(s) { gsub(/\\/, "\\\\\\\\", s); gsub(/"/, "\\\\\"", s); return s }
                {
                    y = top - 40 * (NR - 1); if (y < 40) y = 40
                    n = split($0, w, " ")
                    if (n == 0) { printf " (line 50 %d 800 %d \"\")\n", y, y + 30; next }
                    step = int(750 / (length($0) + 1)); if (step < 1) step = 1; if (step > 10) step = 10
                    printf " (line 50 %d 800 %d", y, y + 30
                    x = 50
                    for (i = 1; i <= n; i++) {
                        x2 = x + step * length(w[i]); if (x2 <= x) x2 = x + 1
                        printf " (word %d %d %d %d \"%s\")", x, y, x2, y + 30, esc(w[i])
                        x = x2 + step
                    }
                    printf ")\n"
                }' "$text"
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
