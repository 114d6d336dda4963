#!/usr/bin/env bash
# CPU use of `quelm-cli monitor --simulate` over a run with one frame a second:
# the whole link (serial control, keep-alive, watchdog, decoder, JSON output)
# plus the virtual meter's thread, in one process. Prints the figures.
#
#   bench/monitor_cpu.sh [SECONDS]      (default 60; QUELM_BUILD_DIR picks the build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUELM_BUILD_DIR:-$root/build}"
seconds="${1:-60}"
cli="$build/quelm-cli"
if [ ! -x "$cli" ]; then
    echo "monitor_cpu: $cli is not built (run scripts/build.sh)" >&2
    exit 1
fi

out="$(mktemp)"
times_file="$(mktemp)"
trap 'rm -f "$out" "$times_file"' EXIT

TIMEFORMAT='%R %U %S'
{ time "$cli" monitor --simulate --seconds "$seconds" >"$out"; } 2>"$times_file"
read -r real user sys <"$times_file"
frames="$(grep -c '"frame":true' "$out" || true)"

awk -v real="$real" -v user="$user" -v sys="$sys" -v frames="$frames" 'BEGIN {
    cpu = user + sys
    printf "wall time      %.1f s\n", real
    printf "frames decoded %d\n", frames
    printf "CPU time       %.3f s (user %.3f, system %.3f)\n", cpu, user, sys
    printf "CPU use        %.3f %% of one core\n", 100 * cpu / real
}'
