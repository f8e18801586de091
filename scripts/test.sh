#!/usr/bin/env bash
# Installs what is needed, checks formatting, the layer order and the size limits, builds twice
# (plain and with ASan+UBSan, warnings as errors) and runs every test on both.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
echo "=== format and layers"
bash "$top/scripts/check-format.sh"
bash "$top/scripts/check-layers.sh" "$top"
bash "$top/scripts/check-size.sh" "$top"
bash "$top/scripts/check-event-loops.sh" "$top"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for kind in release asan; do
    echo "=== $kind build"
    bash "$top/scripts/build.sh" "$kind"
    dir=$top/build; [ "$kind" = asan ] && dir=$top/build-asan
    echo "=== $kind tests"
    ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure || status=1
done
exit $status
