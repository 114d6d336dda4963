#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quelm on the built-in virtual meter.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/ensure-deps.sh"
"$root/scripts/build.sh"
build="${QUELM_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<MSG
Quelm is built, but this machine has no display to show its window on.
Without a display, use the headless commands of quelm-cli, for example:
  $build/quelm-cli simulate --seconds 10          # serve the virtual meter on a pseudo-terminal
  $build/quelm-cli monitor --simulate --seconds 5 # watch decoded frames as JSON lines
  $build/quelm-cli --help                         # every command
or run the window on a virtual display: xvfb-run -a $build/quelm --simulate
MSG
    exit 0
fi
exec "$build/quelm" --simulate "$@"
