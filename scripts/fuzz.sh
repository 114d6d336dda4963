#!/usr/bin/env bash
# Fuzzes the frame decoder with libFuzzer, AddressSanitizer and UBSan (needs clang).
# The checked-in corpus (tests/fuzz/corpus) seeds the run; new finds go to
# build-fuzz/corpus. An input worth keeping is copied into tests/fuzz/corpus,
# where every test run replays it.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
if [ ! -f "$out/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUELM_FUZZ=ON -DQUELM_SANITIZE=ON -DQUELM_BUILD_BENCH=OFF
fi
cmake --build "$out" --target frame_decoder_fuzz
mkdir -p "$out/corpus"
"$out/frame_decoder_fuzz" -max_total_time="${1:-60}" -max_len=2048 "$out/corpus" \
    "$root/tests/fuzz/corpus"
