#!/usr/bin/env bash
# Fails when a C++ source is not formatted as .clang-format says. Pass --fix to format in place.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mapfile -d '' files < <(find "$top/platform" "$top/base" "$top/documents" "$top/speech" \
    "$top/conversion" "$top/session" "$top/ui" "$top/app" "$top/tests" \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run -Werror "${files[@]}"
    echo "check-format: ${#files[@]} files formatted"
fi
