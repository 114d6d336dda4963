#!/usr/bin/env bash
# Fuzzes the frame decoder with libFuzzer, AddressSanitizer and UBSan (needs clang).
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" \
    "$root/tests/fuzz/frame_decoder_fuzz.cpp" \
    "$root/src/meter/frame_decoder.cpp" "$root/src/meter/reading_applier.cpp" \
    "$root/src/common/value_format.cpp" \
    -o "$out/frame_decoder_fuzz"
"$out/frame_decoder_fuzz" -max_total_time="${1:-60}" -max_len=2048 "$out/corpus"
