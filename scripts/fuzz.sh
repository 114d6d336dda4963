#!/usr/bin/env bash
# Fuzzes a parser with libFuzzer, AddressSanitizer and UBSan (needs clang).
# Usage: scripts/fuzz.sh [SECONDS] [decoder|datafile]   (default 60 seconds, decoder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
target="${2:-decoder}"
case "$target" in
decoder)
    harness=frame_decoder_fuzz
    sources=("$root/src/meter/frame_decoder.cpp" "$root/src/meter/reading_applier.cpp"
        "$root/src/common/value_format.cpp")
    corpus="$out/corpus"
    maxLen=2048
    ;;
datafile)
    harness=data_file_fuzz
    sources=("$root/src/files/data_file.cpp" "$root/src/files/saved_recording.cpp"
        "$root/src/files/text_export.cpp" "$root/src/common/local_time.cpp"
        "$root/src/common/value_format.cpp" "$root/src/realtime/live_sample_store.cpp")
    corpus="$out/corpus-datafile"
    maxLen=4096
    ;;
*)
    echo "usage: $0 [SECONDS] [decoder|datafile]" >&2
    exit 2
    ;;
esac
mkdir -p "$corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" "$root/tests/fuzz/$harness.cpp" "${sources[@]}" -o "$out/$harness"
"$out/$harness" -max_total_time="${1:-60}" -max_len="$maxLen" "$corpus"
