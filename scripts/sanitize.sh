#!/usr/bin/env bash
# Builds the core and command-line suites with AddressSanitizer and UBSan in
# their own build folder and runs them; any report fails the run.
# Usage: scripts/sanitize.sh [ctest arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUELM_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUELM_SANITIZE=ON -DQUELM_BUILD_BENCH=OFF
fi
cmake --build "$build" --target core_suites
cd "$build"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --output-on-failure -L core -j "$(nproc)" "$@"
