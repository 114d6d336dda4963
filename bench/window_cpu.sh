#!/usr/bin/env bash
# CPU use of the main window while it records from the virtual meter at one
# sample a second, with the live graph drawn, on a virtual X display. The
# process holds the window, the link and the virtual meter's thread.
#
#   bench/window_cpu.sh [SECONDS]      (default 30; QUELM_BUILD_DIR picks the build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUELM_BUILD_DIR:-$root/build}"
seconds="${1:-30}"
session="$build/quelm-window-session"
if [ ! -x "$session" ]; then
    echo "window_cpu: $session is not built (run scripts/build.sh)" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null; then
    echo "window_cpu: xvfb-run is missing (apt-get install xvfb)" >&2
    exit 1
fi
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x900x24" \
    "$session" --size 1600x860 --seconds "$seconds" --cpu
