#!/usr/bin/env bash
# Starts the real program in a virtual X server of 1280 × 800 at 125 % scaling, waits for its
# main window, checks that it carries its icon and fits the screen, saves a screenshot and closes
# the window. Fails when the program exits early or no window appears.
#   gui_smoke.sh PROGRAM SCREENSHOT.png
set -euo pipefail
program=$1
shot=$2
if [ -z "${PAGEVOICE_IN_XVFB:-}" ]; then
    export PAGEVOICE_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; chmod -R u+rwx "$scratch"; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home/Desktop" "$scratch/config" "$scratch/tmp"
unset QT_QPA_PLATFORM
mkdir -p "$(dirname "$shot")"
HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config TEMP=$scratch/tmp QT_SCALE_FACTOR=1.25 \
    "$program" &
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
# Sizes are device pixels: 48 logical pixels show as 60 at 125 %.
icons=$(xprop -id "$window" _NET_WM_ICON | grep -ao 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ' || true)
case $icons in
    *"Icon (60 x 60)"*) ;;
    *)
        echo "FAIL: the main window has no icon of 48 logical pixels for the desktop: $icons" >&2
        exit 1
        ;;
esac
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$WIDTH" -gt 1280 ] || [ "$HEIGHT" -gt 760 ]; then
    echo "FAIL: the window is ${WIDTH}x${HEIGHT}, more than a 1280x800 screen holds" >&2
    exit 1
fi
import -window "$window" "$shot"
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
