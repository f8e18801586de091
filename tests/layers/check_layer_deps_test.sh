#!/usr/bin/env bash
# The include check that reads the compiler's own dependency files: it passes on the build, and
# every way of reaching a header of a layer above (fifteen spellings, some of which a check of
# the source text cannot see) fails it or the compiler. Each planted file is compiled as base's
# objects are, with base's include root, into a dependency file laid out as the build lays it.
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
    mkdir -p "$tree" "$scratch/layers/pagevoice_base" \
        "$scratch/build/base/CMakeFiles/pagevoice_base.dir"
    for layer in platform base documents speech text conversion session ui app; do
        cp -r "$root/$layer" "$tree/"
    done
    ln -s "$tree/platform" "$scratch/layers/pagevoice_base/platform"
    ln -s "$tree/base" "$scratch/layers/pagevoice_base/base"
}

# FILE|TEXT: TEXT (printf %b) planted as FILE in base; base/planted.cpp is what is compiled.
plants=(
    'base/planted.cpp|#include "ui/main_window.h"'
    'base/planted.cpp|  #  include "ui/main_window.h"'
    'base/planted.cpp|#include"ui/main_window.h"'
    'base/planted.cpp|#include <ui/main_window.h>'
    'base/planted.cpp|#include "../ui/main_window.h"'
    'base/planted.cpp|#include "platform/../../ui/main_window.h"'
    'base/planted.cpp|#define UPWARD "../ui/main_window.h"\n#include UPWARD'
    'base/planted.cpp|#include \\\n    "../ui/main_window.h"'
    'base/planted.cpp|%%:include "../ui/main_window.h"'
    'base/planted.cpp|#/**/include "../ui/main_window.h"'
    'base/planted.cpp|#\f include "../ui/main_window.h"'
    'base/planted.cpp|#\v include "../ui/main_window.h"'
    'base/planted.cpp|#include \\\r\n "../ui/main_window.h"'
    'base/planted.inc|#include "../ui/main_window.h"'
    'base/planted_header|#include "../ui/main_window.h"'
)
for plant in "${plants[@]}"; do
    file=${plant%%|*}
    text=${plant#*|}
    fresh_tree
    printf "$text\n" > "$tree/$file"
    case $file in
        *.inc) printf '#include "planted.inc"\n' > "$tree/base/planted.cpp" ;;
        *_header) printf '#include "planted_header"\n' > "$tree/base/planted.cpp" ;;
    esac
    # Refused by the compiler: the header is not on base's include path at all.
    if ! "$compiler" -std=c++20 -E -I "$scratch/layers/pagevoice_base" "$tree/base/planted.cpp" \
        >/dev/null 2>"$scratch/err" && grep -q "ui/main_window.h: No such file" "$scratch/err"; then
        continue
    fi
    # Reached: the dependency file names the header where it lies, and the check refuses it.
    depfile=$scratch/build/base/CMakeFiles/pagevoice_base.dir/planted.cpp.o.d
    "$compiler" -std=c++20 -MM -MG -MT base/planted.cpp.o -MF "$depfile" \
        -I "$scratch/layers/pagevoice_base" "$tree/base/planted.cpp" 2>/dev/null ||
        fail "cannot list the dependencies of: $text"
    grep -q "ui/main_window.h" "$depfile" || fail "the header was not reached by: $text"
    if python3 "$check" "$scratch/build" "$tree" 2>"$scratch/err"; then
        fail "the check passed with $file holding: $text"
    fi
    grep -q "base opened ui/main_window.h" "$scratch/err" || fail "not named: $(cat "$scratch/err")"
done

# A header of a layer below is no fault.
fresh_tree
printf '#include "../platform/host.h"\n' > "$tree/base/planted.cpp"
"$compiler" -std=c++20 -MM -MG -MT base/planted.cpp.o \
    -MF "$scratch/build/base/CMakeFiles/pagevoice_base.dir/planted.cpp.o.d" \
    -I "$scratch/layers/pagevoice_base" "$tree/base/planted.cpp"
python3 "$check" "$scratch/build" "$tree" >/dev/null || fail "base may open platform/host.h"
echo "layer dependency check: passes on the build; all ${#plants[@]} planted upward includes fail"
