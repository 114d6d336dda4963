#!/usr/bin/env bash
# Fuzzes a parser with libFuzzer, AddressSanitizer and UBSan (needs clang).
# The checked-in corpus (tests/fuzz/corpus for the decoder, tests/fuzz/corpus-datafile
# for the data file reader, tests/fuzz/corpus-journal for the recording journal reader)
# seeds the run; new finds go to build-fuzz/. An input worth keeping is copied into the
# checked-in corpus, where every test run replays it.
# Usage: scripts/fuzz.sh [SECONDS] [decoder|datafile|journal]   (default 60 seconds, decoder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
case "${2:-decoder}" in
decoder) harness=frame_decoder_fuzz corpus=corpus maxLen=2048 ;;
datafile) harness=data_file_fuzz corpus=corpus-datafile maxLen=4096 ;;
journal) harness=journal_fuzz corpus=corpus-journal maxLen=8192 ;;
*)
    echo "usage: $0 [SECONDS] [decoder|datafile|journal]" >&2
    exit 2
    ;;
esac
if [ ! -f "$out/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUELM_FUZZ=ON -DQUELM_SANITIZE=ON -DQUELM_BUILD_BENCH=OFF
fi
cmake --build "$out" --target "$harness"
mkdir -p "$out/$corpus"
"$out/$harness" -max_total_time="${1:-60}" -max_len="$maxLen" "$out/$corpus" \
    "$root/tests/fuzz/$corpus"
