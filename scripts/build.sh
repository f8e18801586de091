#!/usr/bin/env bash
# Builds into build/ (or build-asan/ with "asan").
#   build.sh [release|asan]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
case "$kind" in
    release) dir="$top/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAGEVOICE_WERROR=ON) ;;
    asan) dir="$top/build-asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DPAGEVOICE_SANITIZE=ON -DPAGEVOICE_WERROR=ON) ;;
    *) echo "usage: build.sh [release|asan]" >&2; exit 2 ;;
esac
cmake -S "$top" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
