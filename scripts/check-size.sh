#!/usr/bin/env bash
# Holds the size limits of the product's code (everything but tests/ and build folders): no C++
# file over 400 lines, no function over 80 lines as pmccabe counts them. A file pmccabe cannot
# parse fails too, so no function hides from the count.
#   check-size.sh [TOP]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
most_lines=400
most_function_lines=80
cd "$top"
mapfile -t files < <(find . \( -path ./tests -o -path './build*' -o -path ./.git \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print | sort)
status=0
for file in "${files[@]}"; do
    lines=$(wc -l <"$file")
    if [ "$lines" -gt "$most_lines" ]; then
        echo "check-size: ${file#./} has $lines lines (at most $most_lines)" >&2
        status=1
    fi
done
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# pmccabe: complexity, complexity, statements, first line, lines, file(line): function
while read -r _ _ _ _ length where; do
    if [ "$length" -gt "$most_function_lines" ]; then
        echo "check-size: ${where#./} is $length lines long (at most $most_function_lines)" >&2
        status=1
    fi
done < <(pmccabe "${files[@]}" 2>"$errors")
if [ -s "$errors" ]; then
    sed 's/^/check-size: pmccabe cannot parse: /' "$errors" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "check-size: ${#files[@]} files within $most_lines lines, functions within $most_function_lines"
exit "$status"
