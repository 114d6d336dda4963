#!/usr/bin/env bash
# A soak: the window and `quelm-cli record --split` left running side by side for MINUTES,
# each against a virtual meter of its own (a separate process, so its thread is not
# counted) that switches its faults on in turn all along: every 5 s the next of a vanished
# device (for 5 s), a garbage frame and a frame split in two (cut one byte further on each
# time). The window runs on a virtual X server of its own (Xvfb, no window manager) with
# HOME in a fresh temporary folder, recording at one sample a second from its first frame
# (the hidden --run-at-start 1); `record` records at one sample a second until stopped over
# files of 300 samples. At the end both get SIGTERM and save what they hold.
#
# Every minute, for each program: resident memory (VmRSS), the most open file handles
# (/proc/PID/fd) and threads seen in the minute (counted every few seconds, as the serial
# port and a file's journal are open only part of the time), wake-ups per second
# (voluntary and involuntary context switches summed over the threads, counted every few
# seconds so a thread that comes and goes still counts; the voluntary ones, where a thread
# waited, apart, as the involuntary ones grow with the machine's load) and CPU (utime +
# stime of all threads) in % of one core over the minute.
# It prints a Markdown table per program and the verdicts, and exits with status 1 when a
# check fails:
#   - flat: the last quarter's mean resident memory at most RSS_MARGIN_KB plus
#     RSS_MARGIN_PERCENT above the second quarter's (the first quarter holds the start),
#     the most file handles and threads of the last quarter no more than of the second,
#     voluntary wake-ups and CPU of the last quarter at most a fraction (WAKE_MARGIN,
#     CPU_MARGIN) plus a little above the second quarter's;
#   - record: every file saved with its export, no journal left, exit status 0, a new file
#     within back_within seconds of the device's return after every vanished spell, and
#     every sample a frame the meter sent, in order: the meter's readings wander the same
#     way in every run (quelm-meter-frames lists them), so each sample is found among them,
#     and a file must hold frames one after the other, and between two files only the frame
#     that carried out Run again may be missing, but for garbage frames and late frames;
#   - window: a lost link ends the window's recording, so the recording saved at SIGTERM is
#     the one from the first frame to the first vanish: its samples must be the frames it
#     read (its --trace, replayed by quelm-cli decode) one after the other from the frame
#     after the one that carried out Run to the last before the link was lost, but for late
#     frames; no journal left; and the link opened again after every vanished spell.
# A late frame is one the sampling rule lets go: the sample timer takes the newest reading
# once a period, so a frame whose second half comes 150 ms late (the split fault) misses the
# tick it was due for when the ticks fall just after the frames, and the next frame takes
# its place before the next tick. Each split frame may cost one frame, counted apart.
# The window's meter switches its faults in the order garbage, split, vanish, so that its
# one recording spans a garbage and a split frame before the first vanish ends it.
#
#   bench/soak.sh [MINUTES]   (default 30; QUELM_BUILD_DIR picks the build; KEEP=1 keeps the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/lib/private_display.sh
source "$root/scripts/lib/private_display.sh"
build="${QUELM_BUILD_DIR:-$root/build}"
minutes="${1:-30}"
screen="1600x1000x24"
rate=1
samples_per_file=300
record_faults=(--fault vanish --fault garbage --fault split)
window_faults=(--fault garbage --fault split --fault vanish)
vanish_seconds=5
# Seconds between two counts of the threads' context switches, file handles and threads.
switch_every=5
# The flat verdict's margins.
RSS_MARGIN_KB=512
RSS_MARGIN_PERCENT=1
WAKE_MARGIN=0.2
WAKE_SLACK=1
CPU_MARGIN=0.25
CPU_SLACK=0.2
# After a vanished spell the link's watchdog (every 3 s) opens the device again, the meter
# answers a second later and Run restarts the store at the next frame: the link open (and
# record's new file started) within this many seconds of the device's return.
back_within=10

quelm="$build/quelm"
cli="$build/quelm-cli"
frames_tool="$build/quelm-meter-frames"
for program in "$quelm" "$cli" "$frames_tool"; do
    if [ ! -x "$program" ]; then
        echo "soak: $program is not built (build quelm, quelm-cli and quelm-meter-frames)" >&2
        exit 1
    fi
done
if ! command -v Xvfb >/dev/null; then
    echo "soak: Xvfb is missing (apt-get install xvfb)" >&2
    exit 1
fi
case "$minutes" in
'' | *[!0-9]* | 0)
    echo "soak: MINUTES must be a whole number of minutes, 1 or more" >&2
    exit 2
    ;;
esac

work="$(mktemp -d)"
server_pid=""
meter_pids=()
window_pid=""
record_pid=""
cleanup() {
    for pid in "$window_pid" "$record_pid" "${meter_pids[@]}" "$server_pid"; do
        [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [ "${KEEP:-0}" = 1 ]; then
        echo "soak: the work folder stays in $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "soak: $1" >&2
    exit 1
}

# Each line of standard input with the wall-clock time it came at, in seconds.
stamp() {
    local line
    while IFS= read -r line; do
        printf '%s %s\n' "$EPOCHREALTIME" "$line"
    done
}

# The programs find no settings of the user: every folder they use lies in HOME.
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_DOCUMENTS_DIR

start_private_display "$work" "$screen"

# Starts a virtual meter (quelm-cli simulate ARGS) with its faults logged, each with its
# time, in $work/NAME.faults; its device goes to $work/NAME.device.
start_meter() {
    local name="$1"
    shift
    "$cli" simulate "$@" >"$work/$name.device" 2> >(stamp >"$work/$name.faults") &
    meter_pids+=("$!")
    for _ in $(seq 50); do
        [ -s "$work/$name.device" ] && break
        sleep 0.1
    done
    [ -s "$work/$name.device" ] || fail "the virtual meter did not start"
}
start_meter record-meter "${record_faults[@]}"
start_meter window-meter "${window_faults[@]}"
record_device="$(head -n 1 "$work/record-meter.device")"
window_device="$(head -n 1 "$work/window-meter.device")"

home="$work/home"
mkdir -p "$home/runtime" "$work/files"
chmod 700 "$home/runtime"
window_command=("$quelm" --device "$window_device" --run-at-start "$rate" --trace "$work/window.trace")
record_command=("$cli" record --device "$record_device" --rate "$rate" --count 0
    --split "$samples_per_file" -o "$work/files/soak")
HOME="$home" XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    "${window_command[@]}" 2> >(stamp >"$work/window.log") &
window_pid=$!
"${record_command[@]}" 2> >(stamp >"$work/record.log") &
record_pid=$!
started="$EPOCHREALTIME"

echo "soak: $minutes minutes from $(date -d "@${started%.*}" '+%F %T'), display $display ($screen)," \
    "load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "  meter for record:  quelm-cli simulate ${record_faults[*]}"
echo "  meter for window:  quelm-cli simulate ${window_faults[*]}"
echo "  window:            quelm --device METER --run-at-start $rate --trace FILE"
echo "  record:            quelm-cli record --device METER --rate $rate --count 0 --split $samples_per_file -o FILE"

ticks="$(getconf CLK_TCK)"
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
threads() { awk '/^Threads:/ { print $2 }' "/proc/$1/status"; }
fds() { find "/proc/$1/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l; }

# Context switches since the last call for program NAME (pid PID), all and voluntary: each
# thread's count less what it had at the last call, a thread seen first counting from 0.
switches_since() {
    local name="$1" pid="$2"
    touch "$work/$name.switches"
    { cat "/proc/$pid"/task/*/status 2>/dev/null || true; } | awk -F'\t' '
        $1 == "Pid:" { tid = $2 }
        $1 == "voluntary_ctxt_switches:" { v = $2 }
        $1 == "nonvoluntary_ctxt_switches:" { print tid, v + $2, v }' >"$work/$name.switches.new"
    awk 'NR == FNR { all[$1] = $2; voluntary[$1] = $3; next }
        { sum += $2 - all[$1]; sum_voluntary += $3 - voluntary[$1] }
        END { print sum + 0, sum_voluntary + 0 }' "$work/$name.switches" "$work/$name.switches.new"
    mv "$work/$name.switches.new" "$work/$name.switches"
}

alive() { kill -0 "$window_pid" 2>/dev/null && kill -0 "$record_pid" 2>/dev/null; }

declare -A switched switched_voluntary most_fds most_threads cpu_before
for name in window record; do
    pid_var="${name}_pid"
    switches_since "$name" "${!pid_var}" >/dev/null
    cpu_before[$name]="$(cpu_ticks "${!pid_var}")"
    : >"$work/$name.minutes"
done
minute_began="$started"
steps=$((60 / switch_every))
for minute in $(seq "$minutes"); do
    for name in window record; do
        switched[$name]=0
        switched_voluntary[$name]=0
        most_fds[$name]=0
        most_threads[$name]=0
    done
    for _ in $(seq "$steps"); do
        sleep "$switch_every"
        alive || fail "a program ended during minute $minute: $(tail -n 3 "$work/window.log" "$work/record.log")"
        for name in window record; do
            pid_var="${name}_pid"
            read -r all voluntary < <(switches_since "$name" "${!pid_var}")
            switched[$name]=$((switched[$name] + all))
            switched_voluntary[$name]=$((switched_voluntary[$name] + voluntary))
            count="$(fds "${!pid_var}")"
            if [ "$count" -gt "${most_fds[$name]}" ]; then most_fds[$name]="$count"; fi
            count="$(threads "${!pid_var}")"
            if [ "$count" -gt "${most_threads[$name]}" ]; then most_threads[$name]="$count"; fi
        done
    done
    now="$EPOCHREALTIME"
    for name in window record; do
        pid_var="${name}_pid"
        pid="${!pid_var}"
        cpu="$(cpu_ticks "$pid")"
        # minute, RSS (kB), fds, threads, wake-ups/s, CPU %, voluntary wake-ups/s
        awk -v m="$minute" -v rss="$(rss_kb "$pid")" -v f="${most_fds[$name]}" -v t="${most_threads[$name]}" \
            -v s="${switched[$name]}" -v sv="${switched_voluntary[$name]}" \
            -v c="$((cpu - cpu_before[$name]))" -v hz="$ticks" \
            -v secs="$(awk -v a="$minute_began" -v b="$now" 'BEGIN { print b - a }')" \
            'BEGIN { printf "%d %d %d %d %.2f %.3f %.2f\n", m, rss, f, t, s / secs, 100 * c / hz / secs, sv / secs }' \
            >>"$work/$name.minutes"
        cpu_before[$name]="$cpu"
    done
    minute_began="$now"
    echo "minute $minute: window $(tail -n 1 "$work/window.minutes" | cut -d ' ' -f 2-)," \
        "record $(tail -n 1 "$work/record.minutes" | cut -d ' ' -f 2-) (RSS kB, fds, threads, wake-ups/s, CPU %, voluntary wake-ups/s)"
done

stopped="$EPOCHREALTIME"
kill -TERM "$window_pid" "$record_pid"
window_status=0
record_status=0
wait "$window_pid" || window_status=$?
window_pid=""
wait "$record_pid" || record_status=$?
record_pid=""
for pid in "${meter_pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
done
wait "${meter_pids[@]}" 2>/dev/null || true
meter_pids=()
# The fault logs are written by the stamping loops, which end with their meters.
sleep 1

checks_failed=0
verdict() { # PASS/FAIL and the sentence
    if [ "$1" = PASS ]; then
        echo "- PASS: $2"
    else
        echo "- FAIL: $2"
        checks_failed=$((checks_failed + 1))
    fi
}

table() {
    echo "| minute | RSS (MB) | most file handles | most threads | wake-ups/s (voluntary) | CPU (% of a core) |"
    echo "|---:|---:|---:|---:|---:|---:|"
    awk '{ printf "| %d | %.1f | %d | %d | %.2f (%.2f) | %.3f |\n", $1, $2 / 1024, $3, $4, $5, $7, $6 }' "$1"
}

# The flat verdict of one program's minutes: PASS or FAIL, then the figures compared.
flatness() {
    awk -v n="$minutes" -v rss_kb="$RSS_MARGIN_KB" -v rss_pc="$RSS_MARGIN_PERCENT" \
        -v wake_margin="$WAKE_MARGIN" -v wake_slack="$WAKE_SLACK" \
        -v cpu_margin="$CPU_MARGIN" -v cpu_slack="$CPU_SLACK" '
        { rss[$1] = $2; fd[$1] = $3; th[$1] = $4; wake[$1] = $7; cpu[$1] = $6 }
        function mean(a, from, to,   s, i) { for (i = from; i <= to; ++i) s += a[i]; return s / (to - from + 1) }
        function most(a, from, to,   m, i) { m = a[from]; for (i = from; i <= to; ++i) if (a[i] > m) m = a[i]; return m }
        END {
            q = int(n / 4); if (q < 1) q = 1
            a = q + 1; b = 2 * q; if (b > n) { a = n; b = n }
            c = n - q + 1
            r2 = mean(rss, a, b); r4 = mean(rss, c, n)
            f2 = most(fd, a, b); f4 = most(fd, c, n)
            t2 = most(th, a, b); t4 = most(th, c, n)
            w2 = mean(wake, a, b); w4 = mean(wake, c, n)
            c2 = mean(cpu, a, b); c4 = mean(cpu, c, n)
            ok = r4 <= r2 + rss_kb + r2 * rss_pc / 100 && f4 <= f2 && t4 <= t2 &&
                 w4 <= w2 * (1 + wake_margin) + wake_slack && c4 <= c2 * (1 + cpu_margin) + cpu_slack
            printf "%s minutes %d-%d against %d-%d: RSS %.1f -> %.1f MB (%+.0f kB), most file handles %d -> %d, most threads %d -> %d, voluntary wake-ups %.2f -> %.2f /s, CPU %.3f -> %.3f %%\n",
                ok ? "PASS" : "FAIL", c, n, a, b, r2 / 1024, r4 / 1024, r4 - r2, f2, f4, t2, t4, w2, w4, c2, c4
        }' "$1"
}

# Fault times of a meter: "TIME KIND" lines.
faults_of() { awk '$4 == "fault" { print $1, $5 }' "$work/$1.faults"; }

# The reads in the trace of NAME, in order, one line each: "S TIME" for a start command the
# port took (a link session begins), "F airT irT airV cfm cmm" for a read that held a frame
# (as quelm-cli decode replays it), "D" for a read dropped.
reads_of() {
    "$cli" decode "$work/$1.trace" >"$work/$1.decoded"
    { grep -o '^# [0-9T:.-]*Z write FF AA 55 63 63 00 00 00 C6 00 FF$' "$work/$1.trace" || true; } |
        cut -d ' ' -f 2 | date -f - +%s.%N >"$work/$1.opened"
    awk '
        function value(line, key) {
            if (match(line, "\"" key "\":[-0-9.e+]+")) return substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 3)
            return "null"
        }
        FILENAME == ARGV[1] { opened[FNR] = $1; next }
        FILENAME == ARGV[2] { decoded[FNR] = $0; next }
        /^# .*Z write FF AA 55 63 63 00 00 00 C6 00 FF$/ { print "S", opened[++sessions]; next }
        /^#/ || /^$/ { next }
        {
            line = decoded[++reads]
            if (line !~ /"frame":true/) { print "D"; next }
            print "F", value(line, "airT"), value(line, "irT"), value(line, "airV"), value(line, "cfm"), value(line, "cmm")
        }' "$work/$1.opened" "$work/$1.decoded" "$work/$1.trace"
}

# For each data file given, in order: "B NAME START" and one "V airT irT airV cfm cmm" line
# per sample, the values as the JSON export writes them.
samples_of() {
    local file
    for file in "$@"; do
        "$cli" export "$file" --format json | awk -v name="$(basename "$file" | tr ' ' '_')" '
            function value(key) {
                if (match($0, "\"" key "\": [-0-9.e+]+")) return substr($0, RSTART + length(key) + 4, RLENGTH - length(key) - 4)
                return "null"
            }
            /"start":/ { split($0, part, "\""); print "B", name, part[4] }
            /"time":/ { print "V", value("airT"), value("irT"), value("airV"), value("cfm"), value("cmm") }'
    done
}

# What the checks below share (awk): values of a sample against those of a frame, the
# export's text cut or rounded to its decimals; the files' samples from samples_of; and
# the faults of the meter ("TIME KIND" lines) counted over a stretch of time.
match_lib='
    function close_enough(k, f, text,   decimals, at) {
        if (text == "null" || frame[k, f] == "null") return text == frame[k, f]
        at = index(text, "."); decimals = at ? length(text) - at : 0
        return (frame[k, f] - text) ^ 2 <= (1.01 * 10 ^ -decimals) ^ 2
    }
    function same(k, i, j,   f) {
        for (f = 1; f <= 5; ++f) if (!close_enough(k, f, sample[i, j, f])) return 0
        return 1
    }
    function faults_in(kind, from, to,   g, count) {
        for (g = 1; g <= faults; ++g) if (fault_kind[g] == kind && fault_time[g] >= from && fault_time[g] < to) ++count
        return count + 0
    }
    function read_fault() { fault_time[++faults] = $1; fault_kind[faults] = $2 }
    function read_sample(   f, n, when) {
        if ($1 == "B") {
            ++files; name[files] = $2; start_text[files] = $3
            when = $3; gsub(/[-T:]/, " ", when); start[files] = mktime(when)
        } else if ($1 == "V") {
            n = ++samples_in[files]; for (f = 1; f <= 5; ++f) sample[files, n, f] = $(f + 1)
        }
    }
'

# The sampling rule lets a frame go unsaved when it comes late: the sample timer takes the
# newest reading once a period, so a frame whose second half came after the tick it was due
# for (a split frame) is taken over by the next frame before the next tick. Frames skipped
# up to the split (and garbage) frames sent over the same stretch are counted apart as
# "late"; any other frame skipped fails the check.

# Every sample of the window's recording (SAMPLES, from samples_of) against the frames it
# read (READS, from reads_of) and its meter's faults (FAULTS): a run of frames one after
# the other in one link session, with just the frame that carried out Run before it, none
# skipped but late ones, and none of its session after its last sample (the lost link that
# ended the recording came next). One line per file, then a summary line starting PASS or
# FAIL.
reads_check() {
    local reads="$1" faults="$2" samples="$3"
    awk "$match_lib"'
        FILENAME == ARGV[1] {
            if ($1 == "S") { ++sessions; opened[sessions] = $2; next }
            if ($1 != "F") next
            ++frames; session[frames] = sessions
            for (f = 1; f <= 5; ++f) frame[frames, f] = $(f + 1)
            if (!(sessions in first)) first[sessions] = frames
            last[sessions] = frames
            next
        }
        FILENAME == ARGV[2] { read_fault(); next }
        { read_sample() }
        END {
            from = 1
            for (i = 1; i <= files; ++i) {
                k = from
                while (k <= frames && !same(k, i, 1)) ++k
                if (k > frames) {
                    printf "  %s: its first sample is no frame the program read <- FAIL\n", name[i]; ++failed; continue
                }
                s = session[k]; lead = k - first[s]; skipped = 0; lost_track = 0; at = k
                for (j = 2; j <= samples_in[i]; ++j) {
                    r = at + 1
                    while (r <= frames && !same(r, i, j)) ++r
                    if (r > frames || session[r] != s) { lost_track = j; break }
                    skipped += r - at - 1; at = r
                }
                tail = last[s] - at
                late = faults_in("split", start[i], start[i] + samples_in[i] + skipped + 1)
                if (late > skipped) late = skipped
                ok = !lost_track && lead == 1 && skipped == late && tail == 0
                if (!ok) ++failed
                total += samples_in[i]; late_total += late
                lost += skipped - late + (lead > 1 ? lead - 1 : 0) + tail
                printf "  %s: start %s, %d samples = frames %d-%d read in link session %d (opened %s): %d frame before it (Run), %d skipped (%d of them late), %d after it%s%s\n",
                    name[i], start_text[i], samples_in[i], k - first[s] + 1, at - first[s] + 1, s, strftime("%T", opened[s]),
                    lead, skipped, late, tail, lost_track ? sprintf(", sample %d is no later frame of the session", lost_track) : "", ok ? "" : " <- FAIL"
                from = at + 1
            }
            printf "%s %d samples, each a frame read, in order; %d late frames not saved, %d other frames read while recording not saved\n",
                failed ? "FAIL" : "PASS", total, late_total, lost
        }' "$reads" "$faults" "$samples"
}

# The virtual meter's frames in the order sent, one line each: "F airT irT airV cfm cmm".
meter_frames() {
    "$frames_tool" "$1" | "$cli" decode | awk '
        function value(line, key) {
            if (match(line, "\"" key "\":[-0-9.e+]+")) return substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 3)
            return "null"
        }
        { print "F", value($0, "airT"), value($0, "irT"), value($0, "airV"), value($0, "cfm"), value($0, "cmm") }'
}

# Every sample of record's files (SAMPLES) against the frames its meter sent (FRAMES, from
# meter_frames) and its faults (FAULTS): each file holds frames one after the other but for
# garbage and late ones, and between two files (and before the first) only the frame that
# carried out Run again and garbage or late frames are missing: nothing sent before the
# meter vanished, nothing after it came back. One line per file, then a summary line
# starting PASS or FAIL.
frames_check() {
    local frames="$1" faults="$2" samples="$3"
    awk "$match_lib"'
        FILENAME == ARGV[1] { ++frames; for (f = 1; f <= 5; ++f) frame[frames, f] = $(f + 1); next }
        FILENAME == ARGV[2] { read_fault(); next }
        { read_sample() }
        END {
            at = 0; ended = 0
            for (i = 1; i <= files; ++i) {
                k = at + 1
                while (k <= frames && !same(k, i, 1)) ++k
                if (k > frames) {
                    printf "  %s: its first sample is no frame the meter sent after the file before <- FAIL\n", name[i]; ++failed; continue
                }
                # Before it: the frame that carried out Run, and garbage or late frames.
                missing = k - at - 1 - 1
                excused = faults_in("garbage", ended, start[i]) + faults_in("split", ended, start[i])
                lost_before = missing > excused ? missing - excused : 0
                if (missing < 0) lost_before = missing
                skipped = 0; lost_track = 0; first_k = k; at = k
                for (j = 2; j <= samples_in[i]; ++j) {
                    r = at + 1
                    while (r <= frames && !same(r, i, j)) ++r
                    if (r > frames) { lost_track = j; break }
                    skipped += r - at - 1; at = r
                }
                ended = start[i] + samples_in[i] + skipped + 1
                garbage = faults_in("garbage", start[i], ended)
                late = faults_in("split", start[i], ended)
                if (garbage > skipped) garbage = skipped
                if (late > skipped - garbage) late = skipped - garbage
                lost_inside = skipped - garbage - late
                ok = !lost_track && lost_before == 0 && lost_inside == 0
                if (!ok) ++failed
                total += samples_in[i]; late_total += late; lost += (lost_before > 0 ? lost_before : 0) + lost_inside
                printf "  %s: start %s, %d samples = frames %d-%d, %d skipped inside (%d garbage, %d late): %d lost before it, %d inside%s%s\n",
                    name[i], start_text[i], samples_in[i], first_k, at, skipped, garbage, late, lost_before, lost_inside,
                    lost_track ? sprintf(", sample %d is no later frame", lost_track) : "", ok ? "" : " <- FAIL"
            }
            printf "%s %d files, %d samples, each a frame the meter sent, in order; %d late frames not saved, %d other frames sent while recording not saved\n",
                failed ? "FAIL" : "PASS", files, total, late_total, lost
        }' "$frames" "$faults" "$samples"
}

# Whether TIMES (seconds since the epoch, one a line) holds one within back_within of the
# device's return after every vanished spell of METER: a line starting PASS or FAIL that
# says WHAT came back.
came_back_check() {
    local meter="$1" times="$2" what="$3"
    faults_of "$meter" | awk -v stop="$stopped" -v vanish="$vanish_seconds" -v within="$back_within" -v what="$what" '
        NR == FNR { if ($2 == "vanish" && $1 + vanish + within < stop) spell[++n] = $1 + vanish; next }
        { t[++m] = $1 }
        END {
            for (i = 1; i <= n; ++i) {
                found = 0
                for (j = 1; j <= m; ++j) if (t[j] >= spell[i] && t[j] <= spell[i] + within) { found = 1; break }
                if (!found) { ++missed; if (!first) first = spell[i] }
            }
            if (missed) printf "FAIL no %s within %d s of the device'"'"'s return after %d of %d vanished spells (the first returned at %s)\n", what, within, missed, n, strftime("%T", first)
            else printf "PASS %s within %d s of the device'"'"'s return after each of %d vanished spells\n", what, within, n
        }' - "$times"
}

echo
echo "## window (quelm), minute by minute"
echo
table "$work/window.minutes"
echo
echo "## record (quelm-cli record), minute by minute"
echo
table "$work/record.minutes"
echo
echo "## verdicts"
echo
for name in window record; do
    line="$(flatness "$work/$name.minutes")"
    verdict "${line%% *}" "$name flat: ${line#* }"
done
echo "- flat means: the last quarter's mean RSS at most $RSS_MARGIN_KB kB + $RSS_MARGIN_PERCENT % above the second quarter's; no more file handles or threads at most in the last quarter than in the second; voluntary wake-ups/s (the program's own waits, not the machine's load) at most $WAKE_MARGIN x + $WAKE_SLACK/s and CPU at most $CPU_MARGIN x + $CPU_SLACK points above the second quarter's mean"

# record: its files, their exports, no journal, its exit status, every sample.
record_files=()
for file in "$work/files"/soak-*.RavDat; do
    [ -e "$file" ] || continue
    record_files+=("$file")
    [ -e "${file%.RavDat}.csv" ] || verdict FAIL "record: $(basename "$file") has no export"
done
[ "$record_status" = 0 ] && verdict PASS "record exited with status 0 at SIGTERM" ||
    verdict FAIL "record exited with status $record_status at SIGTERM: $(tail -n 3 "$work/record.log")"
journals="$(find "$work/files" -name '*.quelm-journal' | wc -l)"
[ "$journals" = 0 ] && verdict PASS "record left no journal" || verdict FAIL "record left $journals journals"
if [ "${#record_files[@]}" -gt 0 ]; then
    meter_frames "$((minutes * 60 + 120))" >"$work/meter.frames"
    faults_of record-meter >"$work/record.faults"
    samples_of "${record_files[@]}" >"$work/record.samples"
    frames_check "$work/meter.frames" "$work/record.faults" "$work/record.samples" >"$work/record.check"
    summary="$(tail -n 1 "$work/record.check")"
    verdict "${summary%% *}" "record's samples: ${summary#* }"
    awk '$1 == "B" { gsub(/[-T:]/, " ", $3); print mktime($3) }' "$work/record.samples" >"$work/record.starts"
    back="$(came_back_check record-meter "$work/record.starts" "a new file")"
    verdict "${back%% *}" "record: ${back#* }"
else
    verdict FAIL "record saved no file"
fi

# window: the recording saved at SIGTERM (a lost link ends it), no journal, the link back
# after each vanished spell.
[ "$window_status" = 0 ] && verdict PASS "the window closed with status 0 at SIGTERM" ||
    verdict FAIL "the window closed with status $window_status at SIGTERM"
reads_of window >"$work/window.reads"
saved="$(find "$home" -name '*.RavDat' | head -n 1)"
if [ -n "$saved" ]; then
    samples_of "$saved" >"$work/window.samples"
    faults_of window-meter >"$work/window.faults"
    reads_check "$work/window.reads" "$work/window.faults" "$work/window.samples" >"$work/window.check"
    summary="$(tail -n 1 "$work/window.check")"
    verdict "${summary%% *}" "window's recording (saved at SIGTERM; the first lost link ended it): ${summary#* }"
else
    verdict FAIL "the window saved no recording at SIGTERM: $(tail -n 3 "$work/window.log")"
fi
journals="$(find "$home" -name '*.quelm-journal' | wc -l)"
[ "$journals" = 0 ] && verdict PASS "the window left no journal" || verdict FAIL "the window left $journals journals"
back="$(came_back_check window-meter "$work/window.opened" "the link opened again")"
verdict "${back%% *}" "window: ${back#* }"
echo "- the window read $(grep -c '^F' "$work/window.reads") frames and dropped $(grep -c '^D' "$work/window.reads") reads in $(grep -c '^S' "$work/window.reads") link sessions"

echo
echo "record's files:"
sed '$d' "$work/record.check" 2>/dev/null || true
echo "window's recording:"
sed '$d' "$work/window.check" 2>/dev/null || true
echo
echo "what the programs said (first and last lines):"
for name in window record; do
    echo "  $name: $(wc -l <"$work/$name.log") lines"
    head -n 3 "$work/$name.log" | sed 's/^/    /'
    echo "    ..."
    tail -n 3 "$work/$name.log" | sed 's/^/    /'
done
echo "load average at the end $(cut -d ' ' -f 1-3 /proc/loadavg)"
if [ "$checks_failed" -gt 0 ]; then
    echo "soak: $checks_failed checks failed" >&2
    exit 1
fi
echo "soak: every check passed"
