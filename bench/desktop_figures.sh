#!/usr/bin/env bash
# The desktop program beside the floor, an empty Qt main window with a menu bar, a
# tool bar and a status bar built from the same Qt (quelm-floor-window), one after
# the other on one virtual X server of its own (Xvfb, 1600 x 1000 x 24, no window
# manager). Each program starts with HOME in a fresh temporary folder, so settings and
# journals start clean. The virtual meter runs as a separate process (quelm-cli
# simulate), so its thread is not counted in the program's figures.
#
# It measures, for the floor at rest and for quelm streaming from the meter (nothing
# recorded), streaming a reading that holds still (a second meter, simulate --steady:
# the program at rest) and recording at one sample a second (the hidden
# --run-at-start 1), and streaming with the Duct Traverse window open between points:
#   - start to mapped window: the median of five starts of each, from exec to the
#     window mapped on the X server (quelm-time-to-map);
#   - resident memory (VmRSS) once the window has settled (SETTLE seconds after the
#     map), and for the recording also at the end of the measuring window;
#   - CPU (utime + stime of all threads) over a measuring window of SECONDS;
#   - wake-ups per second over the same window: voluntary and involuntary context
#     switches summed over the threads, sampled each second so a thread that ends in
#     the window still counts, and per thread.
# Prints each start's time, the states one by one, then a Markdown table of the
# figures and one of the threads.
#
#   bench/desktop_figures.sh [SECONDS] [SETTLE]   (default 60 and 20; QUELM_BUILD_DIR picks the build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/lib/private_display.sh
source "$root/scripts/lib/private_display.sh"
build="${QUELM_BUILD_DIR:-$root/build}"
seconds="${1:-60}"
settle="${2:-20}"
starts=5
screen="1600x1000x24"
recording_rate=1
# How long a program may take to map its window, in tenths of a second.
map_patience=600

quelm="$build/quelm"
floor="$build/quelm-floor-window"
mapper="$build/quelm-time-to-map"
cli="$build/quelm-cli"
for program in "$quelm" "$floor" "$mapper" "$cli"; do
    if [ ! -x "$program" ]; then
        echo "desktop_figures: $program is not built (build quelm, quelm-cli, quelm-floor-window and quelm-time-to-map; the last needs libx11-dev)" >&2
        exit 1
    fi
done
if ! command -v Xvfb >/dev/null; then
    echo "desktop_figures: Xvfb is missing (apt-get install xvfb)" >&2
    exit 1
fi

work="$(mktemp -d)"
server_pid=""
meter_pids=()
helper_pid=""
program_pid=""
map_ms=""
homes=0
cleanup() {
    # The helper passes the stop signal on to the program it started.
    [ -n "$helper_pid" ] && kill -TERM "$helper_pid" 2>/dev/null || true
    for pid in "${meter_pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "desktop_figures: $1" >&2
    if [ -s "$work/programs.log" ]; then
        echo "--- what the programs said:" >&2
        cat "$work/programs.log" >&2
    fi
    exit 1
}

# The programs find no settings of the user: every folder they use lies in HOME.
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_DOCUMENTS_DIR
export QT_QPA_PLATFORM=xcb

start_private_display "$work" "$screen"
export DISPLAY="$display"

# Starts a virtual meter (quelm-cli simulate ARGS) and names its device in $work/NAME.
start_meter() {
    local name="$1"
    shift
    "$cli" simulate "$@" >"$work/$name" 2>>"$work/programs.log" &
    meter_pids+=("$!")
    for _ in $(seq 50); do
        [ -s "$work/$name" ] && break
        sleep 0.1
    done
    [ -s "$work/$name" ] || fail "the virtual meter did not start"
}
start_meter device
start_meter steady-device --steady
device="$(head -n 1 "$work/device")"
steady_device="$(head -n 1 "$work/steady-device")"

now() { echo "$EPOCHREALTIME"; }

# Starts PROGRAM with a fresh HOME and waits for its window: sets program_pid, map_ms.
launch() {
    homes=$((homes + 1))
    home="$work/home-$homes"
    mkdir -p "$home/runtime"
    chmod 700 "$home/runtime"
    : >"$work/map"
    HOME="$home" XDG_RUNTIME_DIR="$home/runtime" "$mapper" "$@" \
        >"$work/map" 2>>"$work/programs.log" &
    helper_pid=$!
    for _ in $(seq "$map_patience"); do
        [ -s "$work/map" ] && break
        kill -0 "$helper_pid" 2>/dev/null || fail "$1 showed no window"
        sleep 0.1
    done
    [ -s "$work/map" ] || fail "$1 mapped no window in $((map_patience / 10)) s"
    read -r program_pid map_ms <"$work/map"
}

# Leaves the program alone for SETTLE seconds; it must still run afterwards.
let_settle() {
    sleep "$settle"
    kill -0 "$program_pid" 2>/dev/null || fail "$1 ended while it settled"
}

stop_program() {
    kill -TERM "$program_pid"
    wait "$helper_pid" || true
    helper_pid=""
    program_pid=""
}

cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# Resident memory in MB as anonymous, file-backed and shared parts.
rss_parts() {
    awk '/^Rss(Anon|File|Shmem):/ { sub(/^Rss/, "", $1); sub(/:$/, "", $1); printf "%s %.1f, ", tolower($1), $2 / 1024 }' \
        "/proc/$1/status" | sed 's/, $//'
}
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

# One line per thread: sample number, thread id, voluntary and involuntary switches, name.
thread_sample() {
    { cat "/proc/$1"/task/*/status 2>/dev/null || true; } | awk -F'\t' -v k="$2" '
        $1 == "Name:" { name = $2 }
        $1 == "Pid:" { tid = $2 }
        $1 == "voluntary_ctxt_switches:" { vol = $2 }
        $1 == "nonvoluntary_ctxt_switches:" { print k "\t" tid "\t" vol "\t" $2 "\t" name }'
}

# Measures PID over the window into $work/STATE.*: CPU in % of one core, wake-ups per
# second in all, and a table of the threads.
measure() {
    local state="$1" pid="$2" k t0 t1 c0 c1
    : >"$work/$state.samples"
    t0="$(now)"
    c0="$(cpu_ticks "$pid")"
    thread_sample "$pid" 0 >>"$work/$state.samples"
    for k in $(seq "$seconds"); do
        sleep 1
        thread_sample "$pid" "$k" >>"$work/$state.samples"
    done
    c1="$(cpu_ticks "$pid")"
    t1="$(now)"
    awk -v t0="$t0" -v t1="$t1" -v ticks="$(( c1 - c0 ))" -v hz="$(getconf CLK_TCK)" 'BEGIN {
        printf "%.3f\n", 100 * ticks / hz / (t1 - t0) }' >"$work/$state.cpu"
    # A thread seen first inside the window started in it; its count starts at 0.
    # A thread gone before the end counts up to its last sample.
    awk -F'\t' -v secs="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" -v pid="$pid" \
        -v last="$seconds" -v state="$state" -v total_file="$work/$state.wake" '
        $1 == 0 { base_v[$2] = $3; base_n[$2] = $4 }
        {
            if (!($2 in name)) order[++count] = $2
            v[$2] = $3; n[$2] = $4; name[$2] = $5; seen[$2] = $1
        }
        END {
            for (i = 1; i <= count; ++i) {
                tid = order[i]
                dv = v[tid] - base_v[tid]; dn = n[tid] - base_n[tid]
                note = (tid == pid) ? "main thread" : ""
                if (!(tid in base_v)) note = "started in the window"
                if (seen[tid] < last) note = note (note == "" ? "" : ", ") "ended in the window"
                printf "| %s | %s | %s | %.2f | %.2f | %.2f | %s |\n", state, name[tid], tid,
                    dv / secs, dn / secs, (dv + dn) / secs, note
                sum += dv + dn; voluntary += dv
            }
            printf "%.2f %.2f\n", sum / secs, voluntary / secs > total_file
        }' "$work/$state.samples" >"$work/$state.threads"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "display $DISPLAY ($screen), meter on $device, window ${seconds} s, settle ${settle} s," \
    "load average $(cut -d ' ' -f 1-3 /proc/loadavg)"

# Starts, alternating, after one of each that warms the file cache and is not counted.
floor_starts=()
quelm_starts=()
for round in $(seq 0 "$starts"); do
    launch "$floor"
    [ "$round" -gt 0 ] && floor_starts+=("$map_ms")
    sleep 1
    stop_program
    launch "$quelm" --device "$device"
    [ "$round" -gt 0 ] && quelm_starts+=("$map_ms")
    sleep 1
    stop_program
done
echo "start to mapped window (ms): floor ${floor_starts[*]}; quelm ${quelm_starts[*]}"
floor_start="$(median "${floor_starts[@]}")"
quelm_start="$(median "${quelm_starts[@]}")"

launch "$floor"
let_settle "$floor"
floor_rss="$(rss_kb "$program_pid")"
floor_parts="$(rss_parts "$program_pid")"
measure floor "$program_pid"
stop_program
echo "floor at rest: RSS $(mb "$floor_rss") MB ($floor_parts), CPU $(cat "$work/floor.cpu") %"

launch "$quelm" --device "$device"
let_settle "$quelm"
streaming_rss="$(rss_kb "$program_pid")"
streaming_parts="$(rss_parts "$program_pid")"
measure streaming "$program_pid"
stop_program
echo "quelm streaming: RSS $(mb "$streaming_rss") MB ($streaming_parts), CPU $(cat "$work/streaming.cpu") %"

launch "$quelm" --device "$steady_device"
let_settle "$quelm"
measure steady "$program_pid"
stop_program
echo "quelm streaming a steady reading: CPU $(cat "$work/steady.cpu") %"

# The Duct Traverse window open beside the main one on a planned traverse, between points.
"$cli" traverse plan --round 400mm -o "$work/duct.traverse.json" >/dev/null
launch "$quelm" --device "$device" "$work/duct.traverse.json"
let_settle "$quelm"
traverse_rss="$(rss_kb "$program_pid")"
measure traverse "$program_pid"
stop_program
echo "quelm streaming with the Duct Traverse window open: RSS $(mb "$traverse_rss") MB, CPU $(cat "$work/traverse.cpu") %"

launch "$quelm" --device "$device" --run-at-start "$recording_rate"
recording_home="$home"
let_settle "$quelm"
recording_rss="$(rss_kb "$program_pid")"
recording_parts="$(rss_parts "$program_pid")"
measure recording "$program_pid"
recording_rss_end="$(rss_kb "$program_pid")"
stop_program
# At the stop signal the program saves the recording unattended: its sample count
# shows that it recorded all along.
saved="$(find "$recording_home" -name '*.RavDat' | head -n 1)"
[ -n "$saved" ] || fail "quelm saved no recording at the stop signal (it saves two samples or more)"
samples="$("$cli" info "$saved" | sed -n 's/.*"sampleCount": *\([0-9]*\).*/\1/p')"
echo "quelm recording: RSS $(mb "$recording_rss") MB ($recording_parts) after ${settle} s," \
    "$(mb "$recording_rss_end") MB at the end, CPU $(cat "$work/recording.cpu") %, $samples samples saved"
echo "load average at the end $(cut -d ' ' -f 1-3 /proc/loadavg)"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f ×", b / a }'; }
difference() { awk -v a="$1" -v b="$2" -v unit="$3" 'BEGIN { printf "%+.2f%s", b - a, unit }'; }
mb_difference() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f MB", (b - a) / 1024 }'; }

floor_cpu="$(cat "$work/floor.cpu")"
# Wake-ups per second in all, the voluntary ones (the thread waited) in brackets.
wake() { awk '{ printf "%s (%s)", $1, $2 }' "$work/$1.wake"; }
wake_difference() {
    awk 'NR == FNR { a = $1; av = $2; next } { printf "%+.2f (%+.2f)", $1 - a, $2 - av }' \
        "$work/$1.wake" "$work/$2.wake"
}
echo
echo "| | floor | quelm | quelm against floor |"
echo "|---|---|---|---|"
echo "| start to mapped window, median of $starts | $floor_start ms | $quelm_start ms | $(ratio "$floor_start" "$quelm_start") |"
echo "| resident memory, streaming, after $settle s | $(mb "$floor_rss") MB | $(mb "$streaming_rss") MB | $(mb_difference "$floor_rss" "$streaming_rss") |"
echo "| resident memory, streaming with the Duct Traverse window, after $settle s | $(mb "$floor_rss") MB | $(mb "$traverse_rss") MB | $(mb_difference "$floor_rss" "$traverse_rss") |"
echo "| resident memory, recording, after $settle s | $(mb "$floor_rss") MB | $(mb "$recording_rss") MB | $(mb_difference "$floor_rss" "$recording_rss") |"
echo "| resident memory, recording, after $((settle + seconds)) s | $(mb "$floor_rss") MB | $(mb "$recording_rss_end") MB | $(mb_difference "$floor_rss" "$recording_rss_end") |"
echo "| CPU, streaming ($seconds s) | $floor_cpu % | $(cat "$work/streaming.cpu") % | $(difference "$floor_cpu" "$(cat "$work/streaming.cpu")" " points") |"
echo "| CPU, streaming a steady reading ($seconds s) | $floor_cpu % | $(cat "$work/steady.cpu") % | $(difference "$floor_cpu" "$(cat "$work/steady.cpu")" " points") |"
echo "| CPU, streaming with the Duct Traverse window ($seconds s) | $floor_cpu % | $(cat "$work/traverse.cpu") % | $(difference "$floor_cpu" "$(cat "$work/traverse.cpu")" " points") |"
echo "| CPU, recording a sample every $recording_rate s ($seconds s) | $floor_cpu % | $(cat "$work/recording.cpu") % | $(difference "$floor_cpu" "$(cat "$work/recording.cpu")" " points") |"
echo "| wake-ups/s (voluntary), streaming | $(wake floor) | $(wake streaming) | $(wake_difference floor streaming) |"
echo "| wake-ups/s (voluntary), streaming a steady reading | $(wake floor) | $(wake steady) | $(wake_difference floor steady) |"
echo "| wake-ups/s (voluntary), streaming with the Duct Traverse window | $(wake floor) | $(wake traverse) | $(wake_difference floor traverse) |"
echo "| wake-ups/s (voluntary), recording | $(wake floor) | $(wake recording) | $(wake_difference floor recording) |"
echo
echo "| state | thread | id | voluntary/s | involuntary/s | wake-ups/s | |"
echo "|---|---|---|---|---|---|---|"
cat "$work/floor.threads" "$work/streaming.threads" "$work/steady.threads" "$work/traverse.threads" \
    "$work/recording.threads"
