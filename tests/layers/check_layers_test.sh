#!/usr/bin/env bash
# The layers hold: the check passes on the tree, and every way of including a header from a
# layer above fails the build, by the compiler (each layer's include root holds only the layers
# below it) or by the check (what the compiler cannot see).
#   check_layers_test.sh CHECK_SCRIPT SOURCE_ROOT LAYER_ROOTS
set -euo pipefail
check=$1
root=$2
roots=$3
bash "$check" "$root"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fresh_tree() {
    rm -rf "$scratch/tree"
    mkdir -p "$scratch/tree"
    for layer in platform base documents speech text conversion session ui app; do
        cp -r "$root/$layer" "$scratch/tree/"
    done
}

# FILE|TEXT: TEXT (with \n for new lines) planted as FILE in a copy of the tree.
plants=(
    'base/planted.h|#include "ui/main_window.h"'
    'documents/planted.cpp|#include "speech/voice_list.h"'
    'platform/planted.h|  #  include "base/app_error.h"'
    'base/planted.cpp|#include"ui/main_window.h"'
    'base/planted.cpp|#include <ui/main_window.h>'
    'base/planted.cpp|#include "../ui/main_window.h"'
    'base/planted.cpp|#include "platform/../ui/main_window.h"'
    'base/planted.cpp|#define UPWARD "ui/main_window.h"\n#include UPWARD'
    'base/planted.cpp|#include \\\n    "ui/main_window.h"'
    'base/planted.hpp|#include "ui/main_window.h"'
    'base/planted.cpp|#include "sneaky/main_window.h"'
)
for plant in "${plants[@]}"; do
    file=${plant%%|*}
    text=${plant#*|}
    fresh_tree
    printf '%b\n' "$text" > "$scratch/tree/$file"
    [[ "$text" == *sneaky* ]] && ln -s ../ui "$scratch/tree/base/sneaky"
    if bash "$check" "$scratch/tree" 2> "$scratch/err"; then
        echo "FAIL: the check passed with $file holding: $text" >&2
        exit 1
    fi
    grep -q "${file}:[0-9]*:\|sneaky" "$scratch/err" ||
        { echo "FAIL: $file not named" >&2; cat "$scratch/err" >&2; exit 1; }
done

# The compiler alone refuses an upward include that the check would also refuse, written every
# way it can see: the header is simply not on base's include path.
compiler=${CXX:-g++}
for text in '#include "ui/main_window.h"' '#include"ui/main_window.h"' \
            '#include <ui/main_window.h>' '#define UPWARD "ui/main_window.h"\n#include UPWARD' \
            '#include \\\n    "ui/main_window.h"'; do
    printf '%b\n' "$text" > "$scratch/planted.cpp"
    if "$compiler" -std=c++20 -fsyntax-only -I "$roots/pagevoice_base" "$scratch/planted.cpp" \
        2> "$scratch/err"; then
        echo "FAIL: base compiles: $text" >&2
        exit 1
    fi
    grep -q "ui/main_window.h: No such file" "$scratch/err" ||
        { echo "FAIL: not refused for the include: $text" >&2; cat "$scratch/err" >&2; exit 1; }
done
# …while the layers below are there.
printf '#include "platform/host.h"\n' > "$scratch/planted.cpp"
"$compiler" -std=c++20 -E -I "$roots/pagevoice_base" "$scratch/planted.cpp" 2>&1 |
    grep -q "platform/host.h: No such file" && { echo "FAIL: base cannot see platform" >&2; exit 1; }
echo "layer check: passes on the tree; every planted upward include fails the check or the compiler"
