#!/usr/bin/env bash
# The window's thread runs no loop inside a loop: long work is on threads of its own. Fails when
# product code lets events run inside a handler (processEvents, a QEventLoop, an exec, the
# event pump) anywhere but the few places that own a loop: the programs' own loops, the
# command line's pump and wait, and the modal dialogs of the window's host.
#   check-event-loops.sh [SOURCE_ROOT]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
allowed='^(gui/main_gui\.cpp|cli/main_cli\.cpp|core/event_pump\.(h|cpp)|core/console_host\.cpp|gui/dialog_host\.cpp)$'
pattern='processEvents|QEventLoop|sendPostedEvents|PumpEvents[[:space:]]*\(|(\.|->|::)exec[[:space:]]*\('
cd "$top"
found=0
while IFS= read -r file; do
    [[ $file =~ $allowed ]] && continue
    if grep -nE "$pattern" "$file" | sed "s|^|$file:|" >&2; then
        found=1
    fi
done < <(find core book text speech audio library conversion session cli gui helpers \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.inc' \) | sort)
if [ "$found" -ne 0 ]; then
    echo "check-event-loops: events run inside a handler above (long work belongs on a thread of its own)" >&2
    exit 1
fi
echo "check-event-loops: no loop inside a loop"
