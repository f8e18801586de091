#!/usr/bin/env bash
# The size limits hold: the check passes on the tree, and fails on a copy of it with a file of
# 401 lines, a function of 81 lines, or a file pmccabe cannot parse; a long test file is no
# product file and passes.
#   check_size_test.sh CHECK_SCRIPT SOURCE_ROOT
set -euo pipefail
check=$1
root=$2
bash "$check" "$root"

source "$(dirname "$0")/scratch_tree.sh"
function_of() {  # NAME LINES: a function whose body has LINES lines
    echo "int $1(int x) {"
    for _ in $(seq 4 "$2"); do echo "    x += 1;"; done
    echo "    return x;"
    echo "}"
}

fresh_tree
bash "$check" "$scratch/tree" >/dev/null || fail "the copied tree does not pass"

planted=$scratch/tree/core/planted.cpp
seq 401 | sed 's/^/\/\/ line /' >"$planted"
bash "$check" "$scratch/tree" 2>/dev/null && fail "a file of 401 lines passed"

fresh_tree
function_of long 81 >"$planted"
[ "$(wc -l <"$planted")" -eq 81 ] || fail "the planted function is not 81 lines"
bash "$check" "$scratch/tree" 2>/dev/null && fail "a function of 81 lines passed"
function_of long 80 >"$planted"
bash "$check" "$scratch/tree" >/dev/null || fail "a function of 80 lines failed"

fresh_tree
printf 'struct Broken {\n    void f() override {\n    }\n};\n}\n' >"$planted"
bash "$check" "$scratch/tree" 2>/dev/null && fail "a file pmccabe cannot parse passed"

fresh_tree
mkdir -p "$scratch/tree/tests"
seq 500 | sed 's/^/\/\/ line /' >"$scratch/tree/tests/long_test.cpp"
bash "$check" "$scratch/tree" >/dev/null || fail "a long test file counted as product code"
echo "check-size test: ok"
