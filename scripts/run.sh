#!/usr/bin/env bash
# Installs what is needed, builds, and runs Pagevoice: the window when there is a display,
# else a headless conversion of the bundled samples into ./out.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$top/build/pagevoice"
fi
mkdir -p "$top/out"
exec "$top/build/pagevoice-cli" --each --output-folder "$top/out" "$top"/build/Samples/*.djvu
