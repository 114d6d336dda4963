#!/usr/bin/env bash
# An unattended `quelm-cli record --split` left running: resident memory and CPU of
# the record process, minute by minute, while the virtual meter (a separate process,
# so its thread is not counted) sends one frame a second. Prints a table and a summary.
#
#   bench/record_soak.sh [MINUTES] [SPLIT]   (default 30 minutes, a file every 300 samples)
#   QUELM_BUILD_DIR picks the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUELM_BUILD_DIR:-$root/build}"
minutes="${1:-30}"
split="${2:-300}"
cli="$build/quelm-cli"
if [ ! -x "$cli" ]; then
    echo "record_soak: $cli is not built (run scripts/build.sh)" >&2
    exit 1
fi

work="$(mktemp -d)"
meter_pid=""
record_pid=""
cleanup() {
    [ -n "$record_pid" ] && kill "$record_pid" 2>/dev/null || true
    [ -n "$meter_pid" ] && kill "$meter_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$cli" simulate >"$work/device" &
meter_pid=$!
for _ in $(seq 50); do
    [ -s "$work/device" ] && break
    sleep 0.1
done
device="$(head -n 1 "$work/device")"

"$cli" record --device "$device" --rate 1 --count 0 --split "$split" \
    -o "$work/soak" 2>"$work/progress" &
record_pid=$!

ticks="$(getconf CLK_TCK)"
# utime + stime of the process, in clock ticks (fields 14 and 15 of /proc/PID/stat,
# counted after the command name, which may hold spaces).
cpu_ticks() { sed 's/^.*) //' "/proc/$record_pid/stat" | awk '{ print $12 + $13 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$record_pid/status"; }

printf "%6s  %10s  %12s  %s\n" minute "RSS (MB)" "CPU (% core)" "files saved"
previous="$(cpu_ticks)"
first_rss=""
for minute in $(seq "$minutes"); do
    sleep 60
    now="$(cpu_ticks)"
    rss="$(rss_kb)"
    [ -z "$first_rss" ] && first_rss="$rss"
    files="$(find "$work" -name 'soak-*.RavDat' | wc -l)"
    awk -v m="$minute" -v rss="$rss" -v d="$((now - previous))" -v t="$ticks" -v f="$files" \
        'BEGIN { printf "%6d  %10.1f  %12.3f  %d\n", m, rss / 1024, 100 * d / t / 60, f }'
    previous="$now"
done
total="$(cpu_ticks)"
last_rss="$(rss_kb)"
kill -TERM "$record_pid"
wait "$record_pid" || true
record_pid=""
awk -v m="$minutes" -v total="$total" -v t="$ticks" -v a="$first_rss" -v b="$last_rss" \
    -v files="$(find "$work" -name 'soak-*.RavDat' | wc -l)" 'BEGIN {
    printf "over %d minutes: CPU %.3f %% of one core, RSS %.1f MB after the first minute and %.1f MB at the end, %d files\n",
        m, 100 * total / t / (60 * m), a / 1024, b / 1024, files
}'
