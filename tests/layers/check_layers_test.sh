#!/usr/bin/env bash
# The layer check passes on the tree, and fails on a copy with an upward or a sideways include.
#   check_layers_test.sh CHECK_SCRIPT SOURCE_ROOT
set -euo pipefail
check=$1
root=$2
bash "$check" "$root"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for plant in 'base/planted.h:#include "ui/main_window.h"' \
             'documents/planted.cpp:#include "speech/voice_list.h"' \
             'platform/planted.h:  #  include "base/app_error.h"'; do
    file=${plant%%:*}
    include=${plant#*:}
    rm -rf "$scratch/tree"
    mkdir -p "$scratch/tree"
    for layer in platform base documents speech text conversion session ui app; do
        cp -r "$root/$layer" "$scratch/tree/"
    done
    printf '%s\n' "$include" > "$scratch/tree/$file"
    if bash "$check" "$scratch/tree" 2> "$scratch/err"; then
        echo "FAIL: the check passed with $file including: $include" >&2
        exit 1
    fi
    grep -q "$file:1:" "$scratch/err" || { echo "FAIL: $file not named" >&2; cat "$scratch/err" >&2; exit 1; }
done
echo "layer check: passes on the tree, fails on every planted include"
