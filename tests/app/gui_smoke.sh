#!/usr/bin/env bash
# Starts the real program in a virtual X server, waits for its main window, saves a screenshot
# and closes the window. Fails when the program exits early or no window appears.
#   gui_smoke.sh PROGRAM SCREENSHOT.png
set -euo pipefail
program=$1
shot=$2
if [ -z "${PAGEVOICE_IN_XVFB:-}" ]; then
    export PAGEVOICE_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; chmod -R u+rwx "$scratch"; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home/Desktop" "$scratch/config" "$scratch/tmp"
unset QT_QPA_PLATFORM
HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config TEMP=$scratch/tmp "$program" &
pid=$!

window=
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the program exited before its window appeared" >&2
        exit 1
    fi
    window=$(xdotool search --onlyvisible --name '^Pagevoice$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "FAIL: no main window within 20 seconds" >&2
    exit 1
fi
sleep 1  # let it paint
import -window root "$shot"
echo "main window $window mapped; screenshot in $shot"
# Close it the way a user can without a window manager: focus it and press Ctrl+Q.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+q
for _ in $(seq 1 50); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" && echo "closed; the program ended" && exit 0
        echo "FAIL: the program ended with an error after closing" >&2
        exit 1
    fi
    sleep 0.2
done
echo "FAIL: the program did not end when its window was closed" >&2
exit 1
