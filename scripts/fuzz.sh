#!/usr/bin/env bash
# Fuzzes the parsers of untrusted input with libFuzzer, AddressSanitizer and UBSan, built
# with clang (installed when missing, with its libFuzzer runtime) in build-fuzz/. The targets:
#   decoder   the frame decoder, one receive event at a time behind a forced header
#   reads     the serial line's bytes in pieces through the link, the session and Run
#   datafile  the data file reader
#   journal   the recording journal reader
#   settings  the settings file
#   traverse  the traverse file, and the JSON reader and writer under it
#   hexline   the input lines of quelm-cli decode
#   cli       quelm-cli's command lines, read by every command
# Each run seeds from the target's checked-in corpus (tests/fuzz/corpus-*; the decoder's is
# tests/fuzz/corpus) and keeps what it finds in build-fuzz/corpus-*; an input that crashes
# is saved in build-fuzz/artifacts/TARGET/. Inputs worth keeping go into the checked-in
# corpus, where every test run replays them: --merge copies the checked-in corpus into a
# fresh build-fuzz/merged-TARGET and adds to it the fewest found inputs that reach what the
# checked-in ones do not, to choose from.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET]   one target (default 60 seconds, decoder)
#        scripts/fuzz.sh --all SECONDS        every target for SECONDS each, one after the
#                                             other, then a line per target; exits 1 when
#                                             any found something
#        scripts/fuzz.sh --merge TARGET
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
targets=(decoder reads datafile journal settings traverse hexline cli)

usage() {
    local IFS='|'
    echo "usage: $0 [SECONDS] [${targets[*]}]" >&2
    echo "       $0 --all SECONDS" >&2
    echo "       $0 --merge TARGET" >&2
    exit 2
}

# Sets harness, corpus and options for a target's name.
target() {
    options=()
    case "$1" in
    decoder) harness=frame_decoder_fuzz corpus=corpus options=(-max_len=2048) ;;
    reads) harness=meter_reads_fuzz corpus=corpus-reads options=(-max_len=4096) ;;
    datafile) harness=data_file_fuzz corpus=corpus-datafile options=(-max_len=4096) ;;
    journal) harness=journal_fuzz corpus=corpus-journal options=(-max_len=8192) ;;
    settings) harness=settings_file_fuzz corpus=corpus-settings options=(-max_len=4096) ;;
    traverse) harness=traverse_file_fuzz corpus=corpus-traverse options=(-max_len=16384) ;;
    hexline) harness=hex_line_fuzz corpus=corpus-hexline options=(-max_len=4096) ;;
    # The commands tell usage errors and their help: both go to /dev/null.
    cli) harness=cli_options_fuzz corpus=corpus-cli options=(-max_len=1024 -close_fd_mask=3) ;;
    *) usage ;;
    esac
}

build() {
    "$root/scripts/ensure-deps.sh" fuzz
    if [ ! -f "$out/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DQUELM_FUZZ=ON -DQUELM_SANITIZE=ON -DQUELM_BUILD_BENCH=OFF
    fi
    cmake --build "$out" --target "$@"
}

# Fuzzes the target for $2 seconds; its output goes to $3 as well when given.
fuzz() {
    target "$1"
    mkdir -p "$out/$corpus" "$out/artifacts/$1"
    # The settings file is written at every input: a folder in memory spares the disk.
    local tmp="${TMPDIR:-/tmp}"
    [ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
    TMPDIR="$tmp" "$out/$harness" -max_total_time="$2" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$1/" "${options[@]}" \
        "$out/$corpus" "$root/tests/fuzz/$corpus" 2>&1 | tee "${3:-/dev/null}"
}

# One line for a target from its run's output: executions, corpus size, what it found.
summarise() {
    local name=$1 log=$2 status=$3 before=$4
    local runs corp found artifacts
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    corp=$(grep -o 'corp: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    artifacts=$(find "$out/artifacts/$name" -type f -newer "$before" | wc -l)
    found=nothing
    if [ "$status" -ne 0 ] || [ "$artifacts" -gt 0 ]; then
        found="FOUND (exit $status, $artifacts inputs in build-fuzz/artifacts/$name)"
    fi
    printf '%-9s %12s executions  corpus %6s  %s\n' "$name" "${runs:-?}" "${corp:-?}" "$found"
}

case "${1:-}" in
--all)
    [ $# -eq 2 ] || usage
    seconds=$2
    harnesses=()
    for name in "${targets[@]}"; do
        target "$name"
        harnesses+=("$harness")
    done
    build "${harnesses[@]}"
    mkdir -p "$out/logs"
    summary=()
    failed=0
    for name in "${targets[@]}"; do
        echo "Fuzzing $name for $seconds s..."
        start="$out/logs/$name.start"
        touch "$start"
        status=0
        fuzz "$name" "$seconds" "$out/logs/$name.log" >/dev/null || status=$?
        summary+=("$(summarise "$name" "$out/logs/$name.log" "$status" "$start")")
        echo "${summary[-1]}"
        [ "$status" -eq 0 ] || failed=1
    done
    echo "Every target for $seconds s; logs in build-fuzz/logs/:"
    printf '%s\n' "${summary[@]}"
    exit "$failed"
    ;;
--merge)
    [ $# -eq 2 ] || usage
    target "$2"
    build "$harness"
    rm -rf "$out/merged-$2"
    mkdir -p "$out/$corpus"
    cp -r "$root/tests/fuzz/$corpus" "$out/merged-$2"
    # Edges only, not how often each runs: a few inputs, each reaching new code.
    "$out/$harness" -merge=1 -use_counters=0 "${options[@]}" "$out/merged-$2" "$out/$corpus"
    ;;
*)
    seconds=${1:-60}
    target "${2:-decoder}"
    build "$harness"
    fuzz "${2:-decoder}" "$seconds"
    ;;
esac
