#!/usr/bin/env bash
# Builds every test suite with AddressSanitizer and UBSan in its own build folder and
# runs them all, the windows' suites too (offscreen). With --thread, builds the suites
# that run threads (THREADED in tests/) with ThreadSanitizer instead, in another folder.
# The programs the tests start are built the same way. A report from a test or from a
# program it starts, even one the test kills or whose exit it ignores, fails the run.
# Usage: scripts/sanitize.sh [--thread] [ctest arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
suppressions="$root/tests/sanitizers"
repeat=()
if [ "${1:-}" = "--thread" ]; then
    shift
    build="${QUELM_TSAN_BUILD_DIR:-$root/build-tsan}"
    sanitize=thread
    # ThreadSanitizer runs a signal's handler only once the thread it interrupted calls
    # into the library again; on a loaded machine a test that stops a program with a
    # signal has seen that program outlast its wait. Such a test gets a second run; a
    # sanitizer's report from either run still fails the run below.
    repeat=(--repeat until-pass:2)
else
    build="${QUELM_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
    sanitize=ON
fi
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUELM_SANITIZE="$sanitize" -DQUELM_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target test_suites

# Reports go to files, one per process: a program started by a test writes there too,
# and so does a test's child that runs as the ordinary user.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
chmod 1777 "$reports"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
# Qt starts a program in a child that shares the parent's memory until it runs the
# program (clone with CLONE_VM and CLONE_VFORK); ThreadSanitizer's bookkeeping for the
# child then lands in the parent, which it takes for a child of a threaded fork and stops
# when it next makes a thread. die_after_fork=0 lets such a test go on.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$suppressions/tsan.supp:log_path=$reports/tsan"

cd "$build"
status=0
ctest --output-on-failure -j "$(nproc)" "${repeat[@]}" "$@" || status=$?
if [ -n "$(ls -A "$reports")" ]; then
    for report in "$reports"/*; do
        echo "==== $report"
        cat "$report"
    done
    echo "sanitize.sh: the sanitizers reported the faults above" >&2
    status=1
fi
exit "$status"
