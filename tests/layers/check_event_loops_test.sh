#!/usr/bin/env bash
# No loop inside a loop: the check passes on the tree and fails on a copy of it where a window
# handler, a run stage or a check lets events run, however it is spelled.
#   check_event_loops_test.sh CHECK_SCRIPT SOURCE_ROOT
set -euo pipefail
check=$1
root=$2
bash "$check" "$root" >/dev/null

source "$(dirname "$0")/scratch_tree.sh"
while IFS='|' read -r file line; do
    fresh_tree
    printf '%s\n' "$line" >>"$scratch/tree/$file"
    bash "$check" "$scratch/tree" 2>/dev/null && fail "$file passed with: $line"
done <<'PLANTS'
gui/main_window.cpp|void f() { QCoreApplication::processEvents(); }
gui/document_list_view.cpp|void f() { QApplication::processEvents(QEventLoop::AllEvents, 5); }
conversion/run_frame.cpp|void f() { QEventLoop loop; loop.exec(); }
library/readability_check.cpp|void f() { PumpEvents(); }
library/selection_preview.cpp|void f(QDialog& d) { d.exec(); }
gui/pause_window.cpp|void f(QDialog* d) { d->exec(); }
core/file_utils.cpp|void f() { QCoreApplication::sendPostedEvents(); }
PLANTS
echo "check_event_loops_test: every planted loop was refused"
