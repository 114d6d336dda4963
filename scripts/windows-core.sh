#!/usr/bin/env bash
# Cross-compiles the core library and the suites that test it alone for 64-bit
# Windows (MinGW-w64, cmake/mingw-w64.cmake) in ./build-windows, and runs them
# under Wine through CTest; any failed test fails the run. Installs what is
# missing first (scripts/ensure-deps.sh windows-core).
# Usage: scripts/windows-core.sh [ctest arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUELM_WINDOWS_BUILD_DIR:-$root/build-windows}"
"$root/scripts/ensure-deps.sh" windows-core

# Debian keeps the 64-bit loader and server out of PATH.
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"

# A Wine prefix of this run alone, removed with its server at the end. The test
# programs are console programs: Wine needs no display for them, and neither
# Mono nor Gecko (whose installers would ask).
WINEPREFIX="$(mktemp -d)"
export WINEPREFIX
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
finish() {
    "$wineserver" --kill 2>/dev/null || true
    "$wineserver" --wait 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap finish EXIT
# Made before the build, whose test discovery runs the suites, so the prefix's
# first-start messages stay out of everything else; one server serves every
# suite until the end, rather than one that winds down between two of them.
"$wineserver" --persistent
"$wine" wineboot --init >/dev/null 2>&1

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
        -DQUELM_CORE_ONLY=ON -DQUELM_BUILD_BENCH=OFF
fi
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
