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
    mkdir -p "$scratch/tree/scripts" && cp "$root/scripts/layers.txt" "$scratch/tree/scripts/"
    for layer in core book text speech audio library conversion session cli gui helpers; do
        cp -r "$root/$layer" "$scratch/tree/"
    done
}

# FILE|TEXT: TEXT (with \n for new lines) planted as FILE in a copy of the tree.
plants=(
    'core/planted.h|#include "gui/main_window.h"'
    'book/planted.cpp|#include "speech/voice_list.h"'
    'text/planted.cpp|#include "speech/speech_engine.h"'
    'audio/planted.h|#include "book/book_info.h"'
    'helpers/ocr/planted.cpp|#include "speech/speech_engine.h"'
    'core/planted.h|  #  include "book/book_info.h"'
    'core/planted.cpp|#include"gui/main_window.h"'
    'core/planted.cpp|#include <gui/main_window.h>'
    'core/planted.cpp|#include "../gui/main_window.h"'
    'core/planted.cpp|#include "core/../gui/main_window.h"'
    'core/planted.cpp|#define UPWARD "gui/main_window.h"\n#include UPWARD'
    'core/planted.cpp|#include \\\n    "gui/main_window.h"'
    'core/planted.hpp|#include "gui/main_window.h"'
    'core/planted.cpp|#include "sneaky/main_window.h"'
)
for plant in "${plants[@]}"; do
    file=${plant%%|*}
    text=${plant#*|}
    fresh_tree
    printf '%b\n' "$text" > "$scratch/tree/$file"
    [[ "$text" == *sneaky* ]] && ln -s ../gui "$scratch/tree/core/sneaky"
    if bash "$check" "$scratch/tree" 2> "$scratch/err"; then
        echo "FAIL: the check passed with $file holding: $text" >&2
        exit 1
    fi
    grep -q "${file}:[0-9]*:\|sneaky" "$scratch/err" ||
        { echo "FAIL: $file not named" >&2; cat "$scratch/err" >&2; exit 1; }
done

# The compiler alone refuses an upward include that the check would also refuse, written every
# way it can see: the header is simply not on core's include path.
compiler=${CXX:-g++}
for text in '#include "gui/main_window.h"' '#include"gui/main_window.h"' \
            '#include <gui/main_window.h>' '#define UPWARD "gui/main_window.h"\n#include UPWARD' \
            '#include \\\n    "gui/main_window.h"'; do
    printf '%b\n' "$text" > "$scratch/planted.cpp"
    if "$compiler" -std=c++20 -fsyntax-only -I "$roots/pagevoice_core" "$scratch/planted.cpp" \
        2> "$scratch/err"; then
        echo "FAIL: core compiles: $text" >&2
        exit 1
    fi
    grep -q "gui/main_window.h: No such file" "$scratch/err" ||
        { echo "FAIL: not refused for the include: $text" >&2; cat "$scratch/err" >&2; exit 1; }
done
# …while the layers below are there.
printf '#include "core/host.h"\n' > "$scratch/planted.cpp"
"$compiler" -std=c++20 -E -I "$roots/pagevoice_core" "$scratch/planted.cpp" 2>&1 |
    grep -q "core/host.h: No such file" && { echo "FAIL: core cannot see itself" >&2; exit 1; }
echo "layer check: passes on the tree; every planted upward include fails the check or the compiler"
