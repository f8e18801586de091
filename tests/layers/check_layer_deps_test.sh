#!/usr/bin/env bash
# The include check that reads the compiler's own dependency files: it passes on the build, and
# every way of reaching a header of a layer it may not include (fifteen spellings, some of which a check of
# the source text cannot see) fails it or the compiler. Each planted file is compiled as book's
# objects are, with book's include root, into a dependency file laid out as the build lays it.
#   check_layer_deps_test.sh CHECK_SCRIPT SOURCE_ROOT BUILD_DIR
set -euo pipefail
check=$1
root=$2
build=$3
python3 "$check" "$build" "$root"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
compiler=${CXX:-g++}
tree=$scratch/tree
fresh_tree() {
    rm -rf "$tree" "$scratch/layers" "$scratch/build"
    mkdir -p "$tree" "$scratch/layers/pagevoice_book" \
        "$scratch/build/book/CMakeFiles/pagevoice_book.dir"
    mkdir -p "$tree/scripts" && cp "$root/scripts/layers.txt" "$tree/scripts/"
    for layer in core book text speech audio library conversion session cli gui helpers; do
        cp -r "$root/$layer" "$tree/"
    done
    ln -s "$tree/core" "$scratch/layers/pagevoice_book/core"
    ln -s "$tree/book" "$scratch/layers/pagevoice_book/book"
}

# FILE|TEXT: TEXT (printf %b) planted as FILE in book; book/planted.cpp is what is compiled.
plants=(
    'book/planted.cpp|#include "gui/main_window.h"'
    'book/planted.cpp|  #  include "gui/main_window.h"'
    'book/planted.cpp|#include"gui/main_window.h"'
    'book/planted.cpp|#include <gui/main_window.h>'
    'book/planted.cpp|#include "../gui/main_window.h"'
    'book/planted.cpp|#include "core/../../gui/main_window.h"'
    'book/planted.cpp|#define UPWARD "../gui/main_window.h"\n#include UPWARD'
    'book/planted.cpp|#include \\\n    "../gui/main_window.h"'
    'book/planted.cpp|%%:include "../gui/main_window.h"'
    'book/planted.cpp|#/**/include "../gui/main_window.h"'
    'book/planted.cpp|#\f include "../gui/main_window.h"'
    'book/planted.cpp|#\v include "../gui/main_window.h"'
    'book/planted.cpp|#include \\\r\n "../gui/main_window.h"'
    'book/planted.inc|#include "../gui/main_window.h"'
    'book/planted_header|#include "../gui/main_window.h"'
)
for plant in "${plants[@]}"; do
    file=${plant%%|*}
    text=${plant#*|}
    fresh_tree
    printf "$text\n" > "$tree/$file"
    case $file in
        *.inc) printf '#include "planted.inc"\n' > "$tree/book/planted.cpp" ;;
        *_header) printf '#include "planted_header"\n' > "$tree/book/planted.cpp" ;;
    esac
    # Refused by the compiler: the header is not on book's include path at all.
    if ! "$compiler" -std=c++20 -E -I "$scratch/layers/pagevoice_book" "$tree/book/planted.cpp" \
        >/dev/null 2>"$scratch/err" && grep -q "gui/main_window.h: No such file" "$scratch/err"; then
        continue
    fi
    # Reached: the dependency file names the header where it lies, and the check refuses it.
    depfile=$scratch/build/book/CMakeFiles/pagevoice_book.dir/planted.cpp.o.d
    "$compiler" -std=c++20 -MM -MG -MT book/planted.cpp.o -MF "$depfile" \
        -I "$scratch/layers/pagevoice_book" "$tree/book/planted.cpp" 2>/dev/null ||
        fail "cannot list the dependencies of: $text"
    grep -q "gui/main_window.h" "$depfile" || fail "the header was not reached by: $text"
    if python3 "$check" "$scratch/build" "$tree" 2>"$scratch/err"; then
        fail "the check passed with $file holding: $text"
    fi
    grep -q "book opened gui/main_window.h" "$scratch/err" || fail "not named: $(cat "$scratch/err")"
done

# A header of a layer below is no fault.
fresh_tree
printf '#include "../core/host.h"\n' > "$tree/book/planted.cpp"
"$compiler" -std=c++20 -MM -MG -MT book/planted.cpp.o \
    -MF "$scratch/build/book/CMakeFiles/pagevoice_book.dir/planted.cpp.o.d" \
    -I "$scratch/layers/pagevoice_book" "$tree/book/planted.cpp"
python3 "$check" "$scratch/build" "$tree" >/dev/null || fail "book may open core/host.h"
echo "layer dependency check: passes on the build; all ${#plants[@]} planted upward includes fail"
