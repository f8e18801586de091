#!/usr/bin/env bash
# Under a real window manager (openbox in a virtual X server), the pause window gives the main
# window back where the user left it: moved to (301,120), opened and closed three times, it is
# still there. A window manager places a window shown again as it likes unless the program asks
# for its place once the window is shown.
#   wm_pause_window_test.sh PROGRAM
set -euo pipefail
program=$1
if [ -z "${PAGEVOICE_IN_XVFB:-}" ]; then
    export PAGEVOICE_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash ${PAGEVOICE_TRACE:+-x} "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'kill "$pid" "$wm" 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home/Desktop" "$scratch/config" "$scratch/tmp"
unset QT_QPA_PLATFORM
fail() { echo "FAIL: $*" >&2; exit 1; }
HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config openbox --sm-disable &
wm=$!
sleep 1
HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config TEMP=$scratch/tmp "$program" &
pid=$!
visible() {  # NAME: the visible window of that title, waiting up to ten seconds
    local found=
    for _ in $(seq 1 50); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && break
        sleep 0.2
    done
    echo "$found"
}
gone() {  # WINDOW: waits until it is no longer visible
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.2
    done
    return 1
}
main=$(visible Pagevoice)
[ -n "$main" ] || fail "no main window"
sleep 1
xdotool windowmove --sync "$main" 301 120
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
wantX=$X
wantY=$Y
for round in 1 2 3; do
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key alt+b
    pauses=$(visible 'Pause Between Options')
    [ -n "$pauses" ] || fail "round $round: the pause window did not open"
    gone "$main" || fail "round $round: the main window stayed visible"
    xdotool windowactivate --sync "$pauses" 2>/dev/null || true
    xdotool key Escape
    main=$(visible Pagevoice)
    [ -n "$main" ] || fail "round $round: the main window did not come back"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
    if [ "$X" -ne "$wantX" ] || [ "$Y" -ne "$wantY" ]; then
        fail "round $round: the main window came back at ($X,$Y), not ($wantX,$wantY)"
    fi
done
echo "the main window stayed at ($wantX,$wantY) through three openings of the pause window"
