#!/usr/bin/env bash
# Fails when a C++ source is not formatted as .clang-format says. Pass --fix to format in place.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mapfile -d '' files < <(find "$top/core" "$top/book" "$top/text" "$top/speech" "$top/audio" \
    "$top/library" "$top/conversion" "$top/session" "$top/cli" "$top/gui" "$top/helpers" \
    "$top/tests" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run -Werror "${files[@]}"
    echo "check-format: ${#files[@]} files formatted"
fi
